#pragma once
#include <string>
#include <vector>

class CMainFrame;

namespace testsupport {

// Starts the program as its main() would (the whole start, in this process)
// and waits until the main window is on screen; nullptr, with a test failure,
// when it did not start. Dialogs the start shows need a DialogAnswerer.
// `arguments` are its command line after the program's name.
CMainFrame* StartProgram(const std::vector<std::string>& arguments = {});

// The start a returning user makes on a desktop: a window manager runs, the
// welcome dialog is off; waits until the main window is active and settled.
// nullptr, with a test failure, when it did not come up.
CMainFrame* StartProgramOnDesktop();

// Clicks into the web-address box, moves the mouse away again (a mouse
// resting on the box pastes the clipboard's address), types `address` over
// whatever the box held and presses Enter with `modifiers`.
void TypeAddress(CMainFrame* frame, const std::string& address, int modifiers = 0);

}  // namespace testsupport
