#include "explorer/item_grid.h"

#include <gtest/gtest.h>

namespace {
// 10 cells of 100 x 50 across a 1000 x 500 view; 10 whole lines in view.
ItemGrid Grid(ItemGrid::Flow flow, long count, long top = 0) {
    ItemGrid g(flow, 100, 50);
    g.SetView(1000, 500);
    g.SetCount(count);
    g.SetTop(top);
    return g;
}
}  // namespace

TEST(ItemGrid, CellsFlowInRowsOrInColumnsFromTheTopLine) {
    const ItemGrid rows = Grid(ItemGrid::Flow::Rows, 10000, 3);
    EXPECT_EQ(rows.PerLine(), 10);
    EXPECT_EQ(rows.Lines(), 1000);
    EXPECT_EQ(rows.LinesPerPage(), 10);
    const GridRect r = rows.CellOf(31);  // line 3, the second cell
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(rows.ItemAt(150, 60), 41);
    EXPECT_EQ(rows.FirstShown(), 30);
    EXPECT_EQ(rows.LastShown(), 139);  // ten whole lines and the partly shown one

    const ItemGrid columns = Grid(ItemGrid::Flow::Columns, 10000, 2);
    EXPECT_EQ(columns.PerLine(), 10);  // 500 / 50 cells down a column
    const GridRect c = columns.CellOf(21);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 50);
    EXPECT_EQ(columns.ItemAt(150, 60), 31);

    // Outside the cells, past the last item, and a grid without items.
    EXPECT_EQ(rows.ItemAt(1005, 10), -1);
    EXPECT_EQ(Grid(ItemGrid::Flow::Rows, 5).ItemAt(550, 10), -1);
    EXPECT_EQ(Grid(ItemGrid::Flow::Rows, 0).Moved(-1, GridMove::Down), -1);
    EXPECT_GT(Grid(ItemGrid::Flow::Rows, 0).FirstShown(), Grid(ItemGrid::Flow::Rows, 0).LastShown());
}

TEST(ItemGrid, KeysMoveAlongAndAcrossLinesAndByScreens) {
    using F = ItemGrid::Flow;
    struct Case {
        F flow;
        long count, item;
        GridMove move;
        long to;
    } cases[] = {
        {F::Rows, 10000, 0, GridMove::PageDown, 100},      // one screen of rows
        {F::Rows, 10000, 9950, GridMove::PageDown, 9999},  // not past the end
        {F::Rows, 10000, 150, GridMove::PageUp, 50},
        {F::Rows, 10000, 50, GridMove::PageUp, 0},
        {F::Rows, 10000, 5, GridMove::Down, 15},
        {F::Rows, 10000, 5, GridMove::Right, 6},
        {F::Rows, 10000, 5, GridMove::Up, 5},       // the first line stays
        {F::Rows, 25, 17, GridMove::Down, 24},      // the next line ends before: its last item
        {F::Rows, 25, 23, GridMove::Down, 23},      // the last line
        {F::Rows, 10000, 0, GridMove::End, 9999},
        {F::Rows, 10000, 777, GridMove::Home, 0},
        {F::Columns, 10000, 0, GridMove::PageDown, 100},  // one screen of columns
        {F::Columns, 10000, 5, GridMove::Right, 15},
        {F::Columns, 10000, 5, GridMove::Down, 6},
        {F::Columns, 10000, 5, GridMove::Left, 5},
        {F::Rows, 10000, -1, GridMove::Down, 0},  // no focus yet: the first item
        {F::Rows, 10000, -1, GridMove::End, 9999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Grid(c.flow, c.count).Moved(c.item, c.move), c.to)
            << (c.flow == F::Rows ? "rows " : "columns ") << c.item << " " << static_cast<int>(c.move);
}

TEST(ItemGrid, APageScrollsOneScreenAndOtherMovesOnlyAsFarAsNeeded) {
    ItemGrid g = Grid(ItemGrid::Flow::Rows, 10000);
    g.Follow(0, 100, GridMove::PageDown);
    EXPECT_EQ(g.GetTop(), 10);
    g.Follow(100, 200, GridMove::PageDown);
    EXPECT_EQ(g.GetTop(), 20);
    g.Follow(200, 100, GridMove::PageUp);
    EXPECT_EQ(g.GetTop(), 10);
    g.Follow(100, 9999, GridMove::End);
    EXPECT_EQ(g.GetTop(), 990);  // the last line at the foot of the view
    EXPECT_EQ(g.GetTop(), g.MaxTop());
    g.Follow(9999, 0, GridMove::Home);
    EXPECT_EQ(g.GetTop(), 0);
    g.Follow(0, 105, GridMove::Down);  // line 10, just below the view
    EXPECT_EQ(g.GetTop(), 1);

    // A smaller view or fewer items keep the top line within reach.
    g.SetTop(500);
    g.SetCount(30);
    EXPECT_EQ(g.GetTop(), 0);
}
