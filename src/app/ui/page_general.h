#pragma once
#include "app/ui/options_dialog.h"

class wxCheckBox;
class wxChoice;
class wxRadioButton;

// The "General" page: prompts, start-up choices and the web-address history.
// The frame presets and reads back the seven members it owns; check box 1010
// edits g_bShowTogglePrompt itself.
class CPageGeneral : public COptionsPage {
public:
    CPageGeneral();

    bool m_bConfirmExit = false;
    bool m_bOneInstance = false;
    bool m_bRestoreWindowPos = false;
    bool m_bStartup = false;
    int m_nLastFolders = 0;
    bool m_bSearchAsYouType = true;  // shown checked, tied to nothing
    bool m_bDeleteOnExit = true;     // shown checked, tied to nothing
    bool m_bPromptForConversion = false;
    bool m_bPromptForFileMove = false;

    bool UpdateDataFromWindow() override;
    wxChoice* m_wndHistory = nullptr;

    void OnDeleteHistoryEntry();
    void OnDeleteAllHistory();

protected:
    void OnInitDialog() override;

private:
    wxCheckBox* Check(wxWindow* parent, int id, const char* text, bool value);
    wxCheckBox *m_chkConfirmExit = nullptr, *m_chkOneInstance = nullptr,
               *m_chkRestore = nullptr, *m_chkStartup = nullptr, *m_chkSearch = nullptr,
               *m_chkToggle = nullptr, *m_chkDeleteOnExit = nullptr,
               *m_chkConversion = nullptr, *m_chkFileMove = nullptr;
    wxRadioButton *m_radLast = nullptr, *m_radHome = nullptr;
};
