/*
 * Lets the user browse menu commands by filtered name and edit the live shortcut table directly,
 * with no wait for OK. OnInitDialog flattens the menu into m_arrCommands once, and FillCommandList
 * refills the sorted list from it on each filter change, storing each command ID as item data.
 * Selecting a command fills the shortcut choice with table entries, each tagged with its table
 * index. The CKeyAssign edit reports every captured key through m_onChange, which drives the
 * Assign button and the used-by list. Assign, Remove and ResetAll change the table and then
 * refresh the shortcut choice.
 */
#include "app/ui/page_keyboard.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/shortcut_table.h"
#include "resources/resource_ids.h"

// ---- CKeyAssign ------------------------------------------------------------

CKeyAssign::CKeyAssign(wxWindow* parent, wxWindowID id)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER) {
    // The char hook sees keys before the edit handles them, so keys are recorded rather than
    // typed.
    Bind(wxEVT_CHAR_HOOK, &CKeyAssign::OnCharHook, this);
}

// ChangeValue shows the text without a text event, so the callback is the only notice; it also
// runs for an empty string.
void CKeyAssign::SetKeys(const std::string& keys) {
    m_keys = keys;
    ChangeValue(wxString::FromUTF8(keys));
    if (m_onChange) m_onChange();
}

// Events not skipped are swallowed, so the edit's text changes only through SetKeys.
void CKeyAssign::OnCharHook(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    // Esc, Tab and Shift+Tab go on to normal handling so the dialog can cancel and move focus;
    // Ctrl+Tab is recorded as a key.
    if (code == WXK_ESCAPE || (code == WXK_TAB && !event.ControlDown())) {
        event.Skip();
        return;
    }
    switch (code) {
        case WXK_CONTROL: case WXK_SHIFT: case WXK_ALT:
        case WXK_WINDOWS_LEFT: case WXK_WINDOWS_RIGHT: case WXK_WINDOWS_MENU:
            // A lone modifier is swallowed without recording anything.
            return;  // a modifier alone is no key yet
        default: break;
    }
    int flags = 0;
    if (event.ControlDown()) flags |= wxACCEL_CTRL;
    if (event.AltDown()) flags |= wxACCEL_ALT;
    if (event.ShiftDown()) flags |= wxACCEL_SHIFT;
    // The modifiers and key code form an accelerator whose text form, such as "Ctrl+Shift+N", is
    // normalised and stored.
    const wxAcceleratorEntry entry(flags, code);
    SetKeys(NormalizeKeys(entry.ToRawString().utf8_string()));
}

// ---- CPageKeyboard ---------------------------------------------------------

CPageKeyboard::CPageKeyboard() : COptionsPage(ids::IDD_PAGE_KEYBOARD) {}

// Claims Enter while the key edit has focus, so Enter can be captured as a shortcut.
bool CPageKeyboard::TakesEnter(wxWindow* focus) const {
    return focus == m_wndKeyAssign || COptionsPage::TakesEnter(focus);
}

void CPageKeyboard::OnInitDialog() {
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(new wxStaticText(this, wxID_ANY, "Show &commands containing:"), 0, wxLEFT | wxTOP, 4);
    m_editFilter = new wxTextCtrl(this, 2008, m_strFilter);
    all->Add(m_editFilter, 0, wxEXPAND | wxALL, 4);
    // The list sorts itself, so positions do not match m_arrCommands; the command ID travels as
    // item data instead.
    m_wndCommandList = new wxListBox(this, 2009, wxDefaultPosition, wxSize(-1, 150), 0, nullptr,
                                     wxLB_SORT | wxLB_SINGLE);
    all->Add(m_wndCommandList, 1, wxEXPAND | wxALL, 4);

    // Two columns with the first growing; each label gets an empty second cell so controls and
    // buttons line up on the row below.
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Shor&tcut(s) for selected command:"));
    grid->AddSpacer(0);
    m_wndShortcuts = new wxChoice(this, 2010, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT);
    m_btnRemove = new wxButton(this, 2011, "&Remove");
    grid->Add(m_wndShortcuts, 1, wxEXPAND);
    grid->Add(m_btnRemove);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Press shortcut key:"));
    grid->AddSpacer(0);
    m_wndKeyAssign = new CKeyAssign(this, 2012);
    m_btnAssign = new wxButton(this, 2013, "&Assign");
    grid->Add(m_wndKeyAssign, 1, wxEXPAND);
    grid->Add(m_btnAssign);
    grid->Add(new wxStaticText(this, wxID_ANY, "Shortcut currently used by:"));
    grid->AddSpacer(0);
    m_wndUsedBy = new wxChoice(this, 2014, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT);
    m_btnResetAll = new wxButton(this, 2015, "ResetAll");
    grid->Add(m_wndUsedBy, 1, wxEXPAND);
    grid->Add(m_btnResetAll);
    all->Add(grid, 0, wxEXPAND | wxALL, 4);
    SetSizer(all);

    m_editFilter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FillCommandList(); });
    m_wndCommandList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnCommandSelChange(); });
    m_wndKeyAssign->m_onChange = [this] { OnKeyChange(); };
    m_btnAssign->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAssign(); });
    m_btnRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    m_btnResetAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnResetAll(); });

    // Cleared first so that a second OnInitDialog does not duplicate rows.
    m_arrCommands.clear();
    BuildCommandList(m_pMenu ? *m_pMenu : MainMenu128(), "", m_arrCommands);
    FillCommandList();
    // No command and no key are chosen yet, so neither button can act.
    m_btnAssign->Disable();
    m_btnRemove->Disable();
}

