// Pictures from the network are measured from their headers, every frame and
// icon entry included, before anything decodes them.
#include "platform/picture_header.h"

#include <gtest/gtest.h>

#include "support/picture_bytes.h"

using namespace testsupport;

namespace {

// Builds a minimal BMP: 'BM', the rest of the file header as zeros, an info header length, then
// width and height as little-endian 32-bit values and zero padding; a negative height marks rows
// stored top-down and is read as a positive size.
std::string Bmp(int width, int height) {
    std::string b = "BM" + std::string(12, '\0') + std::string("\x28\0\0\0", 4);
    for (int v : {width, height})
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xff));
    return b + std::string(30, '\0');
}

TEST(PictureHeader, SizesOfEveryFormatAndWhatIsRefused) {
    const std::string png16 = SolidPng(16, 16, 0xff0000);
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
        PictureFormat format;
        int w, h;
    };
    // Each row gives the expected format even when reading fails, so the format comes from the
    // signature before the size is checked. For GIF the size covers every frame: a frame placed at
    // 9000 with width 2 gives width 9002, while the height stays the screen's 16 because that
    // frame ends at 10 + 2 = 12.
    const Case cases[] = {
        {"png", SolidPng(640, 480, 0), true, PictureFormat::Png, 640, 480},
        {"png cut inside its header", png16.substr(0, 20), false, PictureFormat::Png, 0, 0},
        {"jpeg", GreyJpeg(400, 300), true, PictureFormat::Jpeg, 400, 300},
        {"bmp stored top-down", Bmp(8192, -100), true, PictureFormat::Bmp, 8192, 100},
        {"gif: the screen", GifBytes(64, 32, 0, 0xffffff, {{0, 0, 8, 8}}), true, PictureFormat::Gif, 64, 32},
        {"gif: a frame larger than the screen", GifBytes(16, 16, 0, 0, {{0, 0, 30000, 30000, 0, false}}), true,
         PictureFormat::Gif, 30000, 30000},
        {"gif: a later frame placed far out", GifBytes(16, 16, 0, 0, {{0, 0, 16, 16}, {9000, 10, 2, 2}}), true,
         PictureFormat::Gif, 9002, 16},
        {"gif without a frame", GifBytes(16, 16, 0, 0, {}), false, PictureFormat::Gif, 0, 0},
        {"gif whose first frame is empty", GifBytes(16, 16, 0, 0, {{0, 0, 0, 16, 0, false}}), false,
         PictureFormat::Gif, 0, 0},
        {"icon: its entry's own header counts", IconFileBytes(SolidPng(20000, 20000, 0)), true, PictureFormat::Ico,
         20000, 20000},
        {"icon cut short", IconFileBytes(png16).substr(0, 40), false, PictureFormat::Ico, 0, 0},
        {"text", "hello, not a picture", false, PictureFormat::Unknown, 0, 0},
        {"empty", "", false, PictureFormat::Unknown, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureHeader header;
        std::string problem;
        // The problem text is streamed on failure so that a wrong refusal shows its reason.
        EXPECT_EQ(ReadPictureHeader(c.bytes, header, problem), c.read) << problem;
        EXPECT_EQ(header.format, c.format);
        if (!c.read) {
            EXPECT_FALSE(problem.empty());
            continue;
        }
        EXPECT_EQ(header.size.width, c.w);
        EXPECT_EQ(header.size.height, c.h);
        // PictureProblem with a limit of 256 is empty exactly when both sides are at most 256, so
        // it must agree with the size the header read gave.
        EXPECT_EQ(PictureProblem(c.bytes, 256).empty(), c.w <= 256 && c.h <= 256);
    }
}

