#include "app/ui/resource_icons.h"

#include <wx/artprov.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "resources/resource_ids.h"

namespace {
// Icon-theme names standing for the program's icon resources.
const std::map<int, const char*>& IconNames() {
    static const std::map<int, const char*> names = {
        {ids::IDI_MAINFRAME, "video-x-generic"},
        {ids::IDI_HELP, "help-browser"},
        {ids::IDI_CONVERT, "media-playlist-repeat"},
        {ids::IDI_DOWNLOAD, "folder-download"},
        {ids::IDI_PASTE_URL, "edit-paste"},
        {ids::IDI_OPTIONS, "preferences-system"},
        {ids::IDI_CONVERT_MODE_ON, "media-playlist-repeat"},
        {ids::IDI_CONVERT_MODE_OFF, "edit-copy"},
        // Options pages and the welcome dialog.
        {195, "preferences-system"},
        {915, "input-keyboard"},
        {1016, "weather-clear-night"},
        {1037, "folder-download"},
        // Menu commands.
        {57017, "document-open"},
        {57164, "folder-download"},
        {57913, "media-playlist-repeat"},
        {57027, "system-software-update"},
        {57018, "document-properties"},
        {50263, "help-contents"},
        {57019, "edit-cut"},
        {57020, "edit-copy"},
        {57021, "edit-paste"},
        {1033, "media-playback-start"},
        {1034, "media-optical"},
    };
    return names;
}

// The theme draws the Convert symbol as a pale outline, which reads as a
// disabled button on the light looks: it is painted in a colour of its own
// that stands out on light and dark bars alike.
const std::map<int, wxColour>& IconColours() {
    static const wxColour green(0x1f, 0x9a, 0x3a);
    static const std::map<int, wxColour> colours = {
        {ids::IDI_CONVERT, green},
        {57913, green},  // the menu's Convert Video on Disk
    };
    return colours;
}

// Every pixel takes the colour, darker where the symbol was darker, and keeps
// its opacity.
wxBitmap Painted(const wxBitmap& bmp, const wxColour& colour) {
    wxImage image = bmp.ConvertToImage();
    if (!image.HasAlpha()) image.InitAlpha();
    unsigned char* rgb = image.GetData();
    for (int i = 0, n = image.GetWidth() * image.GetHeight(); i < n; ++i, rgb += 3) {
        const double light = (0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]) / 255.0;
        const double shade = 0.6 + 0.4 * light;
        rgb[0] = static_cast<unsigned char>(colour.Red() * shade);
        rgb[1] = static_cast<unsigned char>(colour.Green() * shade);
        rgb[2] = static_cast<unsigned char>(colour.Blue() * shade);
    }
    return wxBitmap(image);
}
}  // namespace

wxBitmap ResourceBitmap(int iconId, int size) {
    const auto it = IconNames().find(iconId);
    const wxString name = it != IconNames().end() ? it->second : "image-missing";
    wxBitmap bmp = wxArtProvider::GetBitmap(name, wxART_OTHER, wxSize(size, size));
    if (!bmp.IsOk()) bmp = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(size, size));
    if (const auto c = IconColours().find(iconId); c != IconColours().end() && bmp.IsOk())
        bmp = Painted(bmp, c->second);
    return bmp;
}

namespace {
// A theme icon drawn at the size a window asks for, when it first asks: a
// toolbar on a screen at 100 % never loads the larger sizes.
class ThemeIconBundle : public wxBitmapBundleImpl {
public:
    ThemeIconBundle(int iconId, int size) : m_iconId(iconId), m_size(size) {}

    wxSize GetDefaultSize() const override { return wxSize(m_size, m_size); }

    // Whole scales from 1 to 3, as the theme has its icons at those sizes.
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override {
        const int whole = std::clamp(static_cast<int>(std::lround(scale)), 1, 3);
        return wxSize(m_size * whole, m_size * whole);
    }

    wxBitmap GetBitmap(const wxSize& size) override {
        const auto found = m_bitmaps.find(size.x);
        if (found != m_bitmaps.end()) return found->second;
        wxBitmap bmp = ResourceBitmap(m_iconId, size.x);
        if (size.x != m_size && (!bmp.IsOk() || bmp.GetWidth() != size.x)) {
            // The theme lacks that size: the base size, scaled.
            bmp = wxBitmap(GetBitmap(GetDefaultSize()));
            if (bmp.IsOk()) wxBitmap::Rescale(bmp, size);
        }
        return m_bitmaps[size.x] = bmp;
    }

private:
    const int m_iconId;
    const int m_size;
    std::map<int, wxBitmap> m_bitmaps;
};
}  // namespace

wxBitmapBundle ResourceBundle(int iconId, int size) {
    return wxBitmapBundle::FromImpl(new ThemeIconBundle(iconId, size));
}
