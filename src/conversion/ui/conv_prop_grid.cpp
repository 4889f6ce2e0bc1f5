#include "conversion/ui/conv_prop_grid.h"

#include <wx/dc.h>

#include <algorithm>

void CConvPropGrid::DrawExpanderButton(wxDC& dc, const wxRect& rect, wxPGProperty* property) const {
    // Pointing down when the category is open, to the right when closed,
    // as large as the box allows, centred in it.
    const int side = std::max(4, std::min(rect.width, rect.height) * 2 / 3) & ~1;
    const int half = side / 2;
    const wxPoint c(rect.x + rect.width / 2, rect.y + rect.height / 2);
    wxPoint points[3];
    if (property && property->IsExpanded()) {
        points[0] = wxPoint(c.x - half, c.y - half / 2);
        points[1] = wxPoint(c.x + half, c.y - half / 2);
        points[2] = wxPoint(c.x, c.y + half / 2 + 1);
    } else {
        points[0] = wxPoint(c.x - half / 2, c.y - half);
        points[1] = wxPoint(c.x - half / 2, c.y + half);
        points[2] = wxPoint(c.x + half / 2 + 1, c.y);
    }
    const wxColour colour = GetCaptionForegroundColour();
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawPolygon(3, points);
}
