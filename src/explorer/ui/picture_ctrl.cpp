/*
 * Paints a single bitmap on the parent's background colour, centred when at rest. SlideIn starts a
 * timer whose ticks only change m_offsetY and repaint, moving the bitmap down from above;
 * SetBitmap stops any slide. A left click becomes a button command sent to the parent.
 */
#include "explorer/ui/picture_ctrl.h"

#include <wx/dcbuffer.h>

namespace {
constexpr int kSlideSteps = 9;
constexpr int kSlideMs = 30;
}  // namespace

CPictureCtrl::CPictureCtrl(wxWindow* parent, int id)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE), m_slideTimer(this) {
    // Required by the buffered paint DC; the paint handler clears the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPictureCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &CPictureCtrl::OnClick, this);
    Bind(wxEVT_TIMER, &CPictureCtrl::OnSlideStep, this, m_slideTimer.GetId());
}

void CPictureCtrl::SetBitmap(const wxBitmap& bitmap) {
    m_slideTimer.Stop();
    m_offsetY = 0;
    m_bitmap = bitmap;
    Refresh();
}

void CPictureCtrl::SlideIn(const wxBitmap& bitmap) {
    m_bitmap = bitmap;
    m_slideStep = 1;
    const int h = bitmap.IsOk() ? static_cast<int>(bitmap.GetLogicalHeight()) : 0;
    // Offsets step by a tenth of the height. For h 200, step 1 gives -180 and step 9 gives -20,
    // and the next tick sets 0. With h 95 the step is 9, so the last jump is from -14 to 0.
    m_offsetY = (h / 10) * m_slideStep - h;
    Refresh();
    m_slideTimer.Start(kSlideMs);
}

void CPictureCtrl::OnSlideStep(wxTimerEvent&) {
    const int h = m_bitmap.IsOk() ? static_cast<int>(m_bitmap.GetLogicalHeight()) : 0;
    if (++m_slideStep > kSlideSteps) {
        m_slideTimer.Stop();
        m_offsetY = 0;
    } else {
        m_offsetY = (h / 10) * m_slideStep - h;
    }
    Refresh();
}

void CPictureCtrl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    if (!m_bitmap.IsOk()) return;
    const wxSize size = GetClientSize();
    // While sliding the frame fills the control from its top-left corner;
    // at rest it is centred.
    // In logical pixels: a bitmap made for a scaled screen has more of its own.
    const int x = m_offsetY ? 0 : (size.x - static_cast<int>(m_bitmap.GetLogicalWidth())) / 2;
    const int y = m_offsetY ? m_offsetY : (size.y - static_cast<int>(m_bitmap.GetLogicalHeight())) / 2;
    dc.DrawBitmap(m_bitmap, x, y, true);
}

void CPictureCtrl::OnClick(wxMouseEvent& event) {
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    GetParent()->GetEventHandler()->ProcessEvent(click);
    event.Skip();
}
