/*
 * Builds the cloaking page and keeps its transparency edit, spin button and slider showing one
 * number while applying it to the main window as it changes. The enable radios act at once: they
 * set g_bCloakingDeviceEnable and call the frame's SetTransparency, with 0 when switching off. The
 * check boxes, the inactivity choice and both numbers are held in members and copied to the
 * globals only by OnOK. Text events from the edits move the spins and slider, spin steps write the
 * edits, and slider moves write the edit with ChangeValue so no second update runs.
 */
#include "app/ui/page_cloaking.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "app/settings.h"
#include "app/ui/main_frame.h"
#include "app/ui/mis_edit.h"
#include "app/ui/wx_ids.h"
#include "resources/resource_ids.h"

namespace {

// Does nothing when there is no main frame.
void ApplyTransparency(int percent) {
    if (CMainFrame* frame = GetMainFrame()) frame->SetTransparency(percent);
}

// A number edit: digits only, Enter moves on to the next control.
CMisEdit* DigitsEdit(wxWindow* parent, int id) {
    auto* edit = new CMisEdit(parent, id, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
    // The validator refuses typed non-digit characters; text set from code reaches LeadingDecimal
    // either way.
    edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    return edit;
}

}  // namespace

// Clamps rather than passing the raw number, e.g. an edit showing 250 puts the transparency spin
// at 100 and a wait edit of 900 puts its spin at 600.
void SyncSpin(wxSpinButton* spin, const wxTextCtrl* edit) {
    spin->SetValue(std::clamp(LeadingDecimal(edit->GetValue()), spin->GetMin(), spin->GetMax()));
}

// Reads digits from the start and stops at the first other character: "75" gives 75, "12ab" gives
// 12, and "" or "ab" give 0, so a blank edit counts as zero. Reading also stops once the value
// passes 1,000,000,000.
int LeadingDecimal(const wxString& text) {
    long value = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > 1000000000L) break;
    }
    return static_cast<int>(value);
}

CPageCloaking::CPageCloaking() : COptionsPage(ids::IDD_PAGE_CLOAKING) {}

