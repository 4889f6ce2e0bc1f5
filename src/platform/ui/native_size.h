#pragma once

class wxWindow;

// Fixes the width GTK gives a control that lives inside a native container
// such as a toolbar, where wxWidgets 3.2.2 does not pass its size on. A
// negative height keeps the control's natural height.
void SetNativeSizeRequest(wxWindow* window, int width, int height = -1);

// The width GTK has allocated to the window (what is on screen).
int GetNativeAllocatedWidth(wxWindow* window);
