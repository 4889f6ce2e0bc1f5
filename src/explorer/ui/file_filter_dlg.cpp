/*
 * A modal dialog edits a semicolon-separated list of wildcard masks held in the public
 * m_strFilter. ShowModal copies that string into the edit each time before showing, and copies the
 * edit back only when the user presses OK.
 */
#include "explorer/ui/file_filter_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CFileFilter::CFileFilter(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Filter File Types") {
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(new wxStaticText(this, wxID_ANY, "Enter Filter:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    // The edit uses the fixed id 1000, is 300 pixels wide and has the default height; FilterEdit
    // gives callers direct access.
    m_edit = new wxTextCtrl(this, 1000, "", wxDefaultPosition, wxSize(300, -1));
    box->Add(m_edit, 0, wxEXPAND | wxALL, 10);
    box->Add(new wxStaticText(this, wxID_ANY, "(Separate with semi-colon e.g., *.doc;*.xls)"), 0, wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    box->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(box);
}

int CFileFilter::ShowModal() {
    // ChangeValue, unlike SetValue, sends no text-changed event while the stored filter is loaded.
    m_edit->ChangeValue(wxString::FromUTF8(m_strFilter));
    CentreOnParent();
    SetTitle("Filter File Types");
    const int r = wxDialog::ShowModal();
    // Cancel or closing the dialog leaves m_strFilter as it was.
    if (r == wxID_OK) m_strFilter = m_edit->GetValue().utf8_string();
    return r;
}
