/*
 * Parses and measures the credits roll, and builds each frame of its scrolling view from three RGB
 * images. Lines from BuildCreditLines go through ParseCreditLine and GetTotalHeight. The rendered
 * roll, the face background and the overlay from MakeOverlay meet in ComposeFrame, and
 * NextScrollPos moves the roll row where the view starts.
 */
#include "app/credits_roll.h"

#include <algorithm>
#include <cstdlib>

namespace {

int LeadingNumber(const std::string& s) {
    // Like atoi: optional sign, then digits; 0 when there are none.
    return std::atoi(s.c_str());
}

}  // namespace

// The first character picks the kind, and Space and Bitmap take everything from index 2. For
// example, 'S:30' gives 30 pixels, and 'S' alone gives 0.
CreditLine ParseCreditLine(const std::string& line) {
    CreditLine out;
    const std::string rest = line.size() > 2 ? line.substr(2) : std::string();
    if (!line.empty() && line[0] == 'S') {
        out.kind = CreditLine::Space;
        out.space = LeadingNumber(rest);
    } else if (!line.empty() && line[0] == 'B') {
        out.kind = CreditLine::Bitmap;
        out.bitmapName = rest;
    } else {
        out.kind = CreditLine::Text;
        // Reads fixed columns: '01:02:Hello' gives font 1, colour 2 and text 'Hello'. A colour of
        // '-1' fits its two columns.
        out.font = LeadingNumber(line.substr(0, 2));
        out.colour = line.size() > 3 ? LeadingNumber(line.substr(3, 2)) : 0;
        out.text = line.size() > 6 ? line.substr(6) : std::string();
        // Out-of-range values fall back to font 0 and colour -1, so the font stays a valid index
        // into GetTotalHeight's fontHeights.
        if (out.font < 0 || out.font > 2) out.font = 0;
        if (out.colour < -1 || out.colour > 6) out.colour = -1;
    }
    return out;
}

// The first gap equals the view height, so the first title starts one view height below the roll's
// top.
std::vector<std::string> BuildCreditLines(int viewHeight) {
    std::vector<std::string> lines = {
        "S:" + std::to_string(viewHeight),
        "01:02:Quorvane",
        "02:02:",
        "02:02:Video explorer, downloader and converter",
        "01:02:",
        "00:02:With thanks to everyone who tested,",
        "00:02:reported problems and suggested",
        "00:02:improvements over the years.",
        "01:02:",
        "01:02:",
        "01:02:",
    };
    for (const char* name : {"The Quorvane team", "The FFmpeg developers", "The wxWidgets developers",
                             "The GTK developers", "The libcurl developers", "The pugixml developers",
                             "Our translators", "Our beta testers"})
        lines.push_back(std::string("00:02:") + name);
    lines.push_back("S:30");
    return lines;
}

int GetTotalHeight(const std::vector<CreditLine>& lines, const std::array<int, 3>& fontHeights,
                   const std::function<int(const std::string&)>& bitmapHeight) {
    int total = 0;
    for (const auto& line : lines) {
        switch (line.kind) {
            case CreditLine::Space: total += line.space; break;
            // A null bitmapHeight counts bitmap lines as 0 pixels.
            case CreditLine::Bitmap: total += bitmapHeight ? bitmapHeight(line.bitmapName) : 0; break;
            // The font must be 0 to 2, as ParseCreditLine ensures. For example, 'S:10' plus a
            // font-1 line of height 20 gives 30.
            case CreditLine::Text: total += fontHeights[static_cast<size_t>(line.font)]; break;
        }
    }
    return total;
}

// Built once on the first call and shared by reference.
const std::array<CreditsRgb, 7>& CreditsColours() {
    static const std::array<CreditsRgb, 7> colours = {{{180, 0, 180},
                                                        {250, 250, 250},
                                                        {50, 50, 50},
                                                        {200, 200, 200},
                                                        {200, 50, 50},
                                                        {30, 30, 255},
                                                        {150, 225, 200}}};
    return colours;
}

CreditsRgb RgbImage::At(int x, int y) const {
    // No bounds check is made: x must be below width and y below height.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

void RgbImage::Set(int x, int y, CreditsRgb c) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    pixels[i] = c.r;
    pixels[i + 1] = c.g;
    pixels[i + 2] = c.b;
}

CreditsRgb OverlayRowColour(int row, int viewHeight) {
    auto grey = [](int v) {
        const auto b = static_cast<std::uint8_t>(v);
        return CreditsRgb{b, b, b};
    };
    // Rows outside the view are black.
    if (row < 0 || row >= viewHeight) return grey(0);
    const int bottomBand = viewHeight - 20;
    // The last 20 rows are tested before the other bands, so in a view of 115 rows or fewer they
    // also cover rows that would otherwise be white or graded.
    if (row >= bottomBand) {
        static const int steps[20] = {125, 125, 125, 125, 125, 125, 125, 125, 125, 125,
                                      125, 125, 145, 145, 165, 165, 185, 185, 205, 205};
        return grey(steps[row - bottomBand]);
    }
    if (row <= 95) return grey(255);
    if (row < 200) {
        // For example, row 100 gives j of 5 and the colour (245, 247, 247); row 199 gives (47, 49,
        // 49).
        const int j = row - 95;
        return {static_cast<std::uint8_t>(255 - 2 * j), static_cast<std::uint8_t>(257 - 2 * j),
                static_cast<std::uint8_t>(257 - 2 * j)};
    }
    return grey(0);
}

RgbImage MakeOverlay(int width, int height, int pixelScale) {
    // A scale below 1 counts as 1.
    const int scale = std::max(1, pixelScale);
    RgbImage overlay(width * scale, height * scale);
    for (int y = 0; y < overlay.height; ++y) {
        // Each view row covers scale screen rows: at scale 2, rows 0 and 1 both take view row 0's
        // colour.
        const CreditsRgb c = OverlayRowColour(y / scale, height);
        for (int x = 0; x < overlay.width; ++x) overlay.Set(x, y, c);
    }
    return overlay;
}

void ComposeFrame(const RgbImage& background, const RgbImage& overlay, const RgbImage& roll,
                  int scrollPos, RgbImage& frame) {
    const int w = background.width, h = background.height;
    // The frame is reallocated only when its size differs from the background's.
    if (frame.width != w || frame.height != h) frame = RgbImage(w, h);
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y) {
        const int rollRow = scrollPos + y;
        // A roll row outside the roll, or a roll narrower than the view, reads as 255.
        // ComposeChannel then leaves the background byte unchanged.
        const bool inRoll = rollRow >= 0 && rollRow < roll.height && roll.width >= w;
        const std::uint8_t* bg = &background.pixels[y * rowBytes];
        // The overlay is indexed with the background's row size, so it must be at least as wide
        // and tall as the background.
        const std::uint8_t* ov = &overlay.pixels[y * rowBytes];
        const std::uint8_t* rl =
            inRoll ? &roll.pixels[static_cast<size_t>(rollRow) * roll.width * 3] : nullptr;
        std::uint8_t* out = &frame.pixels[y * rowBytes];
        for (size_t i = 0; i < rowBytes; ++i) out[i] = ComposeChannel(bg[i], ov[i], rl ? rl[i] : 255);
    }
}

int NextScrollPos(int pos, int step, int rollHeight) {
    pos += step;
    // For example, with a roll height of 100, 99 plus 1 gives 0, and 0 minus 1 gives 100.
    if (pos >= rollHeight) return 0;
    if (pos < 0) return rollHeight;
    return pos;
}
