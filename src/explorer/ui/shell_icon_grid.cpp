/*
 * Draws a file list's items as a grid of equal cells for the large-icon, small-icon and list
 * views. It keeps no item state of its own: names, images, cut marks and the focused item come
 * through the Items callbacks, and selection and focus are read from and written to the wxListCtrl
 * that is its parent. ItemGrid does the geometry, meaning which items are shown, where each cell
 * lies and where a key moves the focus. This window adds the scrollbars, painting, and mouse and
 * key handling. Each user action ends in a wxListEvent processed by the list's own handler, and
 * the label editor is a child wxTextCtrl that StartEdit makes, PlaceEditor moves and FinishEdit
 * hides and destroys later.
 */
#include "explorer/ui/shell_icon_grid.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/time.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
// Icon edges in pixels; the cell heights, icon positions and label rectangles below are all built
// around them.
constexpr int kLargeIcon = 32, kSmallIcon = 16;
// A pause in typing longer than this starts a new prefix.
}  // namespace

// Gaining and losing focus both only repaint, because the highlight colour and the focus rectangle
// depend on whether the grid has the focus.
wxBEGIN_EVENT_TABLE(CShellIconGrid, wxWindow)
    EVT_PAINT(CShellIconGrid::OnPaint)
    EVT_SIZE(CShellIconGrid::OnSize)
    EVT_MOUSEWHEEL(CShellIconGrid::OnWheel)
    EVT_LEFT_DOWN(CShellIconGrid::OnLeftDown)
    EVT_LEFT_UP(CShellIconGrid::OnLeftUp)
    EVT_LEFT_DCLICK(CShellIconGrid::OnLeftDouble)
    EVT_MOTION(CShellIconGrid::OnMotion)
    EVT_RIGHT_DOWN(CShellIconGrid::OnRightDown)
    EVT_KEY_DOWN(CShellIconGrid::OnKeyDown)
    EVT_SET_FOCUS(CShellIconGrid::OnFocus)
    EVT_KILL_FOCUS(CShellIconGrid::OnFocus)
wxEND_EVENT_TABLE()

CShellIconGrid::CShellIconGrid(wxListCtrl* list, Items items)
    : wxWindow(list, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxWANTS_CHARS | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_list(list), m_items(std::move(items)) {
    // OnPaint clears and draws the whole client area each time, and wxAutoBufferedPaintDC needs
    // this style, so no separate background erase happens.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Scrollbars of its own, shown only when the items need more room than
    // the view has: a window's own GTK scrollbars fade in and out over its
    // whole content.
    const auto makeBar = [this](long style) {
        // Each bar starts hidden; Relayout shows the one that the grid's flow scrolls, and only
        // when the items overflow the view.
        auto* bar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
        bar->Hide();
        // Every kind of scroll event goes to OnScroll, which takes the bar's position as the new
        // top line.
        for (const auto& type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED, wxEVT_SCROLL_LINEUP,
                                 wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN})
            bar->Bind(type, &CShellIconGrid::OnScroll, this);
        return bar;
    };
    m_vbar = makeBar(wxSB_VERTICAL);
    m_hbar = makeBar(wxSB_HORIZONTAL);
    // Set before SetLook, because the cell heights are measured from GetCharHeight of this font.
    SetFont(list->GetFont());
    SetLook(Look::LargeIcons);
}

void CShellIconGrid::SetLook(Look look) {
    m_look = look;
    const int text = GetCharHeight();
    ItemGrid grid;
    switch (look) {
    case Look::LargeIcons:
        // For example, with a 15-pixel text line the cell is 4+32+4+15+6 = 61 pixels high: a
        // margin, the icon, a gap, the name and the padding below it.
        grid = ItemGrid(ItemGrid::Flow::Rows, FromDIP(104), 4 + kLargeIcon + 4 + text + 6);
        break;
    case Look::SmallIcons:
        // The row is as high as the taller of the icon and the text, plus 6; with 15-pixel text
        // that is max(16, 15) + 6 = 22.
        grid = ItemGrid(ItemGrid::Flow::Rows, FromDIP(150), std::max(kSmallIcon, text) + 6);
        break;
    case Look::List: grid = ItemGrid(ItemGrid::Flow::Columns, FromDIP(220), std::max(kSmallIcon, text) + 6); break;
    }
    // The new grid is built from the look alone, so the item count is carried over before it
    // replaces the old grid.
    grid.SetCount(m_grid.GetCount());
    m_grid = grid;
    Relayout();
    // The new cell size moves every item, so the focused one is brought back into view.
    const long focus = Focused();
    if (focus >= 0) EnsureVisible(focus);
    Refresh();
}

