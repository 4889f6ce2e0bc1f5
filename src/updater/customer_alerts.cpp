/*
 * Runs the start-up checks: an optional probe of the update feed, then a reachability test, then
 * the signed alert feed and its picture. Each outcome goes to the frame through StartupCallbacks.
 * RunStartupChecks turns its stop_token into an atomic flag that each request receives as its
 * cancel flag, and it tests the token between steps. CheckCustomerAlerts only fetches and returns
 * what it found; the caller decides what is stored and shown.
 */
#include "updater/customer_alerts.h"

#include <chrono>
#include <thread>

#include "app/settings.h"
#include "app/shared_state.h"
#include "platform/http_client.h"
#include "platform/maker_server.h"
#include "updater/signed_feed.h"
#include "updater/update_feed.h"
#include "updater/update_names.h"
#include "capture/xml_tag_text.h"
#include "updater/xml_tag_reader.h"

namespace {

// Shared by the feed and picture requests. Redirects are not followed, and the timeouts and cancel
// flag come from the settings.
HttpRequest AlertRequest(const std::string& url, const AlertCheckSettings& s) {
    HttpRequest r;
    r.url = url;
    r.headers = {"Accept: */*"};
    r.userAgent = "VU999";
    r.followRedirects = false;
    r.connectTimeoutMs = s.connectTimeoutMs;
    r.totalTimeoutMs = s.totalTimeoutMs;
    r.cancel = s.cancel;
    return r;
}

// Sleeps `ms`, waking early when a stop is asked for; false when stopping.
bool Pause(const std::stop_token& stop, int ms) {
    // Sleeps in slices of at most 20 ms and tests the stop between them. With ms 100 that is about
    // five slices, and a stop arriving during them ends the wait within one slice.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (stop.stop_requested()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 20)));
    }
    return !stop.stop_requested();
}

}  // namespace

AlertCheckResult CheckCustomerAlerts(const AlertCheckSettings& s) {
    AlertCheckResult result;
    HttpRequest feedRequest = AlertRequest(s.feedUrl, s);
    feedRequest.maxBodyBytes = kFeedMaxBytes;
    feedRequest.saveToFile = s.tempFolder + kAlertFeedFile;
    const SignedFeed feed = FetchSignedFeed(feedRequest, s.programFolder);
    // Only a missing key or a bad signature gives a reason. A failed fetch, a cancel or an empty
    // feed returns an empty result silently.
    if (feed.status == SignedFeedStatus::NoKey) {
        result.problem = NoFeedKeyText(s.programFolder);
        result.noKey = true;
    } else if (feed.status == SignedFeedStatus::Unsigned) {
        result.problem = "The customer alert is not signed by the maker.";
    }
    if (feed.status != SignedFeedStatus::Ok) return result;

    const std::string text = FeedPrefix(feed.bytes);
    const std::string notification =
        GetXmlTagText(GetXmlTagText(text, "alerts"), "notification");
    if (notification.empty()) return result;
    result.alert.date = TrimBlanks(GetXmlTagText(notification, "date"));
    result.alert.imageUrl = TrimBlanks(GetXmlTagText(notification, "image"));
    result.alert.linkUrl = TrimBlanks(GetXmlTagText(notification, "url"));

    // HttpFetch refuses anything but http and https (a file: picture included).
    HttpRequest pictureRequest = AlertRequest(result.alert.imageUrl, s);
    pictureRequest.maxBodyBytes = kAlertPictureMaxBytes;
    HttpResponse picture = HttpFetch(pictureRequest);
    // Without the picture, pictureFetched stays false, so the caller keeps the old LastAlertTime
    // and the alert is tried again at the next start.
    if (!picture.ok || picture.status != 200) return result;
    result.picture = std::move(picture.body);
    result.pictureFetched = true;
    // An alert whose date equals lastAlertTime is fetched but not shown.
    result.show = !result.alert.date.empty() && result.alert.date != s.lastAlertTime;
    return result;
}

std::string AlertProblemText(const std::string& reason) {
    return "Quorvane could not show the customer alert because: " + reason;
}

namespace {
// TestConnection with its ten seconds taken in one-second tries, so that a
// stop request is heard within a second.
bool ProbeReachable(const std::string& url, const std::atomic<bool>& stopping) {
    for (int i = 0; i < 10 && !stopping; ++i)
        if (TestConnection(url, 1000)) return true;
    return false;
}
}  // namespace

bool ProbeUrl(const std::string& url, long timeoutMs, const std::atomic<bool>* cancel) {
    HttpRequest r;
    r.url = url;
    r.cancel = cancel;
    r.headers = {"Accept: */*"};
    r.userAgent = "VU999";
    r.connectTimeoutMs = timeoutMs;
    r.totalTimeoutMs = timeoutMs;
    r.maxBodyBytes = 1u << 20;
    const HttpResponse response = HttpFetch(r);
    return response.ok && response.status == 200;
}

void RunStartupChecks(std::stop_token stop, const StartupCallbacks& callbacks) {
    // Closing the window stops the worker: every request ends at once then.
    std::atomic<bool> stopping{false};
    // The callback sets the flag passed as cancel to the requests below. If a stop was already
    // requested, it runs at once on construction.
    std::stop_callback onStop(stop, [&stopping] { stopping = true; });
    const std::string feedUrl = MakerServerUrl(makerserver::kUpdateFeed);
    // The setting is tested first, so no probe goes out when the check at start is off.
    if (g_bUpdateCheckOnStart && ProbeUrl(feedUrl, 10000, &stopping) && !stop.stop_requested() &&
        callbacks.requestUpdateCheck)
        callbacks.requestUpdateCheck();
    if (!g_bDisplayAlerts || stop.stop_requested()) return;
    // The connection test: the server's address answers within the limit.
    if (!ProbeReachable(feedUrl, stopping)) return;
    if (!Pause(stop, callbacks.stepDelayMs)) return;

    AlertCheckSettings settings;
    settings.feedUrl = MakerServerUrl(makerserver::kAlertFeed);
    settings.tempFolder = callbacks.tempFolder;
    settings.programFolder = callbacks.programFolder;
    settings.lastAlertTime = GetLastAlertTime();
    settings.cancel = &stopping;
    // The alert feed is saved under tempFolder, so without one nothing is fetched.
    if (settings.tempFolder.empty()) return;
    const AlertCheckResult result = CheckCustomerAlerts(settings);
    if (stop.stop_requested()) return;
    if (!result.problem.empty() && callbacks.alertProblem) callbacks.alertProblem(result.problem, result.noKey);
    if (!result.pictureFetched) return;
    // Once the picture arrived it is stored and LastAlertTime is updated, even when the alert is
    // not shown.
    if (callbacks.storePicture) callbacks.storePicture(result.picture, settings.tempFolder + kAlertPictureFile);
    if (stop.stop_requested()) return;
    SetLastAlertTime(result.alert.date);
    if (result.show && callbacks.showAlert) callbacks.showAlert(result.alert);
}
