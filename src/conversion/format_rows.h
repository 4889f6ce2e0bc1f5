#pragma once
#include <functional>
#include <string>

// What the settings pane needs to know about the rows of the format box. The
// texts come from the conversion format table (format_table.h); tests of the
// pane's logic may install rows of their own with SetFormatRowSource.
namespace conv {

inline constexpr int kFormatRowCount = 35;
inline constexpr int kDefaultFormatRow = 4;

// Combo text of a row ("-" for a separator); "" outside 0..34.
using FormatRowTextFn = std::function<std::string(int row)>;
void SetFormatRowSource(FormatRowTextFn source);

std::string FormatRowText(int row);
bool IsSeparatorRow(int row);
// The 16-pixel icon resource drawn left of a row; 0 for separators.
int FormatRowIcon(int row);

// The row the box shows when a separator is chosen: with direction 0 (mouse)
// row 4 for rows 13 and 15, else the row above; with direction +1 or -1 (arrow
// keys) the next real row that way. A real row is returned unchanged.
int ResolveFormatRow(int row, int direction = 0);

}  // namespace conv
