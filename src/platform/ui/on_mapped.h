#pragma once
#include <functional>

class wxTopLevelWindow;

// Runs action once the window is on the X server (mapped): at once when it
// already is. wxWidgets shows a new top-level window later than Show()
// returns, and what is asked of the window manager before that (a state, an
// opacity) is lost or taken for the window's first appearance.
void CallOnceMapped(wxTopLevelWindow* window, std::function<void()> action);
