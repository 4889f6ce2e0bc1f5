// The program on a screen the desktop scales by 200 % (GDK_SCALE=2, set for
// this test program): its pictures are drawn at the screen's own pixels,
// not drawn at half size and doubled.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/toolbar.h>

#include <cstdlib>

#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "platform/profile_store.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_screen.h"
#include "support/gui_support.h"
#include "support/gui_toolbar.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// How many 2 by 2 squares of screen pixels, on even positions, differ from
// left to right: none for a picture drawn at half size and doubled (the
// bar's own shading runs from top to bottom).
int SquaresWithDetail(const wxImage& shot) {
    int n = 0;
    for (int y = 0; y + 1 < shot.GetHeight(); y += 2)
        for (int x = 0; x + 1 < shot.GetWidth(); x += 2) {
            const unsigned char* a = shot.GetData() + 3 * (y * shot.GetWidth() + x);
            const unsigned char* c = a + 3 * shot.GetWidth();
            for (int k = 0; k < 3; ++k)
                if (a[k] != a[k + 3] || c[k] != c[k + 3]) {
                    ++n;
                    break;
                }
        }
    return n;
}

}  // namespace

TEST(DoubleScale, TheToolbarIconsAreDrawnAtTheScreensScale) {
    ASSERT_STREQ(std::getenv("GDK_SCALE"), "2");
    ASSERT_TRUE(StartWindowManager());
    AppProfile().WriteProfileInt("MainFrame", "Startup", 0);
    DialogAnswerer answer([](wxDialog*) { return static_cast<int>(wxID_OK); });
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }));
    PumpFor(500ms);
    wxToolBar* bar = frame->GetToolBar();
    for (int id : {ids::ID_PASTE_URL, ids::ID_SAVE_WEBPAGE_VIDEO, ids::ID_HELP_BUTTON}) {
        const wxRect tool = ToolScreenRect(bar, bar->GetToolPos(wxids::ToWx(id)));
        ASSERT_FALSE(tool.IsEmpty()) << id;
        // The screen's pixels are twice the window's: the tool's upper half
        // (its icon, above any caption) on screen.
        const wxImage shot = GrabScreen(wxRect(tool.GetPosition() * 2, wxSize(tool.width * 2, tool.height)));
        ASSERT_TRUE(shot.IsOk());
        EXPECT_GT(SquaresWithDetail(shot), 40) << "tool " << id << " is drawn doubled";
    }
    frame->Destroy();
}
