#pragma once
#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

// The details pane's picture (control 1000): shows a bitmap centred, can
// slide a frame in from above (nine 30 ms steps, painted in the paint
// handler) and sends a button click (command 1000) to its parent when clicked.
class CPictureCtrl : public wxWindow {
public:
    CPictureCtrl(wxWindow* parent, int id);

    // Shows the bitmap; an invalid one shows nothing.
    void SetBitmap(const wxBitmap& bitmap);
    const wxBitmap& GetBitmap() const { return m_bitmap; }

    // Shows `bitmap` after drawing it at heights k * step - H for k = 1..9.
    void SlideIn(const wxBitmap& bitmap);
    bool IsSliding() const { return m_slideTimer.IsRunning(); }

private:
    void OnPaint(wxPaintEvent&);
    void OnClick(wxMouseEvent&);
    void OnSlideStep(wxTimerEvent&);

    wxBitmap m_bitmap;
    wxTimer m_slideTimer;
    int m_slideStep = 0;
    int m_offsetY = 0;
};
