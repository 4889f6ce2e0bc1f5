#include "info_line.h"

#include <cmath>
#include <cstdio>

#include "explorer/info_line_text.h"

namespace {

// The line must end before the reader's 999-character buffer does.
constexpr size_t kMaxLine = 990;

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
    line += "Video: " + InfoValueText(f.videoCodec) + ", " + InfoValueText(f.pixelFormat) + ", " +
            std::to_string(f.width) + "x" + std::to_string(f.height) + ", " +
            FormatRate(f.frameRate) + " fps|";
    if (f.hasAudio)
        line += "Audio: " + InfoValueText(f.audioCodec) + ", " + std::to_string(f.sampleRate) +
                " Hz, " + InfoValueText(f.channelLayout) + "|";
    const std::string head = line + "File: ";
    const size_t room = head.size() + 1 < kMaxLine ? kMaxLine - head.size() - 1 : 0;
    return head + InfoPathText(f.path, room) + "|";
}
