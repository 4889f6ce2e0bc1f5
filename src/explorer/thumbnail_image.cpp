/*
 * Tests decoded strips and icons for blank areas, patches a strip's blank thirds from a neighbour,
 * and halves a 256 x 256 work picture into a jumbo icon. All reads go through RgbImage::Pixel,
 * which returns black outside the picture, so edge reads need no bounds checks of their own.
 */
#include "explorer/thumbnail_image.h"

#include <cstring>

uint32_t RgbImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

namespace {

bool ColumnsBlank(const RgbImage& image, int x0, int columns, uint32_t reference) {
    for (int y = 0; y < image.height; ++y)
        for (int x = x0; x < x0 + columns; ++x)
            if (image.Pixel(x, y) != reference) return false;
    return true;
}

}  // namespace

bool IsImageBlank(const RgbImage& image) {
    // In a picture one pixel wide or high, pixel (1, 1) lies outside it, so the reference is black
    // and only an all-black picture is blank.
    return ColumnsBlank(image, 0, image.width, image.Pixel(1, 1));
}

bool IsFrameBlank(const RgbImage& image, int k) {
    // For width 300 and k = 1, the third covers columns 100 to 199 and its reference is pixel
    // (101, 1).
    const int x0 = k * image.width / 3;
    return ColumnsBlank(image, x0, image.width / 3, image.Pixel(x0 + 1, 1));
}

void CopyImageThird(RgbImage& image, int dst, int src) {
    const int w = image.width / 3;
    if (w <= 0 || dst == src) return;
    const size_t bytes = static_cast<size_t>(w) * 3;
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = &image.rgb[static_cast<size_t>(y) * image.width * 3];
        // Distinct thirds of width w never overlap, so memcpy can copy them; columns past 3 * w
        // stay unchanged.
        std::memcpy(row + static_cast<size_t>(dst) * bytes, row + static_cast<size_t>(src) * bytes,
                    bytes);
    }
}

bool RepairBlankThirds(RgbImage& image) {
    // All three flags are taken before any copy, so a third filled below still counts as blank for
    // the later choices. With only third 2 holding a picture, thirds 0 and 1 both take it.
    const bool b0 = IsFrameBlank(image, 0), b1 = IsFrameBlank(image, 1), b2 = IsFrameBlank(image, 2);
    if (b0 && b1 && b2) return false;
    // Each blank third takes the nearest third with a picture, preferring the
    // one before it (the table: 1->2, 0->1, 0->1+2, 1->0, 1->0+2, 2->0+1).
    if (b0) CopyImageThird(image, 0, !b1 ? 1 : 2);
    if (b1) CopyImageThird(image, 1, !b0 ? 0 : 2);
    if (b2) CopyImageThird(image, 2, !b1 ? 1 : 0);
    return true;
}

uint32_t AveragePixelBlock(int x, int y, const RgbImage& image) {
    uint32_t sum[3] = {0, 0, 0};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const uint32_t c = image.Pixel(x + dx, y + dy);
            sum[0] += c >> 16;
            sum[1] += (c >> 8) & 0xff;
            sum[2] += c & 0xff;
        }
    return ((sum[0] / 4) << 16) | ((sum[1] / 4) << 8) | (sum[2] / 4);
}

RgbImage ReduceJumboIcon(const RgbImage& work) {
    RgbImage out{128, 128, std::vector<uint8_t>(128 * 128 * 3)};
    for (int i = 0; i < 128; ++i)
        for (int j = 0; j < 128; ++j) {
            const bool border = i == 0 || j == 0 || i == 127 || j == 127;
            const uint32_t c = border ? work.Pixel(2 * j, 2 * i) : AveragePixelBlock(2 * j, 2 * i, work);
            uint8_t* p = &out.rgb[(static_cast<size_t>(i) * 128 + j) * 3];
            p[0] = c >> 16, p[1] = (c >> 8) & 0xff, p[2] = c & 0xff;
        }
    return out;
}

bool IsJumboSlotBlank(const RgbImage& icon) {
    // The reference pixel lies in the top-right corner, outside the 80 x 80 square that is tested.
    const uint32_t reference = icon.Pixel(127, 1);
    for (int y = 48; y < 128; ++y)
        for (int x = 48; x < 128; ++x)
            if (icon.Pixel(x, y) != reference) return false;
    return true;
}
