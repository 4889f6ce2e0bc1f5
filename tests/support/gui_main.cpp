/*
 * Provides the shared pumping and input helpers and the test executable's entry point. main gives
 * the run a fresh home, starts wxWidgets without OnInit and runs every test inside one activated
 * event loop. PumpUntil is the core of every wait: it yields and processes pending and idle events
 * in 5 ms rounds. openbox is spawned at most once per process, kept in g_wm and ended at exit.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <memory>
#include <thread>

#include "app/ui/gui_explorer_app.h"
#include "platform/process.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

wxIMPLEMENT_APP_NO_MAIN(CGUI_ExplorerApp);

extern char** environ;

namespace testsupport {

bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        // At the deadline pred() is checked once more, so a condition met during the last round
        // still counts.
        if (std::chrono::steady_clock::now() > end) return pred();
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void PumpFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    // The timeout is twice the duration, so the clock predicate ends the wait rather than the
    // timeout; for example, 100 ms pumps for about 100 ms.
    PumpUntil([&] { return std::chrono::steady_clock::now() > end; }, duration * 2);
}

void ClickAt(wxWindow* window, wxPoint client) {
    // wxDefaultPosition selects the centre, for example (400,300) in an 800x600 window.
    if (client == wxDefaultPosition) client = wxPoint(window->GetSize().x / 2, window->GetSize().y / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(client));
    PumpFor(std::chrono::milliseconds(100));
    sim.MouseClick();
    PumpFor(std::chrono::milliseconds(250));
}

namespace {
pid_t g_wm = 0;
void StopWindowManager() {
    if (g_wm > 0) {
        kill(g_wm, SIGTERM);
        waitpid(g_wm, nullptr, 0);
    }
}
}  // namespace

bool StartWindowManager() {
    // A second call reuses the openbox that is already running.
    if (g_wm > 0) return true;
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    if (posix_spawnp(&g_wm, "openbox", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    atexit(StopWindowManager);
    // openbox takes the WM_S0 selection once it manages the screen.
    return PumpUntil([] { return system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0; },
                     std::chrono::seconds(10));
}

std::string XdoTool(const std::vector<std::string>& args) {
    SpawnOptions options;
    options.stdoutTo = OutputTo::Pipe;
    options.stderrTo = OutputTo::Null;
    ChildProcess child = SpawnProcess("/usr/bin/xdotool", args, options);
    std::string out;
    child.ReadOutput(&out, nullptr);
    child.Wait();
    // A non-zero exit code discards whatever xdotool printed.
    return child.ExitCode() == 0 ? out : std::string();
}

}  // namespace testsupport

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing tests needs no display, so it returns before wxWidgets starts.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    testsupport::FreshHome home;
    // The program talks to the maker's server at start (update probe, alerts):
    // in tests that is a closed port on this machine unless a test serves one.
    setenv("QUORVANE_SERVER_URL", "http://127.0.0.1:9", 0);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start wxWidgets (no display?)\n");
        return 1;
    }
    int rc = 0;
    {
        // The loop stays active for every test, so the pumping helpers have a loop to dispatch
        // through.
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        rc = RUN_ALL_TESTS();
    }
    wxEntryCleanup();
    return rc;
}
