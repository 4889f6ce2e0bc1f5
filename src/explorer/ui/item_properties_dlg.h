#pragma once
#include <wx/dialog.h>

#include <string>
#include <vector>

// "Properties" of selected items when no file manager shows them: name, type,
// folder, size and modification time of one item, or the count and total size
// of several.
class CItemPropertiesDlg : public wxDialog {
public:
    CItemPropertiesDlg(wxWindow* parent, const std::vector<std::string>& paths);
};

// Shows the properties of the items: through the desktop's file manager when
// one answers, else in CItemPropertiesDlg.
void ShowItemProperties(wxWindow* parent, const std::vector<std::string>& paths);
