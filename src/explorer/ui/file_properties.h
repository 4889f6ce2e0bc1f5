#pragma once
#include <wx/panel.h>

class CFilePropDlg;

// The window of docking pane 131 ("File Properties"). Its content, the
// details pane CFilePropDlg, is created the first time the pane is on screen,
// which also sets g_pFilePropDlg.
class CFileProperties : public wxPanel {
public:
    explicit CFileProperties(wxWindow* parent);

    // Creates the details pane now unless it exists; false when it cannot be
    // made (g_pFilePropDlg then stays as it was).
    bool Create();
    // The details pane, or nullptr before it is created.
    CFilePropDlg* GetDialog() const { return m_dlg; }

private:
    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);

    CFilePropDlg* m_dlg = nullptr;
};
