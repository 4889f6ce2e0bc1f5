// Burn CD/DVD... from the running program's File menu, on a machine without
// a disc writer: the user is told, and no copy stays behind.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>

#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "explorer/disc_burn.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/paths.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Down presses from the first entry of the File menu to the entry `id`:
// the keyboard skips separators and disabled entries.
int DownsTo(wxMenuBar* bar, int id) {
    wxMenu* file = bar->GetMenu(0);
    int downs = 0;
    for (wxMenuItem* item : file->GetMenuItems()) {
        if (item->GetId() == id) return downs;
        if (!item->IsSeparator() && item->IsEnabled()) ++downs;
    }
    return -1;
}

TEST(BurnDisc, WithoutAWriterNothingStaysInTheStagingFolder) {
    if (!ListBurnDrives().empty()) GTEST_SKIP() << "this machine has a disc writer";
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    ASSERT_TRUE(StartWindowManager());
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }, 20s));
    const size_t started = answer.titles().size();

    // A copy an earlier try left behind, and a video to burn.
    const std::string staging = GetDataFolder() + "Burn/";
    fs::create_directories(staging);
    std::ofstream(staging + "old clip.mp4") << "left";
    TempDir dir;
    dir.write("clip.mp4", std::string(100000, 'v'));
    ASSERT_TRUE(g_pLeftView->SelectPath(wxString::FromUTF8(dir.path().string())));
    CShellListCtrl* list = g_pLeftView->m_wndList;
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 1 && list->GetItemArea()->GetSize().y > 100; }, 20s));

    wxUIActionSimulator sim;
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(0, row));
    sim.MouseMove(list->ClientToScreen(wxPoint(row.x + 30, row.y + row.height / 2)));
    PumpFor(50ms);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return list->GetSelectedItemCount() == 1; }));
    PumpFor(300ms);  // the menu's entries follow the selection at idle time

    const int downs = DownsTo(frame->GetMenuBar(), wxids::ToWx(ids::ID_FILE_BURN_DISC));
    ASSERT_GE(downs, 0);
    sim.Char('F', wxMOD_ALT);
    PumpFor(500ms);
    for (int i = 0; i < downs; ++i) {
        sim.Char(WXK_DOWN);
        PumpFor(100ms);
    }
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return answer.titles().size() > started; }, 10s));
    EXPECT_EQ(answer.titles()[started], "No disc writer was found.");
    PumpFor(200ms);
    EXPECT_TRUE(fs::is_empty(staging));
    EXPECT_EQ(ReadFile(dir.file("clip.mp4")).size(), 100000u);
    frame->Destroy();
    PumpFor(50ms);
}

}  // namespace
