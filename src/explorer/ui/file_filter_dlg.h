#pragma once
// "Filter File Types": the wildcard masks both file lists apply.
#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

class CFileFilter : public wxDialog {
public:
    explicit CFileFilter(wxWindow* parent = nullptr);
    int ShowModal() override;  // fills the edit from m_strFilter; OK reads it back

    std::string m_strFilter;
    wxTextCtrl* FilterEdit() const { return m_edit; }

private:
    wxTextCtrl* m_edit = nullptr;
};
