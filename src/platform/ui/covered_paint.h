#pragma once
class wxRegion;
class wxWindow;

// True when every point of `region` (in the window's client coordinates)
// lies under one of the window's shown child windows, so nothing the window
// paints there itself can be seen. In GTK 3 a child's redraw reaches its
// parents' paint handlers for the same area; a parent that draws much (the
// docking manager's captions and sashes) can skip such a paint.
bool IsCoveredByChildren(const wxWindow& window, const wxRegion& region);
