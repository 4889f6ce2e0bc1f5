/*
 * Picks out the video addresses an HTML page names, and classifies downloaded bodies by extension,
 * content type and first bytes. StartTags scans the page once and yields each start tag with
 * lower-cased names and decoded attribute values. FindVideoAddresses sorts the wanted tags into
 * three groups: og:video meta tags, video and source elements, and anchors to media files. It then
 * resolves each address against the page and keeps each http or https address once, in group
 * order. The media tests are independent lookups over fixed lists.
 */
#include "capture/video_finder.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <unordered_set>

#include "capture/capture_text.h"
#include "capture/page_info.h"
#include "platform/paths.h"
#include "platform/shell_open.h"

namespace {

struct HtmlTag {
    std::string name;  // lower case
    std::map<std::string, std::string> attributes;  // names in lower case
};

// Only three entities are undone, and "&amp;" goes last, so "&amp;quot;" becomes the literal text
// "&quot;" rather than a quote.
std::string DecodeAttribute(const std::string& v) {
    return ReplaceAll(ReplaceAll(ReplaceAll(v, "&quot;", "\""), "&#39;", "'"), "&amp;", "&");
}

// Only these characters may start a tag name, so '<' followed by '!', '/', '?' or a space is not a
// start tag; comments, end tags and declarations are passed over.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == ':' || c == '_';
}

// Every start tag of the page with its attributes.
std::vector<HtmlTag> StartTags(const std::string& html) {
    std::vector<HtmlTag> tags;
    std::size_t i = 0;
    while ((i = html.find('<', i)) != std::string::npos) {
        // i steps past the '<' first, so a '<' that starts no tag cannot make the loop stall.
        ++i;
        if (i >= html.size() || !IsNameChar(html[i])) continue;
        HtmlTag tag;
        while (i < html.size() && IsNameChar(html[i])) tag.name += html[i++];
        tag.name = LowerAscii(tag.name);
        for (;;) {
            while (i < html.size() && (std::isspace(static_cast<unsigned char>(html[i])) || html[i] == '/')) ++i;
            if (i >= html.size() || html[i] == '>') break;
            std::string name;
            while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '=' &&
                   html[i] != '>' && html[i] != '/')
                name += html[i++];
            // Only an '=' with no name before it gets here; stepping over it keeps the scan
            // moving.
            if (name.empty()) {
                ++i;
                continue;
            }
            std::string value;
            if (i < html.size() && html[i] == '=') {
                ++i;
                // A quoted value runs to the matching quote; an unclosed quote takes the rest of
                // the page and ends the scan.
                if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                    const char q = html[i++];
                    const std::size_t end = html.find(q, i);
                    value = html.substr(i, end == std::string::npos ? std::string::npos : end - i);
                    i = end == std::string::npos ? html.size() : end + 1;
                } else {
                    while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '>')
                        value += html[i++];
                }
            }
            // emplace keeps the first value when an attribute repeats.
            tag.attributes.emplace(LowerAscii(name), DecodeAttribute(value));
        }
        tags.push_back(std::move(tag));
    }
    return tags;
}

// An absent attribute reads as empty, so callers test for empty; the name must be given in lower
// case to match.
std::string Attr(const HtmlTag& tag, const char* name) {
    const auto it = tag.attributes.find(name);
    return it == tag.attributes.end() ? std::string() : TrimSpace(it->second);
}

std::string PathExtension(const std::string& url) {
    // The query and fragment are cut first, so "v.mp4?x=1.html" is judged by "v.mp4".
    const std::string path = url.substr(0, url.find_first_of("?#"));
    return GetFileExtension(path);
}

}  // namespace

