#pragma once
#include <wx/dialog.h>

class wxTextCtrl;
class wxButton;

// "Save Current Settings": asks for a profile name; OK only for a valid one.
class CSaveSettings : public wxDialog {
public:
    explicit CSaveSettings(wxWindow* parent);
    wxString m_strName;

private:
    void OnNameChange();
    wxTextCtrl* m_edit = nullptr;
    wxButton* m_ok = nullptr;
};
