/*
 * Builds the fallback Properties dialog. Each path is read with lstat, without following links,
 * into running totals. These fill a two-column grid of labelled rows, holding one item's details
 * or several items' count and size, above an OK button.
 */
#include "explorer/ui/item_properties_dlg.h"

#include <sys/stat.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <ctime>

#include "explorer/folder_reader.h"
#include "explorer/shell_text_format.h"
#include "platform/desktop_apps.h"
#include "platform/file_type.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"

namespace {
struct Totals {
    std::uint64_t bytes = 0;
    int files = 0, folders = 0;
    int sizeless = 0;  // of the files: pipes, sockets, devices
};

// A path lstat cannot read counts nowhere. A folder counts once, with its contents unread, so it
// adds no bytes. For a 100-byte file, a folder and a pipe, the totals are 2 files, 1 folder, 1
// sizeless and 100 bytes.
void Add(Totals& t, const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        ++t.folders;
        return;
    }
    ++t.files;
    if (IsSizelessEntry(st.st_mode)) ++t.sizeless;
    else t.bytes += static_cast<std::uint64_t>(st.st_size);
}
}  // namespace

CItemPropertiesDlg::CItemPropertiesDlg(wxWindow* parent, const std::vector<std::string>& paths)
    : wxDialog(parent, wxID_ANY, "Properties") {
    const LocaleData& locale = LocaleData::User();
    // Two columns, with rows 6 pixels apart and columns 12 pixels apart.
    auto* grid = new wxFlexGridSizer(2, 6, 12);
    const auto row = [&](const wxString& label, const std::string& value) {
        grid->Add(new wxStaticText(this, wxID_ANY, label));
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(value)));
    };
    Totals totals;
    for (const auto& p : paths) Add(totals, p);
    if (paths.size() == 1) {
        const std::string& path = paths.front();
        // Takes the path up to and including the last slash: /home/a/b.txt gives /home/a/, and a
        // path with no slash gives an empty folder.
        std::string folder = path.substr(0, path.find_last_of('/') + 1);
        row("Name:", GetFileNameFromPath(path));
        row("Type:", totals.folders ? "Folder" : GetFileTypeDescription(path));
        row("Location:", folder);
        if (!totals.folders && !totals.sizeless) row("Size:", FormatSizeText(totals.bytes, locale));
        struct stat st {};
        // This is a second lstat; the Modified row is left out when it fails.
        if (lstat(path.c_str(), &st) == 0) row("Modified:", FormatModified(st.st_mtime, locale));
    } else {
        row("Contains:", std::to_string(totals.files) + " files, " + std::to_string(totals.folders) + " folders");
        row("Size:", FormatSizeText(totals.bytes, locale));
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 12);
    top->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 12);
    SetSizerAndFit(top);
}

void ShowItemProperties(wxWindow* parent, const std::vector<std::string>& paths) {
    if (paths.empty() || ShowItemPropertiesInFileManager(paths)) return;
    BeginModalSkinning();
    CItemPropertiesDlg dlg(parent, paths);
    dlg.ShowModal();
    EndModalSkinning();
}
