#pragma once
#include <wx/popupwin.h>
#include <wx/timer.h>

#include <string>
#include <vector>

class CMainFrame;

// The customer-alert popup: a borderless window that never takes the focus,
// 250 by 152 pixels, whose bottom-right corner sits at the details pane's.
// It grows upward in 250 ms, closes by itself after an hour and can be
// dragged by any place that is not a clickable item. Its clicked items go to
// the frame (CMainFrame::OnPopupNotify).
class CMisXTPPopupControl : public wxPopupWindow {
public:
    static constexpr int kViewAlertItem = 59001;
    static constexpr int kOptionsItem = 59002;
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 152;

    explicit CMisXTPPopupControl(CMainFrame* owner);

    // Shows the popup with its bottom-right corner at anchor's.
    void ShowAt(const wxRect& anchor);
    void ClosePopup();

    struct Item {
        wxRect rect;
        std::string text;
        int id = 0;          // 0: not clickable
        bool link = false;
        bool bold = false;
        int align = 0;       // wxALIGN_LEFT / wxALIGN_CENTER_HORIZONTAL / wxALIGN_RIGHT
        wxColour colour;
    };
    const std::vector<Item>& Items() const { return m_items; }
    // The item id under a point of the popup, or 0.
    int ItemAt(const wxPoint& pt) const;
    // Acts as a click on the item.
    void ClickItem(int id);

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnSlide(wxTimerEvent& event);

    CMainFrame* m_owner;
    std::vector<Item> m_items;
    wxTimer m_slideTimer;
    wxTimer m_closeTimer;
    wxRect m_finalRect;
    int m_slideStep = 0;
    bool m_dragging = false;
    wxPoint m_dragStart;
};
