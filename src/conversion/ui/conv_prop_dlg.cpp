#include "conversion/ui/conv_prop_dlg.h"

#include "platform/paths.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/odcombo.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <utility>

#include "app/ui/wx_ids.h"
#include "conversion/conv_pane_layout.h"
#include "conversion/conv_profiles.h"
#include "conversion/format_rows.h"
#include "conversion/ui/conv_icons.h"
#include "conversion/ui/conv_prop_grid.h"
#include "conversion/ui/conv_ui_services.h"
#include "conversion/ui/custom_video_bitrate_dlg.h"
#include "conversion/ui/format_combo.h"
#include "conversion/ui/save_settings_dlg.h"
#include "conversion/ui/video_size_dlg.h"

CConvPropDlg* g_pConvPropDlg = nullptr;

using conv::ConvItem;

namespace {
constexpr ConvItem kItems[] = {ConvItem::Size, ConvItem::VideoBitrate, ConvItem::FrameRate, ConvItem::SampleRate,
                               ConvItem::AudioBitrate};
constexpr const char* kDefaultProfile = "(default)";
// The grid's rows: two categories and the five items.
constexpr int kGridRows = conv::kConvItemCount + 2;

// How many lines `text` takes when wrapped at word ends into `width` pixels.
int WrappedLines(wxDC& dc, const wxString& text, int width) {
    int lines = 1, used = 0;
    const int space = dc.GetTextExtent(" ").x;
    for (const wxString& word : wxSplit(text, ' ', '\0')) {
        const int w = dc.GetTextExtent(word).x;
        if (used > 0 && used + space + w > width) {
            ++lines;
            used = w;
        } else {
            used += (used > 0 ? space : 0) + w;
        }
    }
    return lines;
}
}  // namespace

CConvPropDlg::CConvPropDlg(wxWindow* parent) : wxPanel(parent, wxID_ANY) { OnInitDialog(); }

CConvPropDlg::~CConvPropDlg() {
    if (g_pConvPropDlg == this) g_pConvPropDlg = nullptr;
}

void CConvPropDlg::OnInitDialog() {
    m_save = new wxButton(this, 1004, "Save Settings");
    m_save->SetBitmap(ConvIcon(1020, 16));
    m_save->SetToolTip("Save settings");
    m_delete = new wxBitmapButton(this, 1005, ConvIcon(1018, 16));
    m_delete->SetToolTip("Delete settings");
    m_profiles = new wxChoice(this, 1003);
    m_profiles->SetToolTip("Setting name");
    m_profiles->Append(kDefaultProfile);
    FillProfileList();
    m_profiles->SetSelection(0);

    m_format = new CFormatCombo(this, 1001);
    for (int row = 0; row < conv::kFormatRowCount; ++row)
        m_format->Append(wxString::FromUTF8(conv::FormatRowText(row)));

    // The grid shows the description of the chosen item in its help area
    // below the rows (added in OnSize).
    m_gridManager = new CConvPropGridManager();
    m_gridManager->Create(this, wxids::ToWx(35006), wxPoint(2, 30), wxSize(200, 240), wxPG_DEFAULT_STYLE);
    m_gridManager->AddPage();
    m_grid = m_gridManager->GetGrid();
    auto* video = m_grid->Append(new wxPropertyCategory("Video", "VideoCategory"));
    video->SetHelpString("Video conversion settings.");
    for (int i = 0; i < conv::kConvItemCount; ++i) {
        if (kItems[i] == ConvItem::SampleRate) {
            auto* audio = m_grid->Append(new wxPropertyCategory("Audio", "AudioCategory"));
            audio->SetHelpString("Audio conversion settings.");
        }
        const conv::ConvItemLabel label = conv::ItemLabel(kItems[i]);
        wxPGChoices choices;
        const auto& texts = m_model.Item(kItems[i]).choices;
        for (size_t k = 0; k < texts.size(); ++k) choices.Add(wxString::FromUTF8(texts[k]), static_cast<int>(k));
        m_props[i] = m_grid->Append(new wxEnumProperty(label.label, wxString::Format("item%d", i), choices, 0));
        m_props[i]->SetHelpString(label.description);
    }
    m_grid->ExpandAll();

    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnFormatSelChange(); }, 1001);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnProfileSelChange(); }, 1003);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveSettings(); }, 1004);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteProfile(); }, 1005);
    // The inner grid hands its events to the manager around it: they are
    // seen there (or on their way up), never on the inner grid itself.
    m_gridManager->Bind(wxEVT_PG_CHANGED, &CConvPropDlg::OnPropertyGridChanged, this);
    // A click on a row gives the grid the keyboard (the grid leaves it where
    // it was), so the arrow keys and Enter go on from the row clicked.
    m_grid->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        if (!m_grid->HasFocus()) m_grid->SetFocus();
        e.Skip();
    });
    m_grid->Bind(wxEVT_KEY_DOWN, &CConvPropDlg::OnGridKey, this);
    Bind(wxEVT_CHAR_HOOK, &CConvPropDlg::OnCharHook, this);
    // Another row chosen: a "Custom..." only passed over shows the value kept.
    m_gridManager->Bind(wxEVT_PG_SELECTED, [this](wxPropertyGridEvent& e) {
        e.Skip();
        if (m_nCustomShown >= 0) {
            m_nCustomShown = -1;
            CallAfter(&CConvPropDlg::ShowModel);
        }
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        OnSize();
        e.Skip();
    });

    const int stored = conv::ReadMainFrameInt("convFormatSelected", conv::kDefaultFormatRow);
    m_format->SetSelection(stored >= 0 && stored < conv::kFormatRowCount ? stored : wxNOT_FOUND);
    OnFormatSelChange();
    SetMinSize(wxSize(220, 100));
    OnSize();
}