bool CPageKeyboard::UpdateDataFromWindow() {
    if (m_editFilter) m_strFilter = m_editFilter->GetValue();
    return true;
}

void CPageKeyboard::FillCommandList() {
    // Reads the filter into m_strFilter first; the refill drops the list selection but leaves the
    // shortcut choice as it was.
    UpdateDataFromWindow();
    m_wndCommandList->Clear();
    for (const CommandRow& row : FilterCommands(m_arrCommands, m_strFilter.utf8_string())) {
        m_wndCommandList->Append(wxString::FromUTF8(row.strCommand),
                                 reinterpret_cast<void*>(static_cast<std::intptr_t>(row.nCommandID)));
    }
}

int CPageKeyboard::SelectedCommand() const {
    const int sel = m_wndCommandList->GetSelection();
    // 0 stands for no selection, so callers treat command 0 as none.
    if (sel == wxNOT_FOUND) return 0;
    return static_cast<int>(reinterpret_cast<std::intptr_t>(
        m_wndCommandList->GetClientData(static_cast<unsigned>(sel))));
}

void CPageKeyboard::OnCommandSelChange() {
    m_wndShortcuts->Clear();
    const int command = SelectedCommand();
    if (command == 0) return;
    const auto& entries = LiveShortcuts().Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].command != command) continue;
        // Item data is the entry's index in the table at fill time, which OnRemove reads back; the
        // choice sorts by key text.
        m_wndShortcuts->Append(wxString::FromUTF8(entries[i].keys),
                               reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
    }
    if (m_wndShortcuts->GetCount() > 0) m_wndShortcuts->SetSelection(0);
    m_btnRemove->Enable(m_wndShortcuts->GetCount() > 0);
}

void CPageKeyboard::OnKeyChange() {
    const std::string& keys = m_wndKeyAssign->GetKeys();
    // Assign is enabled only while a key is held, and the used-by list is rebuilt from empty on
    // each change.
    m_btnAssign->Enable(!keys.empty());
    m_wndUsedBy->Clear();
    if (keys.empty()) return;
    const std::string wanted = NormalizeKeys(keys);
    for (const Shortcut& e : LiveShortcuts().Entries()) {
        // Both sides are normalised so differently written forms of one key match; each matching
        // entry adds the name of the first row with its command, and entries whose command has no
        // row add nothing.
        if (NormalizeKeys(e.keys) != wanted) continue;
        for (const CommandRow& row : m_arrCommands) {
            if (row.nCommandID == e.command) {
                m_wndUsedBy->Append(wxString::FromUTF8(row.strCommand));
                break;
            }
        }
    }
    if (m_wndUsedBy->GetCount() > 0) m_wndUsedBy->SetSelection(0);
}

void CPageKeyboard::OnAssign() {
    const int command = SelectedCommand();
    const std::string keys = m_wndKeyAssign->GetKeys();
    if (command == 0 || keys.empty()) return;
    LiveShortcuts().Assign(command, keys);
    OnCommandSelChange();
    // Finds the new entry by its normalised text, so it is selected instead of the first entry.
    const int shown = m_wndShortcuts->FindString(wxString::FromUTF8(NormalizeKeys(keys)));
    if (shown != wxNOT_FOUND) m_wndShortcuts->SetSelection(shown);
    m_btnRemove->Enable(m_wndShortcuts->GetCount() > 0);
    // Clearing the key runs OnKeyChange through m_onChange, which also empties the used-by list.
    m_wndKeyAssign->SetKeys({});
    m_btnAssign->Disable();
}

void CPageKeyboard::OnRemove() {
    const int sel = m_wndShortcuts->GetSelection();
    if (sel == wxNOT_FOUND) return;
    const auto index = static_cast<size_t>(reinterpret_cast<std::intptr_t>(
        m_wndShortcuts->GetClientData(static_cast<unsigned>(sel))));
    const auto& entries = LiveShortcuts().Entries();
    // The stored index is checked against the current table size; the entry is copied before
    // Remove so its keys stay valid while the table changes.
    if (index < entries.size()) {
        const Shortcut entry = entries[index];
        LiveShortcuts().Remove(entry.command, entry.keys);
    }
    OnCommandSelChange();
}

void CPageKeyboard::OnResetAll() {
    LiveShortcuts().ResetAll();
    // Refreshes only the shortcut choice; the used-by list keeps its names until the key changes.
    OnCommandSelChange();
}
