/*
 * Reads a picture's width and height straight from the header bytes of a PNG, GIF, BMP or JPEG
 * file, without decoding pixels, and checks them against kAlertPictureMaxSide. ReadPictureSize
 * reads at most 30 bytes up front and recognises the format by its leading bytes. Only JPEG needs
 * the marker walk in JpegSize. Every size passes through Set, which accepts only positive values
 * that fit an int.
 */
#include "updater/alert_picture.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
unsigned Be16(const unsigned char* p) { return (unsigned(p[0]) << 8) | p[1]; }
unsigned Le16(const unsigned char* p) { return unsigned(p[0]) | (unsigned(p[1]) << 8); }
std::int32_t Le32(const unsigned char* p) {
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                     (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
}

// For example, a width of 0 or of 3000000000 gives false and leaves size unchanged.
bool Set(PictureSize& size, long long w, long long h) {
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return false;
    size = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// Walks the JPEG markers up to the first start-of-frame.
bool JpegSize(std::ifstream& in, PictureSize& size) {
    // Skips the two start-of-image bytes. Each pass reads a marker's two bytes and its big-endian
    // length, and the cap of 1000 markers bounds the walk over a file made of markers only.
    in.seekg(2);
    unsigned char m[9];
    for (int markers = 0; markers < 1000 && in.read(reinterpret_cast<char*>(m), 4); ++markers) {
        if (m[0] != 0xFF) return false;
        // Backing up three bytes makes the second 0xFF be read again as the first byte of a
        // marker.
        if (m[1] == 0xFF) {  // fill byte
            in.seekg(-3, std::ios::cur);
            continue;
        }
        const unsigned length = Be16(m + 2);
        // Frame markers run from 0xC0 to 0xCF, except 0xC4, 0xC8 and 0xCC, which JPEG uses for
        // other segments. After the length come a precision byte, then the height and the width,
        // 16 bits big-endian each.
        const bool sof = m[1] >= 0xC0 && m[1] <= 0xCF && m[1] != 0xC4 && m[1] != 0xC8 && m[1] != 0xCC;
        if (sof) {
            if (!in.read(reinterpret_cast<char*>(m + 4), 5)) return false;
            return Set(size, Be16(m + 7), Be16(m + 5));
        }
        if (length < 2) return false;
        in.seekg(length - 2, std::ios::cur);
    }
    return false;
}

}  // namespace

bool ReadPictureSize(const std::string& path, PictureSize& size) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[30] = {};
    if (!in.read(reinterpret_cast<char*>(h), 2)) return false;
    in.read(reinterpret_cast<char*>(h + 2), sizeof h - 2);
    const std::streamsize got = 2 + in.gcount();
    // A file shorter than 30 bytes leaves the stream failed, and clearing it lets JpegSize seek
    // and read again.
    in.clear();
    if (got >= 24 && std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(h + 12, "IHDR", 4) == 0)
        return Set(size, Be32(h + 16), Be32(h + 20));
    if (got >= 10 && (std::memcmp(h, "GIF87a", 6) == 0 || std::memcmp(h, "GIF89a", 6) == 0))
        return Set(size, Le16(h + 6), Le16(h + 8));
    // A negative BMP height marks rows stored top-down, so only its magnitude is used.
    if (got >= 26 && h[0] == 'B' && h[1] == 'M') {
        const long long height = Le32(h + 22);
        return Set(size, Le32(h + 18), height < 0 ? -height : height);
    }
    if (h[0] == 0xFF && h[1] == 0xD8) return JpegSize(in, size);
    return false;
}

std::string AlertPictureProblem(const std::string& path) {
    PictureSize size;
    if (!ReadPictureSize(path, size)) return "not a PNG, GIF, BMP or JPEG picture";
    if (size.width > kAlertPictureMaxSide || size.height > kAlertPictureMaxSide)
        return "the picture is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
               " pixels, more than " + std::to_string(kAlertPictureMaxSide) + " x " +
               std::to_string(kAlertPictureMaxSide);
    return {};
}
