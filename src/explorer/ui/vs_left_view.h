#pragma once
#include <wx/panel.h>

class wxComboBox;
class wxBitmapToggleButton;
class wxButton;

// An explorer pane: its path box, its buttons and (later) its file list.
// For now the pane shows its folder in the path box only.
class CvsLeftView : public wxPanel {
public:
    CvsLeftView(wxWindow* parent, bool isLeft);

    // Shows the given folder (the folder tree's selection of the real pane).
    void SelectPath(const wxString& path);
    // The pane's current folder: the text of its path box.
    wxString GetCurrentFolder() const;

    // The conversion-mode check button (left pane only).
    void SetConvertMode(bool on);
    bool HasConvertModeButton() const { return m_btnConvertMode != nullptr; }

    wxComboBox* m_wndPathCombo = nullptr;
    wxButton* m_btnUp = nullptr;
    wxBitmapToggleButton* m_btnConvertMode = nullptr;
};

class CvsRightView : public CvsLeftView {
public:
    explicit CvsRightView(wxWindow* parent) : CvsLeftView(parent, false) {}
};

extern CvsLeftView* g_pLeftView;
extern CvsLeftView* g_pRightView;
