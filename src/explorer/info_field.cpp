#include "explorer/info_field.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/paths.h"

namespace {

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    // Only blanks are trimmed; tabs and line ends stay.
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// One read of at most `maxChars` characters, stopping after a line feed.
std::string ReadLine(FILE* f, int maxChars) {
    if (maxChars < 1) return {};
    std::vector<char> buf(static_cast<size_t>(maxChars) + 1, '\0');
    // fgets reads at most maxChars characters and keeps the line feed; at end of file it fails,
    // which gives "".
    if (!fgets(buf.data(), maxChars + 1, f)) return {};
    return buf.data();
}

std::string WithoutLineEnds(std::string s) {
    std::erase(s, '\r');
    std::erase(s, '\n');
    return s;
}

}  // namespace

std::string GetInfoField(const std::string& line, const std::string& key, int skip) {
    const size_t at = line.find(key);
    if (at == std::string::npos) return {};
    // The single character after the key, normally a blank, is skipped; std::min keeps substr in
    // range when the key ends the line.
    std::string rest = line.substr(std::min(line.size(), at + key.size() + 1));
    for (int i = 0; i < skip; ++i) {
        const size_t sep = rest.find(", ");
        // When fewer separators remain than `skip`, the rest is kept as it is.
        if (sep != std::string::npos) rest.erase(0, sep + 2);
    }
    const size_t end = rest.find(", ");
    // "Video: h264, yuv420p, 1920x1080, 25 fps" with skip 2 passes "h264" and "yuv420p" and
    // returns "1920x1080".
    return end == std::string::npos ? std::string() : rest.substr(0, end);
}

std::string InfoTextFromLine(const std::string& line) {
    std::string info = line;
    ReplaceAll(info, "|", ", ");
    return info;
}

MediaInfoFields ParseMediaInfo(const std::string& info) {
    MediaInfoFields f;
    f.title = GetFileStem(GetInfoField(info, "File:", 0));
    ReplaceAll(f.title, "_", " ");
    f.title = Trimmed(f.title);
    f.length = GetInfoField(info, "duration:", 0);
    const std::string v = GetInfoField(info, "Video:", 2);
    const size_t x = v.find('x');
    f.width = x == std::string::npos ? std::string() : v.substr(0, x);
    // "1920x1080" gives width "1920" and height "1080"; with no "x", the whole value becomes the
    // height.
    f.height = x == std::string::npos ? v : v.substr(x + 1);
    const size_t fps = info.find(" fps");
    if (fps != std::string::npos) {
        const size_t blank = info.rfind(' ', fps == 0 ? 0 : fps - 1);
        // The number is the word before " fps": "..., 25 fps" gives "25"; with " fps" at position
        // 0, it is "".
        const size_t start = (blank == std::string::npos || blank >= fps) ? 0 : blank + 1;
        f.frameRate = info.substr(start, fps - start);
    }
    // Appended even when no " fps" was found, leaving just " frames/second".
    f.frameRate += " frames/second";
    f.video = GetInfoField(info, "Video:", 0);
    f.bitrate = GetInfoField(info, "avg.bitrate:", 0);
    ReplaceAll(f.bitrate, "kb/s", "kbps");
    f.audio = GetInfoField(info, "Audio:", 0) + ", " + GetInfoField(info, "Audio:", 1) + ", " +
              GetInfoField(info, "Audio:", 2);
    return f;
}

bool ReadInfoFile(const std::string& path, InfoFile& out, int line1Chars, int stampChars) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(fopen(path.c_str(), "r"), fclose);
    if (!f) return false;
    out.line1 = ReadLine(f.get(), line1Chars);
    // A missing line reads as "", so all three stamps are always set.
    for (auto& stamp : out.stamps) stamp = WithoutLineEnds(ReadLine(f.get(), stampChars));
    return true;
}
