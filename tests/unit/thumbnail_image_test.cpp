#include "explorer/thumbnail_image.h"

#include <gtest/gtest.h>

#include "explorer/frame_geometry.h"

namespace {

// A w x h picture in one colour, with the given thirds striped so they are
// not blank.
RgbImage Picture(int w, int h, std::initializer_list<int> pictured, uint32_t colour = 0x102030) {
    RgbImage img{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = colour;
            for (int k : pictured)
                if (x >= k * w / 3 && x < k * w / 3 + w / 3 && (x + y) % 2) c = 0xF0E0D0 + k;
            uint8_t* p = &img.rgb[(size_t(y) * w + x) * 3];
            p[0] = c >> 16, p[1] = c >> 8, p[2] = c;
        }
    return img;
}

TEST(BlankTests, WholeImageAndThirds) {
    EXPECT_TRUE(IsImageBlank(Picture(9, 4, {})));
    EXPECT_FALSE(IsImageBlank(Picture(9, 4, {2})));
    EXPECT_TRUE(IsImageBlank(RgbImage{}));
    // One pixel: (1, 1) cannot be read and counts as black, so a black pixel
    // is blank and a white one is not.
    EXPECT_TRUE(IsImageBlank(Picture(1, 1, {}, 0x000000)));
    EXPECT_FALSE(IsImageBlank(Picture(1, 1, {}, 0xFFFFFF)));

    const RgbImage img = Picture(10, 3, {1});
    EXPECT_TRUE(IsFrameBlank(img, 0));
    EXPECT_FALSE(IsFrameBlank(img, 1));
    EXPECT_TRUE(IsFrameBlank(img, 2));
    // A different colour in the tenth column (outside every third) does not count.
    RgbImage edge = Picture(10, 3, {});
    edge.rgb[9 * 3] = 0xFF;
    EXPECT_TRUE(IsFrameBlank(edge, 2));
    EXPECT_FALSE(IsImageBlank(edge));
}

TEST(RepairBlankThirds, FollowsTheTable) {
    struct Case {
        std::initializer_list<int> pictured;
        int source[3];  // which original third each third shows afterwards
    } cases[] = {
        {{0, 1, 2}, {0, 1, 2}}, {{0, 1}, {0, 1, 1}}, {{0, 2}, {0, 0, 2}}, {{0}, {0, 0, 0}},
        {{1, 2}, {1, 1, 2}},    {{1}, {1, 1, 1}},    {{2}, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        const RgbImage original = Picture(12, 4, c.pictured);
        RgbImage img = original;
        ASSERT_TRUE(RepairBlankThirds(img));
        for (int k = 0; k < 3; ++k)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    ASSERT_EQ(img.Pixel(k * 4 + x, y), original.Pixel(c.source[k] * 4 + x, y))
                        << "third " << k;
    }
    RgbImage blank = Picture(12, 4, {});
    EXPECT_FALSE(RepairBlankThirds(blank));
}

TEST(FrameGeometry, StripFrameAndLimitedPicture) {
    // A 1920 x 360 strip: frames of 640 x 360 shown at 213 x 120, text at 253.
    FrameGeometry g = ComputeFrameGeometry(1920, 360, kDrawStripFrame, 0, 2);
    EXPECT_EQ(g.drawWidth, 213);
    EXPECT_EQ(g.drawHeight, 120);
    EXPECT_EQ(g.controlWidth, 213);
    EXPECT_EQ(VideoLayoutX(g.controlWidth), 253);
    EXPECT_EQ(g.srcX, 1280);
    EXPECT_EQ(g.srcWidth, 640);

    // A 1000 x 500 picture with limit 128: drawn 128 x 64 in a 128 x 128 control.
    g = ComputeFrameGeometry(1000, 500, kDrawWholeImage, 128, 2);
    EXPECT_EQ(g.drawWidth, 128);
    EXPECT_EQ(g.drawHeight, 64);
    EXPECT_EQ(g.controlWidth, 128);
    EXPECT_EQ(g.controlHeight, 128);
    EXPECT_EQ(g.srcWidth, 1000);
    EXPECT_EQ(g.slideFrame, 0);

    // A small picture under the limit keeps its 120-pixel height.
    g = ComputeFrameGeometry(100, 100, kDrawWholeImage, 128, 0);
    EXPECT_EQ(g.drawWidth, 120);
    EXPECT_EQ(g.drawHeight, 120);
}

TEST(PreviewGeometry, SizeAndOpeningAnimation) {
    struct Case {
        int iw, ih, w, h;
    } cases[] = {{3000, 1000, 1024, 341}, {600, 2000, 230, 768}, {200, 100, 200, 100}};
    for (const auto& c : cases) {
        int w, h;
        PreviewPictureSize(c.iw, c.ih, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    const PreviewRect target = PreviewTargetRect(1280, 800, 1024, 341);
    EXPECT_EQ(target, (PreviewRect{126, 228, 1028, 365}));
    PreviewRect r = PreviewStartRect(1280, 800);
    EXPECT_EQ(r, (PreviewRect{630, 390, 20, 20}));
    int step = 0, ticks = 1;
    while (PreviewAnimationStep(r, target, step)) ++ticks;
    EXPECT_EQ(ticks, 51);
    EXPECT_EQ(r, target);
}

}  // namespace

namespace {

TEST(JumboIcon, ReductionAveragesInsideAndSamplesTheBorder) {
    // Work picture: pixel (x, y) has red = x % 256 and green = y % 256, blue
    // 1 on odd rows only, so each 2 x 2 block averages blue to 0.5 -> 0.
    RgbImage work{256, 256, std::vector<uint8_t>(256 * 256 * 3)};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &work.rgb[(size_t(y) * 256 + x) * 3];
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(y % 2);
        }
    EXPECT_EQ(AveragePixelBlock(10, 20, work), (10u << 16) | (20u << 8) | 0u);  // 10.5 -> 10, 20.5 -> 20
    const RgbImage small = ReduceJumboIcon(work);
    ASSERT_EQ(small.width, 128);
    EXPECT_EQ(small.Pixel(5, 7), AveragePixelBlock(10, 14, work));
    EXPECT_EQ(small.Pixel(0, 7), work.Pixel(0, 14));      // border: the point itself
    EXPECT_EQ(small.Pixel(127, 127), work.Pixel(254, 254));

    // A jumbo slot holding only a small top-left image is blank.
    RgbImage icon{128, 128, std::vector<uint8_t>(128 * 128 * 3, 0xEE)};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) icon.rgb[(size_t(y) * 128 + x) * 3] = 0x10;
    EXPECT_TRUE(IsJumboSlotBlank(icon));
    icon.rgb[(size_t(100) * 128 + 100) * 3] = 0x10;
    EXPECT_FALSE(IsJumboSlotBlank(icon));
}

}  // namespace
