#pragma once
#include <cstdint>
#include <vector>

// A decoded picture as plain 8-bit red, green, blue triples, rows top-down.
// The blank tests and the repair work on this, so they need no toolkit.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3

    // The colour at (x, y) packed as 0xRRGGBB; a pixel outside the picture
    // reads as black.
    uint32_t Pixel(int x, int y) const;
};

// Every pixel has the colour of pixel (1, 1). A picture without pixels is blank.
bool IsImageBlank(const RgbImage& image);
// Third k (0-2): columns k*w/3 to k*w/3 + w/3 - 1 over the whole height all
// have the colour of pixel (k*w/3 + 1, 1). A third without columns is blank.
bool IsFrameBlank(const RgbImage& image, int k);

// Draws third `src` over third `dst`, both w/3 wide at x = (w/3) * index.
void CopyImageThird(RgbImage& image, int dst, int src);

// Covers blank thirds with a neighbouring one that has a picture. False when
// all three are blank (nothing is changed then).
bool RepairBlankThirds(RgbImage& image);

// The mean colour of the 2 x 2 block whose top-left corner is (x, y): per
// channel the sum of the four values divided by 4, rounded down.
uint32_t AveragePixelBlock(int x, int y, const RgbImage& image);

// Halves a 256 x 256 picture to 128 x 128: pixel (j, i) takes point (2j, 2i)
// on the border and the mean of the block there inside.
RgbImage ReduceJumboIcon(const RgbImage& work);

// A 128 x 128 picture is a blank jumbo slot when rows and columns 48-127 all
// have the colour of pixel (127, 1).
bool IsJumboSlotBlank(const RgbImage& icon128);
