#pragma once
#include <string>

#include "platform/http_client.h"

// Every feed from the maker's server (the update feed and the alert feed) is
// read only when its detached signature, "<feed>.sig" (the 64-byte Ed25519
// signature of the feed's exact bytes), checks out under the maker's public
// key in the program folder. Nothing in a feed is used before that.

inline constexpr std::uint64_t kFeedMaxBytes = 1u << 20;
inline constexpr std::uint64_t kSignatureMaxBytes = 1024;

enum class SignedFeedStatus {
    Ok,
    NoKey,        // the feed came, but the program folder holds no usable key to check it
    FetchFailed,  // the feed did not arrive with status 200 (see response)
    Unreadable,   // the saved feed could not be read back
    Empty,
    Unsigned,     // its signature is missing or does not match
    Cancelled,
};

struct SignedFeed {
    SignedFeedStatus status = SignedFeedStatus::FetchFailed;
    std::string bytes;      // the verified feed (Ok)
    HttpResponse response;  // the feed's answer (FetchFailed)
};

// Fetches the feed of `request` (saved to request.saveToFile when that is set;
// removed again unless it verified) and then its signature with the same
// settings. Call it off the user-interface thread.
SignedFeed FetchSignedFeed(const HttpRequest& request, const std::string& programFolder);

// The feed's signature address.
std::string FeedSignatureUrl(const std::string& feedUrl);

// What the user is told when the program folder holds no maker's key.
std::string NoFeedKeyText(const std::string& programFolder);
