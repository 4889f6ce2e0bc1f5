#include "support/gui_program.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include "app/ui/main_frame.h"
#include "support/gui_support.h"

namespace testsupport {

CMainFrame* StartProgram() {
    EXPECT_TRUE(wxTheApp->CallOnInit());
    CMainFrame* frame = GetMainFrame();
    EXPECT_NE(frame, nullptr);
    if (frame) {
        EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    }
    return frame;
}

}  // namespace testsupport