void CShellIconGrid::SetCount(long count) {
    // With the same count only the contents may have changed: a repaint is enough.
    if (count == m_grid.GetCount()) {
        Refresh();
        return;
    }
    m_grid.SetCount(count);
    // An anchor at or past the new end is dropped, so that a later Shift move starts a range from
    // the focus instead.
    if (m_anchor >= count) m_anchor = -1;
    UpdateScrollbar();
    Refresh();
}

void CShellIconGrid::ScrollToTop() { ScrollTo(0); }

void CShellIconGrid::EnsureVisible(long item) {
    const long top = m_grid.GetTop();
    // ShowItem moves the top line only as far as the item needs; the scrollbar and the pixels
    // change only when it actually moved.
    m_grid.ShowItem(item);
    if (m_grid.GetTop() != top) {
        UpdateScrollbar();
        Refresh();
    }
}

bool CShellIconGrid::GetItemRect(long item, wxRect& rect) const {
    if (item < 0 || item >= m_grid.GetCount()) return false;
    const GridRect r = m_grid.CellOf(item);
    rect = wxRect(r.x, r.y, r.width, r.height);
    return true;
}

// The grid and the point share coordinates, because the items fill this window from its origin.
long CShellIconGrid::HitTest(const wxPoint& point) const { return m_grid.ItemAt(point.x, point.y); }

void CShellIconGrid::Relayout() {
    // The items in the whole client area; when they do not fit, the
    // scrollbar takes its strip and the items the rest.
    const wxSize size = GetClientSize();
    // Rows scroll up and down on the vertical bar, columns sideways on the horizontal one; the
    // other bar is hidden in case the look changed the flow.
    const bool rows = m_grid.GetFlow() == ItemGrid::Flow::Rows;
    wxScrollBar* bar = rows ? m_vbar : m_hbar;
    (rows ? m_hbar : m_vbar)->Hide();
    m_grid.SetView(size.x, size.y);
    // The need for a bar is judged with the whole client area. For example, in rows flow on a
    // 400x300 client with a 15-pixel bar, the items get 385x300 and the bar sits at x = 385.
    const bool needed = m_grid.Lines() > m_grid.LinesPerPage();
    if (needed) {
        const int thickness = rows ? bar->GetBestSize().x : bar->GetBestSize().y;
        if (rows) {
            m_grid.SetView(size.x - thickness, size.y);
            bar->SetSize(size.x - thickness, 0, thickness, size.y);
        } else {
            m_grid.SetView(size.x, size.y - thickness);
            bar->SetSize(0, size.y - thickness, size.x, thickness);
        }
    }
    bar->Show(needed);
    UpdateScrollbar();
    // The cells move with the view, so an open label editor follows its item.
    if (m_editor && m_editItem >= 0) PlaceEditor(m_editItem);
}

void CShellIconGrid::UpdateScrollbar() {
    wxScrollBar* bar = m_grid.GetFlow() == ItemGrid::Flow::Rows ? m_vbar : m_hbar;
    const int lines = static_cast<int>(m_grid.Lines()), page = static_cast<int>(m_grid.LinesPerPage());
    // When overflow and the bar's visibility disagree, the items have come or gone past a page,
    // and Relayout redoes the split. Relayout sets the bar's visibility from the same comparison
    // and then calls back here.
    if ((lines > page) != bar->IsShown()) {
        Relayout();  // the items came or went past what the view holds
        return;
    }
    // Position is the top line and the thumb is one page. For example, 50 lines with 12 per page
    // gives positions 0 to 38.
    if (bar->IsShown()) bar->SetScrollbar(static_cast<int>(m_grid.GetTop()), page, lines, page);
}

void CShellIconGrid::ScrollTo(long top) {
    const long old = m_grid.GetTop();
    m_grid.SetTop(top);
    // When SetTop leaves the top where it was, there is nothing to redraw or move.
    if (m_grid.GetTop() == old) return;
    UpdateScrollbar();
    if (m_editor) PlaceEditor(m_editItem);
    Refresh();
}

