// The main window's look: themes, colours, custom skins and transparency.
#include <wx/toolbar.h>
#include <wx/wupdlock.h>

#include "app/settings.h"
#include "app/theme_rules.h"
#include "app/theme_skin_table.h"
#include "app/transparency.h"
#include "app/ui/main_frame.h"
#include "app/ui/skin_manager.h"
#include "conversion/ui/conv_prop_dlg.h"
#include "conversion/ui/conversion_properties.h"
#include "platform/ui/window_opacity.h"
#include "resources/resource_ids.h"

namespace {

wxPropertyGrid* ConversionGrid(const CMainFrame& frame) {
    if (!frame.m_convProperties || !frame.m_convProperties->GetDialog()) return nullptr;
    return frame.m_convProperties->GetDialog()->Grid();
}

// The conversion pane makes its grid when it is first shown: colour the grid
// once it is there.
void ColourGridOnceCreated(wxIdleEvent& event) {
    event.Skip();
    auto* pane = dynamic_cast<CConversionProperties*>(event.GetEventObject());
    if (!pane || !pane->GetDialog()) return;
    pane->Unbind(wxEVT_IDLE, &ColourGridOnceCreated);
    SkinManager().ColourPropertyGrid(pane->GetDialog()->Grid());
}

// Gives the docking panes, the property grid and the bars the colours in
// force and repaints the frame with all its children.
void RepaintLook(CMainFrame& frame) {
    const CSkinManager& skins = SkinManager();
    skins.ColourDockArt(frame.m_paneManager);
    if (frame.m_paneManager.GetManagedWindow()) frame.m_paneManager.Update();
    if (wxPropertyGrid* grid = ConversionGrid(frame)) {
        skins.ColourPropertyGrid(grid);
    } else if (frame.m_convProperties) {
        frame.m_convProperties->Unbind(wxEVT_IDLE, &ColourGridOnceCreated);
        frame.m_convProperties->Bind(wxEVT_IDLE, &ColourGridOnceCreated);
    }
    if (frame.m_pToolBar) frame.m_pToolBar->Refresh();
    frame.Refresh(true);
    frame.Update();
}

}  // namespace

void CMainFrame::ApplyTheme(int index) {
    CSkinManager& skins = SkinManager();
    skins.SetResourceColours(Office2007ResourceFile(g_nRibbonStyle));
    wxWindowUpdateLocker lock(this);
    g_nTheme = index;
    if (g_bThemesSkin && !g_strThemesLastSkinPath.empty()) {
        skins.LoadSkin(g_strThemesLastSkinPath, std::string());
    } else {
        const ThemeSkinFiles files = SkinTableEntry(g_nTheme, g_nRibbonStyle);
        // The combination without a skin file loads "no skin".
        skins.LoadSkin(files.skinFile.empty() ? std::string() : GetSkinFolder() + files.skinFile,
                       files.colourFile);
    }
    RepaintLook(*this);
}

void CMainFrame::SetRibbonStyle(int id) {
    g_nRibbonStyle = id;
    ApplyTheme(g_nTheme);
}

void CMainFrame::SetRibbonStyleId(int id) { g_nRibbonStyle = id; }

void CMainFrame::LoadSkinFile(const wxString& path) {
    ApplyTheme(3);
    const std::string file = path.utf8_string();
    {
        wxWindowUpdateLocker lock(this);
        SkinManager().LoadSkin(file, std::string());
        RepaintLook(*this);
    }
    // Only skins of the two skin types are remembered; another file stays
    // loaded for this run.
    if (const auto name = RecordedSkinName(file)) {
        g_strThemesLastSkinName = *name;
        g_strThemesLastSkinPath = file;
        g_bThemesSkin = true;
    }
}

void CMainFrame::OnThemeCommand(int id) {
    if (id < ids::ID_THEME_FIRST || id > ids::ID_THEME_LAST) return;
    g_bThemesSkin = false;
    const int index = ThemeIndexForCommand(id, g_nRibbonStyle);
    try {
        ApplyTheme(index);
        m_paneManager.Update();
        g_bThemesSkin = false;
        SaveSettings();
    } catch (...) {
        // A failed look change ends the command without a message.
    }
}

void CMainFrame::OnRibbonStyleCommand(int id) {
    if (id < ids::ID_RIBBON_FIRST || id > ids::ID_RIBBON_LAST) return;
    SetRibbonStyle(id);
}

bool CMainFrame::IsThemeCommandChecked(int id) const {
    return ::IsThemeCommandChecked(id, g_bThemesSkin, g_nTheme);
}

bool CMainFrame::IsRibbonStyleCommandChecked(int id) const {
    return ::IsRibbonStyleCommandChecked(id, g_bThemesSkin, g_nRibbonStyle);
}

void CMainFrame::SetTransparency(int percent) { SetWindowOpacity(this, TransparencyAlpha(percent)); }

void CMainFrame::OnToggleTransparency() {
    if (g_bCloakingDeviceEnable) {
        g_bCloakingDeviceEnable = false;
        SetTransparency(0);
    } else {
        g_bCloakingDeviceEnable = true;
        SetTransparency(g_nCloakingTransparencyValue);
    }
}
