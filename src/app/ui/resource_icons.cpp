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