// Builds both boxes, loads the controls from the globals, and only then binds the handlers, so
// filling the controls triggers none of them.
void CPageCloaking::OnInitDialog() {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Cloaking Device");
    wxWindow* b = box->GetStaticBox();
    box->Add(new wxStaticText(b, 1056, "This feature helps ensure your privacy when browsing secure web pages."),
             0, wxALL, 4);
    m_radEnabled = new wxRadioButton(b, 1049, "&Enabled", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_radDisabled = new wxRadioButton(b, 1041, "&Disabled");
    m_chkPrompt = new wxCheckBox(b, wxids::ToWx(41029), "&Prompt when enabled");
    m_chkDisableOnStart = new wxCheckBox(b, 1002, "Disable the Cloaking Device when the application &starts");
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_radEnabled, m_radDisabled, m_chkPrompt,
                                                        m_chkDisableOnStart})
        box->Add(w, 0, wxALL, 3);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_lblTransparency = new wxStaticText(b, 1064, "Transparency % (Global)");
    m_editTransparency = DigitsEdit(b, 1000);
    m_wndTransparencySpin = new wxSpinButton(b, 1059, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    m_wndSlider = new wxSlider(b, 1060, 0, 0, 100, wxDefaultPosition, wxSize(160, -1), wxSL_HORIZONTAL);
    row->Add(m_lblTransparency, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row->Add(m_editTransparency, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(m_wndTransparencySpin, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(m_wndSlider, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    box->Add(row, 0, wxEXPAND);

    auto* idle = new wxStaticBoxSizer(wxVERTICAL, this, "Application Inactivity");
    wxWindow* ib = idle->GetStaticBox();
    auto* wait = new wxBoxSizer(wxHORIZONTAL);
    m_editWait = DigitsEdit(ib, 1058);
    // wxSP_WRAP makes the wait spin go from 600 to 0 and back instead of stopping at the ends.
    m_wndWaitSpin = new wxSpinButton(ib, 1061, wxDefaultPosition, wxDefaultSize,
                                     wxSP_VERTICAL | wxSP_ARROW_KEYS | wxSP_WRAP);
    wait->Add(new wxStaticText(ib, wxID_ANY, "&Wait:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    wait->Add(m_editWait, 0, wxALIGN_CENTER_VERTICAL);
    wait->Add(m_wndWaitSpin, 0, wxALIGN_CENTER_VERTICAL);
    wait->Add(new wxStaticText(ib, wxID_ANY, "minutes"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    idle->Add(wait);
    m_radInactivity[0] = new wxRadioButton(ib, 1042, "Disable the &Cloaking Device", wxDefaultPosition,
                                           wxDefaultSize, wxRB_GROUP);
    m_radInactivity[1] = new wxRadioButton(ib, 1043, "&Make 100% transparent (screensaver)");
    m_radInactivity[2] = new wxRadioButton(ib, 1044, "Do &nothing");
    for (wxRadioButton* r : m_radInactivity) idle->Add(r, 0, wxALL, 3);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(box, 0, wxEXPAND | wxALL, 4);
    all->Add(idle, 0, wxEXPAND | wxALL, 4);
    SetSizer(all);

    // Ranges are set before the values below, which are clamped to the same limits: a stored
    // transparency of 150 shows 150 in the edit but 100 on the spin and slider.
    m_wndTransparencySpin->SetRange(0, 100);
    m_wndWaitSpin->SetRange(0, 600);
    (g_bCloakingDeviceEnable ? m_radEnabled : m_radDisabled)->SetValue(true);
    // A group always has one checked radio on GTK; none is left unchecked
    // for a value outside 0..2 only where the toolkit allows it.
    if (g_nCloakingDeviceBI >= 0 && g_nCloakingDeviceBI <= 2) m_radInactivity[g_nCloakingDeviceBI]->SetValue(true);
    m_bPrompt = g_bCloakingDevicePrompt;
    m_bDisableOnStart = g_bCloakingDeviceDisableOnStart;
    m_nTransparency = g_nCloakingTransparencyValue;
    m_nWaitMinutes = g_nCloakingWaitValue;
    m_chkPrompt->SetValue(m_bPrompt);
    m_chkDisableOnStart->SetValue(m_bDisableOnStart);
    // ChangeValue fills the edits without sending wxEVT_TEXT, so no transparency is applied while
    // loading.
    m_editTransparency->ChangeValue(wxString::Format("%d", m_nTransparency));
    m_wndTransparencySpin->SetValue(std::clamp(m_nTransparency, 0, 100));
    m_wndSlider->SetValue(std::clamp(m_nTransparency, 0, 100));
    m_editWait->ChangeValue(wxString::Format("%d", m_nWaitMinutes));
    m_wndWaitSpin->SetValue(std::clamp(m_nWaitMinutes, 0, 600));
    if (g_bCloakingDeviceEnable) EnableCloakingControls();
    else DisableCloakingControls();

    m_radEnabled->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnEnabled(); });
    m_radDisabled->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnDisabled(); });
    m_editTransparency->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnTransparencyEdit(); });
    // The wait edit only moves its spin; nothing is applied until OK.
    m_editWait->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SyncSpin(m_wndWaitSpin, m_editWait); });
    // Each spin sets its edit's number; it steps from the number the edit
    // shows, however that got there (typed, the slider, the spin itself).
    m_wndTransparencySpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
        // SetValue, unlike ChangeValue, sends wxEVT_TEXT, so a spin step runs OnTransparencyEdit
        // and is applied like typing.
        m_editTransparency->SetValue(wxString::Format("%d", e.GetPosition()));
    });
    m_wndWaitSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
        m_editWait->SetValue(wxString::Format("%d", e.GetPosition()));
    });
    // The slider applies while its thumb moves and when it is released;
    // keyboard steps only move it.
    m_wndSlider->Bind(wxEVT_SCROLL_THUMBTRACK, [this](wxScrollEvent&) { OnSliderMoved(); });
    m_wndSlider->Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent&) { OnSliderMoved(); });
}

