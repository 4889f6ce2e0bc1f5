#include "platform/picture_header.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

using Bytes = std::string;

unsigned char At(const Bytes& b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
std::uint32_t Be32(const Bytes& b, std::size_t i) {
    return (std::uint32_t(At(b, i)) << 24) | (std::uint32_t(At(b, i + 1)) << 16) | (std::uint32_t(At(b, i + 2)) << 8) |
           At(b, i + 3);
}
unsigned Be16(const Bytes& b, std::size_t i) { return (unsigned(At(b, i)) << 8) | At(b, i + 1); }
unsigned Le16(const Bytes& b, std::size_t i) { return unsigned(At(b, i)) | (unsigned(At(b, i + 1)) << 8); }
std::uint32_t Le32(const Bytes& b, std::size_t i) { return Le16(b, i) | (std::uint32_t(Le16(b, i + 2)) << 16); }

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

bool Fail(std::string& problem, const char* why) {
    problem = why;
    return false;
}

// A size of at least one pixel each way; int-sized.
bool SetSize(PictureSize& size, long long w, long long h) {
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return false;
    size = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// The size in the first chunk, IHDR, as the PNG library reads it. A second
// IHDR anywhere in the file is refused: which one counts is then a matter of
// the decoder.
bool PngSize(const Bytes& b, std::size_t at, std::size_t end, PictureSize& size) {
    if (end - at < 33 || std::memcmp(b.data() + at, kPngSignature, 8) != 0 || Be32(b, at + 8) != 13 ||
        std::memcmp(b.data() + at + 12, "IHDR", 4) != 0)
        return false;
    for (std::size_t pos = at + 33; end - pos >= 12;) {
        const std::uint32_t length = Be32(b, pos);
        if (std::memcmp(b.data() + pos + 4, "IHDR", 4) == 0) return false;
        if (std::memcmp(b.data() + pos + 4, "IEND", 4) == 0 || length > end - pos - 12) break;
        pos += 12 + std::size_t(length);
    }
    return SetSize(size, Be32(b, at + 16), Be32(b, at + 20));
}

// The bitmap header of a BMP file (at 14) or of an icon entry (at 0 of it).
bool DibSize(const Bytes& b, std::size_t at, std::size_t end, bool halfHeight, PictureSize& size) {
    if (end - at < 12) return false;
    const std::uint32_t headerSize = Le32(b, at);
    if (headerSize == 12) return SetSize(size, Le16(b, at + 4), Le16(b, at + 6) / (halfHeight ? 2 : 1));
    if (headerSize < 16 || end - at < 12) return false;
    const long long w = static_cast<std::int32_t>(Le32(b, at + 4));
    long long h = static_cast<std::int32_t>(Le32(b, at + 8));
    if (h < 0) h = -h;  // stored top-down
    return SetSize(size, w, halfHeight ? h / 2 : h);
}

// Walks the JPEG markers up to the start of the first scan as the JPEG
// library does: bytes between segments that are no marker are skipped, TEM
// (01) and RST0-7 (D0-D7) stand alone without a length, every other marker
// has one. The library allocates what the first frame header says; a second
// frame header before the scan, a scan or an end before any frame header and
// markers it refuses make the file refused here too.
bool JpegSize(const Bytes& b, PictureSize& size, std::string& problem) {
    bool haveFrame = false;
    std::size_t pos = 2;
    for (;;) {
        while (pos < b.size() && At(b, pos) != 0xFF) ++pos;  // not a marker: skipped
        while (pos < b.size() && At(b, pos) == 0xFF) ++pos;  // fill bytes
        if (pos >= b.size()) return Fail(problem, "the JPEG picture is cut short before its first scan");
        const unsigned marker = At(b, pos++);
        if (marker == 0x00) continue;  // a stuffed FF: data, not a marker
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD8) return Fail(problem, "the JPEG picture starts twice");
        if (marker == 0xD9) return Fail(problem, "the JPEG picture ends before its first scan");
        if (marker < 0xC0) return Fail(problem, "the JPEG picture holds an unknown marker");
        if (pos + 2 > b.size()) return Fail(problem, "the JPEG picture is cut short before its first scan");
        const std::size_t length = Be16(b, pos);
        if (length < 2 || pos + length > b.size())
            return Fail(problem, "the JPEG picture is cut short before its first scan");
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (haveFrame) return Fail(problem, "the JPEG picture has two frame headers");
            if (length < 8 || !SetSize(size, Be16(b, pos + 5), Be16(b, pos + 3)))
                return Fail(problem, "the JPEG picture's frame header names no size");
            haveFrame = true;
        } else if (marker == 0xDA) {
            return haveFrame || Fail(problem, "the JPEG picture has a scan before its frame header");
        }
        pos += length;
    }
}

// Skips a chain of GIF data sub-blocks; false when the file ends inside it.
bool SkipSubBlocks(const Bytes& b, std::size_t& pos) {
    while (pos < b.size()) {
        const std::size_t length = At(b, pos++);
        if (length == 0) return true;
        pos += length;
    }
    return false;
}

