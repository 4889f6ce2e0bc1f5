#pragma once
#include <wx/dialog.h>

#include <string>

#include "app/ui/gdi_plus_bitmap.h"

class wxCheckBox;

// The rectangle the alert's picture is shown in, in pixels.
inline constexpr int kAlertPictureWidth = 480;
inline constexpr int kAlertPictureHeight = 240;

// The alert's picture as it arrived is stored at `path` as the dialog shows
// it: its first frame, fitted into the picture's rectangle with its aspect
// kept, as a PNG. Any thread (the start-up worker calls it); a picture refused
// by its header or not decodable leaves no file, and false with the reason.
bool StoreAlertPicture(const std::string& picture, const std::string& path, std::string* problem = nullptr);

// "Tarsk Customer Alert": the alert's picture fitted into 480 by 240 at
// (10, 65), its aspect kept, centred there; a click in that rectangle
// confirms like Continue, a click elsewhere drags the dialog. A stored picture
// larger than the rectangle is not decoded. The hidden check box passes
// g_bDisplayAlerts through unchanged.
class CDlgAlert : public wxDialog {
public:
    explicit CDlgAlert(wxWindow* parent);
    int ShowModal() override;

    std::string m_strImagePath;
    CGdiPlusBitmap m_bitmap;
    wxRect m_rcPicture{10, 65, kAlertPictureWidth, kAlertPictureHeight};

private:
    void OnPaint(wxPaintEvent& event);
    void LoadPicture();
    void OnLButtonDown(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnContinue();

    wxCheckBox* m_chkAlways = nullptr;
    bool m_dragging = false;
    wxPoint m_dragStart;
};
