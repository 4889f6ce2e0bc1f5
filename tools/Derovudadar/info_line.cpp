#include "info_line.h"

#include <cmath>
#include <cstdio>

namespace {

// The line must end before the reader's 999-character buffer does.
constexpr size_t kMaxLine = 990;

const char* const kKeys[] = {"File:", "duration:", "avg.bitrate:", "Video:", "Audio:"};

// Control characters and "|" become blanks, and a blank after a comma goes,
// so the value can neither end the field nor start a new line.
std::string Harmless(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (unsigned char c : in) {
        char ch = (c < 0x20 || c == 0x7f || c == '|') ? ' ' : static_cast<char>(c);
        if (ch == ' ' && !out.empty() && out.back() == ',') continue;
        out += ch;
    }
    return out;
}

// A key inside the path would be found instead of a missing field's own.
std::string WithoutKeys(std::string path) {
    for (const char* key : kKeys) {
        const std::string k = key;
        for (size_t p = path.find(k); p != std::string::npos; p = path.find(k, p + 1))
            path[p + k.size() - 1] = ';';
    }
    return path;
}

// The last `max` bytes of a UTF-8 text, starting on a character boundary.
std::string Tail(const std::string& s, size_t max) {
    if (s.size() <= max) return s;
    size_t start = s.size() - max;
    while (start < s.size() && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) ++start;
    return s.substr(start);
}

std::string Hms(int64_t us, bool hundredths) {
    if (us < 0) return "N/A";
    if (hundredths) us += 5000;
    int64_t secs = us / 1000000, rest = us % 1000000;
    char buf[64];
    if (hundredths)
        snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%02lld", (long long)(secs / 3600),
                 (long long)(secs / 60 % 60), (long long)(secs % 60), (long long)(rest / 10000));
    else
        snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)(secs / 3600),
                 (long long)(secs / 60 % 60), (long long)(secs % 60));
    return buf;
}

}  // namespace

std::string FormatDuration(int64_t us) { return Hms(us, true); }
std::string FormatTimeStamp(int64_t us) { return Hms(us < 0 ? 0 : us, false); }

std::string FormatRate(double fps) {
    char buf[64];
    const long v = std::lround(fps * 100);
    if (v == 0)
        snprintf(buf, sizeof buf, "%1.4f", fps);
    else if (v % 100)
        snprintf(buf, sizeof buf, "%3.2f", fps);
    else
        snprintf(buf, sizeof buf, "%1.0f", fps);
    return buf;
}

std::string FormatInfoLine(const MediaFacts& f) {
    std::string line = "duration: " + FormatDuration(f.durationUs) + "|";
    line += "avg.bitrate: " +
            (f.bitRate > 0 ? std::to_string(f.bitRate / 1000) + " kb/s" : std::string("N/A")) + "|";
    line += "Video: " + Harmless(f.videoCodec) + ", " + Harmless(f.pixelFormat) + ", " +
            std::to_string(f.width) + "x" + std::to_string(f.height) + ", " +
            FormatRate(f.frameRate) + " fps|";
    if (f.hasAudio)
        line += "Audio: " + Harmless(f.audioCodec) + ", " + std::to_string(f.sampleRate) +
                " Hz, " + Harmless(f.channelLayout) + "|";
    const std::string head = line + "File: ";
    const size_t room = head.size() + 1 < kMaxLine ? kMaxLine - head.size() - 1 : 0;
    return head + Tail(WithoutKeys(Harmless(f.path)), room) + "|";
}
