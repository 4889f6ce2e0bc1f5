#include "support/gui_program.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstdlib>

#include "app/ui/main_frame.h"
#include "platform/profile_store.h"
#include "support/gui_support.h"

namespace testsupport {

CMainFrame* StartProgram() {
    EXPECT_TRUE(wxTheApp->CallOnInit());
    CMainFrame* frame = GetMainFrame();
    EXPECT_NE(frame, nullptr);
    if (frame) {
        EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        // A window that starts maximised is maximised once it is on screen
        // (under a window manager): wait for its final size.
        if (AppProfile().GetProfileInt("MainFrame", "iWinState", 3) == 3 &&
            system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0) {
            PumpUntil([&] { return frame->IsMaximized(); }, std::chrono::seconds(3));
            PumpFor(std::chrono::milliseconds(200));
        }
    }
    return frame;
}

}  // namespace testsupport