// Files that lie: the size read must be the one the decoder will allocate,
// or the file is refused.
TEST(PictureHeader, FilesThatLieAreReadAsTheDecoderReadsThemOrRefused) {
    const std::string frame16 = JpegFrameHeader(16, 16);
    const std::string png16 = SolidPng(16, 16, 0);
    // A PNG with a second IHDR chunk of 26000 x 26000 right after the first.
    std::string bigIhdr = png16.substr(8, 25);
    // Bytes 8 and 12 of the copied chunk are its width and height fields, and both are
    // overwritten.
    for (int at : {8, 12}) bigIhdr.replace(at, 4, std::string("\0\0\x65\x90", 4));
    // The copy goes right after the first IHDR, which ends at byte 33: the 8-byte signature plus
    // the 25-byte chunk of length, type, 13 data bytes and CRC.
    const std::string twoIhdr = png16.substr(0, 33) + bigIhdr + png16.substr(33);
    std::string badIhdrLength = png16;
    // Byte 11 is the low byte of the big-endian IHDR length, set to 14 instead of the 13 the PNG
    // format fixes.
    badIhdrLength[11] = 14;
    // An icon entry as a bitmap: the directory says 16, its header 26000.
    std::string dib(40, '\0');
    dib[0] = 40;
    for (int i = 0; i < 4; ++i) {
        dib[4 + i] = static_cast<char>((26000u >> (8 * i)) & 0xff);
        dib[8 + i] = static_cast<char>((52000u >> (8 * i)) & 0xff);
    }
    std::string cursor = IconFileBytes(png16, 16);
    // Byte 2 holds the file type in the icon directory, and 2 marks a cursor file, which is
    // refused.
    cursor[2] = 2;
    // A BMP with the old core header, whose width and height are 16-bit fields; it is expected to
    // read as 30000 x 16.
    std::string core = "BM" + std::string(12, '\0') + std::string("\x0c\0\0\0\x30\x75\x10\0\1\0\x18\0", 12);
    // The JPEG rows fix which markers are passed over and which end the file: RST and TEM markers,
    // stray and fill bytes and a stuffed zero before the frame header are skipped, a frame header
    // inside a comment or APP1 segment is not taken, and a second frame header, a scan, an end or
    // a second start out of place, or no scan after the frame header, gets the file refused.
    const struct {
        const char* what;
        std::string bytes;
        bool read;
        int w, h;
    } cases[] = {
        {"jpeg: TEM before the frame header, a small one inside APP1", TemJpeg(26000, 16), true, 26000, 26000},
        {"jpeg: RST0 before the frame header", GreyJpeg(26000, 26000, "\xFF\xD0", JpegSegment(0xE1, frame16)), true,
         26000, 26000},
        {"jpeg: stray bytes and fill bytes before the frame header", GreyJpeg(20, 10, JpegSegment(0xE0, "JFIF") + "xyz\xFF\xFF"),
         true, 20, 10},
        {"jpeg: a stuffed zero before the frame header", GreyJpeg(20, 10, std::string("\xFF\x00", 2)), true, 20,
         10},
        {"jpeg: a frame header inside a comment", GreyJpeg(20, 10, JpegSegment(0xFE, frame16)), true, 20, 10},
        {"jpeg: two frame headers", GreyJpeg(26000, 26000, frame16), false, 0, 0},
        {"jpeg: a progressive frame header after a baseline one", GreyJpeg(16, 16, {}, JpegSegment(0xC2, frame16.substr(4))),
         false, 0, 0},
        {"jpeg: cut inside its frame header", GreyJpeg(16, 16).substr(0, 8), false, 0, 0},
        {"jpeg: cut after its frame header, before any scan", GreyJpeg(16, 16).substr(0, 2 + frame16.size()), false,
         0, 0},
        {"jpeg: a scan before any frame header",
         std::string("\xFF\xD8", 2) + JpegSegment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)) + frame16,
         false, 0, 0},
        {"jpeg: the end before any frame header", std::string("\xFF\xD8\xFF\xD9", 4) + GreyJpeg(16, 16), false, 0, 0},
        {"jpeg: a second start", std::string("\xFF\xD8", 2) + GreyJpeg(16, 16), false, 0, 0},
        {"jpeg: a frame header of no width", GreyJpeg(0, 16), false, 0, 0},
        {"png: a second IHDR", twoIhdr, false, 0, 0},
        {"png: an IHDR of the wrong length", badIhdrLength, false, 0, 0},
        {"bmp: an old core header", core, true, 30000, 16},
        {"bmp cut inside its header", Bmp(16, 16).substr(0, 20), false, 0, 0},
        {"gif: a frame far larger than its 16 x 16 screen", GifBytes(16, 16, 0, 0, {{0, 0, 26000, 26000, 0, false}}),
         true, 26000, 26000},
        {"gif cut inside its first frame", GifBytes(16, 16, 0, 0, {{0, 0, 16, 16}}).substr(0, 30), false, 0, 0},
        {"icon: a bitmap entry whose header is larger than the directory says", IconFileBytes(dib, 16), true, 26000,
         26000},
        {"icon: a png entry with a second IHDR", IconFileBytes(twoIhdr, 16), false, 0, 0},
        {"icon: an entry that ends past the file", IconFileBytes(png16, 16).substr(0, 60), false, 0, 0},
        {"cursor file: not read", cursor, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureHeader header;
        std::string problem;
        ASSERT_EQ(ReadPictureHeader(c.bytes, header, problem), c.read) << problem;
        if (!c.read) {
            EXPECT_FALSE(problem.empty());
            // A refused file must be refused by PictureProblem too, even with a limit of 2^30 per
            // side that no size here reaches.
            EXPECT_FALSE(PictureProblem(c.bytes, 1 << 30).empty());
            continue;
        }
        EXPECT_EQ(header.size.width, c.w);
        EXPECT_EQ(header.size.height, c.h);
        EXPECT_EQ(PictureProblem(c.bytes, 256).empty(), c.w <= 256 && c.h <= 256);
    }
}

