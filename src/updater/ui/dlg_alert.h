#pragma once
#include <wx/dialog.h>

#include <string>

#include "app/ui/gdi_plus_bitmap.h"

class wxCheckBox;

// "Tarsk Customer Alert": the alert's picture (480 by 240 at (10, 65)), held
// scaled to that size; a click on it confirms like Continue, a click elsewhere
// drags the dialog. A picture too large to decode safely is not shown. The
// hidden check box passes g_bDisplayAlerts through unchanged.
class CDlgAlert : public wxDialog {
public:
    explicit CDlgAlert(wxWindow* parent);
    int ShowModal() override;

    std::string m_strImagePath;
    CGdiPlusBitmap m_bitmap;
    wxRect m_rcPicture{10, 65, 480, 240};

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