int CConvPropDlg::ProfileRowHeight() const {
    // The toolkit's natural heights for the font: fixed heights clip the text.
    return std::max({22, m_profiles->GetBestSize().y, m_save->GetBestSize().y, m_delete->GetBestSize().y});
}

int CConvPropDlg::DescriptionHeight(int width) const {
    // The help area shows the chosen item's name in bold and below it the
    // description wrapped into the area: room for the longest one.
    wxClientDC dc(m_gridManager);
    wxFont font = m_gridManager->GetFont();
    dc.SetFont(font);
    const int line = dc.GetCharHeight();
    const int textWidth = std::max(width - 16, 40);
    int lines = 1;
    for (ConvItem item : kItems) lines = std::max(lines, WrappedLines(dc, conv::ItemLabel(item).description, textWidth));
    dc.SetFont(font.Bold());
    return dc.GetCharHeight() + lines * line + 16;
}

int CConvPropDlg::LabelColumnWidth(wxDC& dc) {
    // The items are indented below their category by about a line's height.
    int widest = 0;
    for (ConvItem item : kItems) widest = std::max(widest, dc.GetTextExtent(conv::ItemLabel(item).label).x);
    return widest + dc.GetCharHeight() + 12;
}

int CConvPropDlg::ValueColumnWidth(wxDC& dc) {
    // The longest value, and the arrow of the value's box while it is edited
    // (about as wide as a row is high).
    return dc.GetTextExtent(conv::kOriginalText).x + dc.GetCharHeight() + 16;
}

void CConvPropDlg::PlaceGridSplitter(int width) {
    // Labels whole where there is room for both columns; else the labels get
    // half the width (or what the values leave).
    wxClientDC dc(m_grid);
    dc.SetFont(m_grid->GetFont());
    const int labels = LabelColumnWidth(dc), values = ValueColumnWidth(dc);
    const int at = labels + values <= width ? labels : std::min(labels, std::max(width / 2, width - values));
    if (m_grid->GetSplitterPosition() != at) m_grid->SetSplitterPosition(at);
}

conv::PaneLayout CConvPropDlg::PaneLayoutFor(wxSize size) const {
    conv::PaneNeeds needs;
    needs.width = size.x;
    needs.height = size.y;
    needs.formatHeight = std::max(m_format->GetBestSize().y, m_format->GetCharHeight() + 6);
    needs.gridRowsHeight = kGridRows * m_grid->GetRowHeight() + 6;
    needs.descriptionHeight = DescriptionHeight(size.x - 4);
    needs.saveWidth = m_save->GetBestSize().x;
    needs.deleteWidth = m_delete->GetBestSize().x;
    needs.profileWidth = m_profiles->GetBestSize().x;
    needs.profileRowHeight = ProfileRowHeight();
    return conv::LayOutConversionPane(needs);
}

