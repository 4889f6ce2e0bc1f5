/*
 * Tests LayOutConversionPane, which places the format box, the settings grid with its help area,
 * the Save and Delete buttons and the profile box. It works from the pane's width and height and
 * the sizes the controls need. With height 0 the result's naturalHeight gives the full height. The
 * tests check that boxes stay inside the pane without overlapping, meet their minimum sizes, wrap
 * the profile box when needed, and give up height in order when the pane is low.
 */
#include "conversion/conv_pane_layout.h"

#include <gtest/gtest.h>

using conv::LayOutConversionPane;
using conv::PaneBox;
using conv::PaneLayout;
using conv::PaneNeeds;

namespace {

// What the controls need at a text size (1.0 the desktop's usual one).
PaneNeeds NeedsAt(double scale, int width, int height) {
    // Rounds half up after scaling. At 1.5, px(26) is 39 and px(22) is 33, so gridRowsHeight is 7
    // × 33 + 6 = 237 and descriptionHeight is px(84) = 126.
    auto px = [scale](int n) { return static_cast<int>(n * scale + 0.5); };
    PaneNeeds n;
    n.width = width;
    n.height = height;
    n.formatHeight = px(26);
    n.gridRowsHeight = 7 * px(22) + 6;
    n.descriptionHeight = px(84);
    n.saveWidth = px(122);
    n.deleteWidth = px(34);
    n.profileWidth = px(110);
    n.profileRowHeight = px(34);
    return n;
}

bool Inside(const PaneBox& b, int width, int height) {
    return b.x >= 0 && b.y >= 0 && b.Right() <= width && b.Bottom() <= height;
}
// Boxes that only share an edge count as apart.
bool Apart(const PaneBox& a, const PaneBox& b) {
    return a.Right() <= b.x || b.Right() <= a.x || a.Bottom() <= b.y || b.Bottom() <= a.y;
}

TEST(ConversionPaneLayout, EveryControlIsWholeAndApartAtEachTextSize) {
    for (double scale : {1.0, 1.5, 2.0}) {
        for (int least : {220, 270, 420}) {  // widths at the usual text size
            const int width = static_cast<int>(least * scale);
            SCOPED_TRACE(testing::Message() << scale << " x " << width);
            const PaneNeeds needs = NeedsAt(scale, width, 0);
            const PaneLayout tall = LayOutConversionPane(needs);
            // The pane is then given exactly its natural height, so the Inside check also proves
            // naturalHeight covers every box.
            const int height = tall.naturalHeight;
            const PaneBox boxes[] = {tall.format, tall.grid, tall.save, tall.remove, tall.profiles};
            for (const PaneBox& b : boxes) EXPECT_TRUE(Inside(b, width, height)) << b.x << "," << b.y;
            for (size_t i = 0; i < std::size(boxes); ++i)
                for (size_t j = i + 1; j < std::size(boxes); ++j) EXPECT_TRUE(Apart(boxes[i], boxes[j])) << i << " " << j;
            // Each control at least as large as it needs, the grid showing all
            // its rows and the whole help area.
            EXPECT_GE(tall.format.height, needs.formatHeight);
            // With enough height the grid gets exactly its rows plus the whole help area, and no
            // extra.
            EXPECT_EQ(tall.grid.height, needs.gridRowsHeight + needs.descriptionHeight);
            EXPECT_EQ(tall.descriptionHeight, needs.descriptionHeight);
            EXPECT_GE(tall.save.width, needs.saveWidth);
            EXPECT_GE(tall.profiles.width, needs.profileWidth);
            EXPECT_GE(tall.profiles.height, needs.profileRowHeight);
        }
    }
}

TEST(ConversionPaneLayout, TheProfileBoxTakesALineOfItsOwnOnlyWhenTheRowIsTooNarrow) {
    const PaneLayout wide = LayOutConversionPane(NeedsAt(1.0, 420, 0));
    EXPECT_EQ(wide.profiles.y, wide.save.y);
    const PaneLayout narrow = LayOutConversionPane(NeedsAt(1.0, 270, 0));
    EXPECT_GT(narrow.profiles.y, narrow.save.Bottom());
    // On its own line the profile box takes the pane width less four pixels: 266 of 270.
    EXPECT_EQ(narrow.profiles.width, 266);
}

TEST(ConversionPaneLayout, ALowPaneDropsTheHelpAreaThenShortensTheGridAndKeepsTheProfileRow) {
    const PaneNeeds needs = NeedsAt(1.5, 420, 0);
    const int natural = LayOutConversionPane(needs).naturalHeight;
    // One amount is smaller than the help area. The last, 126 + 40 = 166 at this scale, is larger,
    // so part of it must also come out of the grid rows.
    for (int less : {1, 20, needs.descriptionHeight + 40}) {
        SCOPED_TRACE(less);
        PaneNeeds low = needs;
        low.height = natural - less;
        const PaneLayout at = LayOutConversionPane(low);
        // The profile row stays two pixels above the pane's bottom and as tall as the Save button,
        // however much height is lost.
        EXPECT_EQ(at.profiles.Bottom() + 2, low.height);
        EXPECT_EQ(at.profiles.height, at.save.height);
        // All the loss comes from the grid: at 20 pixels less it is 237 + 126 − 20 = 343 high.
        EXPECT_EQ(at.grid.height, needs.gridRowsHeight + needs.descriptionHeight - less);
        EXPECT_EQ(at.descriptionHeight, 0);  // never a cut help text
    }
}

}  // namespace
