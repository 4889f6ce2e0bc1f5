#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

// The start-up checks: the update probe and the customer alert.

struct CustomerAlert {
    std::string date;      // the alert's identity
    std::string imageUrl;  // its picture
    std::string linkUrl;   // what "View Alert" opens (http/https only)
};

inline constexpr int kAlertPictureMaxSide = 4096;  // a larger picture is refused undecoded
inline constexpr std::uint64_t kAlertPictureMaxBytes = 8u << 20;

struct AlertCheckSettings {
    std::string feedUrl;        // MakerServerUrl(makerserver::kAlertFeed)
    std::string tempFolder;     // ends with "/"
    std::string programFolder;  // holds the maker's key (ends with "/")
    std::string lastAlertTime;
    const std::atomic<bool>* cancel = nullptr;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
};

struct AlertCheckResult {
    bool show = false;             // a new alert whose picture arrived
    bool pictureFetched = false;   // then lastAlertTime becomes alert.date
    CustomerAlert alert;
    std::string picture;           // the picture's bytes, as the server sent them
    // Why the feed was refused unread (a missing or wrong signature, no key);
    // empty when it was read or simply did not arrive.
    std::string problem;
    bool noKey = false;            // the refusal is the missing key
};

// The alert feed saved as "alert_info.xml" and read only when its signature
// checks out (as the update feed's does); then its first <notification> is
// read and the picture fetched (http/https only, at most 8 MiB). `show` when
// the picture arrived and the alert has a date other than lastAlertTime.
AlertCheckResult CheckCustomerAlerts(const AlertCheckSettings& settings);

// What the user is told when the alert feed was refused: the alert's own
// sentence, not the update's.
std::string AlertProblemText(const std::string& reason);

// True when the address answers a GET with status 200 (redirects not followed).
// A set cancel flag ends the request at once.
bool ProbeUrl(const std::string& url, long timeoutMs = 10000, const std::atomic<bool>* cancel = nullptr);

struct StartupCallbacks {
    // Called on the worker thread; each should post to the frame (CallAfter).
    std::function<void()> requestUpdateCheck;
    std::function<void(const CustomerAlert&)> showAlert;
    // A refused alert feed: the reason, and whether it is the missing key.
    std::function<void(const std::string& problem, bool noKey)> alertProblem;
    // Called on the worker thread with the alert's picture as it arrived: it
    // stores the picture that the alert dialog shows at `path`.
    std::function<void(const std::string& picture, const std::string& path)> storePicture;
    std::string programFolder;  // holds the maker's key
    std::string tempFolder;     // where the alert's files go
    // The time the worker waits between its steps (tests shorten it).
    int stepDelayMs = 100;
};

// The start-up worker's job (StartupWorker runs it two seconds after the main
// window was created): the update probe when the check at start is on, then
// the customer alert when alerts are on. Reads g_bUpdateCheckOnStart and
// g_bDisplayAlerts, reads and writes LastAlertTime. Stops early when asked.
void RunStartupChecks(std::stop_token stop, const StartupCallbacks& callbacks);
