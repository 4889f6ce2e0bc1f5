/*
 * Computes the pane's control rectangles from top to bottom out of the measured needs, raising
 * each measured size to at least its minimum.
 */
#include "conversion/conv_pane_layout.h"

#include <algorithm>

namespace conv {

namespace {
constexpr int kMargin = 2;
constexpr int kGapBelowFormat = 8;
constexpr int kGapBelowGrid = 4;
constexpr int kGapInRow = 3;
// The sizes the pane had at the original small font: never less.
constexpr int kMinFormatHeight = 20;
constexpr int kMinSaveWidth = 100;
constexpr int kMinDeleteWidth = 25;
constexpr int kMinRowHeight = 22;
}  // namespace

PaneLayout LayOutConversionPane(const PaneNeeds& needs) {
    PaneLayout out;
    // Even a very narrow pane gives the controls at least 10 pixels of width.
    const int inner = std::max(needs.width - 2 * kMargin, 10);
    out.format = {kMargin, kMargin, inner, std::max(kMinFormatHeight, needs.formatHeight)};
    const int gridTop = out.format.Bottom() + kGapBelowFormat;

    const int rowHeight = std::max(kMinRowHeight, needs.profileRowHeight);
    const int saveWidth = std::max(kMinSaveWidth, needs.saveWidth);
    const int deleteWidth = std::max(kMinDeleteWidth, needs.deleteWidth);
    const int boxLeft = kMargin + saveWidth + kGapInRow + deleteWidth + kMargin;
    // For example, width 300 with save 100 and delete 25 gives boxLeft 2+100+3+25+2 = 132 and
    // leaves 166 pixels, so a profile box that needs 200 gets its own line and the rows take
    // 2*22+3 = 47.
    const bool ownLine = needs.width - boxLeft - kMargin < needs.profileWidth;
    const int rowsHeight = ownLine ? 2 * rowHeight + kGapInRow : rowHeight;

    const int gridNatural = needs.gridRowsHeight + needs.descriptionHeight;
    out.naturalHeight = gridTop + gridNatural + kGapBelowGrid + rowsHeight + kMargin;
    int gridHeight = gridNatural;
    out.descriptionHeight = needs.descriptionHeight;
    // A height of 0 (not known yet) keeps the natural layout. For example, a natural height of 400
    // in a pane of 300 shortens the grid by 100, never below 0, and the help area's height becomes
    // 0.
    if (needs.height > 0 && needs.height < out.naturalHeight) {
        gridHeight = std::max(0, needs.height - gridTop - kGapBelowGrid - rowsHeight - kMargin);
        // A help text cut off reads as broken: without room for all of it
        // the help area goes, and its room is the grid's.
        out.descriptionHeight = 0;
    }
    out.grid = {kMargin, gridTop, inner, gridHeight};

    const int rowTop = out.grid.Bottom() + kGapBelowGrid;
    out.save = {kMargin, rowTop, saveWidth, rowHeight};
    out.remove = {out.save.Right() + kGapInRow, rowTop, deleteWidth, rowHeight};
    if (ownLine)
        out.profiles = {kMargin, rowTop + rowHeight + kGapInRow, inner, rowHeight};
    else
        out.profiles = {boxLeft, rowTop, std::max(needs.width - boxLeft - kMargin, 10), rowHeight};
    return out;
}

}  // namespace conv
