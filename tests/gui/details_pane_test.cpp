// The details pane on a real video: the worker runs the thumbnail executable,
// the pane shows a frame, its time stamp and the media facts; the slide-show
// box drives the timer and the profile.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <filesystem>

#include "explorer/details_hooks.h"
#include "explorer/current_path.h"
#include "explorer/details_jobs.h"
#include "explorer/ui/file_prop_dlg.h"
#include "explorer/ui/file_properties.h"
#include "platform/process.h"
#include "platform/profile_store.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// A fixture that builds a frame holding a CFileProperties, waits for the global pane pointer to be
// set, and then drives that pane directly through RequestDetails, with no list or running program
// around it. TearDown stops the pane's jobs, destroys the frame and clears the global, so the next
// SetUp waits for the new pane instead of passing at once on a stale pointer. MakeClip runs ffmpeg
// to completion before returning its path, and Select records the current path before asking for
// details.
class DetailsPane : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "details", wxDefaultPosition, wxSize(900, 220));
        m_holder = new CFileProperties(m_frame);
        m_frame->Show();
        ASSERT_TRUE(testsupport::PumpUntil([] { return g_pFilePropDlg != nullptr; }));
        m_pane = g_pFilePropDlg;
    }
    void TearDown() override {
        m_pane->StopJobs();
        m_frame->Destroy();
        // A top-level frame's Destroy is deferred to idle time; the short pump lets it run before
        // the global is cleared.
        testsupport::PumpFor(50ms);
        g_pFilePropDlg = nullptr;
    }

    // A 2.5-second clip.
    std::string MakeClip(const std::string& name) {
        const std::string path = m_dir.file(name);
        // Arguments go as a list, so the path needs no shell quoting; Wait blocks until the file
        // is fully written.
        ChildProcess ffmpeg = SpawnProcess(
            FindSystemTool("ffmpeg"),
            {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x90:rate=25:duration=2.5",
             "-c:v", "libx264", "-pix_fmt", "yuv420p", path},
            SpawnOptions{});
        ffmpeg.Wait();
        // A failed encode is reported, but the path is still returned and the test goes on.
        EXPECT_EQ(ffmpeg.ExitCode(), 0);
        return path;
    }

    void Select(const std::string& path) {
        SetCurrentPath(path);
        m_pane->RequestDetails(path, "MP4 video", "today", "10 KB", "today", path, wxNullBitmap,
                               nullptr);
    }

    testsupport::TempDir m_dir;
    wxFrame* m_frame = nullptr;
    CFileProperties* m_holder = nullptr;
    CFilePropDlg* m_pane = nullptr;
};

TEST_F(DetailsPane, VideoShowsAFrameItsLengthAndRunsTheSlideShow) {
    const std::string clip = MakeClip("trip_one.mp4");
    Select(clip);
    // Idle alone is not waited on: the length text is what shows that this clip's facts have
    // arrived.
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return !m_pane->IsBusy() && m_pane->GetControlText(1022) != ""; }, 20s));
    EXPECT_TRUE(m_pane->GetPicture().IsOk());
    EXPECT_EQ(m_pane->GetPicture().GetHeight(), 120);
    // The clip lasts 2.5 seconds, so its length begins with "00:00:02.".
    EXPECT_TRUE(m_pane->GetControlText(1022).StartsWith("00:00:02.")) << m_pane->GetControlText(1022);
    // The file name "trip_one.mp4" is shown here as "trip one", with the underscore as a space and
    // no extension.
    EXPECT_EQ(m_pane->GetControlText(1020), "trip one");
    EXPECT_EQ(m_pane->GetControlText(1024), "160");
    EXPECT_EQ(m_pane->GetControlText(1006), "trip_one.mp4");
    EXPECT_TRUE(m_pane->IsControlShown(1016));
    EXPECT_EQ(m_pane->GetControlText(1016).size(), 8u);  // HH:MM:SS
    EXPECT_TRUE(m_pane->IsExpandable());
    // The box is ticked by default, so the slide show runs.
    EXPECT_TRUE(m_pane->IsSlideShowRunning());

    auto* box = static_cast<wxCheckBox*>(m_pane->GetControl(1018));
    // SetValue sends no event in wxWidgets, so the checkbox event is built and processed by hand
    // to reach the pane's handler.
    box->SetValue(false);
    wxCommandEvent click(wxEVT_CHECKBOX, 1018);
    click.SetEventObject(box);
    click.SetInt(0);
    box->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(m_pane->IsSlideShowRunning());
    EXPECT_EQ(m_pane->GetSlideFrame(), 0);
    // A fresh store read from the default path proves the setting was written: 0, not the default
    // 1.
    CProfileStore onDisk(CProfileStore::DefaultPath());
    EXPECT_EQ(onDisk.GetProfileInt("MainFrame", "SlideShow", 1), 0);
}

