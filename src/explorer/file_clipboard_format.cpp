#include "explorer/file_clipboard_format.h"

#include <glib.h>

#include "explorer/path_list.h"
#include "explorer/shell_file_rules.h"

namespace {
// Splits on "\n" and drops one trailing "\r", so CR LF and LF lists read alike. The loop also runs
// when start equals the size, so "a\n" gives "a" and an empty last line, and empty text gives one
// empty line, never an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The parameters are copies, so lowering them in place leaves the caller's strings alone.
bool SameText(std::string a, std::string b) {
    for (auto* s : {&a, &b})
        for (char& c : *s) c = static_cast<char>(g_ascii_tolower(c));
    return a == b;
}

bool IsThisMachine(const std::string& host) {
    return host.empty() || SameText(host, "localhost") || SameText(host, g_get_host_name());
}

constexpr const char* kDotEntry = "a path that ends in \".\" or \"..\"";

// `first` lets the gnome format skip its "copy" or "cut" line; each remaining line becomes a path
// or, with DecodeFileUri's reason, an unusable entry.
FileUriList Addresses(const std::vector<std::string>& lines, size_t first) {
    FileUriList list;
    for (size_t i = first; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] == '#') continue;
        std::string why;
        if (auto p = DecodeFileUri(lines[i], &why)) list.paths.push_back(*p);
        else list.unusable.push_back({lines[i], why});
    }
    return list;
}
}  // namespace

std::string FileUriFromPath(const std::string& path) {
    if (path.empty() || path[0] != '/') return {};
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (Unreserved(c) || c == '/') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

std::optional<std::string> DecodeFileUri(const std::string& uri, std::string* why) {
    const auto fail = [&](const char* reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // Six characters is the shortest form, "file:/" with the path "/"; the scheme matches in any
    // case.
    if (uri.size() < 6 || !SameText(uri.substr(0, 5), "file:")) return fail("not a file address");
    std::string rest = uri.substr(5);
    if (rest.rfind("//", 0) == 0) {
        const size_t slash = rest.find('/', 2);
        if (slash == std::string::npos) return fail("no path");
        if (!IsThisMachine(rest.substr(2, slash - 2))) return fail("a file on another computer");
        rest = rest.substr(slash);
    }
    if (rest.empty() || rest[0] != '/') return fail("no absolute path");
    if (rest.find_first_of("?#") != std::string::npos) return fail("an address with a query or fragment");
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // A "%" needs two hex digits after it; near the end of the text both read as -1, so the
        // address fails.
        const int hi = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        const int lo = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
        if (hi < 0 || lo < 0) return fail("a bad \"%\" escape");
        const char c = static_cast<char>(hi * 16 + lo);
        if (c == '\0') return fail("a NUL byte in the path");
        path += c;
        i += 2;
    }
    // Checked after decoding, so "%2E%2E" is caught as well as "..".
    if (EndsInDotEntry(path)) return fail(kDotEntry);
    return path;
}

bool EndsInDotEntry(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const std::string last = LastPathComponent(p);
    return last == "." || last == "..";
}

std::string MakeUriList(const std::vector<std::string>& paths) {
    std::string text;
    for (const auto& p : paths) text += FileUriFromPath(p) + "\r\n";
    return text;
}

FileUriList ParseUriList(const std::string& text) { return Addresses(Lines(text), 0); }

std::string MakeGnomeCopiedFiles(const std::vector<std::string>& paths, bool cut) {
    std::string text = cut ? "cut" : "copy";
    for (const auto& p : paths) text += "\n" + FileUriFromPath(p);
    return text;
}

std::optional<CopiedFiles> ParseGnomeCopiedFiles(const std::string& text) {
    const auto lines = Lines(text);
    if (lines.empty() || (lines[0] != "copy" && lines[0] != "cut")) return std::nullopt;
    return CopiedFiles{lines[0] == "cut", Addresses(lines, 1)};
}

ClipboardFiles FilesFromOffer(const ClipboardOffer& offer) {
    ClipboardFiles out;
    const auto take = [&out](FileUriList list) {
        if (list.paths.empty() && list.unusable.empty()) return false;
        out.fromAddresses = true;
        out.paths = std::move(list.paths);
        out.unusable = std::move(list.unusable);
        return true;
    };
    // Gnome copied files come first, then the uri-list; take accepts a list only when it has at
    // least one entry, usable or not, so an empty one falls through to the next target.
    if (offer.copiedFiles)
        if (auto files = ParseGnomeCopiedFiles(*offer.copiedFiles); files && take(std::move(files->files))) return out;
    if (offer.uriList && take(ParseUriList(*offer.uriList))) return out;
    if (offer.pathList && !offer.pathList->empty()) out.list = *offer.pathList;
    else if (offer.text) out.list = *offer.text;
    // Without addresses, absolute tokens ending in "." or ".." are reported as unusable;
    // PasteSources drops them again when it splits the list.
    for (const auto& token : SplitPathList(out.list))
        if (!token.empty() && token[0] == '/' && EndsInDotEntry(token)) out.unusable.push_back({token, kDotEntry});
    return out;
}

std::vector<std::string> PasteSources(const ClipboardFiles& files) {
    if (files.fromAddresses) return files.paths;
    std::vector<std::string> sources = SplitPathList(files.list);
    std::erase_if(sources, [](const std::string& p) { return EndsInDotEntry(p); });
    return sources;
}

std::string ConversionList(const ClipboardFiles& files) {
    return files.fromAddresses ? JoinPathList(files.paths) : files.list;
}

bool PasteMoves(bool clipboardIsCut, const ClipboardOffer& offer, const std::string& listWeWrote) {
    return clipboardIsCut && !listWeWrote.empty() && offer.pathList && *offer.pathList == listWeWrote;
}
