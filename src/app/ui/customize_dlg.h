#pragma once
#include <wx/dialog.h>

class wxListBox;
class wxToolBar;

// "Customize": the commands of the menus by category; the chosen command can
// be added to the toolbar (its button, Enter, a double click, or a drag onto
// the bar) for the rest of this run (nothing is stored).
class CCustomizeDlg : public wxDialog {
public:
    CCustomizeDlg(wxWindow* parent, wxToolBar* toolbar);

    // Adds the command to the toolbar unless it is there already.
    static bool AddCommandToToolbar(wxToolBar* toolbar, int command);

private:
    void FillCommands();

    wxToolBar* m_toolbar;
    wxListBox* m_categories = nullptr;
    wxListBox* m_commands = nullptr;
    std::vector<int> m_shown;  // command numbers of m_commands' rows
    int m_dragRow = -1;        // the row a press on m_commands took, while held
};