TEST_F(DetailsPane, CorruptVideoSaysSo) {
    // 2048 bytes of 'z' under a video name, so the thumbnail run cannot read it.
    const std::string bad = m_dir.write("broken.mp4", std::string(2048, 'z'));
    Select(bad);
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        // Matching the path keeps an idle state left from an earlier request from ending the wait.
        return !m_pane->IsBusy() && m_pane->GetFilePath() == bad;
    }, 20s));
    const wxString remark = "(video is corrupt or has invalid filename)";
    EXPECT_TRUE(m_pane->GetControlText(1007).EndsWith(remark)) << m_pane->GetControlText(1007);
    EXPECT_FALSE(m_pane->IsExpandable());
    EXPECT_FALSE(m_pane->IsControlShown(1022));
}

TEST_F(DetailsPane, FoldersPicturesAndOtherFiles) {
    auto* list = reinterpret_cast<CShellListCtrl*>(0x1);  // only passed through to the counter
    // Folders then count 12 whatever they hold; the counter is reset at the end so other tests get
    // the real one.
    SetFolderItemCounter([](CShellListCtrl*, const std::string&) { return 12; });
    wxImage wide(1000, 500);
    // The colour changes along x so the picture is not flat; its 2:1 shape is expected back as 128
    // by 64.
    for (int x = 0; x < 1000; ++x) wide.SetRGB(wxRect(x, 0, 1, 500), x % 256, 40, 200 - x % 100);
    const std::string picture = m_dir.file("wide.png");
    ASSERT_TRUE(wide.SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG));
    const std::string folder = m_dir.file("Videos");
    std::filesystem::create_directory(folder);
    const std::string text = m_dir.write("notes.txt", "not a picture");

    auto show = [&](const std::string& path, bool listed) {
        SetCurrentPath(path);
        // Listed items get a 16x16 icon bitmap, others the null bitmap.
        m_pane->RequestDetails(path, "type", "", "", "", path,
                               listed ? wxBitmap(16, 16) : wxNullBitmap, list);
        return testsupport::PumpUntil(
            [&] { return !m_pane->IsBusy() && m_pane->GetFilePath() == path; }, 10s);
    };
    ASSERT_TRUE(show(folder, true));
    // The counter's 12 with the folder's own name.
    EXPECT_EQ(m_pane->GetControlText(1006), "12 items (Videos)");
    EXPECT_TRUE(m_pane->IsControlShown(1003));
    EXPECT_FALSE(m_pane->IsControlShown(1011));

    ASSERT_TRUE(show(picture, true));
    EXPECT_EQ(m_pane->GetPicture().GetWidth(), 128);
    EXPECT_EQ(m_pane->GetPicture().GetHeight(), 64);
    EXPECT_TRUE(m_pane->IsControlShown(1011));
    EXPECT_TRUE(m_pane->IsExpandable());

    ASSERT_TRUE(show(text, true));  // no picture, no message box: the file's icon
    EXPECT_EQ(m_pane->GetControlText(1006), "notes.txt");
    EXPECT_FALSE(m_pane->IsExpandable());
    EXPECT_TRUE(m_pane->IsControlShown(1011));
    SetFolderItemCounter(nullptr);
}

}  // namespace
