/*
 * Builds picture files byte by byte for tests: solid-colour PNGs compressed with zlib, GIFs with a
 * two-colour palette whose frames are LZW-encoded here, icon-file wrappers, and grey baseline
 * JPEGs assembled from segments. Small helpers append big- and little-endian integers and RGB
 * triples to a string. HostilePictures combines the builders into pictures whose headers claim
 * huge sizes or many frames while their bytes stay small. PeakMemoryKiB reads the process's peak
 * resident size from getrusage, for comparing before and after a decode.
 */
#include "support/picture_bytes.h"

#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <map>

namespace testsupport {

namespace {

void Be32(std::string& out, unsigned v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xff));
}
void Be16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>((v >> 8) & 0xff));
    out.push_back(static_cast<char>(v & 0xff));
}
void Le16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Rgb(std::string& out, unsigned rgb) {
    for (int s = 16; s >= 0; s -= 8) out.push_back(static_cast<char>((rgb >> s) & 0xff));
}

// The length field counts only data, while the CRC covers the type and data together.
void Chunk(std::string& png, const char* type, const std::string& data) {
    Be32(png, static_cast<unsigned>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    Be32(png, static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                          static_cast<uInt>(body.size()))));
}

// GIF's variable-width LZW, as common encoders write it: the code width grows
// once the next free code no longer fits, and the table starts again when full.
std::string Lzw(const std::vector<unsigned char>& pixels, unsigned minCodeSize) {
    // With minCodeSize 2, clear is 4, end is 5, the first free code is 6 and codes start 3 bits
    // wide.
    const unsigned clear = 1u << minCodeSize, end = clear + 1;
    unsigned next = end + 1, width = minCodeSize + 1;
    std::string out;
    unsigned long bits = 0;
    unsigned count = 0;
    // Packs codes least significant bit first. Between calls, bits holds fewer than 8 pending
    // bits, and count says how many.
    const auto emit = [&](unsigned code) {
        bits |= static_cast<unsigned long>(code) << count;
        count += width;
        while (count >= 8) {
            out.push_back(static_cast<char>(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    // Keys are the current code shifted left by 8 plus the next pixel. Codes stay below 4096 and
    // pixels below 256, so each pair gets its own key.
    std::map<unsigned, unsigned> table;
    emit(clear);
    if (!pixels.empty()) {
        unsigned prefix = pixels[0];
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            const unsigned key = (prefix << 8) | pixels[i];
            const auto found = table.find(key);
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            emit(prefix);
            // Example: once next reaches 8 while width is 3, codes become 4 bits wide. Width never
            // passes 12.
            if (next >= (1u << width) && width < 12) ++width;
            // At 4095 the table starts over with a clear code instead of gaining an entry, and the
            // width drops back to minCodeSize + 1.
            if (next >= 4095) {
                emit(clear);
                table.clear();
                next = end + 1;
                width = minCodeSize + 1;
            } else {
                table[key] = next++;
            }
            prefix = pixels[i];
        }
        // Emits the code of the last pending run.
        emit(prefix);
        if (next >= (1u << width) && width < 12) ++width;
    }
    emit(end);
    // Pads the final partial byte with zero bits.
    if (count > 0) out.push_back(static_cast<char>(bits & 0xff));
    return out;
}

}  // namespace

std::string SolidPng(unsigned width, unsigned height, unsigned rgb) {
    std::string ihdr;
    Be32(ihdr, width);
    Be32(ihdr, height);
    ihdr += std::string("\x01\x03\x00\x00\x00", 5);  // 1 bit, palette, deflate, no filter, no interlace
    std::string palette;
    Rgb(palette, rgb);
    z_stream z{};
    // A failed zlib init yields an empty string.
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) return {};
    // One filter byte plus one bit per pixel, rounded up: a width of 20000 gives 1 + 2500 = 2501
    // zero bytes per row.
    const std::string row(1 + (width + 7) / 8, '\0');  // filter "none", then index 0 throughout
    std::string idat;
    std::string buffer(1 << 16, '\0');
    // Runs height + 1 times: each row is fed with Z_NO_FLUSH, and the extra pass feeds nothing
    // with Z_FINISH. The inner loop keeps draining while deflate fills the whole 64 KiB buffer.
    for (unsigned y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = last ? nullptr : reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(buffer.data(), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "PLTE", palette);
    Chunk(png, "IDAT", idat);
    Chunk(png, "IEND", "");
    return png;
}

std::string GifBytes(unsigned screenWidth, unsigned screenHeight, unsigned colour0, unsigned colour1,
                     const std::vector<GifFrame>& frames) {
    std::string gif = "GIF89a";
    Le16(gif, screenWidth);
    Le16(gif, screenHeight);
    gif += std::string("\x80\x00\x00", 3);  // a global table of two colours
    Rgb(gif, colour0);
    Rgb(gif, colour1);
    // The cache check below relies on Lzw never returning an empty string, since it always emits
    // at least the clear and end codes.
    std::map<std::pair<unsigned, unsigned>, std::string> encoded;  // frames alike are encoded once
    for (const GifFrame& f : frames) {
        gif.push_back('\x2C');
        Le16(gif, f.left);
        Le16(gif, f.top);
        Le16(gif, f.width);
        Le16(gif, f.height);
        gif.push_back('\0');
        gif.push_back('\x02');  // LZW code size
        // A frame without pixels gets count 0, so its Lzw input is empty and holds only a clear
        // and an end code. No width × height vector is built, so a 30000 × 30000 frame costs no
        // memory.
        const auto key = std::make_pair(f.pixels ? f.width * f.height : 0u, f.colour);
        auto& data = encoded[key];
        if (data.empty())
            data = Lzw(std::vector<unsigned char>(key.first, static_cast<unsigned char>(f.colour)), 2);
        // Splits the LZW data into sub-blocks of at most 255 bytes, each after its length byte.
        // The zero byte after the loop ends the frame's data.
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::string block = data.substr(at, 255);
            gif.push_back(static_cast<char>(block.size()));
            gif += block;
        }
        gif.push_back('\0');
    }
    gif.push_back('\x3B');
    return gif;
}

std::string IconFileBytes(const std::string& picture, unsigned side) {
    std::string ico;
    // Six header bytes are followed by one 16-byte entry, so the picture begins at offset 22,
    // which is written later as two 16-bit halves.
    Le16(ico, 0);
    Le16(ico, 1);
    Le16(ico, 1);
    // Masking turns a side of 256 into 0 in these one-byte fields.
    ico.push_back(static_cast<char>(side & 0xff));
    ico.push_back(static_cast<char>(side & 0xff));
    ico += std::string(2, '\0');
    Le16(ico, 1);
    Le16(ico, 32);
    // The picture size is written as a 32-bit little-endian value in two halves.
    Le16(ico, static_cast<unsigned>(picture.size() & 0xffff));
    Le16(ico, static_cast<unsigned>(picture.size() >> 16));
    Le16(ico, 22);
    Le16(ico, 0);
    return ico + picture;
}

std::string JpegSegment(unsigned marker, const std::string& body) {
    std::string s{'\xFF', static_cast<char>(marker)};
    // The length counts its own two bytes plus the body, but not the marker.
    Be16(s, static_cast<unsigned>(body.size() + 2));
    return s + body;
}

std::string JpegFrameHeader(unsigned width, unsigned height) {
    std::string body(1, '\x08');  // 8-bit samples
    Be16(body, height);
    Be16(body, width);
    body += std::string("\x01\x01\x11\x00", 4);  // one component, no subsampling, table 0
    return JpegSegment(0xC0, body);
}

std::string GreyJpeg(unsigned width, unsigned height, const std::string& beforeFrame,
                     const std::string& afterFrame) {
    // Every coefficient is coded by a one-bit code "0": the DC difference 0
    // and the end of block, so zero bytes make mid-grey blocks.
    const std::string oneCode = std::string(1, '\x01') + std::string(15, '\0') + std::string(1, '\0');
    // One block per started 8 × 8 square: 16 × 16 gives 4 blocks.
    const unsigned blocks = ((width + 7) / 8) * ((height + 7) / 8);
    std::string j("\xFF\xD8", 2);
    j += beforeFrame + JpegFrameHeader(width, height) + afterFrame;
    j += JpegSegment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    j += JpegSegment(0xC4, std::string(1, '\x00') + oneCode);
    j += JpegSegment(0xC4, std::string(1, '\x10') + oneCode);
    j += JpegSegment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    // Each block takes two bits, rounded up to whole bytes and capped at 64. Four blocks need 1
    // byte, while 8192 × 8192 (1,048,576 blocks) gets 64.
    j += std::string(std::min(64u, (blocks * 2 + 7) / 8), '\0');
    return j + "\xFF\xD9";
}

std::string TemJpeg(unsigned side, unsigned claimed) {
    // TEM stands alone; the two bytes after it are no marker and a decoder
    // skips them. Taken for TEM's length they lead into the APP1 segment.
    const std::string app1 = JpegSegment(0xE1, JpegFrameHeader(claimed, claimed));
    std::string lead("\xFF\x01", 2);
    // JpegFrameHeader is 13 bytes (marker, length and a 9-byte body), so this length is 2 + 13 + 4
    // = 19. Counting its own two bytes, it skips 17 more: the 13-byte real frame header plus
    // APP1's marker and length. That lands on the claimed × claimed header in APP1's body.
    Be16(lead, static_cast<unsigned>(2 + JpegFrameHeader(side, side).size() + 4));
    return GreyJpeg(side, side, lead, app1);
}

std::vector<HostilePicture> HostilePictures() {
    constexpr unsigned red = 0xff0000, green = 0x00c000;
    const std::string small = SolidPng(16, 16, red);
    // The first frame green, 1,999 more red: only the first is ever decoded.
    std::vector<GifFrame> frames(2000, GifFrame{0, 0, 256, 256, 1});
    // All 2000 frames share one size, so GifBytes LZW-encodes just two of them, one for colour 0
    // and one for colour 1.
    frames[0].colour = 0;
    // The cut-short PNG keeps everything up to the IDAT type and two bytes of its data, so IHDR
    // and PLTE stay whole.
    return {
        {"a png of 20000 x 20000 pixels", SolidPng(20000, 20000, red), true, 0},
        {"a gif whose one frame is 30000 x 30000 on a 16 x 16 screen",
         GifBytes(16, 16, red, red, {{0, 0, 30000, 30000, 0, false}}), true, 0},
        {"a gif of 2000 frames of 256 x 256", GifBytes(256, 256, green, red, frames), false, green},
        {"a png cut short", small.substr(0, small.find("IDAT") + 6), false, 0},
        {"an icon file whose entry is a png of 20000 x 20000", IconFileBytes(SolidPng(20000, 20000, red)), true, 0},
        {"a jpeg of 8192 x 8192 behind a TEM marker, a 16 x 16 frame header inside APP1", TemJpeg(8192, 16), true,
         0},
    };
}

// On Linux, ru_maxrss is reported in KiB.
long PeakMemoryKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace testsupport