void CConvPropDlg::OnSize() {
    const wxSize size = GetClientSize();
    const conv::PaneLayout at = PaneLayoutFor(size);
    auto place = [](wxWindow* w, const conv::PaneBox& b) { w->SetSize(b.x, b.y, b.width, b.height); };
    place(m_format, at.format);
    // Before the pane has its width the grid keeps its own: narrower, its
    // help area would size its texts below nothing.
    if (size.x > 64) {
        place(m_gridManager, at.grid);
        PlaceGridSplitter(at.grid.width);
        // The help area comes once the grid has had a size: made before, the
        // toolkit's grid lays it out at no width at all.
        if (!m_gridManager->HasFlag(wxPG_DESCRIPTION))
            m_gridManager->SetWindowStyleFlag(m_gridManager->GetWindowStyleFlag() | wxPG_DESCRIPTION);
        if (m_gridManager->GetDescBoxHeight() != at.descriptionHeight)
            m_gridManager->SetDescBoxHeight(at.descriptionHeight);
    }
    place(m_save, at.save);
    place(m_delete, at.remove);
    place(m_profiles, at.profiles);
}

void CConvPropDlg::ShowModel() {
    {
        // Unfrozen, the grid draws each changed row at once and waits for
        // the screen before the next is set; frozen, it draws once, below.
        const wxWindowUpdateLocker drawOnce(m_grid);
        for (int i = 0; i < conv::kConvItemCount; ++i) {
            const conv::ConvItemState& s = m_model.Item(kItems[i]);
            wxPGProperty* p = m_props[i];
            const wxPGChoices& choices = p->GetChoices();
            for (size_t k = choices.GetCount(); k < s.choices.size(); ++k)
                p->AddChoice(wxString::FromUTF8(s.choices[k]), static_cast<int>(k));
            p->SetChoiceSelection(s.value);
            m_grid->SetPropertyReadOnly(p, s.readOnly);
        }
    }
    m_grid->Refresh();
}

void CConvPropDlg::SelectFormatRow(int row) {
    m_format->SetSelection(row);
    OnFormatSelChange();
}

void CConvPropDlg::OnFormatSelChange() {
    const int chosen = m_format->GetSelection();
    const int applied = m_model.SelectFormat(chosen, m_format->TakeKeyDirection());
    if (applied != chosen) m_format->SetSelection(applied);
    ShowModel();
    m_profiles->SetSelection(0);
    m_nConvFormatSelected = applied;
    if (applied >= 0) conv::WriteMainFrameInt("convFormatSelected", applied);
}

void CConvPropDlg::OnPropertyGridChanged(wxPropertyGridEvent& event) {
    const bool stepped = std::exchange(m_bKeyStep, false);
    wxPGProperty* p = event.GetProperty();
    for (int i = 0; i < conv::kConvItemCount; ++i) {
        if (p != m_props[i]) continue;
        const int value = p->GetChoiceSelection();
        const bool custom = value >= 0 && value == conv::CustomRow(kItems[i]);
        // Stepping through a closed box with the keys passes "Custom..." on
        // the way to the values below it; only Enter on it chooses it.
        if (custom && stepped) {
            m_nCustomShown = i;
            return;
        }
        m_nCustomShown = -1;
        if (custom) {
            ChooseCustom(kItems[i]);
            return;
        }
        m_model.SetValue(kItems[i], value);
    }
}

void CConvPropDlg::ChooseCustom(ConvItem item) {
    m_model.SetValue(item, conv::CustomRow(item));
    // The dialogs open after the grid has finished its own handling.
    CallAfter(item == ConvItem::Size ? &CConvPropDlg::OnCustomSize : &CConvPropDlg::OnCustomBitrate);
}

void CConvPropDlg::OnCharHook(wxKeyEvent& event) {
    event.Skip();
    // Only keys given to a closed drop-down box of the grid step its value.
    auto* box = dynamic_cast<wxOwnerDrawnComboBox*>(m_grid->GetEditorControl());
    wxWindow* focus = wxWindow::FindFocus();
    const bool closedBox = box && !box->IsPopupShown() && focus && (focus == box || box->IsDescendant(focus));
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    m_bKeyStep = closedBox && !enter && !event.AltDown() && key != WXK_F4;
    if (closedBox && enter && m_nCustomShown >= 0 && m_grid->GetSelection() == m_props[m_nCustomShown]) {
        const ConvItem item = kItems[m_nCustomShown];
        m_nCustomShown = -1;
        event.Skip(false);
        ChooseCustom(item);
    }
}

void CConvPropDlg::OnGridKey(wxKeyEvent& event) {
    // Enter, F4 or Alt+Down on a value row opens its list, as on a drop-down
    // box; there the arrow keys and Enter choose.
    const int key = event.GetKeyCode();
    const bool open = key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_F4 ||
                      ((key == WXK_DOWN || key == WXK_NUMPAD_DOWN) && event.AltDown());
    wxPGProperty* p = m_grid->GetSelection();
    if (!open || !p || p->IsCategory() || p->HasFlag(wxPG_PROP_READONLY)) {
        event.Skip();
        return;
    }
    m_grid->SelectProperty(p, true);
    if (auto* box = dynamic_cast<wxOwnerDrawnComboBox*>(m_grid->GetEditorControl())) {
        box->SetFocus();
        box->Popup();
    }
}

