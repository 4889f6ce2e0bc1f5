/*
 * Turns progress figures into the caption, time-left text and file name of a running conversion. A
 * real percentage is extrapolated from the elapsed time, while the estimate counts polling cycles
 * against the source's size units, and long names are cut by UTF-8 characters rather than bytes.
 */
#include "conversion/conversion_progress.h"

#include <cmath>
#include <cstdio>

#include "platform/paths.h"

std::string FormatTimeLeft(long seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld min %ld sec", seconds / 60, seconds % 60);
    return buf;
}

std::string FormatConversionCaption(long percent, const std::string& target) {
    return std::to_string(percent) + "% Conversion - " + target;
}

RealProgress ComputeRealProgress(int percent, long elapsedSeconds) {
    // 0 becomes 1 to avoid dividing by zero; 25 % after 30 s gives (100 - 25) * 30 / 25 = 90 s
    // left.
    int q = percent == 0 ? 1 : percent;
    long remaining = (100L - q) * elapsedSeconds / q;
    return {q, remaining > 0 ? remaining : 0};
}

EstimatedProgress ComputeEstimatedProgress(double units, long& counter) {
    // Also catches NaN, so 0 units gives 0 % and 0 s.
    if (!(units > 0)) return {0, 0};
    const double limit = units * 100;
    if (static_cast<double>(counter) >= limit)
        counter = std::labs(static_cast<long>(std::trunc(limit - 1)));
    double pct = static_cast<double>(counter) / units;
    long secs = static_cast<long>(std::trunc((limit - static_cast<double>(counter)) * 0.6));
    return {static_cast<int>(std::trunc(pct)), secs};
}

namespace {

// Number of characters (code points) in UTF-8 text, and the byte length of
// its first `count` characters.
size_t CharCount(const std::string& text) {
    size_t n = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx), one per code point.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

size_t BytesOfChars(const std::string& text, size_t count) {
    size_t i = 0;
    // Stops at the start of character count + 1, or at the end of the text, so a multi-byte
    // character is never split.
    for (size_t seen = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) break;
            ++seen;
        }
    }
    return i;
}

}  // namespace

std::string ShortDisplayName(const std::string& sourcePath) {
    size_t slash = sourcePath.rfind('/');
    std::string name = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    if (CharCount(name) <= 63) return name;
    return name.substr(0, BytesOfChars(name, 60)) + ".." + GetFileExtension(name);
}
