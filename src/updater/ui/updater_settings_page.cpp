/*
 * Implements the updater page of the options dialog and the list that draws the update history.
 * CPT_UpdaterSettings keeps its values in member fields. The presetUpdaterPage callback must fill
 * these fields from the globals and the installed version before OnInitDialog, because
 * OnInitDialog builds its controls from them. It also loads the history log. The click handlers
 * keep the fields in step with the controls. The copyBackUpdaterPage callback reads the controls
 * through UpdateDataFromWindow and writes the fields back to the globals. CUpdateHistoryList is a
 * virtual list box that owner-draws each log entry as four text lines followed by a separator.
 */
#include "updater/ui/updater_settings_page.h"

#include <wx/checkbox.h>
#include <wx/dc.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/settings.h"
#include "app/ui/options_connections.h"
#include "app/ui/wx_ids.h"
#include "platform/html_text.h"
#include "platform/installed_version.h"
#include "resources/resource_ids.h"

CUpdateHistoryList::CUpdateHistoryList(wxWindow* parent, wxWindowID id, const CUpdateHistoryLog& log)
    : wxVListBox(parent, id, wxDefaultPosition, wxSize(-1, 150), wxBORDER_SUNKEN), m_log(log) {
    // The item count is taken once here, so the log must already be loaded.
    SetItemCount(log.GetCount());
}

void CUpdateHistoryList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    const UPDATEHISTORYENTRY* entry = m_log.GetEntry(static_cast<int>(n));
    // A missing or nameless entry draws nothing but still occupies its row.
    if (!entry || entry->strName.empty()) return;
    // The font is a 12-pixel Verdana, with the Swiss family as the fallback; it is built again for
    // each item drawn.
    wxFont normal(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS).FaceName("Verdana"));
    wxFont bold = normal.Bold();
    const int x = rect.x + 5;
    dc.SetFont(bold);
    dc.SetTextForeground(GetForegroundColour());
    // The lines sit 16 pixels apart: the name at the top, the description at +16, the install time
    // at +32, the status at +48, and a grey rule at +64.
    dc.DrawText(wxString::FromUTF8(DecodeHtmlText(entry->strName)), x, rect.y);
    dc.SetTextForeground(wxColour(192, 0, 0));
    // The description is drawn in dark red; like the name it is HTML-decoded, whereas the install
    // time and status are drawn as stored.
    dc.DrawText(wxString::FromUTF8(DecodeHtmlText(entry->strDescription)), x, rect.y + 16);
    dc.SetFont(normal);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(wxString::FromUTF8(entry->strInstalledOn), x, rect.y + 32);
    dc.DrawText(wxString::FromUTF8(entry->strStatus), x, rect.y + 48);
    dc.SetPen(wxPen(wxColour(192, 192, 192)));
    // GetRight() is x + width - 1 and DrawLine leaves out its end point, so the +1 carries the
    // rule through the last column.
    dc.DrawLine(rect.x + 5, rect.y + 64, rect.GetRight() + 1, rect.y + 64);
}

CPT_UpdaterSettings::CPT_UpdaterSettings() : COptionsPage(ids::IDD_PAGE_UPDATER) {}

