/*
 * Lets the user pick either a built-in theme or a custom skin file for the main window. The theme
 * choice lists kThemes in order, so its selection index picks the entry applied through the frame,
 * and ThemeEntryForLook maps the stored look back to an index. The skin list is loaded from the
 * ini file at m_strIniPath, edited by Add, Remove and Load System Skins, and saved back on Apply
 * and OK, which also record the first selected row in the last-skin globals. The two radios write
 * g_bThemesSkin at once and enable one side of the page.
 */
#include "app/ui/page_theme.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/hyperlink.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "app/settings.h"
#include "app/ui/app_strings.h"
#include "app/ui/main_frame.h"
#include "app/ui/options_connections.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"
#include "resources/resource_ids.h"

namespace {

// One theme choice entry: its label string, the ribbon style to set first when nonzero, and the
// theme number passed to ApplyTheme.
struct ThemeEntry {
    int stringId;
    int ribbon;  // 0: none
    int theme;
};

// Order matters: the choice index is the array index, and ThemeEntryForLook relies on entries 1 to
// 5 having theme numbers equal to their index and entries 6 to 11 following the ribbon styles in
// order.
const ThemeEntry kThemes[] = {
    {ids::IDS_THEME_DEFAULT, 32807, 6},       {ids::IDS_THEME_OFFICE, 0, 1},
    {ids::IDS_THEME_OFFICE2003, 0, 2},        {ids::IDS_THEME_NATIVEXP, 0, 3},
    {ids::IDS_THEME_WHIDBEY, 0, 4},           {ids::IDS_THEME_OFFICE2007, 0, 5},
    {ids::IDS_THEME_RIBBON_AQUA, 32806, 6},   {ids::IDS_THEME_RIBBON_BLACK, 32807, 6},
    {ids::IDS_THEME_RIBBON_BLUE, 32808, 6},   {ids::IDS_THEME_RIBBON_SCENIC, 32809, 6},
    {ids::IDS_THEME_RIBBON_SILVER, 32810, 6}, {ids::IDS_THEME_RIBBON_WHITE, 32811, 6},
};

// Target of the link shown under the skin list.
constexpr const char* kMoreSkinsUrl = "https://www.bing.com/search?q=msstyles+skins";

}  // namespace

// Returns the choice index for a stored look, or -1 when none fits: theme 3 gives 3, theme 6 with
// ribbon 32809 gives 6 + 3 = 9, and theme 0 gives -1. Theme 6 with ribbon 32807 gives 7, never
// entry 0, though both entries hold those values.
int ThemeEntryForLook(int theme, int ribbonStyle) {
    if (theme == 1) return 1;  // "Office"; no entry applies theme 0
    if (theme >= 2 && theme <= 5) return theme;
    if (theme == 6 && ribbonStyle >= 32806 && ribbonStyle <= 32811) return 6 + ribbonStyle - 32806;
    return -1;
}

CPageTheme::CPageTheme() : COptionsPage(ids::IDD_PAGE_THEME) {}