void CShellIconGrid::OnSize(wxSizeEvent& e) {
    Relayout();
    Refresh();
    // Skipped so that the base window also handles the resize.
    e.Skip();
}

void CShellIconGrid::OnScroll(wxScrollEvent& e) { ScrollTo(e.GetPosition()); }

void CShellIconGrid::OnWheel(wxMouseEvent& e) {
    // A delta of zero is read as 120, the usual notch, so that the division below is safe.
    const int delta = e.GetWheelDelta() ? e.GetWheelDelta() : 120;
    // Integer division drops a rotation smaller than one notch. For example, -240 over 120 gives
    // -2 notches.
    const int notches = e.GetWheelRotation() / delta;
    const int perNotch = m_grid.GetFlow() == ItemGrid::Flow::Rows ? 3 : 1;
    // A negative rotation scrolls down. For example, -2 notches in rows flow move the top 6 lines
    // down; in columns flow they move it 2 columns.
    ScrollTo(m_grid.GetTop() - notches * perNotch);
}

// Returns an empty rectangle for no such item. Large icons put the name under the icon, 40 pixels
// below the cell's top and inset 2 pixels on each side.
wxRect CShellIconGrid::LabelRect(long item) const {
    wxRect cell;
    if (!GetItemRect(item, cell)) return {};
    if (m_look == Look::LargeIcons)
        return wxRect(cell.x + 2, cell.y + 4 + kLargeIcon + 4, cell.width - 4, GetCharHeight() + 2);
    const int x = cell.x + 4 + kSmallIcon + 4;
    // Otherwise the name follows a 4-pixel margin, the 16-pixel icon and a 4-pixel gap, and is
    // centred in height. For example, a 22-pixel cell with 15-pixel text puts it (22-15-2)/2 = 2
    // pixels down.
    return wxRect(x, cell.y + (cell.height - GetCharHeight() - 2) / 2, cell.GetRight() - x - 2, GetCharHeight() + 2);
}

void CShellIconGrid::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // The list's background colour, so that the grid looks like the list it covers.
    dc.SetBackground(wxBrush(m_list->GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    const long focus = Focused();
    const bool focused = HasFocus();
    // Only the items in view are drawn, so painting costs the same however long the folder is.
    for (long i = m_grid.FirstShown(); i <= m_grid.LastShown(); ++i) DrawCell(dc, i, focus, focused);
}

void CShellIconGrid::DrawCell(wxDC& dc, long item, long focus, bool focused) {
    wxRect cell;
    GetItemRect(item, cell);
    const bool large = m_look == Look::LargeIcons;
    const bool selected = IsSelected(item);
    const bool cut = m_items.cut(item);
    // The image list of the look's size is the list's own; without one, only the names are drawn.
    if (wxImageList* images = m_list->GetImageList(large ? wxIMAGE_LIST_NORMAL : wxIMAGE_LIST_SMALL)) {
        const int image = m_items.image(item, large);
        const int edge = large ? kLargeIcon : kSmallIcon;
        // A large icon is centred across the top of its cell, 4 pixels down; a small one sits 4
        // pixels in and is centred in height.
        const wxPoint at = large ? wxPoint(cell.x + (cell.width - edge) / 2, cell.y + 4)
                                 : wxPoint(cell.x + 4, cell.y + (cell.height - edge) / 2);
        // An index outside the image list draws no icon rather than failing.
        if (image >= 0 && image < images->GetImageCount()) {
            if (cut) {
                // A cut item's icon is drawn faded, as its name is.
                wxBitmap bmp = images->GetBitmap(image);
                dc.DrawBitmap(bmp.ConvertToImage().ConvertToDisabled(), at, true);
            } else {
                images->Draw(image, dc, at.x, at.y, wxIMAGELIST_DRAW_TRANSPARENT);
            }
        }
    }
    // The name, cut to its cell with an ellipsis in the middle, so that the
    // end of the name and its extension stay in view.
    const wxRect label = LabelRect(item);
    const wxString name = wxControl::Ellipsize(m_items.name(item), dc, wxELLIPSIZE_MIDDLE, label.width - 4);
    const wxSize extent = dc.GetTextExtent(name);
    wxRect textRect = label;
    // The highlight box fits the text plus 2 pixels on each side, but never exceeds the label. It
    // is centred for large icons and starts at the label's left for the others.
    if (large) {
        textRect.width = std::min(label.width, extent.x + 4);
        textRect.x = label.x + (label.width - textRect.width) / 2;
    } else {
        textRect.width = std::min(label.width, extent.x + 4);
    }
    // A cut item's name stays grey even when it is selected.
    wxColour text = cut ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT) : m_list->GetForegroundColour();
    if (selected) {
        // A selection is drawn in the highlight colour while the grid has the focus, and in the
        // button shadow colour otherwise.
        const wxColour back = focused ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)
                                      : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        dc.SetBrush(wxBrush(back));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(textRect);
        if (focused && !cut) text = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    }
    dc.SetTextForeground(text);
    dc.DrawText(name, textRect.x + 2, textRect.y + (textRect.height - extent.y) / 2);
    // The focus rectangle is drawn only on the focused item, and only while the grid itself has
    // the keyboard focus.
    if (item == focus && focused) wxRendererNative::Get().DrawFocusRect(this, dc, textRect);
}

