#pragma once

class CMainFrame;

namespace testsupport {

// Starts the program as its main() would (the whole start, in this process)
// and waits until the main window is on screen; nullptr, with a test failure,
// when it did not start. Dialogs the start shows need a DialogAnswerer.
CMainFrame* StartProgram();

}  // namespace testsupport
