#pragma once
#include <wx/odcombo.h>

// The format box: each row with its 16-pixel icon, the name, and the hint
// after "|" in grey; "-" rows are drawn as a separator line.
class CFormatCombo : public wxOwnerDrawnComboBox {
public:
    CFormatCombo(wxWindow* parent, int id);

    // The arrow key that moved the selection last (+1, -1), or 0 for the mouse;
    // reading it clears it.
    int TakeKeyDirection();

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;

private:
    // Where a row's grey hint begins after its name.
    static int HintLeft(wxDC& dc, const wxString& name);

    int m_keyDirection = 0;
};
