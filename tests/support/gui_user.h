#pragma once
// A test that drives the running program as a user does: the whole start as
// main() runs it under a window manager, then real clicks and keys.
#include <gtest/gtest.h>
#include <wx/gdicmn.h>

#include <string>
#include <vector>

#include "support/gui_dialog_answer.h"

class CMainFrame;
class CvsLeftView;
class CShellListCtrl;
class wxWindow;

namespace testsupport {

class TempDir;

class RunningProgram : public ::testing::Test {
protected:
    // Starts the program and switches it to file mode (F3 in the left pane)
    // when it starts in conversion mode, unless a test clears m_fileMode.
    // Dialogs are answered with Cancel unless a test sets m_reply.
    void SetUp() override;
    void TearDown() override;

    // Shows `dir` in a pane and waits until its list holds `rows` rows on an
    // item area that the window manager has given its final size.
    static void Show(CvsLeftView* pane, const TempDir& dir, int rows);
    // A real click at a point of a window's client area.
    static void Click(wxWindow* window, wxPoint at, bool right = false, bool twice = false);
    // On the name of a row.
    static void ClickRow(CShellListCtrl* list, int row, bool right = false, bool twice = false);
    static void Type(int key, int modifiers = 0);
    // A drag with the left button between two screen points, in steps, by
    // xdotool (the toolkit's simulator cannot hold the button across a
    // drag-and-drop); returns when the button is up.
    static void Drag(const wxPoint& from, const wxPoint& to);

    // The files on the clipboard as another program reads them (xclip,
    // text/uri-list), without the line ends; the events are pumped
    // meanwhile, for this program serves them. Empty when xclip is missing.
    static std::string ClipboardUris();

    // What the program asked since the start (message texts or dialog titles).
    std::vector<std::string> Asked() const;

    CMainFrame* m_frame = nullptr;
    int m_reply = 0;  // 0: Cancel
    bool m_fileMode = true;  // false: the mode the program starts in
    DialogAnswerer m_answer{[this](wxDialog*) { return m_reply ? m_reply : static_cast<int>(wxID_CANCEL); }};
    size_t m_started = 0;
};

}  // namespace testsupport
