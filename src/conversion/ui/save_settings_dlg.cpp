/*
 * Asks for a profile name, keeping OK disabled until conv::IsValidProfileName accepts the typed
 * text. m_strName is set only when the dialog closes through OK.
 */
#include "conversion/ui/save_settings_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "conversion/conv_profiles.h"

CSaveSettings::CSaveSettings(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Save Current Settings") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Settings Name:"), 0, wxALL, 8);
    m_edit = new wxTextCtrl(this, 1000);
    sizer->Add(m_edit, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, "(Please do not use special characters like: \", #, %, ', etc.)"), 0,
               wxALL, 8);
    auto* buttons = new wxStdDialogButtonSizer;
    m_ok = new wxButton(this, wxID_OK);
    m_ok->SetDefault();  // Enter in the name accepts it (once OK is enabled)
    buttons->AddButton(m_ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    // OK stays disabled until a text change passes the name check.
    m_ok->Disable();
    m_edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnNameChange(); });
    // The name is checked again before closing. This handler does not skip the event, so the
    // dialog's default OK handling never runs, and this is the only path that stores m_strName.
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!conv::IsValidProfileName(m_edit->GetValue().utf8_string())) return;
        m_strName = m_edit->GetValue();
        EndModal(wxID_OK);
    });
    Centre();
}

void CSaveSettings::OnNameChange() { m_ok->Enable(conv::IsValidProfileName(m_edit->GetValue().utf8_string())); }
