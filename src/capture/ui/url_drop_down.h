#pragma once
#include <wx/popupwin.h>

#include <functional>

class wxVListBox;

// The drop-down list of the web-address box: a borderless window below the
// box that never takes the focus, so the user keeps typing into the box
// while it shows the filtered rows. The box draws the rows and decides what
// a chosen row does.
class CUrlDropDown : public wxPopupWindow {
public:
    struct Rows {
        std::function<size_t()> count;
        std::function<void(wxDC&, const wxRect&, size_t row, bool selected)> draw;
        std::function<void(size_t row)> chosen;  // a click on a row
    };

    CUrlDropDown(wxWindow* owner, Rows rows, int rowHeight);

    // Shows the list below `owner` with `visibleRows` rows (or refreshes it
    // when it shows already).
    void ShowBelow(wxWindow* owner, int visibleRows);
    // The highlighted row, or -1.
    int GetSelection() const;
    void SetSelection(int row);
    // Moves the highlight by `delta` rows (clamped); returns the new row.
    int MoveSelection(int delta);

private:
    wxVListBox* m_list = nullptr;
    int m_rowHeight;
};
