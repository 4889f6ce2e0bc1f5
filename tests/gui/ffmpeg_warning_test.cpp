// The start refuses to run without an FFmpeg library: it shows the warning and
// ends without a main window.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>

#include "app/ui/ffmpeg_warning.h"
#include "app/ui/gui_explorer_app.h"
#include "app/ui/main_frame.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_support.h"

using namespace testsupport;

TEST(FfmpegWarning, AMissingLibraryShowsTheWarningAndNoMainWindow) {
    auto& app = wxGetApp();
    ASSERT_FALSE(app.m_ffmpegLibraries.empty());
    app.m_ffmpegLibraries.back() = "libswscale-missing.so.99";

    wxString text1, text2, link;
    bool sawWarning = false;
    DialogAnswerer answer([&](wxDialog* dlg) {
        if (auto* warning = dynamic_cast<CFfmpegWarning*>(dlg)) {
            sawWarning = true;
            text1 = static_cast<wxStaticText*>(warning->FindWindow(ids::IDC_FFMPEG_TEXT1))->GetLabel();
            text2 = static_cast<wxStaticText*>(warning->FindWindow(ids::IDC_FFMPEG_TEXT2))->GetLabel();
            link = static_cast<wxHyperlinkCtrl*>(warning->FindWindow(ids::IDC_FFMPEG_LINK))->GetURL();
        }
        return wxID_CANCEL;
    });
    EXPECT_FALSE(app.CallOnInit());
    EXPECT_TRUE(sawWarning);
    EXPECT_EQ(answer.titles(), std::vector<std::string>{"FFmpeg Video Libraries"});
    EXPECT_TRUE(text1.StartsWith("Quorvane uses the award winning FFmpeg"));
    EXPECT_TRUE(text2.EndsWith("benefits of Quorvane."));
    EXPECT_TRUE(link.EndsWith("/ffmpeg.htm"));
    EXPECT_EQ(GetMainFrame(), nullptr);
    for (wxWindow* w : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<CMainFrame*>(w), nullptr);
}
