#include "explorer/file_clipboard_format.h"

#include <glib.h>

#include "platform/shell_open.h"

namespace {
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

std::vector<std::string> LocalPaths(const std::vector<std::string>& lines, size_t first) {
    std::vector<std::string> paths;
    for (size_t i = first; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] == '#') continue;
        if (auto p = DecodeFileUri(lines[i])) paths.push_back(*p);
    }
    return paths;
}

std::string Join(const std::vector<std::string>& paths) {
    std::string list;
    for (const auto& p : paths) list += p + ";";
    return list;
}
}  // namespace

std::optional<std::string> DecodeFileUri(const std::string& uri) {
    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(uri.c_str(), &host, nullptr);
    const bool local = path && (!host || std::string(host) == "localhost");
    std::optional<std::string> result;
    if (local) result = std::string(path);
    g_free(path);
    g_free(host);
    return result;
}

std::string MakeUriList(const std::vector<std::string>& paths) {
    std::string text;
    for (const auto& p : paths) text += FilePathToUri(p) + "\r\n";
    return text;
}

std::vector<std::string> ParseUriList(const std::string& text) { return LocalPaths(Lines(text), 0); }

std::string MakeGnomeCopiedFiles(const std::vector<std::string>& paths, bool cut) {
    std::string text = cut ? "cut" : "copy";
    for (const auto& p : paths) text += "\n" + FilePathToUri(p);
    return text;
}

std::optional<CopiedFiles> ParseGnomeCopiedFiles(const std::string& text) {
    const auto lines = Lines(text);
    if (lines.empty() || (lines[0] != "copy" && lines[0] != "cut")) return std::nullopt;
    return CopiedFiles{lines[0] == "cut", LocalPaths(lines, 1)};
}

std::string PathListFromOffer(const ClipboardOffer& offer) {
    if (offer.pathList && !offer.pathList->empty()) return *offer.pathList;
    if (offer.copiedFiles)
        if (auto files = ParseGnomeCopiedFiles(*offer.copiedFiles); files && !files->paths.empty())
            return Join(files->paths);
    if (offer.uriList)
        if (auto paths = ParseUriList(*offer.uriList); !paths.empty()) return Join(paths);
    if (offer.text) return *offer.text;
    return {};
}

bool PasteMoves(bool clipboardIsCut, const ClipboardOffer& offer, const std::string& listWeWrote) {
    return clipboardIsCut && !listWeWrote.empty() && offer.pathList && *offer.pathList == listWeWrote;
}
