#pragma once

// Where the controls of the conversion settings pane go, worked out from the
// sizes the toolkit gives them for the current font, so that every control
// stays whole at any text size.
namespace conv {

struct PaneBox {
    int x = 0, y = 0, width = 0, height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
};

// What the pane's controls need, in pixels, for the font in use.
struct PaneNeeds {
    int width = 0, height = 0;  // the pane's client area; height 0: not known yet
    int formatHeight = 0;       // the format box
    int gridRowsHeight = 0;     // every row of the grid
    int descriptionHeight = 0;  // the help area, for the longest description at this width
    int saveWidth = 0, deleteWidth = 0, profileWidth = 0;  // the profile row's controls
    int profileRowHeight = 0;
};

struct PaneLayout {
    PaneBox format, grid, save, remove, profiles;
    int descriptionHeight = 0;  // of the grid's height, the help area's part
    int naturalHeight = 0;      // the height that shows everything at full size
};

// The format box on top; below it the grid with its rows and help area; then
// Save Settings, the delete button and the profile box, which moves to a line
// of its own when the rest of the line is narrower than it needs. In a pane
// lower than everything needs the help area goes first (its text would be
// cut), then the grid shortens (and scrolls), so the profile controls stay
// whole.
PaneLayout LayOutConversionPane(const PaneNeeds& needs);

}  // namespace conv
