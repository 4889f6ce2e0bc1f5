/*
 * Fetches a feed, then its detached signature from the feed's address plus ".sig". It returns the
 * feed's bytes only when the signature checks out against the key file in the program folder.
 * Every earlier return goes through fail, which removes any saved file and clears the bytes, so
 * bytes are empty on each status but Ok.
 */
#include "updater/signed_feed.h"

#include <unistd.h>

#include "updater/update_crypto.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"

std::string FeedSignatureUrl(const std::string& feedUrl) { return feedUrl + ".sig"; }

std::string NoFeedKeyText(const std::string& programFolder) {
    return std::string("This copy of Quorvane cannot check for updates: its folder ") + programFolder +
           " holds no maker's key (" + kFeedPublicKeyFile +
           "). Install Quorvane from the download page below, or copy the maker's " + kFeedPublicKeyFile +
           " into that folder.";
}

SignedFeed FetchSignedFeed(const HttpRequest& request, const std::string& programFolder) {
    SignedFeed result;
    const auto cancelled = [&request] { return request.cancel && request.cancel->load(); };
    const auto fail = [&](SignedFeedStatus status) {
        if (!request.saveToFile.empty()) ::unlink(request.saveToFile.c_str());
        result.status = status;
        result.bytes.clear();
        return result;
    };
    // Removing the file first means the file read back below can only come from this fetch.
    if (!request.saveToFile.empty()) ::unlink(request.saveToFile.c_str());
    result.response = HttpFetch(request);
    if (cancelled()) return fail(SignedFeedStatus::Cancelled);
    if (!result.response.ok || result.response.status != 200) return fail(SignedFeedStatus::FetchFailed);
    // With a saved file, the bytes are read back from it, passing the request's maxBodyBytes.
    if (request.saveToFile.empty()) result.bytes = std::move(result.response.body);
    else if (!ReadWholeFile(request.saveToFile, result.bytes, request.maxBodyBytes))
        return fail(SignedFeedStatus::Unreadable);
    if (result.bytes.empty()) return fail(SignedFeedStatus::Empty);
    // Only a feed that is there makes a missing key worth saying.
    const std::string key = programFolder + kFeedPublicKeyFile;
    if (!FeedKeyUsable(key)) return fail(SignedFeedStatus::NoKey);

    // The copy keeps the cancel flag, timeouts and user agent. The signature stays in memory and
    // is never saved over the feed's file.
    HttpRequest sigRequest = request;
    sigRequest.url = FeedSignatureUrl(request.url);
    sigRequest.headers = {};
    sigRequest.maxBodyBytes = kSignatureMaxBytes;
    sigRequest.saveToFile.clear();
    const HttpResponse sig = HttpFetch(sigRequest);
    if (cancelled()) return fail(SignedFeedStatus::Cancelled);
    // A signature that cannot be fetched counts as Unsigned, not FetchFailed.
    if (!sig.ok || sig.status != 200 || !VerifyFeedSignature(result.bytes, sig.body, key))
        return fail(SignedFeedStatus::Unsigned);
    result.status = SignedFeedStatus::Ok;
    return result;
}
