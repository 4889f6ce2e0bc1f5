/*
 * Shows a borderless popup that grows upward from an anchor's bottom edge, draws a fixed list of
 * text items and passes clicks on clickable ones to the owning frame. ShowAt fixes the final
 * rectangle and starts two timers: a repeating slide timer that drives OnSlide up to full height,
 * and a one-shot close timer that calls ClosePopup. Items are laid out in full-height coordinates.
 * While the window is still short, OnPaint shifts its origin and ItemAt shifts the point by the
 * same amount. A press off every item starts a drag that OnMouse carries out under mouse capture.
 */
#include "updater/ui/alert_popup.h"

#include <wx/dcbuffer.h>

#include "app/ui/app_strings.h"
#include "app/ui/main_frame.h"
#include "app/ui/resource_icons.h"
#include "app/ui/skin_manager.h"
#include "resources/resource_ids.h"

namespace {
// One slide lasts kSlideMs, split into kSlideSteps ticks, so the slide timer fires every 25 ms.
constexpr int kSlideMs = 250;
constexpr int kSlideSteps = 10;
constexpr int kShowMs = 60 * 60 * 1000;  // one hour
constexpr int kSlideTimer = 1;
constexpr int kCloseTimer = 2;
}  // namespace

CMisXTPPopupControl::CMisXTPPopupControl(CMainFrame* owner)
    : wxPopupWindow(owner, wxBORDER_NONE), m_owner(owner), m_slideTimer(this, kSlideTimer),
      m_closeTimer(this, kCloseTimer) {
    SetName("AlertPopup");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Takes exclusive right and bottom edges, while wxRect's two-corner form takes inclusive ones,
    // hence the minus one: rect(25, 10, 250, 25) gives x 25, y 10, width 225, height 15.
    auto rect = [](int l, int t, int r, int b) { return wxRect(wxPoint(l, t), wxPoint(r - 1, b - 1)); };
    // The title has id 0 and so is never clickable. The availability text and the View Alert link
    // share kViewAlertItem, so a click on either opens the alert.
    m_items = {
        {rect(25, 10, 250, 25), AppTitle().utf8_string(), 0, false, true, wxALIGN_LEFT, wxNullColour},
        {rect(184, 27, 240, 45), "Options", kOptionsItem, true, false, wxALIGN_RIGHT, wxColour(177, 177, 177)},
        {rect(20, 50, 230, 70), AppString(ids::IDS_ALERT_AVAILABLE).utf8_string(), kViewAlertItem, false, false,
         wxALIGN_CENTER_HORIZONTAL, *wxBLACK},
        {rect(20, 65, 230, 85), "View Alert", kViewAlertItem, true, false, wxALIGN_CENTER_HORIZONTAL,
         wxColour(0, 0, 255)},
    };
    Bind(wxEVT_PAINT, &CMisXTPPopupControl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CMisXTPPopupControl::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CMisXTPPopupControl::OnMouse, this);
    Bind(wxEVT_MOTION, &CMisXTPPopupControl::OnMouse, this);
    Bind(wxEVT_TIMER, &CMisXTPPopupControl::OnSlide, this, kSlideTimer);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ClosePopup(); }, kCloseTimer);
}

void CMisXTPPopupControl::ShowAt(const wxRect& anchor) {
    // GetRight and GetBottom are inclusive, so adding one lines the edges up exactly: an anchor at
    // x 100 with width 400 has right 499, giving a final x of 500 - 250 = 250.
    m_finalRect = wxRect(anchor.GetRight() + 1 - kWidth, anchor.GetBottom() + 1 - kHeight, kWidth, kHeight);
    m_slideStep = 0;
    // Grows upward from its bottom edge.
    SetSize(m_finalRect.x, m_finalRect.GetBottom(), kWidth, 1);
    Show();
    m_slideTimer.Start(kSlideMs / kSlideSteps);
    m_closeTimer.StartOnce(kShowMs);
}

void CMisXTPPopupControl::OnSlide(wxTimerEvent&) {
    ++m_slideStep;
    // Integer steps: step 1 gives 152 * 1 / 10 = 15 pixels and step 5 gives 76. From step 10 on,
    // the full height is used, so a late tick cannot overshoot.
    const int height = m_slideStep >= kSlideSteps ? kHeight : kHeight * m_slideStep / kSlideSteps;
    SetSize(m_finalRect.x, m_finalRect.GetBottom() + 1 - height, kWidth, height);
    if (m_slideStep >= kSlideSteps) m_slideTimer.Stop();
    Refresh();
}

void CMisXTPPopupControl::ClosePopup() {
    m_slideTimer.Stop();
    m_closeTimer.Stop();
    m_dragging = false;
    // A drag in progress is ended so the hidden window does not keep the mouse.
    if (HasCapture()) ReleaseMouse();
    Hide();
}

int CMisXTPPopupControl::ItemAt(const wxPoint& pt) const {
    // A point in the popup's full-size coordinates (measured from its top).
    const wxPoint p(pt.x, pt.y + (kHeight - GetSize().y));
    // Searched from the last item, so a later item wins where rectangles overlap. At height 76, a
    // point at y 0 maps to 76, which lies in the View Alert link.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (it->id != 0 && it->rect.Contains(p)) return it->id;
    return 0;
}

void CMisXTPPopupControl::ClickItem(int id) {
    if (m_owner) m_owner->OnPopupNotify(id);
}

void CMisXTPPopupControl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const CSkinManager& skin = SkinManager();
    const wxColour bg = skin.Colour("popup_bg", wxColour(234, 243, 253));
    const wxColour fg = skin.Colour("popup_fg", *wxBLACK);
    const wxColour border = skin.Colour("popup_border", wxColour(126, 166, 218));
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(bg));
    dc.SetPen(wxPen(border));
    dc.DrawRectangle(0, 0, size.x, size.y);
    // At height 76 the origin moves to 76 - 152 = -76, so the top 76 rows of the layout fall above
    // the window.
    dc.SetDeviceOrigin(0, size.y - kHeight);  // drawn from the bottom while it grows

    dc.DrawBitmap(ResourceBitmap(ids::IDI_MAINFRAME, 16), 5, 10, true);
    for (const Item& item : m_items) {
        wxFont font = GetFont();
        if (item.bold) font.MakeBold();
        if (item.link) font.MakeUnderlined();
        dc.SetFont(font);
        dc.SetTextForeground(item.colour.IsOk() ? item.colour : fg);
        dc.DrawLabel(wxString::FromUTF8(item.text), item.rect, item.align | wxALIGN_TOP);
    }
}

void CMisXTPPopupControl::OnMouse(wxMouseEvent& event) {
    const int id = ItemAt(event.GetPosition());
    if (event.Moving() || event.Dragging()) {
        bool overLink = false;
        for (const Item& item : m_items)
            if (item.link && item.id == id) overLink = true;
        SetCursor(overLink ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
        if (m_dragging && event.Dragging()) {
            const wxPoint now = ClientToScreen(event.GetPosition());
            Move(GetPosition() + (now - m_dragStart));
            m_dragStart = now;
        }
        return;
    }
    if (event.LeftDown()) {
        // An item acts on the press, not the release, and starts no drag.
        if (id != 0) {
            ClickItem(id);
            return;
        }
        // Dragged by any place that is not an item.
        m_dragging = true;
        m_dragStart = ClientToScreen(event.GetPosition());
        // Capture keeps the drag going when the pointer leaves the popup.
        CaptureMouse();
        return;
    }
    if (event.LeftUp() && m_dragging) {
        m_dragging = false;
        if (HasCapture()) ReleaseMouse();
    }
}