// Covers the check boxes and all transparency controls; the radios and the inactivity box stay
// usable, and a disabled slider sends no move events.
void CPageCloaking::SetControlsEnabled(bool on) {
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_chkPrompt, m_chkDisableOnStart, m_editTransparency,
                                                        m_wndTransparencySpin, m_wndSlider, m_lblTransparency})
        w->Enable(on);
}

// Returns false before OnInitDialog has made the check boxes, leaving the members as they are;
// only the two check boxes are read here.
bool CPageCloaking::UpdateDataFromWindow() {
    if (!m_chkPrompt) return false;
    m_bPrompt = m_chkPrompt->GetValue();
    m_bDisableOnStart = m_chkDisableOnStart->GetValue();
    return true;
}

// Reads the check boxes first, then sets the global at once, before any OK.
void CPageCloaking::EnableCloakingControls() {
    UpdateDataFromWindow();
    m_bEnabled = true;
    g_bCloakingDeviceEnable = true;
    SetControlsEnabled(true);
}

void CPageCloaking::DisableCloakingControls() {
    m_bEnabled = false;
    g_bCloakingDeviceEnable = false;
    SetControlsEnabled(false);
}

// Reapplies whatever number the edit shows, e.g. an edit of 40 sets transparency 40 and stores it
// in m_nTransparency.
void CPageCloaking::OnEnabled() {
    EnableCloakingControls();
    m_nTransparency = LeadingDecimal(m_editTransparency->GetValue());
    ApplyTransparency(m_nTransparency);
}

// The edit keeps its number for the next OnEnabled.
void CPageCloaking::OnDisabled() {
    DisableCloakingControls();
    ApplyTransparency(0);
}

// Runs on each keystroke; the slider and spin take the number clamped to 0..100, but the unclamped
// number is what gets applied, and only while the global says enabled.
void CPageCloaking::OnTransparencyEdit() {
    const int value = LeadingDecimal(m_editTransparency->GetValue());
    m_wndSlider->SetValue(std::clamp(value, 0, 100));
    SyncSpin(m_wndTransparencySpin, m_editTransparency);
    if (g_bCloakingDeviceEnable) ApplyTransparency(value);
}

// The edit is set with ChangeValue so OnTransparencyEdit does not run again for the same number,
// which is why the spin is moved here by hand.
void CPageCloaking::OnSliderMoved() {
    UpdateDataFromWindow();
    m_nTransparency = m_wndSlider->GetValue();
    m_editTransparency->ChangeValue(wxString::Format("%d", m_nTransparency));
    SyncSpin(m_wndTransparencySpin, m_editTransparency);
    ApplyTransparency(m_nTransparency);
}

// The radios and edits are read only here: the enable radio's state, the checked inactivity index
// and both edits' leading numbers become the globals.
void CPageCloaking::OnOK() {
    UpdateDataFromWindow();
    g_bCloakingDeviceEnable = m_radEnabled->GetValue();
    // When no inactivity radio is checked, the stored index keeps its old value.
    for (int i = 0; i < 3; ++i)
        if (m_radInactivity[i]->GetValue()) g_nCloakingDeviceBI = i;
    m_nTransparency = LeadingDecimal(m_editTransparency->GetValue());
    m_nWaitMinutes = LeadingDecimal(m_editWait->GetValue());
    g_bCloakingDevicePrompt = m_bPrompt;
    g_bCloakingDeviceDisableOnStart = m_bDisableOnStart;
    g_nCloakingTransparencyValue = m_nTransparency;
    g_nCloakingWaitValue = m_nWaitMinutes;
}

void CPageCloaking::OnCancel() {
    // Sets transparency 0 only when the Enabled radio is checked while the global says disabled;
    // globals already changed by the radios are not restored.
    if (m_radEnabled && m_radEnabled->GetValue() && !g_bCloakingDeviceEnable) ApplyTransparency(0);
}
