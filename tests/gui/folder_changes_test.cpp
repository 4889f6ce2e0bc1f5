// The running program's file list while other programs change the shown
// folder: new, removed, renamed and growing files show, the selected file
// stays selected and the view stays where the user scrolled it; a big start
// folder fills the list after the window is up.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "support/gui_support.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> Names(CShellListCtrl* list) {
    std::vector<std::string> out;
    for (long i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i).utf8_string());
    return out;
}

std::vector<std::string> Selected(CShellListCtrl* list) {
    std::vector<std::string> out;
    for (int r : list->GetSelectedRows()) out.push_back(list->GetItemText(r).utf8_string());
    return out;
}

std::string Clip(int i) { return "clip" + std::to_string(i) + ".mp4"; }

class FolderChanges : public RunningProgram {};

TEST_F(FolderChanges, OutsideChangesShowWhileTheSelectionAndTheViewStay) {
    TempDir dir;
    std::vector<std::string> expected;
    for (int i = 100; i < 300; ++i) {
        dir.write(Clip(i), "x");
        expected.push_back(Clip(i));
    }
    Show(g_pLeftView, dir, 200);
    CShellListCtrl* list = g_pLeftView->m_wndList;
    ClickRow(list, 5);
    ASSERT_EQ(Selected(list), std::vector<std::string>{Clip(105)});

    // The wheel takes the view away from the selected row.
    wxWindow* rows = list->GetItemArea();
    wxUIActionSimulator().MouseMove(rows->ClientToScreen(wxPoint(60, rows->GetSize().y / 2)));
    PumpFor(100ms);
    ASSERT_EQ(system("xdotool click --repeat 12 --delay 20 5"), 0);
    ASSERT_TRUE(PumpUntil([&] { return list->GetTopItem() > 20; }, 5s)) << list->GetTopItem();
    PumpFor(300ms);
    const long top = list->GetTopItem();

    // Other programs: one file above the view, one below, one removed, one
    // renamed, and the selected file grows.
    dir.write("a-new.mp4", "n");
    dir.write("zz-new.mp4", "n");
    unlink(dir.file(Clip(150)).c_str());
    rename(dir.file(Clip(200)).c_str(), dir.file("clip200-renamed.mp4").c_str());
    std::ofstream(dir.file(Clip(105)), std::ios::app) << std::string(5000, 'g');
    std::erase(expected, Clip(150));
    std::erase(expected, Clip(200));
    for (const char* added : {"a-new.mp4", "zz-new.mp4", "clip200-renamed.mp4"}) expected.push_back(added);
    std::sort(expected.begin(), expected.end());

    const long grown = std::find(expected.begin(), expected.end(), Clip(105)) - expected.begin();
    EXPECT_TRUE(PumpUntil([&] { return Names(list) == expected && list->GetItemText(grown, 1) == "5 KB"; }, 10s))
        << list->GetItemCount() << " " << list->GetItemText(grown, 1);
    PumpFor(600ms);  // the watcher's later reports, if any
    EXPECT_EQ(Selected(list), std::vector<std::string>{Clip(105)});
    EXPECT_EQ(list->GetItemText(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED)), Clip(105));
    EXPECT_EQ(list->GetTopItem(), top);

    // A file that keeps growing, as a download does, never moves the view.
    for (int i = 0; i < 20; ++i) {
        std::ofstream(dir.file("zz-new.mp4"), std::ios::app) << std::string(1000, 'd');
        PumpFor(50ms);
    }
    PumpFor(600ms);
    EXPECT_EQ(list->GetTopItem(), top);
    EXPECT_EQ(Selected(list), std::vector<std::string>{Clip(105)});
}

// A start folder of many files: the list fills once the window is up.
class BigStartFolder : public RunningProgram {
protected:
    void SetUp() override {
        for (int i = 0; i < 5000; ++i) m_dir.write(Clip(10000 + i), "");
        const char* config = getenv("XDG_CONFIG_HOME");
        ASSERT_NE(config, nullptr);
        std::filesystem::create_directories(config);
        std::ofstream(std::string(config) + "/user-dirs.dirs")
            << "XDG_VIDEOS_DIR=\"" << m_dir.path().string() << "\"\nXDG_DOCUMENTS_DIR=\"" << m_dir.path().string()
            << "\"\n";
        RunningProgram::SetUp();
    }
    TempDir m_dir;
};

TEST_F(BigStartFolder, FillsBothListsAfterTheStart) {
    for (CvsLeftView* pane : {static_cast<CvsLeftView*>(g_pLeftView), static_cast<CvsLeftView*>(g_pRightView)}) {
        CShellListCtrl* list = pane->m_wndList;
        ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 5000; }, 20s)) << list->GetItemCount();
        EXPECT_EQ(list->GetFolderPath(), m_dir.path().string());
        EXPECT_EQ(list->GetItemText(0), Clip(10000));
        EXPECT_EQ(list->GetItemText(4999), Clip(14999));
    }
    // Changes after the start show as usual.
    unlink(m_dir.file(Clip(10000)).c_str());
    EXPECT_TRUE(PumpUntil([&] { return g_pLeftView->m_wndList->GetItemText(0) == Clip(10001); }, 10s));
}

}  // namespace
