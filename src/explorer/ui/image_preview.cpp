/*
 * Shows a picture file in a dialog that opens as a small rectangle and grows every 50 milliseconds
 * toward a rectangle sized for the scaled picture on the owner's screen. Prepare loads, repairs
 * and scales the picture, then starts the growth. OnTimer takes one step of it, and a click on the
 * picture ends the dialog the way Esc does.
 */
#include "explorer/ui/image_preview.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/statbmp.h>

#include "explorer/thumbnail_image.h"
#include "explorer/ui/thumbnail_frame.h"

CImagePreview::CImagePreview(wxWindow* owner)
    : wxDialog(owner, wxID_ANY, "Expanded View", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_timer(this, 1) {
    // The hidden Close button (2) that Esc presses. wxWidgets presses only a
    // shown button for Esc and GTK gives the keys only to a window holding the
    // focus, so it lies under the picture (created after it, drawn above it)
    // and keeps the focus.
    auto* close = new wxButton(this, wxID_CANCEL, "Close", wxPoint(0, 0));
    SetEscapeId(wxID_CANCEL);
    m_wndPicture = new wxStaticBitmap(this, 1016, wxNullBitmap, wxPoint(0, 0), wxDefaultSize,
                                      wxBORDER_SUNKEN);
    close->SetFocus();
    Bind(wxEVT_TIMER, &CImagePreview::OnTimer, this, 1);
    m_wndPicture->Bind(wxEVT_LEFT_UP, &CImagePreview::OnPictureClicked, this);
}

wxSize CImagePreview::PictureSize() const { return m_wndPicture->GetBitmap().GetSize(); }

bool CImagePreview::Prepare() {
    if (m_strImage.empty()) return false;
    const wxImage loaded = LoadPictureQuietly(m_strImage);
    // A picture that fails to load or has no width returns here, before anything is laid out or
    // started.
    if (!loaded.IsOk() || loaded.GetWidth() == 0) return false;
    RgbImage pixels = ToRgbImage(loaded);
    if (!RepairBlankThirds(pixels)) return false;
    // The image is made without clearing, since the copy below fills its pixels.
    wxImage repaired(pixels.width, pixels.height, false);
    std::copy(pixels.rgb.begin(), pixels.rgb.end(), repaired.GetData());

    int w, h;
    PreviewPictureSize(pixels.width, pixels.height, w, h);
    if (w <= 0 || h <= 0) return false;
    const wxBitmap bitmap(repaired.Scale(w, h, wxIMAGE_QUALITY_HIGH));

    // Uses the owner's display, or display 0 when the owner lies on none.
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(GetParent()) == wxNOT_FOUND
                                        ? 0u
                                        : unsigned(wxDisplay::GetFromWindow(GetParent())))
                              .GetGeometry();
    m_rcCurrent = PreviewStartRect(screen.width, screen.height);
    m_rcTarget = PreviewTargetRect(screen.width, screen.height, w, h);
    SetSize(m_rcCurrent.x, m_rcCurrent.y, m_rcCurrent.width, m_rcCurrent.height);
    // The picture gets its final size at once, so the dialog, smaller at first, shows only its top
    // left part until it has grown.
    m_wndPicture->SetSize(0, 0, w, h);
    m_wndPicture->SetBitmap(bitmap);
    // Resetting the step lets a second Prepare start the growth over.
    m_nStep = 0;
    m_timer.Start(50);
    return true;
}

void CImagePreview::OnTimer(wxTimerEvent&) {
    // PreviewAnimationStep moves m_rcCurrent toward m_rcTarget and returns false once no step
    // remains. That last position is still applied before the timer stops.
    const bool more = PreviewAnimationStep(m_rcCurrent, m_rcTarget, m_nStep);
    SetSize(m_rcCurrent.x, m_rcCurrent.y, m_rcCurrent.width, m_rcCurrent.height);
    if (!more) m_timer.Stop();
}

void CImagePreview::OnPictureClicked(wxMouseEvent&) { EndModal(wxID_CANCEL); }
