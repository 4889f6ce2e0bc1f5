#pragma once
#include <string>
#include <vector>

// Pictures made by the tests, byte by byte, so that hostile ones (a huge
// size in a small file, thousands of frames) need no committed files.

namespace testsupport {

// A PNG of one colour (0xRRGGBB), 1 bit per pixel with a palette: a few
// hundred kilobytes even at 20,000 x 20,000 pixels.
std::string SolidPng(unsigned width, unsigned height, unsigned rgb);

struct GifFrame {
    unsigned left = 0, top = 0, width = 0, height = 0;
    unsigned colour = 0;  // 0 or 1: an entry of the two-colour palette
    bool pixels = true;   // false: no pixel data at all (only a clear and an end code)
};

// A GIF with a two-colour palette (colours 0xRRGGBB) and these frames.
std::string GifBytes(unsigned screenWidth, unsigned screenHeight, unsigned colour0, unsigned colour1,
                     const std::vector<GifFrame>& frames);

// An icon file of one entry holding `picture` (a PNG or a bitmap without its
// file header); the directory names the size `side` (0 means 256).
std::string IconFileBytes(const std::string& picture, unsigned side = 0);

// One JPEG segment: FF, the marker, the length and `body`.
std::string JpegSegment(unsigned marker, const std::string& body);
// A baseline frame header (SOF0) of one grey component.
std::string JpegFrameHeader(unsigned width, unsigned height);
// A grey baseline JPEG a decoder reads whole: SOI, `beforeFrame` (segments
// or stray bytes), its frame header, `afterFrame`, the tables, one scan of
// mid-grey blocks and EOI. The scan's data stops after a few dozen bytes; a
// decoder fills in the rest.
std::string GreyJpeg(unsigned width, unsigned height, const std::string& beforeFrame = {},
                     const std::string& afterFrame = {});
// A grey JPEG of side x side pixels laid out to lie to a reader that takes
// TEM (FF01) for a segment with a length: such a reader skips the real frame
// header and finds one of claimed x claimed inside the APP1 segment after it.
std::string TemJpeg(unsigned side, unsigned claimed);

// Pictures a hostile server sends, for every use of pictures from the
// network: each is refused before it is decoded, or only its first frame is
// decoded. `shown`: the colour (0xRRGGBB) the user sees of an accepted one;
// `refused`: its header is refused (a damaged picture passes its header and
// then fails to decode, showing nothing).
struct HostilePicture {
    const char* what;
    std::string bytes;
    bool refused;
    unsigned shown;  // 0: nothing of it is shown
};
std::vector<HostilePicture> HostilePictures();

// The peak memory of this process so far, in KiB: what decoding a huge
// picture pushes up.
long PeakMemoryKiB();

}  // namespace testsupport
