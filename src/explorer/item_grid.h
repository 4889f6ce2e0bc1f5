#pragma once
// Where the items of an icon or list view lie: cells of one fixed size in
// lines, either rows that fill left to right (the icon views) or columns that
// fill top to bottom (the list view). The view shows whole lines from its top
// line on and scrolls by lines, so every answer here costs the same for ten
// items as for a hundred thousand.

struct GridRect {
    int x = 0, y = 0, width = 0, height = 0;
};

enum class GridMove { Left, Right, Up, Down, PageUp, PageDown, Home, End };

class ItemGrid {
public:
    enum class Flow { Rows, Columns };

    ItemGrid() = default;
    ItemGrid(Flow flow, int cellWidth, int cellHeight);

    // The view's client size and the number of items.
    void SetView(int width, int height);
    void SetCount(long count);

    Flow GetFlow() const { return m_flow; }
    long GetCount() const { return m_count; }
    // Items in one line, lines that hold them all, and whole lines in view
    // (each at least 1).
    long PerLine() const;
    long Lines() const;
    long LinesPerPage() const;
    long LineOf(long item) const { return item < 0 ? 0 : item / PerLine(); }

    // The first line in view, kept within what can be scrolled to.
    long GetTop() const { return m_top; }
    void SetTop(long top);
    long MaxTop() const;
    // Scrolls as little as needed to have the item's line wholly in view.
    void ShowItem(long item);

    // The item cells drawn from the top line on: a partly shown last line
    // included; first > last when there are none.
    long FirstShown() const;
    long LastShown() const;
    // The item's cell in view coordinates (it may lie outside the view).
    GridRect CellOf(long item) const;
    // The item whose cell holds the point, or -1.
    long ItemAt(int x, int y) const;

    // Where a key takes the focus from `item` (-1: none yet, End goes to the
    // last item and any other key to the first); -1 when there are no items. Along a line the arrow
    // moves by one, across lines by a line; a page moves by the lines in
    // view, one screen of rows or of columns.
    long Moved(long item, GridMove move) const;
    // Scrolls after the focus moved from `from` to `to` by `move`: a page
    // moves the view with the focus, so that it keeps its place on screen;
    // any other move scrolls only as far as needed to show `to`.
    void Follow(long from, long to, GridMove move);

private:
    Flow m_flow = Flow::Rows;
    int m_cellWidth = 1, m_cellHeight = 1;
    int m_width = 0, m_height = 0;
    long m_count = 0;
    long m_top = 0;
};
