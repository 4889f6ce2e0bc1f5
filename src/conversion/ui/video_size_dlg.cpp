/*
 * Edits a width and a height as text, each with a spin button, and can tie the height to the width
 * through a stored ratio. ShowModal loads m_strWidth and m_strHeight into the controls and turns
 * the lock on. Typing a width then recomputes the height through OnWidthChange, and OK copies both
 * fields back.
 */
#include "conversion/ui/video_size_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace {
// Reads leading decimal digits, so "640x" gives 640. Text without digits gives 0.
long DecimalOf(const wxString& text) { return std::strtol(text.utf8_str(), nullptr, 10); }
}  // namespace

CVideoSize::CVideoSize(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Custom Video Size") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_picture = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    top->Add(m_picture, 0, wxALL, 8);
    top->Add(new wxStaticText(this, wxID_ANY, "You can convert the video to a custom size."), 1,
             wxALIGN_CENTER_VERTICAL | wxALL, 8);
    sizer->Add(top, 0, wxEXPAND);

    auto* grid = new wxFlexGridSizer(3, 4, 4);
    m_width = new wxTextCtrl(this, 1000);
    m_spinWidth = new wxSpinButton(this, 1059, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    m_height = new wxTextCtrl(this, 1058);
    m_spinHeight = new wxSpinButton(this, 1061, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_ANY, "Width:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_width);
    grid->Add(m_spinWidth);
    grid->Add(new wxStaticText(this, wxID_ANY, "Height:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_height);
    grid->Add(m_spinHeight);
    sizer->Add(grid, 0, wxALL, 8);
    m_lock = new wxCheckBox(this, wxID_ANY, "Lock aspect ratio");
    sizer->Add(m_lock, 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);

    // The spin handlers use SetValue, which raises a text event. A width spin therefore also
    // updates a locked height.
    for (wxSpinButton* spin : {m_spinWidth, m_spinHeight}) spin->SetRange(1, 2000);
    m_spinWidth->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { m_width->SetValue(wxString::Format("%d", e.GetPosition())); });
    m_spinHeight->Bind(wxEVT_SPIN,
                       [this](wxSpinEvent& e) { m_height->SetValue(wxString::Format("%d", e.GetPosition())); });
    m_lock->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnLockAspectRatio(); });
    m_width->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnWidthChange(); });
    // Bound on the dialog for wxID_OK. On Cancel, m_strWidth and m_strHeight keep the values they
    // had on entry.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_strWidth = m_width->GetValue();
        m_strHeight = m_height->GetValue();
        EndModal(wxID_OK);
    }, wxID_OK);
}

int CVideoSize::ShowModal() {
    // ChangeValue raises no text event, so loading the width does not recompute the height before
    // the ratio is taken.
    m_width->ChangeValue(m_strWidth);
    m_height->ChangeValue(m_strHeight);
    m_spinWidth->SetValue(static_cast<int>(DecimalOf(m_strWidth)));
    m_spinHeight->SetValue(static_cast<int>(DecimalOf(m_strHeight)));
    m_lock->SetValue(true);
    // Takes the ratio from the loaded values. For example, 320 by 240 gives about 1.333.
    OnLockAspectRatio();
    if (m_icon.IsOk()) m_picture->SetBitmap(m_icon);
    Layout();
    Centre();
    // The user types the width at once, over the one shown.
    CallAfter([this] {
        m_width->SetFocus();
        m_width->SelectAll();
    });
    return wxDialog::ShowModal();
}

void CVideoSize::TakeRatio() {
    const long height = DecimalOf(m_height->GetValue());
    // A height of 0 leaves the previous ratio in place instead of dividing by zero.
    if (height != 0) m_dAspectRatio = static_cast<double>(DecimalOf(m_width->GetValue())) / height;
}

void CVideoSize::OnLockAspectRatio() {
    const bool locked = m_lock->GetValue();
    if (locked)
        TakeRatio();
    else
        m_dAspectRatio = 0;
    // While locked, the height can change only through the width.
    m_height->SetEditable(!locked);
    m_spinHeight->Enable(!locked);
}

void CVideoSize::OnWidthChange() {
    if (m_dAspectRatio <= 0) return;
    // The result is truncated. With a ratio of 320/240, a width of 400 gives 300 and a width of
    // 401 also gives 300. ChangeValue avoids raising another text event.
    const long height = static_cast<long>(DecimalOf(m_width->GetValue()) / m_dAspectRatio);
    m_height->ChangeValue(wxString::Format("%ld", height));
}
