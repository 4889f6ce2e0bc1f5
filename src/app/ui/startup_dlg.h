#pragma once
#include <wx/dialog.h>

#include <functional>

class wxCheckBox;
class wxHyperlinkCtrl;

// The welcome dialog shown at start while g_bStartup is set. Continue, Esc
// and the close box all store the check box into g_bStartup.
class CStartupDlg : public wxDialog {
public:
    explicit CStartupDlg(wxWindow* parent);
    int ShowModal() override;

    bool m_bShowAtStartup = false;
    wxCheckBox* m_chkShow = nullptr;
    wxHyperlinkCtrl* m_wndLink = nullptr;

    void OnContinue();
    void OnCancel();
};

// Shows the welcome dialog when g_bStartup is set (the start's last step).
void ShowStartupDialogIfWanted();

// Runs `action` now, or, while the welcome dialog is open, once it has closed
// (in the order asked). The dialog is modal: a window opened on top of it
// could not be used, so what the start's checks show waits for it.
void RunAfterStartupDialog(std::function<void()> action);
