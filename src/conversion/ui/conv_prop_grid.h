#pragma once
#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>

// The settings grid draws the arrows of its categories itself, a triangle in
// the caption's text colour: the theme's arrow is a scalable picture, and
// drawing it loaded the SVG library (6 MB) into the first screen.
class CConvPropGrid : public wxPropertyGrid {
protected:
    void DrawExpanderButton(wxDC& dc, const wxRect& rect, wxPGProperty* property) const override;
};

// The grid manager of the settings pane, with that grid inside. Made in two
// steps (default construction, then Create), so that Create makes our grid.
class CConvPropGridManager : public wxPropertyGridManager {
protected:
    wxPropertyGrid* CreatePropertyGrid() const override { return new CConvPropGrid(); }
};
