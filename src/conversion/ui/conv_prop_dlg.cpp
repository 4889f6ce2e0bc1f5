#include "conversion/ui/conv_prop_dlg.h"

#include "platform/paths.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>

#include <algorithm>

#include "app/ui/wx_ids.h"
#include "conversion/conv_profiles.h"
#include "conversion/format_rows.h"
#include "conversion/ui/conv_icons.h"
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
// The grid's rows, then its help area for the chosen item's description.
constexpr int kGridTop = 30;
constexpr int kGridRowsHeight = 160;
constexpr int kDescriptionHeight = 84;
constexpr int kProfileRowTop = kGridTop + kGridRowsHeight + kDescriptionHeight + 4;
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
    m_gridManager = new wxPropertyGridManager(this, wxids::ToWx(35006), wxPoint(2, kGridTop),
                                              wxSize(200, kGridRowsHeight + kDescriptionHeight),
                                              wxPG_SPLITTER_AUTO_CENTER | wxPG_DEFAULT_STYLE);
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
    m_grid->Bind(wxEVT_PG_CHANGED, &CConvPropDlg::OnPropertyGridChanged, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        OnSize();
        e.Skip();
    });

    const int stored = conv::ReadMainFrameInt("convFormatSelected", conv::kDefaultFormatRow);
    m_format->SetSelection(stored >= 0 && stored < conv::kFormatRowCount ? stored : wxNOT_FOUND);
    OnFormatSelChange();
    SetMinSize(wxSize(220, kProfileRowTop + ProfileRowHeight() + 2));
    OnSize();
}

int CConvPropDlg::ProfileRowHeight() const {
    // The toolkit's natural heights for the font: fixed heights clip the text.
    return std::max({22, m_profiles->GetBestSize().y, m_save->GetBestSize().y, m_delete->GetBestSize().y});
}

void CConvPropDlg::OnSize() {
    const int cx = GetClientSize().x;
    m_format->SetSize(2, 2, std::max(cx - 4, 10), 20);
    // Before the pane has its width the grid keeps its own: narrower, its
    // help area would size its texts below nothing.
    if (cx > 64) {
        m_gridManager->SetSize(2, kGridTop, cx - 4, kGridRowsHeight + kDescriptionHeight);
        // The help area comes once the grid has had a size: made before, the
        // toolkit's grid lays it out at no width at all.
        if (!m_gridManager->HasFlag(wxPG_DESCRIPTION)) {
            m_gridManager->SetWindowStyleFlag(m_gridManager->GetWindowStyleFlag() | wxPG_DESCRIPTION);
            m_gridManager->SetDescBoxHeight(kDescriptionHeight);
        }
    }
    // The profile row: the buttons as wide as their labels need (at least as
    // laid out originally), the profile box fills the rest.
    const int h = ProfileRowHeight();
    const int saveWidth = std::max(100, m_save->GetBestSize().x);
    const int deleteWidth = std::max(25, m_delete->GetBestSize().x);
    m_save->SetSize(2, kProfileRowTop, saveWidth, h);
    m_delete->SetSize(2 + saveWidth + 3, kProfileRowTop, deleteWidth, h);
    const int boxLeft = 2 + saveWidth + 3 + deleteWidth + 2;
    m_profiles->SetSize(boxLeft, kProfileRowTop, std::max(cx - boxLeft - 2, 10), h);
}

void CConvPropDlg::ShowModel() {
    for (int i = 0; i < conv::kConvItemCount; ++i) {
        const conv::ConvItemState& s = m_model.Item(kItems[i]);
        wxPGProperty* p = m_props[i];
        const wxPGChoices& choices = p->GetChoices();
        for (size_t k = choices.GetCount(); k < s.choices.size(); ++k)
            p->AddChoice(wxString::FromUTF8(s.choices[k]), static_cast<int>(k));
        p->SetChoiceSelection(s.value);
        m_grid->SetPropertyReadOnly(p, s.readOnly);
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
    wxPGProperty* p = event.GetProperty();
    for (int i = 0; i < conv::kConvItemCount; ++i) {
        if (p != m_props[i]) continue;
        const int value = p->GetChoiceSelection();
        m_model.SetValue(kItems[i], value);
        // The dialogs open after the grid has finished its own handling.
        if (kItems[i] == ConvItem::Size && value == conv::kSizeCustomIndex)
            CallAfter(&CConvPropDlg::OnCustomSize);
        if (kItems[i] == ConvItem::VideoBitrate && value == conv::kVideoBitrateCustomIndex)
            CallAfter(&CConvPropDlg::OnCustomBitrate);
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