bool IsMediaExtension(const std::string& ext) {
    static const char* const kExts[] = {".mp4", ".m4v", ".webm", ".mkv", ".mov", ".flv", ".avi", ".ogv", ".ogg",
                                        ".mpg", ".mpeg", ".wmv", ".3gp", ".mp3", ".m4a", ".oga", ".opus", ".wav",
                                        ".aac", ".flac"};
    // Entries carry their dot, and the input is lower-cased, so ".MP4" matches.
    const std::string e = LowerAscii(ext);
    return std::any_of(std::begin(kExts), std::end(kExts), [&](const char* x) { return e == x; });
}

bool IsMediaContentType(const std::string& contentType) {
    const std::string t = LowerAscii(TrimSpace(contentType));
    // rfind at position 0 is a prefix test, so " Audio/Ogg " counts once it is trimmed and
    // lower-cased.
    return t.rfind("video/", 0) == 0 || t.rfind("audio/", 0) == 0;
}

std::string ExtensionForContentType(const std::string& contentType) {
    static const std::map<std::string, std::string> kTypes = {
        {"video/mp4", ".mp4"},  {"video/webm", ".webm"},     {"video/x-matroska", ".mkv"},
        {"video/quicktime", ".mov"}, {"video/x-flv", ".flv"}, {"video/x-msvideo", ".avi"},
        {"video/ogg", ".ogv"},  {"video/mpeg", ".mpg"},      {"video/x-ms-wmv", ".wmv"},
        {"video/3gpp", ".3gp"}, {"audio/mpeg", ".mp3"},      {"audio/mp4", ".m4a"},
        {"audio/ogg", ".ogg"},  {"audio/opus", ".opus"},     {"audio/wav", ".wav"},
        {"audio/x-wav", ".wav"}, {"audio/aac", ".aac"},      {"audio/flac", ".flac"},
        {"audio/webm", ".webm"},
    };
    // Parameters after ';' are dropped, so "video/mp4; codecs=avc1" gives ".mp4"; an unknown or
    // empty type gives empty.
    const std::string t = LowerAscii(TrimSpace(contentType.substr(0, contentType.find(';'))));
    const auto it = kTypes.find(t);
    return it == kTypes.end() ? std::string() : it->second;
}

bool IsTextDocumentStart(const std::string& head) {
    std::string_view rest(head);
    // A UTF-8 byte order mark is skipped so that a marked page still counts as text.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    const size_t start = rest.find_first_not_of(" \t\r\n");
    // An empty or all-blank head is not taken for a text document.
    if (start == std::string_view::npos) return false;
    rest.remove_prefix(start);
    return rest.front() == '<' || rest.substr(0, 7) == "#EXTM3U";
}

std::vector<std::string> FindVideoAddresses(const std::string& html, const std::string& pageUrl) {
    std::vector<std::string> og, elements, links;
    for (const HtmlTag& tag : StartTags(html)) {
        if (tag.name == "meta") {
            // property is used when present, else name, so either form of the og:video tag counts.
            const std::string prop = LowerAscii(Attr(tag, "property").empty() ? Attr(tag, "name") : Attr(tag, "property"));
            if (prop == "og:video" || prop == "og:video:url" || prop == "og:video:secure_url")
                og.push_back(Attr(tag, "content"));
        } else if (tag.name == "video" || tag.name == "source") {
            // A video or source without src adds an empty candidate, which is dropped below.
            elements.push_back(Attr(tag, "src"));
        } else if (tag.name == "a") {
            const std::string href = Attr(tag, "href");
            if (IsMediaExtension(PathExtension(href))) links.push_back(href);
        }
    }
    std::vector<std::string> found;
    std::unordered_set<std::string> seen;  // a page may name hundreds of thousands
    for (const auto* group : {&og, &elements, &links}) {
        for (const std::string& candidate : *group) {
            if (candidate.empty()) continue;
            // A relative candidate becomes absolute against the page. A result IsWebAddress
            // rejects is dropped, and so is a repeat; the first sighting fixes the order.
            std::string url = ResolveUrl(pageUrl, candidate);
            if (!IsWebAddress(url) || !seen.insert(url).second) continue;
            found.push_back(std::move(url));
        }
    }
    return found;
}
