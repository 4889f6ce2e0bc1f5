// The details pane with a selection in each pane's list: whatever order the
// lists ask in, the pane never shows one item's name with another's facts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "explorer/ui/file_prop_dlg.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "support/gui_support.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// The pane's controls as the user reads them.
enum { kName = 1006, kType = 1007, kVideo = 1032 };

class DetailsTwoLists : public RunningProgram {};

}  // namespace

// A video selected on the right, then a picture on the left and at once F3:
// both lists refresh with their selections kept and both ask for details.
TEST_F(DetailsTwoLists, ToggledModeAfterAQuickClickShowsTheClickedItemOnly) {
    TempDir pictures, videos;
    const std::string picture = pictures.file("pic.png"), video = videos.file("clip.mp4");
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=10 -t 1 -pix_fmt yuv420p '" +
                           video + "' && ffmpeg -v error -y -f lavfi -i testsrc=size=160x120 -frames:v 1 '" +
                           picture + "'").c_str()),
              0);
    Show(g_pLeftView, pictures, 1);
    Show(g_pRightView, videos, 1);

    ClickRow(g_pRightView->m_wndList, 0);
    ASSERT_TRUE(PumpUntil([&] { return g_pFilePropDlg->IsControlShown(kVideo); }, 30s));

    ClickRow(g_pLeftView->m_wndList, 0);
    Type(WXK_F3);  // its notice is answered at once
    PumpFor(3s);
    ASSERT_TRUE(PumpUntil([] { return !g_pFilePropDlg->IsBusy(); }, 30s));
    EXPECT_EQ(g_pFilePropDlg->GetControlText(kName), "pic.png");
    EXPECT_EQ(g_pFilePropDlg->GetControlText(kType), "PNG image");
    EXPECT_FALSE(g_pFilePropDlg->IsControlShown(kVideo)) << g_pFilePropDlg->GetControlText(kVideo);
}
