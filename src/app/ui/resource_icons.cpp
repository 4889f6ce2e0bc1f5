#include "app/ui/resource_icons.h"

#include <wx/artprov.h>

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
}  // namespace

wxBitmap ResourceBitmap(int iconId, int size) {
    const auto it = IconNames().find(iconId);
    const wxString name = it != IconNames().end() ? it->second : "image-missing";
    wxBitmap bmp = wxArtProvider::GetBitmap(name, wxART_OTHER, wxSize(size, size));
    if (!bmp.IsOk()) bmp = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(size, size));
    return bmp;
}
