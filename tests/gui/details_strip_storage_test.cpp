// A good video whose thumbnail strip cannot be written under its usual name
// or in its usual folder, clicked in the running program: the pane shows the
// video's picture and media information and never calls it corrupt.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <wx/uiaction.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/ui/main_frame.h"
#include "explorer/thumbnail_cache.h"
#include "explorer/ui/file_prop_dlg.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// Control ids of the pane's type line and video line, read through GetControlText.
constexpr int kType = 1007, kVideoLine = 1032;
// Both notices are looked for inside the type line: the first must never appear for this good
// video, the second only where the strip could not be written.
const std::string kCorrupt = "(video is corrupt or has invalid filename)";
const std::string kNotStored = "(the thumbnail could not be stored)";

// Makes a two-second mpeg4 clip with no sound. Its fatal failure stops the caller through
// ASSERT_NO_FATAL_FAILURE.
void MakeClip(const std::string& path) {
    ChildProcess ffmpeg = SpawnProcess(FindSystemTool("ffmpeg"),
                                       {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x90:rate=25:duration=2",
                                        "-c:v", "mpeg4", path},
                                       SpawnOptions{});
    ffmpeg.Wait();
    ASSERT_EQ(ffmpeg.ExitCode(), 0) << path;
}

// Each test makes its video before calling Start, because Start waits for the left list to hold
// exactly one item.
class StripStorage : public ::testing::Test {
protected:
    void Start() {
        ASSERT_TRUE(StartWindowManager());
        m_frame = StartProgram();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return m_frame->IsActive(); }, 20s));
        ASSERT_TRUE(g_pLeftView->SelectPath(wxString::FromUTF8(m_videos.path().string())));
        ASSERT_TRUE(PumpUntil([&] { return g_pLeftView->m_wndList->GetItemCount() == 1; }, 20s));
    }
    // Destroys whatever main frame exists, then pumps so that the destruction is handled before
    // the next test.
    void TearDown() override {
        if (GetMainFrame()) GetMainFrame()->Destroy();
        PumpFor(50ms);
    }
    // Clicks the one video and waits until the pane shows its media information.
    void ClickTheVideo(const std::string& path) {
        wxRect rect;
        ASSERT_TRUE(g_pLeftView->m_wndList->GetItemRect(0, rect));
        wxUIActionSimulator sim;
        sim.MouseMove(g_pLeftView->m_wndList->ClientToScreen(wxPoint(rect.x + 30, rect.y + rect.height / 2)));
        PumpFor(50ms);
        sim.MouseClick();
        // The wait also checks the path, so the checks after it read this video's facts. On a
        // timeout, the message carries the type line, where a corrupt or not-stored notice would
        // show.
        EXPECT_TRUE(PumpUntil(
            [&] {
                return g_pFilePropDlg && !g_pFilePropDlg->IsBusy() && g_pFilePropDlg->GetFilePath() == path &&
                       g_pFilePropDlg->GetControlText(kVideoLine) != "";
            },
            30s))
            << "type: " << (g_pFilePropDlg ? g_pFilePropDlg->GetControlText(kType) : wxString());
    }
    // Dereferences g_pFilePropDlg, so it is used only after ClickTheVideo has seen the pane.
    std::string Type() const { return g_pFilePropDlg->GetControlText(kType).utf8_string(); }

    TempDir m_videos;
    CMainFrame* m_frame = nullptr;
    // Every dialog the program opens during a test is cancelled.
    DialogAnswerer m_answer{[](wxDialog*) { return static_cast<int>(wxID_CANCEL); }};
};

}  // namespace

// A name of 255 bytes: "<stem>_s.bmp" would be longer than a file name may be.
TEST_F(StripStorage, AVideoWithTheLongestNameShowsItsFactsAndKeepsItsStrip) {
    // 251 bytes of stem plus ".mp4" make 255, the longest name. The stem plus "_s.bmp" would be
    // 251 + 6 = 257, so the strip must be stored under another name that StripPathFor still finds.
    const std::string video = m_videos.file(std::string(251, 'n') + ".mp4");
    ASSERT_NO_FATAL_FAILURE(MakeClip(video));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ClickTheVideo(video));
    EXPECT_TRUE(g_pFilePropDlg->GetControlText(kVideoLine).StartsWith("mpeg4"));
    EXPECT_EQ(Type().find(kCorrupt), std::string::npos) << Type();
    EXPECT_EQ(Type().find(kNotStored), std::string::npos) << Type();
    EXPECT_TRUE(std::filesystem::exists(StripPathFor(GetThumbnailsFolder(), video)));
}

// The thumbnail folder is on a read-only disk.
TEST_F(StripStorage, AReadOnlyThumbnailFolderShowsTheFactsAndSaysThePictureWasNotStored) {
    const std::string video = m_videos.file("clip.mp4");
    ASSERT_NO_FATAL_FAILURE(MakeClip(video));
    const std::string folder = GetThumbnailsFolder();
    // The folder must exist to be mounted over. Mounting needs privilege, so without it the test
    // is skipped rather than failed.
    std::filesystem::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a read-only file system over the thumbnail folder: " << std::strerror(errno);
    // Unmount's destructor runs on every way out of this test, failed assertions included.
    // MNT_DETACH lets the unmount go through even while something still uses the folder.
    struct Unmount {
        std::string folder;
        ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
    } unmount{folder};
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ClickTheVideo(video));
    EXPECT_TRUE(g_pFilePropDlg->GetControlText(kVideoLine).StartsWith("mpeg4"));
    EXPECT_EQ(Type().find(kCorrupt), std::string::npos) << Type();
    // Here the not-stored notice must be shown, and still without the corrupt notice.
    EXPECT_NE(Type().find(kNotStored), std::string::npos) << Type();
    // On the read-only mount no strip can have been written.
    EXPECT_FALSE(std::filesystem::exists(StripPathFor(folder, video)));
}
