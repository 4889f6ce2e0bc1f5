/*
 * The row height is the larger of the text height and the icon height plus 2, then 2 pixels more.
 */
#include "app/list_item_height.h"

#include <algorithm>

int ListItemHeight(int textHeight, int iconHeight, bool hasImageList) {
    int height = textHeight;
    if (hasImageList) height = std::max(height, iconHeight + 2);
    return height + 2;
}
