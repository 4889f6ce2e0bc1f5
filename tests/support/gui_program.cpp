/*
 * Starts the application in this process by swapping wxTheApp's command line for one CallOnInit
 * and then restoring it. It then waits for the main window to appear and, under a window manager,
 * to finish maximising. StartProgramOnDesktop adds a window manager and a profile setting on top
 * of this. TypeAddress drives the address box with simulated mouse and keys, pumping events
 * between steps.
 */
#include "support/gui_program.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>

#include "app/ui/main_frame.h"
#include "capture/ui/combo_box_url_video.h"
#include "platform/profile_store.h"
#include "support/gui_support.h"

namespace testsupport {

namespace {

std::vector<std::string> CommandLine() {
    std::vector<std::string> line;
    for (const wxString& a : wxTheApp->argv.GetArguments()) line.push_back(a.utf8_string());
    return line;
}

// The command line the application reads, as main hands it over.
void SetCommandLine(std::vector<std::string> line) {
    std::vector<char*> argv;
    // The pointers point into line's strings, which stay alive until Init below has run.
    for (std::string& a : line) argv.push_back(a.data());
    argv.push_back(nullptr);
    wxTheApp->argc = static_cast<int>(line.size());
    wxTheApp->argv.Init(wxTheApp->argc, argv.data());
}

}  // namespace

CMainFrame* StartProgram(const std::vector<std::string>& arguments) {
    const std::vector<std::string> own = CommandLine();
    // When the executable's own command line is empty, argv[0] falls back to "Halvergent".
    std::vector<std::string> line = {own.empty() ? std::string("Halvergent") : own.front()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    SetCommandLine(line);  // for this start only
    const bool started = wxTheApp->CallOnInit();
    // The executable's own command line is restored whether or not the start succeeded.
    SetCommandLine(own);
    EXPECT_TRUE(started);
    CMainFrame* frame = GetMainFrame();
    EXPECT_NE(frame, nullptr);
    if (frame) {
        EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        // A window that starts maximised is maximised once it is on screen
        // (under a window manager): wait for its final size.
        if (AppProfile().GetProfileInt("MainFrame", "iWinState", 3) == 3 &&
            system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0) {
            // Missing the maximised state within 3 s is not a failure; the extra 200 ms lets the
            // layout settle.
            PumpUntil([&] { return frame->IsMaximized(); }, std::chrono::seconds(3));
            PumpFor(std::chrono::milliseconds(200));
        }
    }
    return frame;
}

CMainFrame* StartProgramOnDesktop() {
    if (!StartWindowManager()) {
        ADD_FAILURE() << "no window manager";
        return nullptr;
    }
    // Written before the start, so OnInit reads Startup as 0.
    AppProfile().WriteProfileInt("MainFrame", "Startup", 0);
    CMainFrame* frame = StartProgram();
    if (!frame) return nullptr;
    if (!PumpUntil([&] { return frame->IsActive(); })) {
        ADD_FAILURE() << "the main window never became active";
        return nullptr;
    }
    PumpFor(std::chrono::milliseconds(500));
    return frame;
}

void TypeAddress(CMainFrame* frame, const std::string& address, int modifiers) {
    using namespace std::chrono_literals;
    wxTextCtrl* edit = frame->m_pUrlCombo->GetTextCtrl();
    // In a void function, an ASSERT failure only returns from this function; the caller continues.
    ASSERT_NE(edit, nullptr);
    const wxRect box = edit->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(box.x + box.width / 2, box.y + box.height / 2);
    PumpFor(50ms);
    sim.MouseClick();
    sim.MouseMove(box.x + box.width / 2, box.y + 200);
    ASSERT_TRUE(PumpUntil([&] {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus == edit || focus == frame->m_pUrlCombo;
    }));
    PumpFor(100ms);
    sim.Char('a', wxMOD_CONTROL);  // over whatever the box held
    PumpFor(100ms);
    sim.Text(address.c_str());
    // Enter is pressed only once the combo reports exactly the typed text, not while characters
    // are still arriving.
    ASSERT_TRUE(PumpUntil([&] { return frame->m_pUrlCombo->GetUrlText() == address; }))
        << "typed: \"" << frame->m_pUrlCombo->GetUrlText() << "\"";
    sim.Char(WXK_RETURN, modifiers);
}

}  // namespace testsupport
