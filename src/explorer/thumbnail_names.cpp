/*
 * Shortens over-long video stems for thumbnail file names while keeping them apart.
 */
#include "explorer/thumbnail_names.h"

#include <cstdint>
#include <cstdio>

namespace {
constexpr std::size_t kNameMax = 255;            // bytes in one file name
constexpr std::size_t kLongestEnding = 6 + 7;    // "_s.bmp" and the temporary ".XXXXXX"
constexpr std::size_t kHashText = 1 + 8;         // "~" and eight hex digits
}  // namespace

std::string StripFileStem(const std::string& videoStem) {
    if (videoStem.size() + kLongestEnding <= kNameMax) return videoStem;
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : videoStem) hash = (hash ^ c) * 1099511628211ull;
    char hex[9];
    // XOR of the 64-bit hash's two halves gives the eight hex digits.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>((hash ^ (hash >> 32)) & 0xffffffffu));
    // 255 - 13 - 9 = 233 bytes are kept, less any UTF-8 continuation bytes at the cut. A 300-byte
    // stem therefore gives at most 233 + 9 = 242 bytes.
    std::size_t keep = kNameMax - kLongestEnding - kHashText;
    while (keep > 0 && (static_cast<unsigned char>(videoStem[keep]) & 0xC0) == 0x80) --keep;
    return videoStem.substr(0, keep) + "~" + hex;
}
