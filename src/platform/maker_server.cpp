/*
 * Builds the maker server's addresses. The base comes from QUORVANE_SERVER_URL when IsUsableBase
 * accepts it, else from the build setting. Trailing slashes are removed, and MakerServerUrl
 * appends a path to that base.
 */
#include "platform/maker_server.h"

#include <cstdlib>

#include "build_config.h"

namespace {

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        // Only the tested text is lowered, so `prefix` must already be lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// An http or https address with a host and no blanks or control characters.
bool IsUsableBase(const std::string& url) {
    size_t schemeLength;
    if (StartsWithNoCase(url, "http://")) schemeLength = 7;
    else if (StartsWithNoCase(url, "https://")) schemeLength = 8;
    else return false;
    if (url.size() == schemeLength || url[schemeLength] == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

std::string WithoutTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

std::string MakerServerBaseUrl() {
    if (const char* env = std::getenv("QUORVANE_SERVER_URL")) {
        std::string url = env;
        if (IsUsableBase(url)) return WithoutTrailingSlashes(url);
    }
    return WithoutTrailingSlashes(build_config::kServerUrl);
}

std::string MakerServerUrl(const std::string& path) {
    std::string url = MakerServerBaseUrl();
    // A path without a leading slash gets one, so "a" and "/a" both give "<base>/a"; an empty path
    // gives the bare base.
    if (!path.empty() && path[0] != '/') url += '/';
    return url + path;
}
