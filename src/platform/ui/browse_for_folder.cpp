/*
 * Shows a folder chooser and returns the chosen folder with a trailing slash. It returns false on
 * cancel or an empty choice, leaving chosen untouched.
 */
#include "platform/ui/browse_for_folder.h"

#include <wx/dirdlg.h>

#include "platform/paths.h"

std::string g_strBrowseCaption = "Create Folder";

namespace {
// Longer start folders are not passed on; the dialog then opens at its default.
constexpr size_t kMaxStartFolder = 4095;
}

bool BrowseForFolder(const std::string& startFolder, std::string& chosen, const std::string& title,
                     wxWindow* owner) {
    const wxString start =
        startFolder.size() <= kMaxStartFolder ? wxString::FromUTF8(startFolder) : wxString();
    wxDirDialog dialog(owner, wxString::FromUTF8(title), start, wxDD_DEFAULT_STYLE);
    // title is passed as the dialog's message, while the window title always comes from
    // g_strBrowseCaption.
    dialog.SetTitle(wxString::FromUTF8(g_strBrowseCaption));
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxString path = dialog.GetPath();
    if (path.empty()) return false;
    chosen = WithTrailingSlash(path.utf8_string());
    return true;
}
