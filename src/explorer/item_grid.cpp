/*
 * Maps item indexes to cells and back for a view of fixed-size cells. The flow picks which axis
 * forms a line. PerLine, Lines and LinesPerPage derive from view size, cell size and count, and
 * each setter that changes these re-clamps the top line through SetTop. For a key, Moved picks
 * where the focus goes and Follow then scrolls to match.
 */
#include "explorer/item_grid.h"

#include <algorithm>

ItemGrid::ItemGrid(Flow flow, int cellWidth, int cellHeight)
    : m_flow(flow), m_cellWidth(std::max(1, cellWidth)), m_cellHeight(std::max(1, cellHeight)) {}

void ItemGrid::SetView(int width, int height) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    // A smaller view or count can lower MaxTop, so the top is clamped again.
    SetTop(m_top);
}

void ItemGrid::SetCount(long count) {
    m_count = std::max(0L, count);
    SetTop(m_top);
}

long ItemGrid::PerLine() const {
    const long n = m_flow == Flow::Rows ? m_width / m_cellWidth : m_height / m_cellHeight;
    return std::max(1L, n);
}

// Rounds up: 5 items at 2 per line need 3 lines.
long ItemGrid::Lines() const { return (m_count + PerLine() - 1) / PerLine(); }

long ItemGrid::LinesPerPage() const {
    const long n = m_flow == Flow::Rows ? m_height / m_cellHeight : m_width / m_cellWidth;
    return std::max(1L, n);
}

long ItemGrid::MaxTop() const { return std::max(0L, Lines() - LinesPerPage()); }

void ItemGrid::SetTop(long top) { m_top = std::clamp(top, 0L, MaxTop()); }

void ItemGrid::ShowItem(long item) {
    if (item < 0 || item >= m_count) return;
    const long line = LineOf(item);
    if (line < m_top) SetTop(line);
    else if (line >= m_top + LinesPerPage()) SetTop(line - LinesPerPage() + 1);
}

long ItemGrid::FirstShown() const { return m_top * PerLine(); }

long ItemGrid::LastShown() const {
    // One more line than fits wholly: the partly shown one.
    return std::min(m_count, (m_top + LinesPerPage() + 1) * PerLine()) - 1;
}

GridRect ItemGrid::CellOf(long item) const {
    // `along` is the place in the line and `across` the line counted from the top; Rows puts along
    // on x, Columns on y.
    const long along = item % PerLine(), across = LineOf(item) - m_top;
    if (m_flow == Flow::Rows)
        return {static_cast<int>(along * m_cellWidth), static_cast<int>(across * m_cellHeight), m_cellWidth,
                m_cellHeight};
    return {static_cast<int>(across * m_cellWidth), static_cast<int>(along * m_cellHeight), m_cellWidth, m_cellHeight};
}

long ItemGrid::ItemAt(int x, int y) const {
    if (x < 0 || y < 0) return -1;
    long along = 0, across = 0;
    if (m_flow == Flow::Rows) {
        along = x / m_cellWidth;
        across = y / m_cellHeight;
    } else {
        along = y / m_cellHeight;
        across = x / m_cellWidth;
    }
    // The point lies past a line's last whole cell, in space that no cell covers.
    if (along >= PerLine()) return -1;
    const long item = (m_top + across) * PerLine() + along;
    return item < m_count ? item : -1;
}

long ItemGrid::Moved(long item, GridMove move) const {
    if (m_count <= 0) return -1;
    if (item < 0 || item >= m_count) return move == GridMove::End ? m_count - 1 : 0;
    const long last = m_count - 1, per = PerLine();
    const bool rows = m_flow == Flow::Rows;
    // Across lines: to the same place in the next line, or to the last item
    // when that line ends before it.
    const auto forward = [&](long step) {
        if (item + step <= last) return item + step;
        // With 3 per line and 8 items, Down from item 5 finds no item 8, but the last item 7 lies
        // on a later line, so focus goes to 7; from item 6 it stays.
        return LineOf(last) > LineOf(item) ? last : item;
    };
    const auto back = [&](long step) { return item - step >= 0 ? item - step : item; };
    switch (move) {
    // Moves along a line clamp only at the ends, so in Rows, Right from a line's last item goes on
    // to the next line's first.
    case GridMove::Left: return rows ? std::max(0L, item - 1) : back(per);
    case GridMove::Right: return rows ? std::min(last, item + 1) : forward(per);
    case GridMove::Up: return rows ? back(per) : std::max(0L, item - 1);
    case GridMove::Down: return rows ? forward(per) : std::min(last, item + 1);
    case GridMove::PageUp: return std::max(0L, item - LinesPerPage() * per);
    // A page is LinesPerPage whole lines of items, clamped to the first and last item.
    case GridMove::PageDown: return std::min(last, item + LinesPerPage() * per);
    case GridMove::Home: return 0;
    case GridMove::End: return last;
    }
    return item;
}

void ItemGrid::Follow(long from, long to, GridMove move) {
    if ((move == GridMove::PageUp || move == GridMove::PageDown) && from >= 0 && to >= 0)
        SetTop(m_top + LineOf(to) - LineOf(from));
    ShowItem(to);
}
