#pragma once
// The items of a file list in the icon and list views: a window that draws
// only the cells on screen, in cells of one size per view, from the list's
// own items and with the list's own selection and focus (the list keeps them
// for every view). It answers the mouse and the keys as the rows of the
// details view do and sends the list the same list events (selection,
// activation, key, drag, label edit), so that the list acts alike in every
// view.
#include <wx/window.h>

#include <functional>

#include "explorer/item_grid.h"

class wxListCtrl;
class wxScrollBar;
class wxTextCtrl;

// A drag of an item begins once the pointer, pressed on it in `area`, has
// moved the system's drag distance (`moved` from the press) in any direction.
bool IsPastDragDistance(wxWindow* area, wxPoint moved);
// Sends `list` the begin-drag of `item`, pressed at `from`, as every view does.
void SendListBeginDrag(wxListCtrl* list, long item, wxPoint from);

class CShellIconGrid : public wxWindow {
public:
    enum class Look { LargeIcons, SmallIcons, List };

    // What the grid shows of an item; `image` is its index in the list's
    // image list of that size.
    struct Items {
        std::function<wxString(long)> name;
        std::function<int(long, bool large)> image;
        std::function<bool(long)> cut;
        std::function<long()> focused;  // the list's focused item, or -1
    };

    CShellIconGrid(wxListCtrl* list, Items items);

    void SetLook(Look look);
    Look GetLook() const { return m_look; }
    // The number of items changed; the view stays where it was, within reach.
    void SetCount(long count);
    void ScrollToTop();
    void EnsureVisible(long item);
    // The item's cell in the grid's coordinates; false for no such item.
    bool GetItemRect(long item, wxRect& rect) const;
    // The item under a point of the grid, or -1.
    long HitTest(const wxPoint& point) const;
    long GetTopItem() const { return m_grid.FirstShown(); }
    int GetCountPerPage() const { return static_cast<int>(m_grid.LinesPerPage() * m_grid.PerLine()); }

    // The label editor over an item, after the list allowed the edit (its
    // begin-edit event); nullptr when it did not.
    wxTextCtrl* StartEdit(long item);
    wxTextCtrl* GetEditControl() const { return m_editor; }
    // The edited item is now at `item`: the editor goes with it.
    void PlaceEditor(long item);

    bool AcceptsFocus() const override { return true; }

private:
    void Relayout();
    void UpdateScrollbar();
    void ScrollTo(long top);
    void OnPaint(wxPaintEvent& e);
    void DrawCell(wxDC& dc, long item, long focus, bool focused);
    void OnSize(wxSizeEvent& e);
    void OnScroll(wxScrollEvent& e);
    void OnWheel(wxMouseEvent& e);
    void OnLeftDown(wxMouseEvent& e);
    void OnLeftUp(wxMouseEvent& e);
    void OnLeftDouble(wxMouseEvent& e);
    void OnMotion(wxMouseEvent& e);
    void OnRightDown(wxMouseEvent& e);
    void OnKeyDown(wxKeyEvent& e);
    void OnFocus(wxFocusEvent& e);

    // The list's states.
    bool IsSelected(long item) const;
    long Focused() const;
    void SelectOnly(long item);
    void SelectRange(long from, long to);
    void Toggle(long item);
    void Focus(long item);
    // The user moved the focus to `item` by a key, with these modifiers.
    void MoveFocus(long item, GridMove move, bool shift, bool ctrl);
    // Tells the list its selection changed (the rows of the details view do
    // this for every changed item; once is enough for the list).
    void SendSelectionChanged(long item);
    bool Send(wxEventType type, long item, int code = 0);
    void FinishEdit(bool cancelled);
    wxRect LabelRect(long item) const;

    wxListCtrl* m_list;
    Items m_items;
    Look m_look = Look::LargeIcons;
    ItemGrid m_grid;
    wxScrollBar* m_vbar = nullptr;  // rows scroll up and down
    wxScrollBar* m_hbar = nullptr;  // columns sideways
    long m_anchor = -1;
    // The press that began on an item: a drag, or a click that picks the
    // item out of a selection when the button comes up.
    long m_downItem = -1;
    wxPoint m_downPoint;
    bool m_dragPossible = false;
    bool m_selectOnUp = false;
    wxTextCtrl* m_editor = nullptr;
    long m_editItem = -1;
    bool m_finishing = false;

    wxDECLARE_EVENT_TABLE();
};
