#pragma once
// The notices shown when the panes switch between Video Conversion Mode and
// File Management Mode, and the confirmations of a drop.
#include <wx/dialog.h>

#include <string>

class wxCheckBox;
class wxStaticText;
class wxButton;

// The two mode notices: OK or Esc stores the check box in g_bShowTogglePrompt;
// with the setting off, ShowModal ends at once with wxID_OK.
class CModeNoticeDlg : public wxDialog {
public:
    int ShowModal() override;
    bool m_bShowPrompt = true;

protected:
    CModeNoticeDlg(wxWindow* parent, const wxString& heading, const wxString& line1, const wxString& line2);

private:
    void OnClose(int id);
    wxCheckBox* m_check = nullptr;
};

class CConvertEnabledPromptDlg : public CModeNoticeDlg {
public:
    explicit CConvertEnabledPromptDlg(wxWindow* parent = nullptr);
};

class CConvertDisabledPromptDlg : public CModeNoticeDlg {
public:
    explicit CConvertDisabledPromptDlg(wxWindow* parent = nullptr);
};

// The drop confirmations: m_strMessage set before ShowModal; wxID_OK to go
// on, wxID_CANCEL to stop. The check box is stored in its setting when clicked.
class CDropPromptDlg : public wxDialog {
public:
    int ShowModal() override;
    std::string m_strMessage;
    wxStaticText* MessageControl() const { return m_message; }
    wxCheckBox* CheckBox() const { return m_chkShowAgain; }

protected:
    CDropPromptDlg(wxWindow* parent, const wxString& heading, bool& setting);

private:
    bool& m_setting;
    wxStaticText* m_message = nullptr;
    wxStaticText* m_question = nullptr;
    wxCheckBox* m_chkShowAgain = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
};

class CPromptForConversion : public CDropPromptDlg {
public:
    explicit CPromptForConversion(wxWindow* parent = nullptr);
};

class CPromptForFileMove : public CDropPromptDlg {
public:
    explicit CPromptForFileMove(wxWindow* parent = nullptr);
};