bool CShellIconGrid::IsSelected(long item) const {
    return m_list->GetItemState(item, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED;
}

long CShellIconGrid::Focused() const { return m_items.focused(); }

void CShellIconGrid::Focus(long item) {
    // -1 means no item, and changes nothing.
    if (item >= 0) m_list->SetItemState(item, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
}

void CShellIconGrid::SelectOnly(long item) {
    // -1 means every item in wxListCtrl; the clearing is skipped when nothing is selected.
    // SelectOnly(-1) only clears.
    if (m_list->GetSelectedItemCount() > 0) m_list->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    if (item >= 0)
        m_list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CShellIconGrid::SelectRange(long from, long to) {
    const long lo = std::min(from, to), hi = std::max(from, to);
    if (m_list->GetSelectedItemCount() > 0) m_list->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    // A range covering every item is selected in one call rather than item by item.
    if (lo == 0 && hi == m_grid.GetCount() - 1) m_list->SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    else
        for (long i = lo; i <= hi; ++i) m_list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The focus goes to the end that moved and the anchor stays. For example, SelectRange(7, 3)
    // selects items 3 to 7 and focuses item 3.
    Focus(to);
}

void CShellIconGrid::Toggle(long item) {
    m_list->SetItemState(item, IsSelected(item) ? 0 : wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Focus(item);
}

bool CShellIconGrid::Send(wxEventType type, long item, int code) {
    wxListEvent e(type, m_list->GetId());
    e.SetEventObject(m_list);
    // Both index fields are filled, as the list's own events carry them, because handlers may read
    // either one.
    e.m_itemIndex = item;
    e.m_item.m_itemId = item;
    e.m_code = code;
    if (item >= 0) e.m_item.m_text = m_items.name(item);
    // True when a handler took the event without skipping it; OnKeyDown relies on this to learn
    // that the list used the key.
    return m_list->GetEventHandler()->ProcessEvent(e);
}

void CShellIconGrid::SendSelectionChanged(long item) {
    // The list's state was changed behind the grid's back, so the grid repaints before telling the
    // list.
    Refresh();
    Send(wxEVT_LIST_ITEM_SELECTED, item);
}

void CShellIconGrid::MoveFocus(long item, GridMove move, bool shift, bool ctrl) {
    // A negative target means the key moves nowhere, such as Left at the first item.
    if (item < 0) return;
    const long from = Focused();
    if (shift) {
        // With no usable anchor, the range starts at the old focus. For example, with focus on 4
        // and no anchor, Shift+Right to 5 sets the anchor to 4 and selects 4 and 5.
        if (m_anchor < 0 || m_anchor >= m_grid.GetCount()) m_anchor = from >= 0 ? from : item;
        SelectRange(m_anchor, item);
    } else if (ctrl) {
        // Ctrl moves only the focus and leaves the selection as it is; Ctrl+Space then toggles the
        // item.
        Focus(item);
    } else {
        SelectOnly(item);
        m_anchor = item;
    }
    const long top = m_grid.GetTop();
    // Follow scrolls the view so that the item moved to is in sight, using the direction of the
    // move.
    m_grid.Follow(from, item, move);
    if (m_grid.GetTop() != top) UpdateScrollbar();
    SendSelectionChanged(item);
}

void CShellIconGrid::OnKeyDown(wxKeyEvent& e) {
    const long focus = Focused();
    // The list's keys first (rename, delete, refresh, clipboard), as the
    // rows of the details view send them.
    if (Send(wxEVT_LIST_KEY_DOWN, focus, e.GetKeyCode())) return;
    GridMove move;
    switch (e.GetKeyCode()) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: move = GridMove::Left; break;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: move = GridMove::Right; break;
    case WXK_UP: case WXK_NUMPAD_UP: move = GridMove::Up; break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: move = GridMove::Down; break;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: move = GridMove::PageUp; break;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: move = GridMove::PageDown; break;
    case WXK_HOME: case WXK_NUMPAD_HOME: move = GridMove::Home; break;
    case WXK_END: case WXK_NUMPAD_END: move = GridMove::End; break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (focus >= 0) Send(wxEVT_LIST_ITEM_ACTIVATED, focus);
        return;
    case WXK_SPACE:
        if (e.ControlDown() && focus >= 0) {
            Toggle(focus);
            SendSelectionChanged(focus);
            return;
        }
        // Skipped, so the key goes on to the char event, where typing ahead and a plain blank are
        // handled.
        e.Skip();
        return;
    default: e.Skip(); return;
    }
    // An arrow or page key with Alt held is not a move here.
    if (e.AltDown()) {
        e.Skip();
        return;
    }
    MoveFocus(m_grid.Moved(focus, move), move, e.ShiftDown(), e.ControlDown());
}

void CShellIconGrid::OnFocus(wxFocusEvent& e) {
    Refresh();
    e.Skip();
}

void CShellIconGrid::OnLeftDown(wxMouseEvent& e) {
    // Focus first, so that the keys and the focus rectangle belong to the grid after any click.
    SetFocus();
    const long item = HitTest(e.GetPosition());
    m_downItem = item;
    m_downPoint = e.GetPosition();
    m_dragPossible = item >= 0;
    m_selectOnUp = false;
    if (item < 0) {
        // A plain press on empty space clears the selection and tells the list with item -1; with
        // Ctrl or Shift held, the selection stays.
        if (!e.ControlDown() && !e.ShiftDown() && m_list->GetSelectedItemCount() > 0) {
            m_list->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
            SendSelectionChanged(-1);
        }
        return;
    }
    if (e.ControlDown()) {
        Toggle(item);
        m_anchor = item;
    } else if (e.ShiftDown()) {
        // Shift extends from the anchor without moving it, so several Shift-clicks all start from
        // the same item.
        SelectRange(m_anchor >= 0 ? m_anchor : item, item);
    } else if (IsSelected(item)) {
        // A press on a selected item may start a drag of the whole
        // selection: the others are let go only by the click.
        Focus(item);
        // With only this item selected, nothing is left to narrow on release.
        m_selectOnUp = m_list->GetSelectedItemCount() > 1;
        m_anchor = item;
        Refresh();
        return;
    } else {
        SelectOnly(item);
        m_anchor = item;
    }
    SendSelectionChanged(item);
}

bool IsPastDragDistance(wxWindow* area, wxPoint moved) {
    // The distance must be exceeded, not just reached. For example, with a 4-pixel metric, 5
    // pixels across starts a drag and 4 does not.
    return std::abs(moved.x) > wxSystemSettings::GetMetric(wxSYS_DRAG_X, area) ||
           std::abs(moved.y) > wxSystemSettings::GetMetric(wxSYS_DRAG_Y, area);
}

void SendListBeginDrag(wxListCtrl* list, long item, wxPoint from) {
    wxListEvent drag(wxEVT_LIST_BEGIN_DRAG, list->GetId());
    drag.SetEventObject(list);
    drag.m_itemIndex = item;
    // The drag point is where the button went down, not where the pointer is now.
    drag.m_pointDrag = from;
    list->GetEventHandler()->ProcessEvent(drag);
}

void CShellIconGrid::OnMotion(wxMouseEvent& e) {
    if (!m_dragPossible || !e.LeftIsDown() || !IsPastDragDistance(this, e.GetPosition() - m_downPoint)) return;
    // Cleared so that the drag is sent only once per press, and so that the release no longer
    // narrows the selection that is being dragged.
    m_dragPossible = m_selectOnUp = false;
    SendListBeginDrag(m_list, m_downItem, m_downPoint);
}

void CShellIconGrid::OnLeftUp(wxMouseEvent& e) {
    const long item = HitTest(e.GetPosition());
    // A click means the press began on an item, no drag started, and the release is over that same
    // item.
    const bool click = m_dragPossible && item == m_downItem;
    m_dragPossible = false;
    if (click && m_selectOnUp) {
        SelectOnly(item);
        SendSelectionChanged(item);
    }
    // A slow second click on the only selected item is the list's: it
    // edits the name unless a double click or a key follows.
    m_selectOnUp = false;
}

void CShellIconGrid::OnLeftDouble(wxMouseEvent& e) {
    const long item = HitTest(e.GetPosition());
    // Activation is the list's, just as Enter is.
    if (item >= 0) Send(wxEVT_LIST_ITEM_ACTIVATED, item);
}

void CShellIconGrid::OnRightDown(wxMouseEvent& e) {
    // The list's context menu follows (it selects the item under the
    // pointer itself).
    SetFocus();
    // Skipped so that the context-menu event follows.
    e.Skip();
}

wxTextCtrl* CShellIconGrid::StartEdit(long item) {
    // An out-of-range item gives no editor. An open editor is committed first, so only one exists
    // at a time.
    if (item < 0 || item >= m_grid.GetCount()) return nullptr;
    if (m_editor) FinishEdit(false);
    wxListEvent begin(wxEVT_LIST_BEGIN_LABEL_EDIT, m_list->GetId());
    begin.SetEventObject(m_list);
    begin.m_itemIndex = item;
    begin.m_item.m_itemId = item;
    begin.m_item.m_text = m_items.name(item);
    m_list->GetEventHandler()->ProcessEvent(begin);
    // The list's handler may veto the edit, for example when more than one item is selected; then
    // no editor is made.
    if (!begin.IsAllowed()) return nullptr;
    // Scrolled first, so that the editor is placed over an item in view.
    EnsureVisible(item);
    m_editItem = item;
    m_editor = new wxTextCtrl(this, wxID_ANY, m_items.name(item), wxDefaultPosition, wxDefaultSize,
                              wxTE_PROCESS_ENTER);
    PlaceEditor(item);
    m_editor->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { FinishEdit(false); });
    m_editor->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& k) {
        if (k.GetKeyCode() == WXK_ESCAPE) FinishEdit(true);
        else k.Skip();
    });
    m_editor->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& f) {
        f.Skip();
        // Leaving the editor takes the name as it stands.
        CallAfter([this] {
            if (m_editor) FinishEdit(false);
        });
    });
    m_editor->SetFocus();
    m_editor->SelectAll();
    return m_editor;
}

