#pragma once
#include <string>

class wxTopLevelWindow;

// A window of another process as the owner of one of ours, as the desktop
// knows owned windows: ours stays above it, and the window manager treats ours
// as its dialog. On X11 the owner is named by its window id (XID).

// The id by which another process can name `window` as owner; empty when
// there is none (not shown yet, or no X11 display).
std::string NativeWindowIdText(wxTopLevelWindow* window);

// Makes the window named by `idText` (as NativeWindowIdText gives it) the
// owner of `window`, from the moment it is shown. Nothing happens when the
// text is no id, the owner is gone or the display is not X11.
void SetForeignOwner(wxTopLevelWindow* window, const std::string& idText);
