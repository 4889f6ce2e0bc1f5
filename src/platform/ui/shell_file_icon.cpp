/*
 * Builds file icons from the desktop's icon theme: the path's guessed content type gives candidate
 * icon names, the first one the art provider has becomes the icon at the kind's pixel size, and a
 * link arrow may be blended over it.
 */
#include "platform/ui/shell_file_icon.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/log.h>

#include "platform/file_type.h"

namespace {

// An icon of the theme by name, exactly `pixels` square; invalid when missing.
wxImage ThemeIcon(const std::string& name, int pixels) {
    wxLogNull quiet;
    wxBitmap bitmap = wxArtProvider::GetBitmap(wxString::FromUTF8(name), wxART_OTHER, wxSize(pixels, pixels));
    if (!bitmap.IsOk()) return {};
    wxImage image = bitmap.ConvertToImage();
    if (image.GetWidth() != pixels || image.GetHeight() != pixels)
        image.Rescale(pixels, pixels, wxIMAGE_QUALITY_HIGH);
    // Every image returned carries an alpha channel, even when the theme's bitmap had none.
    if (!image.HasAlpha()) image.InitAlpha();
    return image;
}

}  // namespace

int ShellIconPixels(int sizeKind) {
    // kShellIconLarge and any unknown kind both end up at the default of 32.
    switch (sizeKind) {
        case kShellIconSmall:
        case kShellIconSysSmall: return 16;
        case kShellIconExtraLarge: return 48;
        case kShellIconJumbo: return 256;
        default: return 32;
    }
}

wxBitmap GetShellFileIcon(const std::string& path, int sizeKind, bool linkOverlay) {
    const int pixels = ShellIconPixels(sizeKind);
    wxImage icon;
    for (const std::string& name : ContentTypeIconNames(GuessContentType(path))) {
        icon = ThemeIcon(name, pixels);
        if (icon.IsOk()) break;
    }
    if (!icon.IsOk()) return wxNullBitmap;

    if (linkOverlay) {
        // The arrow badge takes the lower-left quarter, at least 8 pixels.
        const int badge = std::max(8, pixels / 2);
        // At 16 pixels the badge is 8 square at y 8; at 256 it is 128 square at y 128.
        wxImage arrow = ThemeIcon("emblem-symbolic-link", badge);
        if (arrow.IsOk()) icon.Paste(arrow, 0, pixels - badge, wxIMAGE_ALPHA_BLEND_COMPOSE);
    }
    return wxBitmap(icon);
}
