#pragma once
#include <wx/dialog.h>

#include <string>

#include "app/ui/gdi_plus_bitmap.h"

class wxCheckBox;

// "Tarsk Customer Alert": the alert's picture (480 by 240 at (10, 65)); a
// click on it confirms like Continue. The hidden check box passes
// g_bDisplayAlerts through unchanged.
class CDlgAlert : public wxDialog {
public:
    explicit CDlgAlert(wxWindow* parent);
    int ShowModal() override;

    std::string m_strImagePath;
    CGdiPlusBitmap m_bitmap;
    wxRect m_rcPicture{10, 65, 480, 240};

private:
    void OnPaint(wxPaintEvent& event);
    void OnLButtonDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnContinue();

    wxCheckBox* m_chkAlways = nullptr;
};