void CPageTheme::OnInitDialog() {
    // Paths are filled only when empty, so a caller can set them before the page is built.
    if (m_strIniPath.empty()) m_strIniPath = ThemesIniPath();
    if (m_strSystemSkinFolder.empty()) m_strSystemSkinFolder = GetProgramFolder() + "Styles/";

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Themes and Skins");
    wxWindow* b = box->GetStaticBox();
    box->Add(new wxStaticText(b, 1056, "Change the appearance of Quorvane with a range of themes and skins."),
             0, wxALL, 4);
    m_radThemes = new wxRadioButton(b, 1069, "Themes", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_wndThemeCombo = new wxChoice(b, 1051);
    for (const ThemeEntry& e : kThemes) m_wndThemeCombo->Append(AppString(e.stringId));
    box->Add(m_radThemes, 0, wxALL, 4);
    box->Add(m_wndThemeCombo, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    m_radSkins = new wxRadioButton(b, 1070, "Custom Skins");
    box->Add(m_radSkins, 0, wxALL, 4);
    m_wndSkinList = new wxListCtrl(b, 1000, wxDefaultPosition, wxSize(-1, 150),
                                   wxLC_REPORT | wxBORDER_THEME);
    box->Add(m_wndSkinList, 1, wxEXPAND | wxLEFT | wxRIGHT, 20);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_btnAdd = new wxButton(b, 1054, "Add...");
    m_btnRemove = new wxButton(b, 1029, "Remove");
    m_btnApply = new wxButton(b, 1030, "Apply");
    m_btnSystem = new wxButton(b, 1031, "Load System Skins");
    for (wxButton* btn : {m_btnAdd, m_btnRemove, m_btnApply, m_btnSystem}) buttons->Add(btn, 0, wxALL, 3);
    box->Add(buttons, 0, wxLEFT, 17);
    m_wndMoreSkinsLink = new wxHyperlinkCtrl(b, 1055, "Find more skins online", kMoreSkinsUrl);
    box->Add(m_wndMoreSkinsLink, 0, wxALL, 4);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(box, 1, wxEXPAND | wxALL, 4);
    SetSizer(all);
    // Laying out now gives the skin list its real size before the column widths are computed
    // below.
    Layout();

    // A -1 from ThemeEntryForLook leaves the choice with no selection.
    m_wndThemeCombo->SetSelection(ThemeEntryForLook(g_nTheme, g_nRibbonStyle));
    m_wndSkinList->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT);
    m_wndSkinList->InsertColumn(1, "", wxLIST_FORMAT_LEFT);
    // Each column half the list's client width, whatever size the page gets.
    auto halves = [this] {
        const int half = m_wndSkinList->GetClientSize().x / 2;
        // Skips a list not yet sized, which would give zero or negative widths.
        if (half <= 0) return;
        m_wndSkinList->SetColumnWidth(0, half);
        m_wndSkinList->SetColumnWidth(1, half);
    };
    halves();
    m_wndSkinList->Bind(wxEVT_SIZE, [halves](wxSizeEvent& e) {
        // Skipped so the list still handles its own resize as well.
        e.Skip();
        halves();
    });
    // Theme mode is the default, replaced below when the stored state says skins.
    m_radThemes->SetValue(true);
    for (const SkinRow& row : LoadSkinList(m_strIniPath)) AppendRow(row);

    if (g_bThemesSkin) {
        m_radSkins->SetValue(true);
        EnableThemeControls(false);
        const wxString last = wxString::FromUTF8(g_strThemesLastSkinName);
        for (long i = 0; i < m_wndSkinList->GetItemCount(); ++i) {
            // The last-used skin is found by name, ignoring case, and only the first match is
            // selected.
            if (m_wndSkinList->GetItemText(i, 0).CmpNoCase(last) == 0) {
                m_wndSkinList->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                m_wndSkinList->EnsureVisible(i);
                break;
            }
        }
    } else {
        EnableThemeControls(true);
    }

    m_radThemes->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        g_bThemesSkin = false;
        EnableThemeControls(true);
    });
    m_radSkins->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        g_bThemesSkin = true;
        EnableThemeControls(false);
    });
    m_wndThemeCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnThemeSelChange(); });
    m_btnAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddSkin(); });
    m_btnRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemoveSkin(); });
    m_btnApply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApplySkin(); });
    m_btnSystem->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoadSystemSkins(); });
}

void CPageTheme::EnableThemeControls(bool themes) {
    m_wndThemeCombo->Enable(themes);
    // Each mode disables the other's controls: themes enable only the choice, while skins enable
    // the list, its buttons and the link.
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_wndSkinList, m_btnAdd, m_btnRemove,
                                                        m_wndMoreSkinsLink, m_btnApply, m_btnSystem})
        w->Enable(!themes);
}

