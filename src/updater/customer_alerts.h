#pragma once
#include <atomic>
#include <functional>
#include <stop_token>
#include <string>

// The start-up checks: the update probe and the customer alert.

struct CustomerAlert {
    std::string date;      // the alert's identity
    std::string imageUrl;  // its picture
    std::string linkUrl;   // what "View Alert" opens (http/https only)
};

struct AlertCheckSettings {
    std::string feedUrl;     // MakerServerUrl(makerserver::kAlertFeed)
    std::string tempFolder;  // ends with "/"
    std::string lastAlertTime;
    const std::atomic<bool>* cancel = nullptr;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
};

struct AlertCheckResult {
    bool show = false;            // a new alert whose picture is stored
    bool pictureStored = false;   // then lastAlertTime becomes alert.date
    CustomerAlert alert;
};

// The alert feed saved as "alert_info.xml", its first <notification> read, the
// picture stored as "alert.png" (http/https only, at most 8 MiB). `show` when
// the picture arrived and the alert has a date other than lastAlertTime.
AlertCheckResult CheckCustomerAlerts(const AlertCheckSettings& settings);

// True when the address answers a GET with status 200 (redirects not followed).
// A set cancel flag ends the request at once.
bool ProbeUrl(const std::string& url, long timeoutMs = 10000, const std::atomic<bool>* cancel = nullptr);

struct StartupCallbacks {
    // Called on the worker thread; each should post to the frame (CallAfter).
    std::function<void()> requestUpdateCheck;
    std::function<void(const CustomerAlert&)> showAlert;
    // The time the worker waits between its steps (tests shorten it).
    int stepDelayMs = 100;
};

// The start-up worker's job (StartupWorker runs it two seconds after the main
// window was created): the update probe when the check at start is on, then
// the customer alert when alerts are on. Reads g_bUpdateCheckOnStart and
// g_bDisplayAlerts, reads and writes LastAlertTime. Stops early when asked.
void RunStartupChecks(std::stop_token stop, const StartupCallbacks& callbacks);
