/*
 * Keeps one program-wide skin state and pushes it to the screen. Apply composes the built-in
 * colour set and the skin into one style sheet, installs it, and stores both halves and their
 * merged colours only when the sheet is accepted. SetResourceColours replaces the built-in half
 * and LoadSkin replaces the skin half, each re-applying the other half as it stands. Colour,
 * ColourDockArt and ColourPropertyGrid read the merged colours, so they show what the last
 * successful Apply left.
 */
#include "app/ui/skin_manager.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/propgrid/propgrid.h>

#include "app/theme_skin_table.h"
#include "platform/profile_store.h"
#include "platform/ui/gtk_style.h"

namespace {
// Every Apply installs its sheet at this same level.
constexpr int kSkinLevel = 1;

// A string that does not parse gives a colour that is not IsOk, and the callers below skip it.
wxColour ToColour(const std::string& hex) { return wxColour(wxString::FromUTF8(hex)); }
}  // namespace

CSkinManager& SkinManager() {
    static CSkinManager manager;
    return manager;
}

// Nothing is stored until the sheet is accepted, so a failed apply keeps the previous look and
// both stored halves.
bool CSkinManager::Apply(const ColourSet& builtIn, const SkinData& skin) {
    if (!ApplyScreenStyleSheet(ComposeSkinSheet(builtIn, skin), kSkinLevel)) return false;
    m_builtIn = builtIn;
    m_skin = skin;
    m_colours = MergeColours(builtIn, skin.colours);
    return true;
}

bool CSkinManager::SetResourceColours(const std::string& fileName) {
    const auto colours = LoadColourFile(GetSkinFolder() + fileName);
    // An unreadable colour file never reaches Apply; otherwise the current skin is composed again
    // over the new built-in colours.
    return colours && Apply(*colours, m_skin);
}

bool CSkinManager::LoadSkin(const std::string& skinPath, const std::string& colourFile) {
    const auto skin = ReadSkin(skinPath, colourFile);
    if (!skin || !Apply(m_builtIn, *skin)) return false;
    // A skin with neither style sheet text nor colours counts as none, so SkinPath reports empty
    // even though a path was given.
    m_skinPath = skin->css.empty() && skin->colours.empty() ? std::string() : skinPath;
    return true;
}

wxColour CSkinManager::Colour(const std::string& name, const wxColour& fallback) const {
    const auto it = m_colours.find(name);
    return it == m_colours.end() ? fallback : ToColour(it->second);
}

void CSkinManager::ColourDockArt(wxAuiManager& manager) const {
    wxAuiDockArt* art = manager.GetArtProvider();
    if (!art) return;
    const struct {
        int id;
        const char* name;
    } colours[] = {
        {wxAUI_DOCKART_BACKGROUND_COLOUR, "pane_bg"},
        {wxAUI_DOCKART_SASH_COLOUR, "sash"},
        {wxAUI_DOCKART_BORDER_COLOUR, "pane_border"},
        {wxAUI_DOCKART_GRIPPER_COLOUR, "pane_border"},
        {wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, "caption_active_bg"},
        {wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, "caption_active_bg2"},
        {wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, "caption_active_fg"},
        {wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, "caption_inactive_bg"},
        {wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, "caption_inactive_bg2"},
        {wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, "caption_inactive_fg"},
    };
    // A name missing from the merged colours gives wxNullColour, which is not IsOk, so the art
    // keeps its own colour for that slot.
    for (const auto& c : colours) {
        const wxColour colour = Colour(c.name);
        if (colour.IsOk()) art->SetColour(c.id, colour);
    }
    // Set even when no colour was found, so captions always use a vertical gradient.
    art->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_VERTICAL);
}

void CSkinManager::ColourPropertyGrid(wxPropertyGrid* grid) const {
    if (!grid) return;
    // Same rule as the dock art: each setter runs only with a colour that exists and parsed.
    const auto set = [this](const char* name, auto&& apply) {
        const wxColour colour = Colour(name);
        if (colour.IsOk()) apply(colour);
    };
    set("grid_caption_bg", [grid](const wxColour& c) { grid->SetCaptionBackgroundColour(c); });
    set("grid_caption_fg", [grid](const wxColour& c) { grid->SetCaptionTextColour(c); });
    set("grid_cell_bg", [grid](const wxColour& c) { grid->SetCellBackgroundColour(c); });
    set("grid_cell_fg", [grid](const wxColour& c) { grid->SetCellTextColour(c); });
    set("grid_margin", [grid](const wxColour& c) { grid->SetMarginColour(c); });
    set("grid_line", [grid](const wxColour& c) { grid->SetLineColour(c); });
    set("select_bg", [grid](const wxColour& c) { grid->SetSelectionBackgroundColour(c); });
    set("select_fg", [grid](const wxColour& c) { grid->SetSelectionTextColour(c); });
    set("pane_bg", [grid](const wxColour& c) { grid->SetEmptySpaceColour(c); });
    grid->Refresh();
}

bool ApplyStoredLookForWarning() {
    CSkinManager& skins = SkinManager();
    // The stored ribbon style picks the built-in colour file before the skin is loaded over it; a
    // failure here is ignored and leaves the previous built-in colours.
    skins.SetResourceColours(
        Office2007ResourceFile(AppProfile().GetProfileInt("MainFrame", "RibbonStyle", 32807)));
    std::string skin, colourFile;
    ResolveThemeSkinFiles(skin, colourFile);
    return skins.LoadSkin(skin, colourFile);
}
