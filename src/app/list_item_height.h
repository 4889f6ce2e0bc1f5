#pragma once

// The height of one row of the icon list box: the text's height, raised to the
// icon height + 2 when the list has icons, plus 2 (24 by 24 icons give at
// least 28 pixels).
int ListItemHeight(int textHeight, int iconHeight, bool hasImageList);
