#pragma once
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <functional>
#include <vector>

class wxWindow;

namespace testsupport {

// What the X server shows in `screenRect` (screen coordinates), read back
// from the root window: the pixels a user sees, whatever drew them.
wxImage GrabScreen(const wxRect& screenRect);

// The window's area on screen, as GrabScreen reads it.
wxImage GrabWindow(wxWindow* window);

// The screen rectangles of the mapped pop-up windows (override-redirect
// top-level windows: menus, drop-down lists, tooltips) the X server shows.
std::vector<wxRect> MappedPopups();

// The managed windows from the bottom of the stack to its top, as the
// window manager keeps them (_NET_CLIENT_LIST_STACKING); empty without one.
std::vector<unsigned long> StackingOrder();

// How many pixels of `image` satisfy `pred`.
int CountPixels(const wxImage& image, const std::function<bool(const wxColour&)>& pred);

// True when the colour lies within `tolerance` of `want` in each channel.
bool Near(const wxColour& colour, const wxColour& want, int tolerance = 24);

}  // namespace testsupport
