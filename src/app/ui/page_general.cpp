/*
 * Builds the General page from the member fields, which are set before OnInitDialog and read back
 * by UpdateDataFromWindow; check box 1010 reads and writes g_bShowTogglePrompt directly instead.
 * The history list is a copy of the main frame's address drop-down. The delete buttons edit the
 * frame's visited-site history and refill that drop-down at once rather than on OK.
 */
#include "app/ui/page_general.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app/settings.h"
#include "app/ui/main_frame.h"
#include "app/ui/options_connections.h"
#include "app/ui/wx_ids.h"
#include "resources/resource_ids.h"

CPageGeneral::CPageGeneral() : COptionsPage(ids::IDD_PAGE_GENERAL) {}

// Creates a check box already set to the given member's value, so building and loading happen in
// one step.
wxCheckBox* CPageGeneral::Check(wxWindow* parent, int id, const char* text, bool value) {
    auto* box = new wxCheckBox(parent, wxids::ToWx(id), wxString::FromUTF8(text));
    box->SetValue(value);
    return box;
}

void CPageGeneral::OnInitDialog() {
    auto* all = new wxBoxSizer(wxVERTICAL);

    auto* options = new wxStaticBoxSizer(wxVERTICAL, this, "Options");
    wxWindow* ob = options->GetStaticBox();
    m_chkConfirmExit = Check(ob, 1002, "Confirmation on &Exit", m_bConfirmExit);
    m_chkOneInstance = Check(ob, 1004, "Run Only &One Instance", m_bOneInstance);
    m_chkRestore = Check(ob, 1013, "&Restore Window Position", m_bRestoreWindowPos);
    m_chkStartup = Check(ob, 1007, "&Show startup dialog", m_bStartup);
    for (wxWindow* w : {m_chkConfirmExit, m_chkOneInstance, m_chkRestore, m_chkStartup})
        options->Add(w, 0, wxALL, 3);
    all->Add(options, 0, wxEXPAND | wxALL, 4);

    auto* startup = new wxStaticBoxSizer(wxVERTICAL, this, "Startup");
    wxWindow* sb = startup->GetStaticBox();
    m_radLast = new wxRadioButton(sb, 1009, "Resume &Last Visited Folders", wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    m_radHome = new wxRadioButton(sb, 1008, "Open &Home Folder");
    (m_nLastFolders == 1 ? m_radHome : m_radLast)->SetValue(true);
    m_chkSearch = Check(sb, 41033, "Search for te&xt when I start typing", m_bSearchAsYouType);
    m_chkToggle = Check(sb, 1010, "Prompt when &drag/drop mode is changed", g_bShowTogglePrompt);
    // The casts give the braced list one element type, since it mixes radio buttons and check
    // boxes.
    for (wxWindow* w : {static_cast<wxWindow*>(m_radLast), static_cast<wxWindow*>(m_radHome),
                        static_cast<wxWindow*>(m_chkSearch), static_cast<wxWindow*>(m_chkToggle)})
        startup->Add(w, 0, wxALL, 3);
    all->Add(startup, 0, wxEXPAND | wxALL, 4);

    auto* history = new wxStaticBoxSizer(wxVERTICAL, this, "History");
    wxWindow* hb = history->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_wndHistory = new wxChoice(hb, 1011);
    row->Add(m_wndHistory, 1, wxALL, 3);
    auto* del = new wxButton(hb, wxids::ToWx(50080), "Delete");
    auto* delAll = new wxButton(hb, 1012, "Delete All");
    row->Add(del, 0, wxALL, 3);
    row->Add(delAll, 0, wxALL, 3);
    history->Add(row, 0, wxEXPAND);
    m_chkDeleteOnExit = Check(hb, 1005, "&Delete on Exit", m_bDeleteOnExit);
    history->Add(m_chkDeleteOnExit, 0, wxALL, 3);
    all->Add(history, 0, wxEXPAND | wxALL, 4);

    m_chkConversion = Check(this, 1029, "Prompt for drag/drop file conversions", m_bPromptForConversion);
    m_chkFileMove = Check(this, 1030, "Prompt for drag/drop file moves", m_bPromptForFileMove);
    all->Add(m_chkConversion, 0, wxALL, 4);
    all->Add(m_chkFileMove, 0, wxALL, 4);
    SetSizer(all);

    del->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteHistoryEntry(); });
    delAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteAllHistory(); });

    // The history: the addresses of the web-address box's drop-down, in order.
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_pUrlCombo) {
        // Copied once; later changes to the frame reach this list only through the delete handlers
        // below.
        for (const wxString& url : frame->m_pUrlCombo->GetStrings()) m_wndHistory->Append(url);
    }
}

// Returns false before the controls exist, leaving every member unchanged.
bool CPageGeneral::UpdateDataFromWindow() {
    if (!m_chkConfirmExit) return false;
    m_bConfirmExit = m_chkConfirmExit->GetValue();
    m_bOneInstance = m_chkOneInstance->GetValue();
    m_bRestoreWindowPos = m_chkRestore->GetValue();
    m_bStartup = m_chkStartup->GetValue();
    m_nLastFolders = m_radHome->GetValue() ? 1 : 0;
    m_bSearchAsYouType = m_chkSearch->GetValue();
    g_bShowTogglePrompt = m_chkToggle->GetValue();
    m_bDeleteOnExit = m_chkDeleteOnExit->GetValue();
    m_bPromptForConversion = m_chkConversion->GetValue();
    m_bPromptForFileMove = m_chkFileMove->GetValue();
    return true;
}

void CPageGeneral::OnDeleteHistoryEntry() {
    const int sel = m_wndHistory->GetSelection();
    if (sel == wxNOT_FOUND) return;
    // The text is read before the entry is deleted below, and the frame's history entry is removed
    // by this address, not by position.
    const std::string url = m_wndHistory->GetString(static_cast<unsigned>(sel)).utf8_string();
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_pUrlCombo) {
        frame->m_pUrlCombo->VisitedSites().RemoveByUrl(url);
        frame->FillUrlDropDown();
    }
    // The page list is edited in place rather than refilled from the frame; the selection then
    // moves up one, e.g. deleting entry 3 selects 2, and deleting entry 0 selects the new first
    // entry.
    m_wndHistory->Delete(static_cast<unsigned>(sel));
    if (m_wndHistory->GetCount() > 0) m_wndHistory->SetSelection(sel > 0 ? sel - 1 : 0);
}

void CPageGeneral::OnDeleteAllHistory() {
    // The page list is cleared even when there is no frame or drop-down.
    m_wndHistory->Clear();
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_pUrlCombo) {
        frame->m_pUrlCombo->ClearHistory();
        frame->FillUrlDropDown();
    }
}
