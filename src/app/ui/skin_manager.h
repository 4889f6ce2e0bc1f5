#pragma once
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <string>

#include "app/colour_file.h"
#include "app/skin_sheet.h"

class wxAuiManager;
class wxPropertyGrid;

// The program's skin: the built-in Office 2007 colours, plus a skin file
// (a style sheet) with its colour file, applied to the whole screen as one
// style sheet above the program's base sheet. The colours (built-in ones
// overridden by the colour file's) also colour what the style sheet cannot
// reach: the docking panes' captions and the property grid.
class CSkinManager {
public:
    // Takes the built-in colours from a colour file of the skin folder (by
    // name) and re-applies the current skin with them. False, and nothing
    // changed, when the file cannot be read or does not parse.
    bool SetResourceColours(const std::string& fileName);

    // Loads a skin file with its colour file (a name in the skin file's
    // folder; empty for none). An empty skin path, or a folder, removes the
    // skin. False, and the look left as it was, when the skin cannot be read
    // or its sheet or colour file does not parse.
    bool LoadSkin(const std::string& skinPath, const std::string& colourFile);

    // The path of the skin in force (empty: none).
    const std::string& SkinPath() const { return m_skinPath; }
    // The colours in force.
    const ColourSet& Colours() const { return m_colours; }
    // A colour in force by name, or fallback when there is none of that name.
    wxColour Colour(const std::string& name, const wxColour& fallback = wxNullColour) const;

    // Colours the docking panes' art (captions, background, sash, border);
    // the caller updates the manager.
    void ColourDockArt(wxAuiManager& manager) const;
    // Colours a property grid (captions, cells, margin, lines) and repaints it.
    void ColourPropertyGrid(wxPropertyGrid* grid) const;

private:
    bool Apply(const ColourSet& builtIn, const SkinData& skin);

    ColourSet m_builtIn;
    SkinData m_skin;
    std::string m_skinPath;
    ColourSet m_colours;
};

// The one skin manager of the program.
CSkinManager& SkinManager();

// Applies the skin of the stored settings (ResolveThemeSkinFiles) with the
// built-in colours of the stored colour, for the windows shown before the
// main window exists (the FFmpeg warning). False when the skin could not be
// applied; the look then stays as it was.
bool ApplyStoredLookForWarning();
