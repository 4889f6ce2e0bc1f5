// Two videos with the same name in two folders, as a conversion leaves them:
// clicking each in the running program shows that video's own facts, although
// their strips and information files share one name in the thumbnail folder.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include "app/ui/main_frame.h"
#include "explorer/ui/file_prop_dlg.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/process.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// Makes a two-second clip from ffmpeg's lavfi test picture and sine tone. The caller's codec
// options are inserted after both inputs so that they apply to the output, and the path must come
// last. A nonzero exit is a fatal failure that returns from this helper only, with the path in the
// message.
void MakeClip(const std::string& path, const std::vector<std::string>& codecs) {
    std::vector<std::string> args = {"-v", "error", "-y", "-f", "lavfi", "-i",
                                     "testsrc2=size=160x90:rate=25:duration=2", "-f", "lavfi", "-i",
                                     "sine=duration=2:sample_rate=44100"};
    args.insert(args.end(), codecs.begin(), codecs.end());
    args.push_back(path);
    ChildProcess ffmpeg = SpawnProcess(FindSystemTool("ffmpeg"), args, SpawnOptions{});
    ffmpeg.Wait();
    ASSERT_EQ(ffmpeg.ExitCode(), 0) << path;
}

// Clicks row 0 with a simulated mouse, 30 px in from the row's left edge and at half its height.
// The short pump lets the move arrive before the click. A list with no row 0 fails at GetItemRect.
void ClickFirstRow(CShellListCtrl* list) {
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(0, rect));
    wxUIActionSimulator sim;
    sim.MouseMove(list->ClientToScreen(wxPoint(rect.x + 30, rect.y + rect.height / 2)));
    PumpFor(50ms);
    sim.MouseClick();
}

// The pane's video and audio lines once it shows `path`.
std::pair<wxString, wxString> FactsShownFor(const std::string& path) {
    // Waits up to 30 s for a pane that is idle, names exactly this path and has a video line.
    // Checking the path keeps the facts of the previously clicked file from passing. A timeout
    // only records a failure, so the texts returned may belong to another file.
    EXPECT_TRUE(PumpUntil(
        [&] {
            return g_pFilePropDlg && !g_pFilePropDlg->IsBusy() && g_pFilePropDlg->GetFilePath() == path &&
                   g_pFilePropDlg->GetControlText(1032) != "";
        },
        30s))
        << path;
    // Without a pane both texts come back empty, and the StartsWith and Contains checks then fail.
    if (!g_pFilePropDlg) return {};
    return {g_pFilePropDlg->GetControlText(1032), g_pFilePropDlg->GetControlText(1036)};
}

}  // namespace

TEST(DetailsSameStem, EachVideoShowsItsOwnFacts) {
    TempDir videos, converted;
    // Both files are named clip1.mp4 in different folders, so their strips and information files
    // get one shared name in the thumbnail folder.
    const std::string source = videos.file("clip1.mp4"), output = converted.file("clip1.mp4");
    // The two encodings differ in video codec (h264 against mpeg4) and audio rate (44100 against
    // 48000 Hz), so either file's facts identify it.
    MakeClip(source, {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-ar", "44100"});
    MakeClip(output, {"-c:v", "mpeg4", "-c:a", "mp2", "-ar", "48000"});

    ASSERT_TRUE(StartWindowManager());
    DialogAnswerer welcome{[](wxDialog*) { return wxID_CANCEL; }};  // the first start's dialog
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }, 20s));
    using Shown = std::pair<CvsLeftView*, TempDir*>;
    // The left pane shows the sources and the right pane the converted file, each waited on until
    // its list holds its one file, before any click.
    for (auto [pane, dir] : {Shown{g_pLeftView, &videos}, Shown{g_pRightView, &converted}}) {
        ASSERT_TRUE(pane->SelectPath(wxString::FromUTF8(dir->path().string())));
        ASSERT_TRUE(PumpUntil([&] { return pane->m_wndList->GetItemCount() == 1; }, 20s));
    }

    struct Step {
        CvsLeftView* pane;
        std::string path;
        const char* video;
        const char* rate;
    } steps[] = {
        {g_pLeftView, source, "h264", "44100 Hz"},
        {g_pRightView, output, "mpeg4", "48000 Hz"},
        {g_pLeftView, source, "h264", "44100 Hz"},  // back to the first: not the second's facts
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.path);
        ClickFirstRow(s.pane->m_wndList);
        const auto [video, audio] = FactsShownFor(s.path);
        EXPECT_TRUE(video.StartsWith(s.video)) << video;
        EXPECT_TRUE(audio.Contains(s.rate)) << audio;
    }
    // The pump lets the frame's destruction run before the test ends.
    frame->Destroy();
    PumpFor(50ms);
}
