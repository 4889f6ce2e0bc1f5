// The running program's file list while other programs change the shown
// folder: new, removed, renamed and growing files show, the selected file
// stays selected and the view stays where the user scrolled it; a big start
// folder fills the list after the window is up.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "resources/resource_ids.h"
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

// A link's row shows its target's size and time: when the target, in a
// folder no pane shows, grows, is renamed away or made anew, the row follows
// without F5.
TEST_F(FolderChanges, ALinkRowFollowsItsTarget) {
    TempDir dir, other;
    other.write("clip.mp4", "x");
    ASSERT_EQ(symlink(other.file("clip.mp4").c_str(), dir.file("clip.lnk").c_str()), 0);
    Show(g_pLeftView, dir, 1);
    CShellListCtrl* list = g_pLeftView->m_wndList;
    ASSERT_EQ(list->GetItemText(0, 1), "1 KB");
    PumpFor(1s);  // the watcher's thread takes up the new folder and its link

    std::ofstream(other.file("clip.mp4"), std::ios::app) << std::string(5000, 'g');
    EXPECT_TRUE(PumpUntil([&] { return list->GetItemText(0, 1) == "5 KB"; }, 10s)) << list->GetItemText(0, 1);
    rename(other.file("clip.mp4").c_str(), other.file("away.mp4").c_str());
    // A broken link shows its own size: its target's path.
    EXPECT_TRUE(PumpUntil([&] { return list->GetItemText(0, 1) == "1 KB"; }, 10s)) << list->GetItemText(0, 1);
    other.write("clip.mp4", std::string(9000, 'n'));
    EXPECT_TRUE(PumpUntil([&] { return list->GetItemText(0, 1) == "9 KB"; }, 10s)) << list->GetItemText(0, 1);
}

// Create Shortcut makes a link that the list types as its target and
// describes as "Shortcut to <name>" in the row's tip.
TEST_F(FolderChanges, CreateShortcutShowsTheTargetsTypeAndADescription) {
    TempDir dir;
    dir.write("clip.mp4", std::string(3000, 'v'));
    Show(g_pLeftView, dir, 1);
    CShellListCtrl* list = g_pLeftView->m_wndList;
    const wxString videoType = list->GetItemText(0, 2);
    ClickRow(list, 0);
    PumpFor(300ms);  // the menu's entries follow the selection at idle time

    // File > Create > Shortcut with the keyboard.
    wxMenu* file = m_frame->GetMenuBar()->GetMenu(0);
    const int shortcut = wxids::ToWx(ids::ID_FILE_CREATE_SHORTCUT);
    int downs = 0, inner = -1;
    for (wxMenuItem* item : file->GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu(); sub && sub->FindItem(shortcut)) {
            inner = 0;
            for (wxMenuItem* entry : sub->GetMenuItems()) {
                if (entry->GetId() == shortcut) break;
                if (!entry->IsSeparator() && entry->IsEnabled()) ++inner;
            }
            break;
        }
        if (!item->IsSeparator() && item->IsEnabled()) ++downs;
    }
    ASSERT_GE(inner, 0);
    wxUIActionSimulator sim;
    sim.Char('F', wxMOD_ALT);
    PumpFor(500ms);
    for (int i = 0; i < downs; ++i) {
        sim.Char(WXK_DOWN);
        PumpFor(100ms);
    }
    sim.Char(WXK_RIGHT);
    PumpFor(300ms);
    for (int i = 0; i < inner; ++i) {
        sim.Char(WXK_DOWN);
        PumpFor(100ms);
    }
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 2; }, 10s));
    char target[4096] = {};
    ASSERT_GT(readlink(dir.file("clip.lnk").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), dir.file("clip.mp4"));

    const long link = list->GetItemText(0) == "clip.lnk" ? 0 : 1;
    ASSERT_EQ(list->GetItemText(link), "clip.lnk");
    EXPECT_EQ(list->GetItemText(link, 2), videoType);
    EXPECT_EQ(list->GetItemText(link, 1), "3 KB");

    wxRect row;
    ASSERT_TRUE(list->GetItemRect(link, row));
    sim.MouseMove(list->ClientToScreen(wxPoint(row.x + 30, row.y + row.height / 2)));
    EXPECT_TRUE(PumpUntil([&] { return list->GetItemArea()->GetToolTipText() == "Shortcut to clip.mp4"; }, 5s))
        << list->GetItemArea()->GetToolTipText();
    ASSERT_TRUE(list->GetItemRect(1 - link, row));
    sim.MouseMove(list->ClientToScreen(wxPoint(row.x + 30, row.y + row.height / 2)));
    EXPECT_TRUE(PumpUntil([&] { return list->GetItemArea()->GetToolTipText().empty(); }, 5s));
}

// rm -rf of the folder a pane shows, from another program: the pane moves
// to the nearest folder above it that is still there, in both panes, and F5
// then keeps it there.
TEST_F(FolderChanges, AFolderRemovedWhileShownGivesWayToTheNearestFolderAbove) {
    TempDir dir;
    dir.write("keep.mp4", "x");
    dir.write("doomed/deeper/a.mp4", "x");
    dir.write("doomed/deeper/b.mp4", "x");
    const std::string deeper = dir.file("doomed/deeper");
    for (CvsLeftView* pane : {static_cast<CvsLeftView*>(g_pRightView), g_pLeftView}) {
        ASSERT_TRUE(pane->SelectPath(wxString::FromUTF8(deeper)));
        ASSERT_TRUE(PumpUntil([&] { return pane->m_wndList->GetItemCount() == 2; }, 20s));
    }
    PumpFor(300ms);
    ASSERT_EQ(std::system(("rm -rf '" + dir.file("doomed") + "'").c_str()), 0);
    for (CvsLeftView* pane : {static_cast<CvsLeftView*>(g_pRightView), g_pLeftView}) {
        EXPECT_TRUE(PumpUntil([&] {
            return pane->GetCurrentFolder() == wxString::FromUTF8(dir.path().string()) &&
                   Names(pane->m_wndList) == std::vector<std::string>{"keep.mp4"};
        }, 10s)) << pane->GetCurrentFolder() << " " << pane->m_wndList->GetItemCount();
    }
    ClickRow(g_pLeftView->m_wndList, 0);
    Type(WXK_F5);
    PumpFor(500ms);
    EXPECT_EQ(g_pLeftView->GetCurrentFolder(), wxString::FromUTF8(dir.path().string()));
    EXPECT_EQ(Names(g_pLeftView->m_wndList), std::vector<std::string>{"keep.mp4"});
    EXPECT_TRUE(Asked().empty());
}

}  // namespace
