#include "conversion/ui/conv_icons.h"

#include <wx/artprov.h>

wxBitmap ConvIcon(int resourceId, int size) {
    wxArtID art = wxART_NORMAL_FILE;
    switch (resourceId) {
        case 1024: art = wxART_GO_FORWARD; break;     // web video
        case 1025: art = wxART_HARDDISK; break;       // game console
        case 1026: art = wxART_CDROM; break;          // audio
        case 1027: art = wxART_EXECUTABLE_FILE; break;  // QuickTime
        case 1028: art = wxART_REMOVABLE; break;      // Apple devices
        case 1029: art = wxART_FLOPPY; break;         // Android
        case 1030: art = wxART_NORMAL_FILE; break;    // ordinary formats
        case 1038: art = wxART_REDO; break;           // super fast
        case 1018: art = wxART_DELETE; break;         // delete profile
        case 1020: art = wxART_FILE_SAVE; break;      // save profile
        case 168: art = wxART_TICK_MARK; break;       // completed
        case 169: art = wxART_GO_FORWARD; break;      // pending
        case 1001: art = wxART_GO_UP; break;          // collapse
        case 1002: art = wxART_GO_DOWN; break;        // expand
        case 1017: art = wxART_INFORMATION; break;    // batch dialog picture
        default: break;
    }
    return wxArtProvider::GetBitmap(art, wxART_OTHER, wxSize(size, size));
}