TEST(PictureHeader, OnlyTheFirstGifFrameIsHandedOnAndTheIconEntryNearestTheSizeIsChosen) {
    const std::string one = GifBytes(64, 64, 0x00ff00, 0xff0000, {{0, 0, 64, 64, 0}});
    const std::string many = GifBytes(64, 64, 0x00ff00, 0xff0000,
                                      std::vector<GifFrame>(1000, GifFrame{0, 0, 64, 64, 1}));
    PictureHeader a, b;
    std::string problem;
    ASSERT_TRUE(ReadPictureHeader(one, a, problem));
    ASSERT_TRUE(ReadPictureHeader(many, b, problem));
    // gifFirstFrameEnd is an offset into the bytes: for one frame it is the size minus the
    // one-byte trailer, and 999 more frames leave it unchanged.
    EXPECT_EQ(a.gifFirstFrameEnd, one.size() - 1);  // all but the trailer
    EXPECT_EQ(b.gifFirstFrameEnd, a.gifFirstFrameEnd);

    // Two entries, 48 and 16 pixels: 16 is asked for, then 32.
    const std::string big = SolidPng(48, 48, 0), small = SolidPng(16, 16, 0);
    // An icon directory header for two entries; each entry below adds 16 bytes, so the pictures
    // start at 6 + 2 * 16 = 38.
    std::string ico("\0\0\1\0\2\0", 6);
    const auto entry = [&ico](unsigned side, std::size_t size, std::size_t offset) {
        // The side goes into the width and height bytes, then six bytes of other directory fields
        // follow, then size and offset as little-endian 32-bit values.
        ico += {static_cast<char>(side), static_cast<char>(side), 0, 0, 1, 0, 32, 0};
        for (std::size_t v : {size, offset})
            for (int i = 0; i < 4; ++i) ico.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    entry(48, big.size(), 38);
    entry(16, small.size(), 38 + big.size());
    ico += big + small;
    PictureHeader h;
    ASSERT_TRUE(ReadPictureHeader(ico, h, problem, 16)) << problem;
    EXPECT_EQ(h.icoEntry, 1);
    // icoEntryOffset and icoEntryLength locate the chosen entry's bytes inside the file, here the
    // whole 16-pixel PNG.
    EXPECT_EQ(ico.substr(h.icoEntryOffset, h.icoEntryLength), small);
    // 32 lies 16 from both 48 and 16, and the 48-pixel entry wins the tie.
    ASSERT_TRUE(ReadPictureHeader(ico, h, problem, 32));
    EXPECT_EQ(h.icoEntry, 0);
    EXPECT_TRUE(h.icoEntryIsPng);
    EXPECT_EQ(h.size.width, 48);
}

// FitPicture gives the largest size inside the box with the same aspect, scaling up as well as
// down: 300 x 200 in 480 x 240 is bound by height, 240 / 200 = 1.2, giving 360 x 240, and 1 x 4000
// keeps a width of 1 rather than 0. A zero side gives 0 x 0.
TEST(PictureHeader, FitKeepsTheAspectInTheBox) {
    const struct {
        PictureSize picture, box, fit;
    } cases[] = {
        {{300, 200}, {480, 240}, {360, 240}},
        {{200, 100}, {480, 240}, {480, 240}},
        {{1000, 100}, {480, 240}, {480, 48}},
        {{64, 32}, {16, 16}, {16, 8}},
        {{1, 4000}, {16, 16}, {1, 16}},
        {{0, 10}, {16, 16}, {0, 0}},
    };
    for (const auto& c : cases) {
        const PictureSize fit = FitPicture(c.picture, c.box);
        EXPECT_EQ(fit.width, c.fit.width) << c.picture.width << "x" << c.picture.height;
        EXPECT_EQ(fit.height, c.fit.height) << c.picture.width << "x" << c.picture.height;
    }
}

}  // namespace
