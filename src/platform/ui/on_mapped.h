#pragma once
#include <chrono>
#include <functional>

class wxTopLevelWindow;

// Runs action once the window is on the X server (mapped): at once when it
// already is. wxWidgets shows a new top-level window later than Show()
// returns, and what is asked of the window manager before that (a state, an
// opacity) is lost or taken for the window's first appearance.
void CallOnceMapped(wxTopLevelWindow* window, std::function<void()> action);

// Brings a minimised window back and returns once it is on screen where it
// was, the window manager's restoring animation over (it draws the window
// moving up from a corner), or after `limit`. Only the windows' own events
// are handled meanwhile, none of the user's. Does nothing to a window that
// is not minimised.
void RestoreAndWait(wxTopLevelWindow* window, std::chrono::milliseconds limit);
