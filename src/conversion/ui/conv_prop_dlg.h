#pragma once
#include <wx/panel.h>

#include <array>

#include "conversion/conv_pane_layout.h"
#include "conversion/conv_settings_model.h"
#include "conversion/conversion_settings.h"
#include "conversion/format_rows.h"

class CFormatCombo;
class wxPropertyGrid;
class wxPropertyGridManager;
class wxPGProperty;
class wxPropertyGridEvent;
class wxKeyEvent;
class wxDC;
class wxBitmapButton;
class wxButton;
class wxChoice;

// The content of the "Video Conversion Settings" pane: the format box, the
// grid with the five values, and the profile controls.
class CConvPropDlg : public wxPanel {
public:
    explicit CConvPropDlg(wxWindow* parent);
    ~CConvPropDlg() override;

    // The current values for the batch.
    void GetConversionSettings(std::string& strSize, std::string& strFrameRate, std::string& strAudioSampleRate,
                               std::string& strAudioBitrate, std::string& strVideoBitrate, int& nFormat) const;
    CONVERSIONSETTINGS GetConversionSettings() const { return m_model.GetConversionSettings(); }

    // Chooses a row of the format box as the user would (runs OnFormatSelChange).
    void SelectFormatRow(int row);

    // The grid's label column and value column as wide as their longest
    // texts need with dc's font; both together with the grid's margins.
    static int LabelColumnWidth(wxDC& dc);
    static int ValueColumnWidth(wxDC& dc);
    static int GridWidth(wxDC& dc) { return LabelColumnWidth(dc) + ValueColumnWidth(dc); }

    void FillProfileList();
    void SaveProfile(const std::string& name);
    void LoadProfile(const std::string& name);

    const conv::CConvSettingsModel& Model() const { return m_model; }
    CFormatCombo* FormatBox() const { return m_format; }
    wxPropertyGrid* Grid() const { return m_grid; }
    wxPropertyGridManager* GridManager() const { return m_gridManager; }
    wxPGProperty* ItemProperty(conv::ConvItem item) const { return m_props[static_cast<int>(item)]; }
    wxChoice* ProfileBox() const { return m_profiles; }
    wxButton* SaveButton() const { return m_save; }

    void OnFormatSelChange();
    void OnProfileSelChange();
    void OnSaveSettings();
    void OnDeleteProfile();

private:
    void OnInitDialog();
    void OnPropertyGridChanged(wxPropertyGridEvent& event);
    void OnGridKey(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The custom value dialog of an item whose "Custom..." row was chosen.
    void ChooseCustom(conv::ConvItem item);
    void OnCustomSize();
    void OnCustomBitrate();
    void ShowModel();  // the model's lists, values and read-only flags into the grid
    void OnSize();
    conv::PaneLayout PaneLayoutFor(wxSize size) const;
    int DescriptionHeight(int width) const;
    void PlaceGridSplitter(int width);
    int ProfileRowHeight() const;
    std::string ProfilesFolder() const;

    conv::CConvSettingsModel m_model;
    CFormatCombo* m_format = nullptr;
    wxPropertyGridManager* m_gridManager = nullptr;
    wxPropertyGrid* m_grid = nullptr;  // the manager's grid
    std::array<wxPGProperty*, conv::kConvItemCount> m_props{};
    wxButton* m_save = nullptr;
    wxBitmapButton* m_delete = nullptr;
    wxChoice* m_profiles = nullptr;
    int m_nConvFormatSelected = conv::kDefaultFormatRow;
    // A key stepped the value of a closed drop-down box (its change follows).
    bool m_bKeyStep = false;
    // The item whose closed box a key stepped onto "Custom...": shown, not
    // chosen, until Enter; the values keep the last one chosen meanwhile.
    int m_nCustomShown = -1;
};

// The pane's dialog once it exists.
extern CConvPropDlg* g_pConvPropDlg;