void CConvPropDlg::OnCustomSize() {
    conv::ModalBracket bracket;
    CVideoSize dlg(this);
    dlg.SetIcon(ConvIcon(conv::FormatRowIcon(m_model.Format()), 32));
    const auto [width, height] = m_model.CustomSizeStart();
    dlg.m_strWidth = wxString::FromUTF8(width);
    dlg.m_strHeight = wxString::FromUTF8(height);
    if (dlg.ShowModal() == wxID_OK)
        m_model.AcceptCustomSize(dlg.m_strWidth.utf8_string(), dlg.m_strHeight.utf8_string());
    else
        m_model.CancelCustomSize();
    ShowModel();
}

void CConvPropDlg::OnCustomBitrate() {
    conv::ModalBracket bracket;
    CPT_CustomVideoBitrate dlg(this);
    dlg.SetIcon(ConvIcon(conv::FormatRowIcon(m_model.Format()), 32));
    dlg.m_strBitrate = wxString::FromUTF8(m_model.CustomBitrateStart());
    if (dlg.ShowModal() == wxID_OK)
        m_model.AcceptCustomBitrate(dlg.m_strBitrate.utf8_string());
    else
        m_model.CancelCustomBitrate();
    ShowModel();
}

void CConvPropDlg::GetConversionSettings(std::string& strSize, std::string& strFrameRate,
                                         std::string& strAudioSampleRate, std::string& strAudioBitrate,
                                         std::string& strVideoBitrate, int& nFormat) const {
    const CONVERSIONSETTINGS s = m_model.GetConversionSettings();
    strSize = s.strSize;
    strFrameRate = s.strFrameRate;
    strAudioSampleRate = s.strAudioSampleRate;
    strAudioBitrate = s.strAudioBitrate;
    strVideoBitrate = s.strVideoBitrate;
    nFormat = s.nFormat;
}

std::string CConvPropDlg::ProfilesFolder() const {
    return GetProfilesFolder();
}

void CConvPropDlg::FillProfileList() {
    const std::string folder = ProfilesFolder();
    if (folder.empty()) return;
    const auto names = conv::ListProfiles(folder);
    for (const auto& name : names) m_profiles->Append(wxString::FromUTF8(name));
    if (!names.empty()) m_profiles->SetSelection(0);
}

void CConvPropDlg::SaveProfile(const std::string& name) {
    const std::string folder = ProfilesFolder();
    if (!folder.empty()) conv::SaveProfileFile(folder, name, m_model.ProfileLine());
}

void CConvPropDlg::LoadProfile(const std::string& name) {
    const std::string folder = ProfilesFolder();
    if (folder.empty()) return;
    const std::string line = conv::ReadProfileFile(folder, name);
    if (line.empty()) return;
    m_model.LoadProfileLine(line);
    const int row = m_model.Format();
    m_format->SetSelection(row >= 0 && row < conv::kFormatRowCount ? row : wxNOT_FOUND);
    ShowModel();
}

void CConvPropDlg::OnProfileSelChange() {
    const int row = m_profiles->GetSelection();
    if (row <= 0) {
        OnFormatSelChange();
        return;
    }
    LoadProfile(m_profiles->GetString(row).utf8_string());
}

void CConvPropDlg::OnSaveSettings() {
    conv::ModalBracket bracket;
    CSaveSettings dlg(this);
    if (dlg.ShowModal() != wxID_OK) return;
    SaveProfile(dlg.m_strName.utf8_string());
    int row = wxNOT_FOUND;
    for (unsigned i = 1; i < m_profiles->GetCount(); ++i)
        if (m_profiles->GetString(i) == dlg.m_strName) row = static_cast<int>(i);
    if (row == wxNOT_FOUND) row = m_profiles->Append(dlg.m_strName);
    m_profiles->SetSelection(row);
}

void CConvPropDlg::OnDeleteProfile() {
    const int row = m_profiles->GetSelection();
    if (row <= 0) return;
    const std::string folder = ProfilesFolder();
    if (!folder.empty()) conv::DeleteProfileFile(folder, m_profiles->GetString(row).utf8_string());
    m_profiles->Delete(row);
    m_profiles->SetSelection(0);
}
