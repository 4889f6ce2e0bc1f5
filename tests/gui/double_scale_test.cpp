// The program on a screen the desktop scales by 200 % (GDK_SCALE=2, set for
// this test program): its pictures are drawn at the screen's own pixels,
// not drawn at half size and doubled.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>

#include "app/ui/credits_dlg.h"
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

// How many sharp steps (a large change of colour from one screen pixel to
// the next) lie inside side-by-side pairs of screen pixels, the fewer of the
// two ways to pair them: none for a picture drawn at half size and doubled,
// whether the doubling repeats its pixels or blends them.
int SharpStepsInsidePairs(const wxImage& shot) {
    int fewest = -1;
    for (int offset : {0, 1}) {
        int n = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = offset; x + 1 < shot.GetWidth(); x += 2) {
                const unsigned char* a = shot.GetData() + 3 * (y * shot.GetWidth() + x);
                if (std::abs(a[0] - a[3]) + std::abs(a[1] - a[4]) + std::abs(a[2] - a[5]) > 300) ++n;
            }
        fewest = fewest < 0 ? n : std::min(fewest, n);
    }
    return fewest;
}

// The screen's pixels of a window's client area part (in the window's own
// units, which are half the screen's).
wxImage GrabClientPart(wxWindow* window, const wxRect& part) {
    const wxPoint at = window->ClientToScreen(part.GetPosition());
    return GrabScreen(wxRect(at * 2, part.GetSize() * 2));
}

// Pixels clearly darker than the pale credits view.
int DarkPixels(const wxImage& shot) {
    return CountPixels(shot, [](const wxColour& c) { return c.Red() + c.Green() + c.Blue() < 3 * 160; });
}

void Press(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    PumpFor(300ms);
}

}  // namespace

TEST(DoubleScale, TheToolbarIconsAreDrawnAtTheScreensScale) {
    ASSERT_STREQ(std::getenv("GDK_SCALE"), "2");
    DialogAnswerer answer([](wxDialog*) { return static_cast<int>(wxID_OK); });
    CMainFrame* frame = StartProgramOnDesktop();
    ASSERT_NE(frame, nullptr);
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

// Help > About from the keyboard, then Alt+C for the credits: both faces and
// the roll over the credits face are drawn in the screen's own pixels, the
// box keeps its size, and the roll still darkens the picture under it.
TEST(DoubleScale, TheAboutPictureAndTheCreditsRollAreDrawnAtTheScreensScale) {
    bool looked = false;
    auto look = [&](CCreditsDlg* dlg) {
        ASSERT_TRUE(PumpUntil([&] { return dlg->IsShownOnScreen(); }));
        PumpFor(500ms);
        EXPECT_EQ(dlg->GetClientSize().x, 300);
        // The close mark's circle and cross, drawn in the screen's pixels.
        const wxRect mark(10, 10, 90, 90);
        EXPECT_GT(SharpStepsInsidePairs(GrabClientPart(dlg, mark)), 40) << "the about face is drawn doubled";

        Press('c', wxMOD_ALT);
        EXPECT_TRUE(dlg->IsShowingCredits());
        // The roll's first lines have come up into the view's clear band.
        ASSERT_TRUE(PumpUntil([&] { return dlg->PaintedFrames() > 40; }, 10s));
        EXPECT_GT(SharpStepsInsidePairs(GrabClientPart(dlg, mark)), 40) << "the credits face is drawn doubled";
        const wxImage band = GrabClientPart(dlg, wxRect(10, 200, 280, 140));
        EXPECT_GT(DarkPixels(band), 300) << "the roll is not shown over the credits face";
        EXPECT_GT(SharpStepsInsidePairs(band), 40) << "the roll is drawn doubled";
        looked = true;
    };
    // The About box runs for real; the inspection starts inside its loop.
    DialogAnswerer answer([&](wxDialog* d) {
        auto* about = dynamic_cast<CCreditsDlg*>(d);
        if (!about) return static_cast<int>(wxID_OK);
        wxTheApp->CallAfter([&look, about] {
            look(about);
            if (about->IsModal()) about->EndModal(wxID_OK);
        });
        return static_cast<int>(wxID_NONE);
    });
    CMainFrame* frame = StartProgramOnDesktop();
    ASSERT_NE(frame, nullptr);
    Press('h', wxMOD_ALT);
    Press('a');
    PumpUntil([&] { return looked; }, 20s);
    EXPECT_TRUE(looked);
    frame->Destroy();
}
