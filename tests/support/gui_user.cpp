/*
 * Implements the RunningProgram fixture. SetUp starts openbox and the program, waits for
 * activation and leaves conversion mode with F3, then records how many dialogs were already
 * answered so that Asked reports only the test's own. Input helpers move the real pointer, act and
 * pump events before the next step. Drag delegates to xdotool and ClipboardUris to xclip.
 */
#include "support/gui_user.h"

#include <wx/uiaction.h>

#include "app/settings.h"
#include "app/ui/main_frame.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/process.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace std::chrono_literals;

namespace testsupport {

void RunningProgram::SetUp() {
    ASSERT_TRUE(StartWindowManager());
    m_frame = StartProgram();
    ASSERT_NE(m_frame, nullptr);
    ASSERT_NE(g_pLeftView, nullptr);
    ASSERT_NE(g_pRightView, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsActive(); }, 20s));
    // Clicking the item area first gives the left pane focus, so F3 reaches it.
    if (m_fileMode && g_bConvertAndCopy) {
        Click(g_pLeftView->m_wndList->GetItemArea(), wxPoint(40, 40));
        Type(WXK_F3);
        ASSERT_TRUE(PumpUntil([] { return !g_bConvertAndCopy; }));
    }
    m_started = m_answer.titles().size();
}

void RunningProgram::TearDown() {
    // Destroy is deferred; the pump lets it complete before the next test starts the program
    // again.
    if (m_frame) m_frame->Destroy();
    PumpFor(50ms);
}

void RunningProgram::Show(CvsLeftView* pane, const TempDir& dir, int rows) {
    ASSERT_TRUE(pane->SelectPath(wxString::FromUTF8(dir.path().string())));
    ASSERT_TRUE(PumpUntil([&] { return pane->m_wndList->GetItemCount() == rows; }, 20s));
    // The row count can be reached before the final layout, hence the second wait on the item
    // area's height.
    ASSERT_TRUE(PumpUntil([&] { return pane->m_wndList->GetItemArea()->GetSize().y > 100; }, 20s));
}

void RunningProgram::Click(wxWindow* window, wxPoint at, bool right, bool twice) {
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(at));
    PumpFor(50ms);
    if (twice) sim.MouseDblClick();
    else sim.MouseClick(right ? wxMOUSE_BTN_RIGHT : wxMOUSE_BTN_LEFT);
    PumpFor(150ms);
}

void RunningProgram::ClickRow(CShellListCtrl* list, int row, bool right, bool twice) {
    wxRect rect;  // in the list's client coordinates, below its header
    ASSERT_TRUE(list->GetItemRect(row, rect));
    // The point lies 30 pixels in from the row's left edge and halfway down it: a row at y 40 with
    // height 20 is clicked at (rect.x + 30, 50).
    Click(list, wxPoint(rect.x + 30, rect.y + rect.height / 2), right, twice);
}

void RunningProgram::Type(int key, int modifiers) {
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    PumpFor(200ms);
}

void RunningProgram::Drag(const wxPoint& from, const wxPoint& to) {
    const std::string xdotool = FindSystemTool("xdotool");
    ASSERT_FALSE(xdotool.empty()) << "xdotool is not installed";
    std::vector<std::string> drag = {"mousemove", std::to_string(from.x), std::to_string(from.y), "sleep", "0.3",
                                     "mousedown", "1"};
    for (int step = 1; step <= 12; ++step) {
        // Each of the twelve steps moves along a straight line; from (0,0) to (120,60), step 3
        // lands at (30,15).
        const wxPoint p = from + (to - from) * step / 12;
        for (const std::string& a : {std::string("sleep"), std::string("0.08"), std::string("mousemove"),
                                     std::to_string(p.x), std::to_string(p.y)})
            drag.push_back(a);
    }
    for (const char* a : {"sleep", "0.4", "mouseup", "1"}) drag.push_back(a);
    ChildProcess user = SpawnProcess(xdotool, drag);
    ASSERT_TRUE(PumpUntil([&] { return user.HasEnded(); }, 15s));
}

std::string RunningProgram::ClipboardUris() {
    static const TempDir work;  // one /tmp for the tests that run side by side
    const std::string xclip = FindSystemTool("xclip");
    if (xclip.empty()) return {};
    SpawnOptions o;
    o.stdoutTo = OutputTo::File;
    o.stdoutFile = work.file("uris");
    ChildProcess child = SpawnProcess(xclip, {"-selection", "clipboard", "-t", "text/uri-list", "-o"}, o);
    // Pumping while xclip runs lets this program serve the clipboard request; after 5 s the file
    // is read anyway.
    PumpUntil([&] { return child.HasEnded(); }, 5s);
    std::string text = ReadFile(work.file("uris"));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::vector<std::string> RunningProgram::Asked() const {
    const auto& all = m_answer.titles();
    return {all.begin() + static_cast<long>(m_started), all.end()};
}

}  // namespace testsupport
