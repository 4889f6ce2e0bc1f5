/*
 * Turns a window caption and the address box's text into the downloader's file name, folder and
 * arguments, picks an unused output path, and carries the main window's rectangle as text. A
 * caption passes through FileNameFromCaption and then MakeSafeFileName. DownloaderArguments joins
 * folder and name directly, so the folder needs the trailing "/" that DownloadFolder adds.
 */
#include "capture/download_handoff.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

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

std::string AddressFromBoxText(const std::string& text) {
    const std::string address = TrimSpace(text);
    return LowerAscii(address.substr(0, 4)) == "www." ? "http://" + address : address;
}

namespace {

// A C1 control character (U+0080 to U+009F) at text[i] (UTF-8).
bool IsC1ControlAt(const std::string& text, std::size_t i) {
    // After Utf8Lenient, a lead byte 0xC2 is always followed by 0x80 to 0xBF, so a second byte up
    // to 0x9F means U+0080 to U+009F; the caller turns both bytes into one '_' and skips the
    // second.
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

}  // namespace

std::string MakeSafeFileName(const std::string& name) {
    const std::string text = RemoveInvisibleMarks(Utf8Lenient(name));
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (IsC1ControlAt(text, i)) {
            out += '_';
            ++i;
        } else if (c != ':') {
            out += (c == '/' || u < 0x20 || u == 0x7F) ? '_' : c;
        }
    }
    // Leading dots, dashes and blanks go before the cut, and the trim after it drops a blank the
    // cut may leave at the end; a name such as "..." ends empty and becomes "MyVideo".
    std::size_t start = 0;
    while (start < out.size() && (out[start] == '.' || out[start] == '-' || out[start] == ' ')) ++start;
    out = TrimSpace(CutUtf8(out.substr(start), kMaxSafeNameBytes));
    return out.empty() ? "MyVideo" : out;
}

std::optional<std::string> DownloadFolder(const std::string& folder, std::string* shown) {
    std::string completed = folder;
    if (!completed.empty() && completed.back() != '/') completed += '/';
    // `shown` is set even for a refused folder, so a message can name it; an empty folder stays
    // empty and is refused.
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
    // lstat counts a link as taken even when its target is gone; with "clip.mp4" and "clip
    // (2).mp4" present, the result is "clip (3).mp4".
    for (int n = 2; ::lstat(path.c_str(), &st) == 0; ++n)
        path = folder + stem + " (" + std::to_string(n) + ")" + ext;
    return path;
}

std::string WindowRectText(const WindowRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

std::optional<WindowRect> ParseWindowRect(const std::string& text) {
    WindowRect r;
    int used = 0;
    // %n holds the count of characters read, so trailing text such as "1,2,3,4x" is refused.
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%n", &r.x, &r.y, &r.width, &r.height, &used) != 4 ||
        static_cast<std::size_t>(used) != text.size() || r.width <= 0 || r.height <= 0)
        return std::nullopt;
    return r;
}

WindowRect CentreOver(const WindowRect& over, int width, int height, const WindowRect& screen) {
    WindowRect r{over.x + (over.width - width) / 2, over.y + (over.height - height) / 2, width, height};
    // Over {0,0,800,600}, a 400x300 window gets x 200 and y 150. A window wider than the screen
    // gets a min below screen.x, which max raises to screen.x.
    r.x = std::max(screen.x, std::min(r.x, screen.x + screen.width - width));
    r.y = std::max(screen.y, std::min(r.y, screen.y + screen.height - height));
    return r;
}
