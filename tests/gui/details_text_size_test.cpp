// The details pane with the desktop's text at 150 %: its texts grow with the
// desktop's and stay whole inside the pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "explorer/ui/file_prop_dlg.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/process.h"
#include "support/gui_support.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// Control ids of the name and type lines and the two date labels with their values.
enum { kName = 1006, kType = 1007, kLabelModified = 1008, kLabelCreated = 1010, kModified = 1011, kCreated = 1013 };

class LargeText : public RunningProgram {};

// Run by the test below in a program started with the text at 150 %.
TEST_F(LargeText, DISABLED_PaneTextsGrowAndStayWhole) {
    TempDir dir;
    dir.write("notes.txt", "notes");
    Show(g_pLeftView, dir, 1);
    ClickRow(g_pLeftView->m_wndList, 0);
    ASSERT_TRUE(PumpUntil([] { return g_pFilePropDlg->GetControlText(kName) == "notes.txt" && !g_pFilePropDlg->IsBusy(); },
                          30s));
    // After the pane goes idle, a further pump gives its layout time to settle before anything is
    // measured.
    PumpFor(300ms);
    const wxRect pane = g_pFilePropDlg->GetClientRect();
    for (int id : {kName, kType, kLabelModified, kLabelCreated, kModified, kCreated}) {
        const wxWindow* c = g_pFilePropDlg->GetControl(id);
        ASSERT_TRUE(c->IsShown()) << id;
        // The extent is measured in the control's own font, so it grows with the desktop's text
        // scale.
        const wxSize text = c->GetTextExtent(c->GetLabel());
        // Text lower than 19 px is taken as drawn at the unscaled size.
        EXPECT_GE(text.y, 19) << id << ": text " << text.y << " px high, as at 100 %";
        EXPECT_GE(c->GetSize().y, text.y) << id << ": cut at the bottom";
        // The text itself, however wide its box.
        const wxRect shown(c->GetPosition(), wxSize(std::min(c->GetSize().x, text.x), c->GetSize().y));
        EXPECT_TRUE(pane.Contains(shown)) << id << " lies outside the pane";
    }
}

// Runs this same test program again as a child with GDK_DPI_SCALE=1.5, allowing only the disabled
// test above. The child's exit code carries that test's result. The child gets up to 150 s.
TEST(LargeDesktopText, DetailsPaneTextsGrowAndStayWhole) {
    SpawnOptions o;
    o.environment = {{"GDK_DPI_SCALE", "1.5"}};
    ChildProcess program = SpawnProcess(
        std::filesystem::read_symlink("/proc/self/exe").string(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=LargeText.DISABLED_PaneTextsGrowAndStayWhole"}, o);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.Wait(150s));
    EXPECT_EQ(program.ExitCode(), 0) << "the program with 150 % text failed the checks above";
}

}  // namespace
