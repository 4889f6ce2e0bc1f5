#include "capture/download_handoff.h"

#include <sys/stat.h>

#include "capture/capture_text.h"

std::string FileNameFromCaption(const std::string& caption, const std::string& appTitle) {
    std::string name = caption;
    const std::size_t dash = name.find(" - ");
    if (dash != std::string::npos) name.resize(dash);
    name = TrimSpace(name);
    if (name == appTitle) name = "MyVideo";
    name = ReplaceAll(ReplaceAll(name, "\n", ""), "\r", "");
    return name;
}

std::string MakeSafeFileName(const std::string& name) {
    std::string out;
    for (char c : Utf8Lenient(name)) {
        const auto u = static_cast<unsigned char>(c);
        out += (c == '/' || u < 0x20 || u == 0x7F) ? '_' : c;
    }
    std::size_t start = 0;
    while (start < out.size() && (out[start] == '.' || out[start] == '-' || out[start] == ' ')) ++start;
    out = TrimSpace(CutUtf8(out.substr(start), kMaxSafeNameBytes));
    return out.empty() ? "MyVideo" : out;
}

std::optional<std::string> DownloadFolder(const std::string& folder, std::string* shown) {
    std::string completed = folder;
    if (!completed.empty() && completed.back() != '/') completed += '/';
    if (shown) *shown = completed;
    if (completed.empty() || completed[0] != '/') return std::nullopt;
    return completed;
}

std::vector<std::string> DownloaderArguments(const std::string& address, const std::string& folder,
                                             const std::string& name) {
    return {"-pt", "3ns:" + address, folder + name};
}

std::string UniqueFilePath(const std::string& folder, const std::string& stem, const std::string& ext) {
    struct stat st;
    std::string path = folder + stem + ext;
    for (int n = 2; ::lstat(path.c_str(), &st) == 0; ++n)
        path = folder + stem + " (" + std::to_string(n) + ")" + ext;
    return path;
}
