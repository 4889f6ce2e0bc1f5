// The folder count of the details pane in the running program: the folder's
// real count when it is shown, following what lands in it; and a count asked
// from a worker thread once the list has gone.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>
#include <future>

#include "explorer/ui/file_prop_dlg.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "support/gui_support.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class DetailsCount : public RunningProgram {
protected:
    static wxString PaneName() { return g_pFilePropDlg ? g_pFilePropDlg->GetControlText(1006) : wxString(); }
    static bool PaneShows(const std::string& text) {
        return PumpUntil([&] { return PaneName() == wxString::FromUTF8(text); }, 10s);
    }
};

TEST_F(DetailsCount, FollowsFilesLandingInTheShownFolder) {
    TempDir dir, other;
    dir.write("a.mp4", "a");
    dir.write("b.mp4", "b");
    Show(g_pLeftView, dir, 2);
    Show(g_pRightView, other, 0);
    const std::string name = dir.path().filename().string();

    // Nothing selected: the pane shows the folder with its count.
    Click(g_pLeftView->m_wndList->GetItemArea(), wxPoint(60, 150));
    ASSERT_TRUE(PaneShows("2 items (" + name + ")")) << PaneName();

    // A download lands there: the list shows it, and the pane counts it.
    dir.write("landed.mp4", "new");
    ASSERT_TRUE(PumpUntil([] { return g_pLeftView->m_wndList->GetItemCount() == 3; }, 10s));
    EXPECT_TRUE(PaneShows("3 items (" + name + ")")) << PaneName();
    fs::remove(dir.file("a.mp4"));
    EXPECT_TRUE(PaneShows("2 items (" + name + ")")) << PaneName();
}

// Opening a folder from the list: the pane counts the folder now shown,
// not the row that sat at the clicked row's place.
TEST_F(DetailsCount, OpenedFolderShowsItsOwnCount) {
    TempDir dir, other;
    dir.write("sub/one.mp4", "1");
    dir.write("z.mp4", "z");
    Show(g_pLeftView, dir, 2);
    Show(g_pRightView, other, 0);
    ASSERT_EQ(g_pLeftView->m_wndList->GetItemText(0), "sub");
    ClickRow(g_pLeftView->m_wndList, 0, false, true);
    ASSERT_TRUE(PumpUntil([] { return g_pLeftView->GetCurrentFolder().EndsWith("/sub"); }, 10s));
    ASSERT_TRUE(PumpUntil([] { return g_pLeftView->m_wndList->GetItemCount() == 1; }, 10s));
    EXPECT_TRUE(PaneShows("1 item (sub)")) << PaneName();
}

// A details job may still hold a list that its window has destroyed: the
// count answers 0 and touches nothing, whether the list went while the job
// waited or before it asked.
TEST(DetailsCountWorker, AListThatClosesAnswersZero) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(0, 0), wxSize(600, 400));
    auto* list = new CShellListCtrl(frame, wxID_ANY);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    const auto ask = [list] { return CShellListCtrl::CountItemsForDetails(list, "/"); };

    auto waiting = std::async(std::launch::async, ask);
    // This thread answers; until it does, the job waits.
    ASSERT_EQ(waiting.wait_for(300ms), std::future_status::timeout);
    list->Destroy();  // the window goes before the question is answered
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), 0);

    auto late = std::async(std::launch::async, ask);
    ASSERT_EQ(late.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(late.get(), 0);
    EXPECT_EQ(ask(), 0);  // and on this thread
    frame->Destroy();
    PumpFor(50ms);
}

}  // namespace
