#include "capture/ui/favicon_icon.h"

#include <algorithm>
#include <cstdint>

#include <wx/colour.h>

#include "capture/page_info.h"
#include "platform/atomic_file.h"
#include "platform/picture_header.h"
#include "platform/ui/network_picture.h"

namespace {

std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// An icon file with one entry that holds a PNG.
std::string IconFileWithPng(const std::string& png, int width, int height) {
    return Le16(0) + Le16(1) + Le16(1) +                                        // icon file, one entry
           std::string(1, static_cast<char>(width)) + std::string(1, static_cast<char>(height)) +
           std::string(2, '\0') + Le16(1) + Le16(32) +                          // colours, planes, bits
           Le32(static_cast<std::uint32_t>(png.size())) + Le32(6 + 16) + png;  // size, offset
}

}  // namespace

bool StoreFaviconIcon(const std::string& picture, const std::string& cachePath, std::string* problem) {
    wxImage fitted = DecodeNetworkPicture(picture, kFaviconMaxSide, wxSize(kFaviconSide, kFaviconSide), problem);
    if (!fitted.IsOk()) return false;
    // Centred on a transparent square, so every icon is drawn alike.
    wxImage icon(kFaviconSide, kFaviconSide);
    icon.InitAlpha();
    std::fill_n(icon.GetAlpha(), kFaviconSide * kFaviconSide, 0);
    if (!fitted.HasAlpha()) {
        fitted.InitAlpha();  // from its mask, else opaque
    } else if (fitted.HasMask()) {
        // An icon file gives both its alpha and its AND mask; the mask's
        // pixels go into the alpha, and the mask must go: pasting an image
        // that has one takes no alpha, and every transparent pixel drew black.
        const wxColour key(fitted.GetMaskRed(), fitted.GetMaskGreen(), fitted.GetMaskBlue());
        for (int y = 0; y < fitted.GetHeight(); ++y)
            for (int x = 0; x < fitted.GetWidth(); ++x)
                if (fitted.GetRed(x, y) == key.Red() && fitted.GetGreen(x, y) == key.Green() &&
                    fitted.GetBlue(x, y) == key.Blue())
                    fitted.SetAlpha(x, y, 0);
        fitted.SetMask(false);
    }
    icon.Paste(fitted, (kFaviconSide - fitted.GetWidth()) / 2, (kFaviconSide - fitted.GetHeight()) / 2);
    const std::string png = EncodePng(icon);
    if (png.empty()) {
        if (problem) *problem = "the icon cannot be written";
        return false;
    }
    if (!ReplaceFileAtomically(cachePath, IconFileWithPng(png, kFaviconSide, kFaviconSide))) {
        if (problem) *problem = "the icon cannot be cached in " + cachePath;
        return false;
    }
    return true;
}

wxBitmap LoadCachedFavicon(const std::string& cachePath) {
    std::string bytes;
    if (cachePath.empty() || !ReadPictureFile(cachePath, bytes, kFaviconMaxBytes)) return wxBitmap();
    const wxImage icon = DecodeNetworkPicture(bytes, kFaviconMaxSide, wxSize(kFaviconSide, kFaviconSide));
    return icon.IsOk() ? wxBitmap(icon) : wxBitmap();
}
