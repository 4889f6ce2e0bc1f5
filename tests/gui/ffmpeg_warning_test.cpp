// The start refuses to run without an FFmpeg library: it shows the warning and
// ends without a main window.
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>
#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "app/ui/ffmpeg_warning.h"
#include "app/ui/gui_explorer_app.h"
#include "app/ui/main_frame.h"
#include "platform/paths.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"

using namespace testsupport;

namespace {

// A thumbnail of yesterday in the cache, which a start cleans up; its path.
std::string YesterdaysThumbnail() {
    std::filesystem::create_directories(GetThumbnailsFolder());
    const std::string path = GetThumbnailsFolder() + "yesterday_s.bmp";
    { std::ofstream(path) << "x"; }
    const time_t yesterday = time(nullptr) - 26 * 3600;
    const timeval times[2] = {{yesterday, 0}, {yesterday, 0}};
    EXPECT_EQ(utimes(path.c_str(), times), 0);
    return path;
}

}  // namespace

TEST(FfmpegWarning, AMissingLibraryShowsTheWarningAndNoMainWindow) {
    // The window is built while the libraries are checked, but it starts no
    // work before the answer: the old thumbnail stays.
    const std::string oldThumbnail = YesterdaysThumbnail();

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
    EXPECT_EQ(access(oldThumbnail.c_str(), F_OK), 0);
}

TEST(FfmpegWarning, WithEveryLibraryTheWindowShowsAndStartsItsWork) {
    const std::string oldThumbnail = YesterdaysThumbnail();
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });  // the welcome dialog
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShownOnScreen());
    EXPECT_NE(access(oldThumbnail.c_str(), F_OK), 0);
    frame->Destroy();
}
