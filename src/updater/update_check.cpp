#include "updater/update_check.h"

#include <unistd.h>

#include "platform/http_client.h"
#include "updater/update_crypto.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"

namespace {

bool Cancelled(const UpdateCheckSettings& s) { return s.cancel && s.cancel->load(); }

UpdateCheckResult Problem(std::string why) {
    UpdateCheckResult r;
    r.outcome = UpdateCheckOutcome::Problem;
    r.problem = std::move(why);
    return r;
}

std::string FetchFailureText(const HttpResponse& r) {
    if (r.failure == HttpFailure::TooLarge) return "The update information is too large.";
    if (r.failure == HttpFailure::Timeout) return "The server did not answer in time.";
    if (r.failure == HttpFailure::Stalled) return "The server stopped sending.";
    if (!r.ok) return "Connection problem";
    return "The server answered with status " + std::to_string(r.status) + ".";
}

}  // namespace

std::string FeedSignatureUrl(const std::string& feedUrl) { return feedUrl + ".sig"; }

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
    const std::string feedPath = s.tempFolder + kUpdateFeedFile;
    ::unlink(feedPath.c_str());

    HttpRequest feedRequest;
    feedRequest.url = s.feedUrl;
    feedRequest.headers = {"Accept-Ranges: bytes"};
    feedRequest.followRedirects = true;
    feedRequest.connectTimeoutMs = s.connectTimeoutMs;
    feedRequest.totalTimeoutMs = s.totalTimeoutMs;
    feedRequest.maxBodyBytes = kFeedMaxBytes;
    feedRequest.saveToFile = feedPath;
    feedRequest.cancel = s.cancel;
    const HttpResponse feed = HttpFetch(feedRequest);
    if (Cancelled(s)) return {UpdateCheckOutcome::Cancelled, {}, {}, {}};
    if (!feed.ok || feed.status != 200) return Problem(FetchFailureText(feed));

    std::string bytes;
    if (!ReadWholeFile(feedPath, bytes, kFeedMaxBytes))
        return Problem("The update information could not be read.");
    if (bytes.empty()) return Problem("The update information is empty.");

    HttpRequest sigRequest = feedRequest;
    sigRequest.url = FeedSignatureUrl(s.feedUrl);
    sigRequest.headers = {};
    sigRequest.maxBodyBytes = kSignatureMaxBytes;
    sigRequest.saveToFile.clear();
    const HttpResponse sig = HttpFetch(sigRequest);
    if (Cancelled(s)) return {UpdateCheckOutcome::Cancelled, {}, {}, {}};
    if (!sig.ok || sig.status != 200 ||
        !VerifyFeedSignature(bytes, sig.body, s.programFolder + kFeedPublicKeyFile))
        return Problem("The update information is not signed by the maker.");

    const LatestRelease latest = FindLatestRelease(FeedPrefix(bytes));
    if (!VersionIsOlder(s.installedVersion, latest.version)) return {UpdateCheckOutcome::NoUpdate, {}, {}, {}};

    const std::string release = FindReleaseByDate(latest.updates, latest.newestDate);
    if (release.empty()) return Problem("The update information names no newest release.");

    UpdateCheckResult result;
    result.info = ReadReleaseDetails(release);
    result.files = CollectUpdateFiles(release);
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