void CShellIconGrid::PlaceEditor(long item) {
    if (!m_editor) return;
    m_editItem = item;
    wxRect label = LabelRect(item);
    // Wide enough for a name, and as high as the editor needs.
    label.width = std::max(label.width, FromDIP(160));
    const int height = m_editor->GetBestSize().y;
    m_editor->SetSize(label.x, label.y + (label.height - height) / 2, label.width, height);
}

void CShellIconGrid::FinishEdit(bool cancelled) {
    // Clearing m_editor first and the m_finishing flag keep a nested call, during the end event or
    // a focus change, from sending a second end event.
    if (!m_editor || m_finishing) return;
    m_finishing = true;
    wxTextCtrl* editor = std::exchange(m_editor, nullptr);
    wxListEvent end(wxEVT_LIST_END_LABEL_EDIT, m_list->GetId());
    end.SetEventObject(m_list);
    end.m_itemIndex = m_editItem;
    end.m_item.m_itemId = m_editItem;
    end.m_item.m_text = editor->GetValue();
    end.SetEditCanceled(cancelled);
    // The focus comes back to the grid before the editor is hidden, so it does not fall to another
    // window.
    if (wxWindow::FindFocus() == editor) SetFocus();
    editor->Hide();
    // The list's handler sees the item and the typed name, or the cancel flag set by Escape.
    m_list->GetEventHandler()->ProcessEvent(end);
    // Not inside the editor's own event.
    CallAfter([editor] { editor->Destroy(); });
    // Reset only after the end event, because that event reads m_editItem.
    m_editItem = -1;
    m_finishing = false;
    Refresh();
}
