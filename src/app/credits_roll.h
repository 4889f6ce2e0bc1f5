#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The credits roll of the About box: its line format, its lines, and the
// frame composition of the scrolling view.

// One roll line:
//   "S:<n>"            empty space of n pixels
//   "B:<name>"         a bitmap resource, centred
//   "FF:CC:<text>"     text in font FF (00-02) and colour CC (00-06, -1 keeps
//                      the colour of the text line before)
struct CreditLine {
    enum Kind { Space, Bitmap, Text };
    Kind kind = Text;
    int space = 0;           // Space: pixels
    std::string bitmapName;  // Bitmap
    int font = 0;            // Text
    int colour = 0;          // Text; -1 keeps the previous one
    std::string text;        // Text; empty: an empty line of the font's height
};

CreditLine ParseCreditLine(const std::string& line);

// The built-in roll for a view of the given height: the leading gap, titles,
// thanks, names and a closing gap of 30 pixels.
std::vector<std::string> BuildCreditLines(int viewHeight);

// The roll's total height: space lines their number, bitmap lines the
// bitmap's height (bitmapHeight of the name), text lines their font's height.
int GetTotalHeight(const std::vector<CreditLine>& lines, const std::array<int, 3>& fontHeights,
                   const std::function<int(const std::string&)>& bitmapHeight);

struct CreditsRgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const CreditsRgb&) const = default;
};

// The palette of the roll (indexes 0 to 6).
const std::array<CreditsRgb, 7>& CreditsColours();

// An RGB image, rows top to bottom, 3 bytes a pixel.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    RgbImage() = default;
    RgbImage(int w, int h, std::uint8_t fill = 0)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h * 3, fill) {}
    CreditsRgb At(int x, int y) const;
    void Set(int x, int y, CreditsRgb c);
};

// The colour of an overlay row in a view of the given height: white at the
// top, graded rows from 95 to 199, black in the middle, grey steps in the
// last 20 rows. White hides the roll, black shows it fully.
CreditsRgb OverlayRowColour(int row, int viewHeight);
// The overlay of a width by height view, drawn at pixelScale screen pixels a
// view pixel (each view row becomes pixelScale rows alike).
RgbImage MakeOverlay(int width, int height, int pixelScale = 1);

// One channel of a frame pixel: background AND (overlay OR roll).
inline std::uint8_t ComposeChannel(std::uint8_t background, std::uint8_t overlay,
                                   std::uint8_t roll) {
    return static_cast<std::uint8_t>(background & (overlay | roll));
}

// The view's frame with the roll shown from roll row scrollPos on; roll rows
// past its end count as white (nothing shown).
void ComposeFrame(const RgbImage& background, const RgbImage& overlay, const RgbImage& roll,
                  int scrollPos, RgbImage& frame);

// The scroll position after one step: at the roll height or beyond it
// returns to 0, below 0 it becomes the roll height.
int NextScrollPos(int pos, int step, int rollHeight);
