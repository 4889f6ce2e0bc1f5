#pragma once
#include <cstdint>

class wxTopLevelWindow;

// Gives a top-level window a constant opacity (255 opaque, 0 invisible),
// also while it is shown: wxWidgets 3.2.2 on GTK accepts a new value only
// before the window is first shown. The desktop shows it only under a
// compositing window manager. False when the window has no native widget.
bool SetWindowOpacity(wxTopLevelWindow* window, std::uint8_t alpha);
