#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

class wxWindow;

// Helpers for tests that run real windows on their own X server. The test
// executable's main (gui_main.cpp) gives every process a fresh HOME, starts
// wxWidgets with the program's application object (OnInit is not run: a test
// that wants the whole start calls wxTheApp->CallOnInit()) and activates an
// event loop, so the helpers below can dispatch events.
namespace testsupport {

// Dispatches pending events (and idle processing) until pred() holds or the
// time runs out; returns pred()'s last value.
bool PumpUntil(const std::function<bool()>& pred,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Dispatches events for the given time.
void PumpFor(std::chrono::milliseconds duration);

// A real left click (the mouse moved there first) at a point of a window's
// client area, its centre by default; events are dispatched a moment after.
void ClickAt(wxWindow* window, wxPoint client = wxDefaultPosition);

// Starts openbox on the test's X server and waits until it manages windows;
// false when it could not be started. It is ended when the process exits.
bool StartWindowManager();

// What an xdotool command on the test's X server prints; empty when it fails.
std::string XdoTool(const std::vector<std::string>& args);

}  // namespace testsupport
