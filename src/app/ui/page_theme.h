#pragma once
#include <vector>

#include "app/themes_ini.h"
#include "app/ui/options_dialog.h"

class wxButton;
class wxChoice;
class wxHyperlinkCtrl;
class wxListCtrl;
class wxRadioButton;

// The "Themes and Skins" page: the built-in looks, applied at once, or a list
// of skin files kept in Themes.ini, one of which is loaded.
class CPageTheme : public COptionsPage {
public:
    CPageTheme();

    // Themes.ini to use (tests point it elsewhere); default ThemesIniPath().
    std::string m_strIniPath;
    // Where Load System Skins searches; default the program's "Styles/".
    std::string m_strSystemSkinFolder;

    wxChoice* m_wndThemeCombo = nullptr;
    wxListCtrl* m_wndSkinList = nullptr;
    wxRadioButton *m_radThemes = nullptr, *m_radSkins = nullptr;
    wxButton *m_btnAdd = nullptr, *m_btnRemove = nullptr, *m_btnApply = nullptr,
             *m_btnSystem = nullptr;
    wxHyperlinkCtrl* m_wndMoreSkinsLink = nullptr;

    void OnOK() override;
    void OnThemeSelChange();
    void OnAddSkin();
    void OnRemoveSkin();
    void OnApplySkin();
    void OnLoadSystemSkins();
    void EnableThemeControls(bool themes);

    std::vector<SkinRow> Rows() const;
    void AppendRow(const SkinRow& row);
    std::vector<long> SelectedRows() const;

protected:
    void OnInitDialog() override;

private:
    void SaveSkinList();
    void RecordTopSelection();
};

// The theme list entry that shows the current look, or -1 for none.
int ThemeEntryForLook(int theme, int ribbonStyle);
