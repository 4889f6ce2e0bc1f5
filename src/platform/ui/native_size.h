#pragma once

class wxWindow;

// Fixes the width GTK gives a control that lives inside a native container
// such as a toolbar, where wxWidgets 3.2.2 does not pass its size on. A
// negative height keeps the control's natural height.
void SetNativeSizeRequest(wxWindow* window, int width, int height = -1);

// The width GTK has allocated to the window (what is on screen).
int GetNativeAllocatedWidth(wxWindow* window);

// Gives every one-line text box inside `parent` at least the height GTK
// needs for it: wxWidgets guesses it from the font and falls short when the
// desktop scales its text, and a box squeezed below that cuts its text.
void FitTextBoxesToTheirText(wxWindow* parent);

class wxTopLevelWindow;
// Lays a top-level window that was never shown out at the size it asked for.
// Otherwise GTK creates its native window at the least size of its content,
// the window system reports that size back once the window appears, and GTK
// lays the window out once at it, complaining of every box squeezed below
// its minimum.
void LayOutBeforeFirstShow(wxTopLevelWindow* window);
