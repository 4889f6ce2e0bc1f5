/*
 * Builds a modal dialog for a video bitrate in kbps: a text box with a spin button whose positions
 * 1 to 320 stand for 100 to 32000 in steps of 100. ShowModal fills the box from m_strBitrate, or
 * with 100 when it is empty. OK copies the box's text back into m_strBitrate before ending the
 * dialog; any other way out leaves m_strBitrate as it was.
 */
#include "conversion/ui/custom_video_bitrate_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>

CPT_CustomVideoBitrate::CPT_CustomVideoBitrate(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Custom Video Bitrate") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_picture = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    top->Add(m_picture, 0, wxALL, 8);
    top->Add(new wxStaticText(this, wxID_ANY, "You can convert using a custom video bitrate."), 1,
             wxALIGN_CENTER_VERTICAL | wxALL, 8);
    sizer->Add(top, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Bitrate:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_edit = new wxTextCtrl(this, 1000);
    row->Add(m_edit);
    m_spin = new wxSpinButton(this, 1059, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    row->Add(m_spin);
    row->Add(new wxStaticText(this, wxID_ANY, "kbps"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    sizer->Add(row, 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Enter a value between 100 and 32000."), 0, wxALL, 8);
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);

    m_spin->SetRange(1, 320);
    m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { OnDeltaPos(e.GetPosition()); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_strBitrate = m_edit->GetValue();
        EndModal(wxID_OK);
    }, wxID_OK);
}

int CPT_CustomVideoBitrate::ShowModal() {
    if (!m_strBitrate.empty()) {
        m_edit->ChangeValue(m_strBitrate);
        // The spin position is the shown value divided by 100 and truncated, so "1550" puts it at
        // 15 and the next step shows 1600 or 1400.
        m_spin->SetValue(static_cast<int>(std::strtol(m_strBitrate.utf8_str(), nullptr, 10) / 100));
    } else {
        m_edit->ChangeValue("100");
        m_spin->SetValue(1);
    }
    // The picture shows only an icon given with SetIcon before ShowModal.
    if (m_icon.IsOk()) m_picture->SetBitmap(m_icon);
    Layout();
    Centre();
    // The user types the value at once, over the one shown.
    CallAfter([this] {
        m_edit->SetFocus();
        m_edit->SelectAll();
    });
    return wxDialog::ShowModal();
}

void CPT_CustomVideoBitrate::OnDeltaPos(int newPos) {
    // A spin step replaces whatever was typed with the position times 100: position 15 shows 1500.
    m_edit->ChangeValue(wxString::Format("%d", std::clamp(newPos, 1, 320) * 100));
}