std::size_t ColourTableBytes(unsigned flags) { return (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0; }

// The screen and every frame placed on it. Only the first frame is decoded;
// what follows it needs no more than its frames' sizes to be checked, so a
// file cut short after the first frame still reads.
bool GifHeader(const Bytes& b, PictureHeader& h, std::string& problem) {
    if (b.size() < 13) return Fail(problem, "the GIF is cut short");
    long long width = Le16(b, 6), height = Le16(b, 8);
    std::size_t pos = 13 + ColourTableBytes(At(b, 10));
    int frames = 0;
    while (pos < b.size()) {
        const unsigned block = At(b, pos++);
        if (block == 0x3B) break;  // trailer
        if (block == 0x21) {       // extension: label, then sub-blocks
            ++pos;
            if (!SkipSubBlocks(b, pos)) break;
            continue;
        }
        if (block != 0x2C || pos + 9 > b.size()) break;  // damaged from here on
        const long long left = Le16(b, pos), top = Le16(b, pos + 2);
        const long long w = Le16(b, pos + 4), fh = Le16(b, pos + 6);
        const unsigned flags = At(b, pos + 8);
        if (frames == 0 && (w == 0 || fh == 0)) return Fail(problem, "the GIF's first frame has no pixels");
        width = std::max(width, left + w);
        height = std::max(height, top + fh);
        pos += 9 + ColourTableBytes(flags) + 1;  // + the LZW code size
        if (!SkipSubBlocks(b, pos)) break;
        if (frames++ == 0) h.gifFirstFrameEnd = pos;
    }
    if (frames == 0) return Fail(problem, "the GIF holds no whole frame");
    if (!SetSize(h.size, width, height)) return Fail(problem, "the GIF names no size");
    return true;
}

// Every entry's own header (an entry's picture may announce another size than
// the directory does); the entry to decode is chosen by `wantSide`.
bool IcoHeader(const Bytes& b, PictureHeader& h, std::string& problem, int wantSide) {
    if (b.size() < 6) return Fail(problem, "the icon file is cut short");
    const unsigned count = Le16(b, 4);
    if (count == 0) return Fail(problem, "the icon file holds no picture");
    if (b.size() < 6 + 16 * std::size_t(count)) return Fail(problem, "the icon file is cut short");
    long long width = 0, height = 0;
    long long chosenArea = 0;
    bool chosenFits = false;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16 * std::size_t(i);
        const std::size_t length = Le32(b, entry + 8), offset = Le32(b, entry + 12);
        if (offset >= b.size() || length > b.size() - offset || length < 12)
            return Fail(problem, "the icon file is cut short");
        const std::size_t end = offset + length;
        PictureSize size;
        const bool png = end - offset >= 8 && std::memcmp(b.data() + offset, kPngSignature, 8) == 0;
        if (!(png ? PngSize(b, offset, end, size) : DibSize(b, offset, end, true, size)))
            return Fail(problem, "an entry of the icon file names no size");
        width = std::max<long long>(width, size.width);
        height = std::max<long long>(height, size.height);
        const long long area = static_cast<long long>(size.width) * size.height;
        const bool fits = std::min(size.width, size.height) >= wantSide;
        // The smallest entry that is large enough, else the largest one.
        const bool better = h.icoEntry < 0 || (fits && (!chosenFits || area < chosenArea)) ||
                            (!fits && !chosenFits && area > chosenArea);
        if (better) {
            h.icoEntry = static_cast<int>(i);
            h.icoEntryOffset = offset;
            h.icoEntryLength = length;
            h.icoEntryIsPng = png;
            chosenArea = area;
            chosenFits = fits;
        }
    }
    return SetSize(h.size, width, height) || Fail(problem, "the icon file names no size");
}

}  // namespace

bool ReadPictureHeader(const std::string& b, PictureHeader& h, std::string& problem, int wantSide) {
    h = PictureHeader();
    problem.clear();
    if (b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0) {
        h.format = PictureFormat::Png;
        return PngSize(b, 0, b.size(), h.size) || Fail(problem, "the PNG picture names no size");
    }
    if (b.size() >= 6 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
        h.format = PictureFormat::Gif;
        return GifHeader(b, h, problem);
    }
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') {
        h.format = PictureFormat::Bmp;
        return (b.size() >= 14 && DibSize(b, 14, b.size(), false, h.size)) ||
               Fail(problem, "the BMP picture names no size");
    }
    if (b.size() >= 3 && At(b, 0) == 0xFF && At(b, 1) == 0xD8 && At(b, 2) == 0xFF) {
        h.format = PictureFormat::Jpeg;
        return JpegSize(b, h.size, problem);
    }
    if (b.size() >= 4 && Le16(b, 0) == 0 && Le16(b, 2) == 1) {
        h.format = PictureFormat::Ico;
        return IcoHeader(b, h, problem, wantSide);
    }
    return Fail(problem, "not a PNG, GIF, BMP, JPEG or icon picture");
}

std::string PictureProblem(const std::string& bytes, int maxSide, PictureHeader* header, int wantSide) {
    PictureHeader h;
    std::string problem;
    if (!ReadPictureHeader(bytes, h, problem, wantSide)) return problem;
    if (header) *header = h;
    if (h.size.width > maxSide || h.size.height > maxSide)
        return "the picture is " + std::to_string(h.size.width) + " x " + std::to_string(h.size.height) +
               " pixels, more than " + std::to_string(maxSide) + " x " + std::to_string(maxSide);
    return {};
}

PictureSize FitPicture(PictureSize picture, PictureSize box) {
    if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0) return {};
    // The side that meets the box first sets the scale.
    if (static_cast<long long>(picture.width) * box.height >= static_cast<long long>(picture.height) * box.width) {
        const long long h = (static_cast<long long>(picture.height) * box.width + picture.width / 2) / picture.width;
        return {box.width, static_cast<int>(std::max<long long>(1, h))};
    }
    const long long w = (static_cast<long long>(picture.width) * box.height + picture.height / 2) / picture.height;
    return {static_cast<int>(std::max<long long>(1, w)), box.height};
}

bool ReadPictureFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > maxBytes) return false;
    }
    return !in.bad();
}
