#pragma once
#include <functional>

// Runs `initialise`, the toolkit's own start, without OpenGL: no window of the
// program draws with it, and setting it up costs about a third of the time to
// the first window and half the memory. The setting applies to this process
// only: programs started later (players, the browser) get the environment as
// the user set it, and a user who set GDK_GL keeps that choice.
// When no session bus can be found, the toolkit's start does not start one
// either (its accessibility bridge would, through dbus-launch). Only the
// bridge keeps that answer; the program's own bus calls (through GIO) and
// programs started later see the environment as the user set it.
bool StartToolkitWithoutGl(const std::function<bool()>& initialise);

// True when the toolkit was started without OpenGL: an embedded browser must
// then draw without it too (it would warn and fall back at every page).
bool ToolkitStartedWithoutGl();
