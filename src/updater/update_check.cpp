/*
 * Turns a signed update feed into one decision for the caller. RunUpdateCheck first clears what
 * killed downloads left, then fetches the feed into the temporary folder and has it verified
 * against the key in the program folder. Each feed failure maps to its own outcome and message. A
 * verified feed yields NoUpdate unless the installed version is older than the latest. Otherwise
 * the newest-dated release is read, and a release that is not critical "-1" or "-2" must also pass
 * UpdateFilesProblem before it is offered as Available.
 */
#include "updater/update_check.h"

#include "platform/http_client.h"
#include "updater/signed_feed.h"
#include "updater/update_download.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"

namespace {

// Fills in only the reason; a caller that needs another outcome, such as NoKey, overwrites it
// afterwards.
UpdateCheckResult Problem(std::string why) {
    UpdateCheckResult r;
    r.outcome = UpdateCheckOutcome::Problem;
    r.problem = std::move(why);
    return r;
}

// The specific failures are checked before ok, so a body cut off for size or time is told as such;
// an ok response reaching the end reports its status, e.g. 503 gives "The server answered with
// status 503."
std::string FetchFailureText(const HttpResponse& r) {
    if (r.failure == HttpFailure::TooLarge) return "The update information is too large.";
    if (r.failure == HttpFailure::Timeout) return "The server did not answer in time.";
    if (r.failure == HttpFailure::Stalled) return "The server stopped sending.";
    if (!r.ok) return "Connection problem";
    return "The server answered with status " + std::to_string(r.status) + ".";
}

}  // namespace

// Stops at the first file without a checksum, so a.zip lacking one gives "The update names no
// checksum for a.zip." whatever later files hold; only when every file has one are all the bare
// names checked together.
std::string UpdateFilesProblem(const std::vector<UpdateFile>& files) {
    std::vector<std::string> names;
    for (const UpdateFile& f : files) {
        names.push_back(BareNameFromUrl(f.url));
        if (f.sha256.empty()) return "The update names no checksum for " + names.back() + ".";
    }
    const std::string problem = UpdateNamesProblem(names);
    return problem.empty() ? problem : "The update holds " + problem + ".";
}

UpdateCheckResult RunUpdateCheck(const UpdateCheckSettings& s) {
    RemoveAbandonedUpdateDownloads(s.programFolder, s.tempFolder, s.programFileName);
    HttpRequest feedRequest;
    feedRequest.url = s.feedUrl;
    feedRequest.headers = {"Accept-Ranges: bytes"};
    feedRequest.followRedirects = true;
    feedRequest.connectTimeoutMs = s.connectTimeoutMs;
    feedRequest.totalTimeoutMs = s.totalTimeoutMs;
    feedRequest.maxBodyBytes = kFeedMaxBytes;
    feedRequest.saveToFile = s.tempFolder + kUpdateFeedFile;
    feedRequest.cancel = s.cancel;
    const SignedFeed feed = FetchSignedFeed(feedRequest, s.programFolder);
    switch (feed.status) {
    case SignedFeedStatus::Ok: break;
    case SignedFeedStatus::NoKey: {
        UpdateCheckResult r = Problem(NoFeedKeyText(s.programFolder));
        r.outcome = UpdateCheckOutcome::NoKey;
        return r;
    }
    case SignedFeedStatus::Cancelled: return {UpdateCheckOutcome::Cancelled, {}, {}, {}};
    case SignedFeedStatus::FetchFailed: return Problem(FetchFailureText(feed.response));
    case SignedFeedStatus::Unreadable: return Problem("The update information could not be read.");
    case SignedFeedStatus::Empty: return Problem("The update information is empty.");
    case SignedFeedStatus::Unsigned: return Problem("The update information is not signed by the maker.");
    }
    const std::string& bytes = feed.bytes;

    const LatestRelease latest = FindLatestRelease(FeedPrefix(bytes));
    // An equal or newer installed version ends the check here, so a feed that still lists the
    // running version reports NoUpdate.
    if (!VersionIsOlder(s.installedVersion, latest.version)) return {UpdateCheckOutcome::NoUpdate, {}, {}, {}};

    const std::string release = FindReleaseByDate(latest.updates, latest.newestDate);
    if (release.empty()) return Problem("The update information names no newest release.");

    UpdateCheckResult result;
    result.info = ReadReleaseDetails(release);
    result.files = CollectUpdateFiles(release);
    // Critical "-1" and "-2" releases are returned with their files unchecked; any other value, an
    // empty one included, must pass UpdateFilesProblem.
    if (result.info.critical == "-1") {
        result.outcome = UpdateCheckOutcome::Passive;
    } else if (result.info.critical == "-2") {
        result.outcome = UpdateCheckOutcome::PassiveNoNote;
    } else {
        const std::string problem = UpdateFilesProblem(result.files);
        if (!problem.empty()) return Problem(problem);
        result.outcome = UpdateCheckOutcome::Available;
    }
    return result;
}
