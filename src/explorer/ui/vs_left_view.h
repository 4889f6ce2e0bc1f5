#pragma once
// The two explorer panes: a bar with the path box and the Folders, Up, New
// Folder, Views (and, on the left, conversion-mode) buttons above the file
// list, and the folder tree that drops down under the path box.
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>

#include "explorer/ui/pt_tree_list.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/shell_notify.h"

class CvsLeftView : public wxPanel {
public:
    CvsLeftView(wxWindow* parent, bool isLeft = true);
    ~CvsLeftView() override;

    bool IsLeft() const { return m_bLeft; }
    // Shows a path (or a special folder's name) through the tree.
    bool SelectPath(const wxString& path);
    // The pane's current folder: its path box text.
    wxString GetCurrentFolder() const { return m_wndPathCombo->GetValue(); }

    // The conversion mode: both lists get the media filter (on) or none (off),
    // the mode button its icon, check and tooltip.
    void SetConvertMode(bool on);
    bool HasConvertModeButton() const { return m_btnConvertMode != nullptr; }
    // F3 and the mode button: flips the mode of both panes.
    void OnToggleConversionMode();
    static bool IsConvertMode();

    void GoUpOneLevel();
    void NextView();
    void OnNewFolder();
    void ToggleFolders();

    // The pane the user last clicked or focused; the frame routes the file
    // commands to it. Panes enable their buttons only while active.
    static CvsLeftView* GetActivePane();
    void Activate();

    CShellListCtrl* m_wndList = nullptr;
    CPT_TreeList* m_wndFolderTree = nullptr;
    wxPanel* m_wndToolBar = nullptr;
    wxComboBox* m_wndPathCombo = nullptr;
    wxButton* m_btnFolders = nullptr;
    wxButton* m_btnUp = nullptr;
    wxButton* m_btnNewFolder = nullptr;
    wxButton* m_btnViews = nullptr;
    wxButton* m_btnConvertMode = nullptr;  // left pane only

private:
    void OnSize(wxSizeEvent& e);
    void OnShellNotify(wxCommandEvent& e);
    void OnPathComboSelChange(wxCommandEvent& e);
    void OnPathEntered(wxCommandEvent& e);
    void UpdateButtons();
    void ApplyConvertLook();

    bool m_bLeft;
};

class CvsRightView : public CvsLeftView {
public:
    explicit CvsRightView(wxWindow* parent);
};

extern CvsLeftView* g_pLeftView;
extern CvsRightView* g_pRightView;
