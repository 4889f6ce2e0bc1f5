/*
 * Turns a picture file into a PreparedFrame without touching a window. The file is loaded silently
 * and copied to plain RGB for the blank tests and ComputeFrameGeometry. The chosen source
 * rectangle is then cut out of the loaded image and scaled. The result records whether the frame
 * is shown, which frame index comes next, and whether sliding in is allowed.
 */
#include "explorer/ui/thumbnail_frame.h"

#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstring>

wxImage LoadPictureQuietly(const std::string& path) {
    wxLogNull quiet;  // per thread: also quiet on a worker
    wxImage image;
    // Load_Verbose is cleared as well as logging being silenced, so a bad file yields an invalid
    // image and no message.
    image.SetLoadFlags(image.GetLoadFlags() & ~wxImage::Load_Verbose);
    if (!wxFileExists(wxString::FromUTF8(path))) return image;
    image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY);
    return image;
}

RgbImage ToRgbImage(const wxImage& image) {
    RgbImage out;
    if (!image.IsOk()) return out;
    out.width = image.GetWidth();
    out.height = image.GetHeight();
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    // Only the three RGB bytes per pixel are copied; any alpha channel is left out.
    std::memcpy(out.rgb.data(), image.GetData(), out.rgb.size());
    return out;
}

PreparedFrame PrepareThumbnailFrame(const std::string& path, int mode, int widthLimit,
                                    int slideFrame, double scale) {
    PreparedFrame f;
    f.slideFrame = slideFrame;
    const wxImage loaded = LoadPictureQuietly(path);
    const RgbImage pixels = ToRgbImage(loaded);
    if (IsImageBlank(pixels)) return f;
    // The frame is not ok, but the index moves on; for example, a blank third 2 gives 0 as the
    // next frame.
    if (IsFrameBlank(pixels, slideFrame)) {
        f.slideFrame = (slideFrame + 1) % 3;
        return f;
    }
    int blankThirds = 0;
    for (int k = 0; k < 3; ++k) blankThirds += IsFrameBlank(pixels, k) ? 1 : 0;
    // Of the three thirds, two or three blank ones forbid sliding in.
    f.slideInAllowed = blankThirds < 2;
    f.geometry = ComputeFrameGeometry(pixels.width, pixels.height, mode, widthLimit, slideFrame);
    f.slideFrame = f.geometry.slideFrame;
    f.ok = true;
    const FrameGeometry& g = f.geometry;
    if (g.drawWidth > 0 && g.drawHeight > 0 && g.srcWidth > 0) {
        // More pixels than the source has would only be blown up.
        f.scale = std::clamp(std::min(static_cast<double>(g.srcWidth) / g.drawWidth,
                                      static_cast<double>(g.srcHeight) / g.drawHeight),
                             1.0, std::max(1.0, scale));
        // The scale is the smaller source-to-draw ratio, clamped between 1 and the screen scale.
        // For example, a 300x200 source drawn at 100x100 on a scale-2 screen gives min(3, 2) = 2,
        // which stays 2 after the clamp, so the image is 200x200.
        const int w = static_cast<int>(std::lround(g.drawWidth * f.scale));
        const int h = static_cast<int>(std::lround(g.drawHeight * f.scale));
        f.image = loaded.GetSubImage(wxRect(g.srcX, 0, g.srcWidth, g.srcHeight)).Scale(w, h, wxIMAGE_QUALITY_BILINEAR);
    }
    return f;
}
