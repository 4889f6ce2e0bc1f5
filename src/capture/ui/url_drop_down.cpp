/*
 * RowList is a list whose rows come entirely from the Rows callbacks: `count` sizes it, `draw`
 * paints each row and `chosen` receives a click. CUrlDropDown puts one RowList in a borderless
 * popup window; ShowBelow re-reads the row count and places the popup under its owner, and the
 * selection methods forward to the list. The list never takes the focus, so the owner keeps the
 * keys and moves the highlight through MoveSelection.
 */
#include "capture/ui/url_drop_down.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/vlbox.h>

#include <algorithm>

namespace {

class RowList : public wxVListBox {
public:
    RowList(wxWindow* parent, CUrlDropDown::Rows rows, int rowHeight)
        : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE),
          m_rows(std::move(rows)),
          m_rowHeight(rowHeight) {
        SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        // The highlight follows the pointer, as it follows the keys through MoveSelection; Skip
        // keeps the list's own motion handling.
        Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            e.Skip();
            const int row = VirtualHitTest(e.GetPosition().y);
            if (row != wxNOT_FOUND && row != GetSelection()) SetSelection(row);
        });
        // The row is taken on release: the press would otherwise reach the
        // list's own handling, which moves the focus.
        Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent&) {});
        // A release below the last row finds no row and does nothing.
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            const int row = VirtualHitTest(e.GetPosition().y);
            if (row != wxNOT_FOUND && m_rows.chosen) m_rows.chosen(static_cast<size_t>(row));
        });
    }

    // The box keeps the keyboard: the list is never focused.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // The count is read only here, so added or removed rows show only after the next ShowBelow.
    void Sync() { SetItemCount(m_rows.count ? m_rows.count() : 0); }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override {
        if (m_rows.draw) m_rows.draw(dc, rect, n, IsSelected(n));
    }
    // The `selected` flag handed to `draw` lets it pick text colours that match this background.
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(IsSelected(n) ? wxSYS_COLOUR_HIGHLIGHT
                                                                        : wxSYS_COLOUR_WINDOW)));
        dc.DrawRectangle(rect);
    }
    wxCoord OnMeasureItem(size_t) const override { return m_rowHeight; }

private:
    CUrlDropDown::Rows m_rows;
    int m_rowHeight;
};

}  // namespace

CUrlDropDown::CUrlDropDown(wxWindow* owner, Rows rows, int rowHeight)
    : wxPopupWindow(owner, wxBORDER_NONE), m_rowHeight(rowHeight) {
    m_list = new RowList(this, std::move(rows), rowHeight);
}

void CUrlDropDown::ShowBelow(wxWindow* owner, int visibleRows) {
    auto* list = static_cast<RowList*>(m_list);
    list->Sync();
    const wxRect box = owner->GetScreenRect();
    // Example: 5 visible rows of 20 pixels make a popup 102 pixels high; the extra 2 allow for the
    // list's border.
    const wxSize size(box.width, visibleRows * m_rowHeight + 2);
    SetSize(box.x, box.GetBottom() + 1, size.x, size.y);
    m_list->SetSize(size);
    // After a refill leaves fewer rows, a highlight past the new end is cleared.
    if (m_list->GetSelection() >= static_cast<int>(m_list->GetItemCount())) m_list->SetSelection(wxNOT_FOUND);
    m_list->RefreshAll();
    if (!IsShown()) Show();
}

int CUrlDropDown::GetSelection() const { return m_list->GetSelection(); }

void CUrlDropDown::SetSelection(int row) { m_list->SetSelection(row); }

int CUrlDropDown::MoveSelection(int delta) {
    const int count = static_cast<int>(m_list->GetItemCount());
    if (count == 0) return wxNOT_FOUND;
    const int from = m_list->GetSelection();
    // Example with 5 rows: no highlight and delta +1 gives 0, delta -1 gives 4; from row 3, delta
    // +5 is clamped to 4.
    const int row = std::clamp(from == wxNOT_FOUND ? (delta > 0 ? 0 : count - 1) : from + delta, 0, count - 1);
    m_list->SetSelection(row);
    return row;
}
