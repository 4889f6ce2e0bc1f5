#pragma once
#include <wx/dialog.h>
#include <wx/timer.h>

#include <string>

#include "explorer/frame_geometry.h"

class wxStaticBitmap;

// "Expanded View": a strip or a picture file, blank thirds repaired, scaled to
// fit 1024 x 768, growing from a small square in the middle of the screen.
class CImagePreview : public wxDialog {
public:
    explicit CImagePreview(wxWindow* owner);

    std::string m_strImage;  // set before Prepare

    // Loads and lays out the picture. False when there is nothing to show
    // (empty path, no picture, all three thirds blank): do not show the dialog.
    bool Prepare();

    const PreviewRect& Target() const { return m_rcTarget; }
    wxSize PictureSize() const;

private:
    void OnTimer(wxTimerEvent&);
    void OnPictureClicked(wxMouseEvent&);

    wxStaticBitmap* m_wndPicture = nullptr;
    PreviewRect m_rcTarget, m_rcCurrent;
    int m_nStep = 0;
    wxTimer m_timer;
};