void CPT_UpdaterSettings::OnInitDialog() {
    auto* all = new wxBoxSizer(wxVERTICAL);
    m_chkAutoCheck = new wxCheckBox(this, wxids::ToWx(56073), "Automatically check for updates");
    // The checkbox starts from the preset field, not from the globals.
    m_chkAutoCheck->SetValue(m_bUpdateCheckOnStart);
    all->Add(m_chkAutoCheck, 0, wxALL, 6);

    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(new wxStaticText(this, wxID_ANY, "When updates to Quorvane are found:"), 0, wxBOTTOM, 4);
    m_radPrompt = new wxRadioButton(this, wxids::ToWx(56074), "Show prompt dialog", wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    m_radAuto = new wxRadioButton(this, wxids::ToWx(56075), "Automatically download and install the update");
    (m_nUpdateWhatToDo == 0 ? m_radPrompt : m_radAuto)->SetValue(true);
    // The two choices are enabled only while automatic checking is on.
    m_radPrompt->Enable(m_bUpdateCheckOnStart);
    m_radAuto->Enable(m_bUpdateCheckOnStart);
    inner->Add(m_radPrompt, 0, wxBOTTOM, 2);
    inner->Add(m_radAuto, 0, wxBOTTOM, 8);
    inner->Add(new wxStaticText(this, wxID_ANY, "Current version:"), 0, wxBOTTOM, 2);
    m_edtVersion = new wxTextCtrl(this, wxids::ToWx(56049), wxString::FromUTF8(m_strVersion));
    // The version field is read-only and only displays the installed version.
    m_edtVersion->Disable();
    inner->Add(m_edtVersion, 0, wxEXPAND | wxBOTTOM, 8);
    inner->Add(new wxStaticText(this, wxID_ANY, "Update history:"), 0, wxBOTTOM, 2);
    // The log is loaded before the list is constructed, because the list takes its item count when
    // it is built.
    m_log.Load();
    m_lbHistory = new CUpdateHistoryList(this, wxids::ToWx(41027), m_log);
    inner->Add(m_lbHistory, 1, wxEXPAND);
    // The 18-pixel indent places the group under the checkbox, and proportion 1 lets the history
    // list take the spare height.
    all->Add(inner, 1, wxEXPAND | wxLEFT | wxRIGHT, 18);

    m_chkAlerts = new wxCheckBox(this, wxids::ToWx(56076), "Display occasional alerts and exclusive user offers");
    m_chkAlerts->SetValue(m_bDisplayAlerts);
    all->Add(m_chkAlerts, 0, wxALL, 6);
    SetSizer(all);

    m_chkAutoCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutoCheckClicked(); });
    m_radPrompt->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnWhatToDoClicked(); });
    m_radAuto->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnWhatToDoClicked(); });
}

void CPT_UpdaterSettings::OnAutoCheckClicked() {
    // The field is updated immediately so that the enabled state of the choices follows the
    // checkbox.
    m_bUpdateCheckOnStart = m_chkAutoCheck->GetValue();
    m_radPrompt->Enable(m_bUpdateCheckOnStart);
    m_radAuto->Enable(m_bUpdateCheckOnStart);
}

// Both radio buttons call this handler, and the result is 0 for prompt and 1 for automatic.
void CPT_UpdaterSettings::OnWhatToDoClicked() { m_nUpdateWhatToDo = m_radPrompt->GetValue() ? 0 : 1; }

bool CPT_UpdaterSettings::UpdateDataFromWindow() {
    // The controls are null until OnInitDialog, so a page that was never shown keeps its preset
    // fields.
    if (!m_chkAutoCheck) return true;  // never shown
    m_bUpdateCheckOnStart = m_chkAutoCheck->GetValue();
    m_bDisplayAlerts = m_chkAlerts->GetValue();
    // The version is read back into the field, but copyBackUpdaterPage writes no version to the
    // globals.
    m_strVersion = m_edtVersion->GetValue().utf8_string();
    m_nUpdateWhatToDo = m_radPrompt->GetValue() ? 0 : 1;
    return true;
}

void RegisterUpdaterOptionsPage() {
    OptionsConnections& c = GetOptionsConnections();
    c.createUpdaterPage = [] { return std::make_unique<CPT_UpdaterSettings>(); };
    c.presetUpdaterPage = [](COptionsPage& page) {
        // Any other page type is ignored.
        auto* p = dynamic_cast<CPT_UpdaterSettings*>(&page);
        if (!p) return;
        p->m_bUpdateCheckOnStart = g_bUpdateCheckOnStart;
        p->m_bDisplayAlerts = g_bDisplayAlerts;
        p->m_nUpdateWhatToDo = g_nUpdateWhatToDo;
        p->m_strVersion = GetInstalledVersion();
    };
    c.copyBackUpdaterPage = [](COptionsPage& page) {
        auto* p = dynamic_cast<CPT_UpdaterSettings*>(&page);
        if (!p) return;
        // The controls are read first so that the globals receive the page's final state.
        p->UpdateDataFromWindow();
        g_bUpdateCheckOnStart = p->m_bUpdateCheckOnStart;
        g_bDisplayAlerts = p->m_bDisplayAlerts;
        g_nUpdateWhatToDo = p->m_nUpdateWhatToDo;
    };
}