std::vector<SkinRow> CPageTheme::Rows() const {
    std::vector<SkinRow> rows;
    for (long i = 0; i < m_wndSkinList->GetItemCount(); ++i)
        rows.push_back({m_wndSkinList->GetItemText(i, 0).utf8_string(),
                        m_wndSkinList->GetItemText(i, 1).utf8_string()});
    return rows;
}

void CPageTheme::AppendRow(const SkinRow& row) {
    const long i = m_wndSkinList->InsertItem(m_wndSkinList->GetItemCount(), wxString::FromUTF8(row.name));
    m_wndSkinList->SetItem(i, 1, wxString::FromUTF8(row.path));
}

std::vector<long> CPageTheme::SelectedRows() const {
    std::vector<long> rows;
    // Walking GetNextItem from -1 returns the selected rows in ascending index order.
    for (long i = -1; (i = m_wndSkinList->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        rows.push_back(i);
    return rows;
}

void CPageTheme::OnThemeSelChange() {
    const int sel = m_wndThemeCombo->GetSelection();
    // Guards against no selection (-1) and any index past the table.
    if (sel < 0 || sel >= static_cast<int>(std::size(kThemes))) return;
    const ThemeEntry& e = kThemes[sel];
    // The ribbon style is set before ApplyTheme; without a main frame only g_nTheme is stored, not
    // the ribbon style.
    if (e.ribbon) {
        if (CMainFrame* frame = GetMainFrame()) frame->SetRibbonStyleId(e.ribbon);
    }
    if (CMainFrame* frame = GetMainFrame()) frame->ApplyTheme(e.theme);
    else g_nTheme = e.theme;
}

void CPageTheme::OnAddSkin() {
    wxFileDialog dlg(this, "Open", wxEmptyString, wxEmptyString,
                     "Skin file (*.cjstyles, *.msstyles)|*.cjstyles;*.msstyles",
                     wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK) return;
    // Nothing is appended when SkinRowFromPath gives no row for the chosen file.
    if (auto row = SkinRowFromPath(dlg.GetPath().utf8_string())) AppendRow(*row);
}

void CPageTheme::OnRemoveSkin() {
    const auto rows = SelectedRows();
    // Deletes from the highest index down so earlier deletions do not shift rows still to be
    // deleted: with rows 1 and 3 selected, 3 goes first, whereas deleting 1 first would turn row 3
    // into row 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_wndSkinList->DeleteItem(*it);
}

void CPageTheme::OnLoadSystemSkins() {
    // Found skins are appended after the existing rows without being compared to them.
    for (const SkinRow& row : SearchSkins(m_strSystemSkinFolder, true)) AppendRow(row);
}

// The :: reaches the free function, which this member of the same name would otherwise hide.
void CPageTheme::SaveSkinList() { ::SaveSkinList(m_strIniPath, Rows()); }

void CPageTheme::RecordTopSelection() {
    const auto rows = SelectedRows();
    if (rows.empty()) return;
    // The lowest-index selected row is recorded; with no selection the globals keep their values.
    g_strThemesLastSkinName = m_wndSkinList->GetItemText(rows.front(), 0).utf8_string();
    g_strThemesLastSkinPath = m_wndSkinList->GetItemText(rows.front(), 1).utf8_string();
}

void CPageTheme::OnApplySkin() {
    // The list is saved even when nothing is selected and the method stops just below.
    SaveSkinList();
    const auto rows = SelectedRows();
    if (rows.empty()) return;
    RecordTopSelection();
    m_wndThemeCombo->SetSelection(2);  // "Office 2003", without its action
    // The file comes from the highest-index selected row.
    const wxString path = m_wndSkinList->GetItemText(rows.back(), 1);
    // The skin is a style sheet of the whole screen: the open dialog takes it
    // with the main window.
    if (CMainFrame* frame = GetMainFrame()) frame->LoadSkinFile(path);
}

// Only the skin list and the last-skin globals are stored here; the theme, ribbon style and skin
// mode were applied as they changed.
void CPageTheme::OnOK() {
    SaveSkinList();
    RecordTopSelection();
}
