// The details pane in the running program, as a user walks a folder of
// videos: it shows the item the selection rests on, ends the thumbnail
// executable of an item left behind, gives its facts the room they need,
// names the virtual folders, steps the slide show through the strip's frames
// and holds it while minimised.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "app/ui/main_frame.h"
#include "explorer/thumbnail_cache.h"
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
enum {
    kPicture = 1000, kName = 1006, kModified = 1011, kSize = 1012, kCreated = 1013, kFrameTime = 1016,
    kFrameWidth = 1024, kVideo = 1032,
};

void Ffmpeg(const std::string& args, const std::string& out) {
    ASSERT_EQ(std::system(("ffmpeg -v error -y " + args + " '" + out + "'").c_str()), 0) << out;
}

// A clip whose thumbnails take the executable a while: one keyframe, then
// many frames of one colour, which it decodes and passes over.
void MakeSlowClip(const std::string& out) {
    Ffmpeg("-f lavfi -i color=c=black:size=64x64:rate=50:duration=1200 -c:v libx264 -preset ultrafast "
           "-g 1000000 -pix_fmt yuv420p",
           out);
}

void MakeClip(const std::string& out, const char* size, int seconds) {
    Ffmpeg("-f lavfi -i testsrc2=size=" + std::string(size) + ":rate=25:duration=" + std::to_string(seconds) +
               " -c:v libx264 -pix_fmt yuv420p",
           out);
}

// Thumbnail executables running for `video`, read from the process table.
int ThumbnailersFor(const std::string& video) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string cmdline = text.str();
        if (cmdline.find("Derovudadar") != std::string::npos && cmdline.find(video) != std::string::npos) ++n;
    }
    return n;
}

wxString Shown(int id) { return g_pFilePropDlg->GetControlText(id); }

// Thumbnail executables of ours that have ended and wait to be reaped.
int UnreapedThumbnailers() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        const size_t close = line.rfind(')');
        if (close == std::string::npos || line.find("(Derovudadar)") == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        if (state == 'Z' && parent == static_cast<long>(getpid())) ++n;
    }
    return n;
}

class DetailsKeepsUp : public RunningProgram {
protected:
    CShellListCtrl* List() { return g_pLeftView->m_wndList; }
};

}  // namespace

TEST_F(DetailsKeepsUp, QuickWalkEndsTheLeftBehindThumbnailerAndShowsTheItemItRestsOn) {
    TempDir videos;
    const std::string slow = videos.file("a_slow.mp4");
    MakeSlowClip(slow);
    MakeClip(videos.file("b_wide.mp4"), "160x90", 2);
    MakeClip(videos.file("c_square.mp4"), "240x240", 2);
    Show(g_pLeftView, videos, 3);

    ClickRow(List(), 0);
    ASSERT_TRUE(PumpUntil([&] { return ThumbnailersFor(slow) > 0; }, 20s));
    // On to the next items before the slow one is done.
    Type(WXK_DOWN);
    PumpFor(100ms);
    Type(WXK_DOWN);
    EXPECT_TRUE(PumpUntil([&] { return ThumbnailersFor(slow) == 0; }, 700ms))
        << "the thumbnail executable of the item left behind is still running";

    ASSERT_TRUE(PumpUntil([&] { return Shown(kName) == "c_square.mp4" && Shown(kVideo) != ""; }, 30s));
    PumpFor(1500ms);  // anything still due for an earlier item would show by now
    EXPECT_EQ(Shown(kName), "c_square.mp4");
    EXPECT_EQ(Shown(kFrameWidth), "240");
    EXPECT_TRUE(Shown(kVideo).StartsWith("h264")) << Shown(kVideo);
    // The square clip's frame, not the wide one's.
    const wxWindow* picture = g_pFilePropDlg->GetControl(kPicture);
    EXPECT_TRUE(picture->IsShown());
    EXPECT_EQ(picture->GetSize().x, picture->GetSize().y);
}

TEST_F(DetailsKeepsUp, DatesAreShownWhole) {
    TempDir videos;
    MakeClip(videos.file("clip.mp4"), "160x90", 2);
    std::ofstream(videos.file("notes.txt")) << "notes";
    Show(g_pLeftView, videos, 2);

    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        ClickRow(List(), row);
        const std::string want = row == 0 ? "clip.mp4" : "notes.txt";
        ASSERT_TRUE(PumpUntil([&] { return Shown(kName) == want && !g_pFilePropDlg->IsBusy(); }, 30s));
        if (row == 0) {
            ASSERT_TRUE(PumpUntil([&] { return Shown(kVideo) != ""; }, 30s));
        }
        for (int id : {kModified, kSize, kCreated}) {
            wxWindow* value = g_pFilePropDlg->GetControl(id);
            ASSERT_TRUE(value->IsShown()) << id;
            // The long date with its day, year and time, not cut with "...".
            EXPECT_GE(value->GetSize().x, value->GetTextExtent(value->GetLabel()).x) << value->GetLabel();
            const wxRect rect = value->GetRect();
            for (wxWindow* other : g_pFilePropDlg->GetChildren())
                if (other != value && other->IsShown() && other->GetId() != kPicture) {
                    EXPECT_FALSE(rect.Intersects(other->GetRect()))
                        << value->GetLabel() << " overlaps " << other->GetLabel();
                }
        }
        EXPECT_TRUE(Shown(kModified).Contains(wxString::Format("%d", wxDateTime::Now().GetYear())));
    }
}

TEST_F(DetailsKeepsUp, VirtualFoldersShowTheirOwnName) {
    TempDir videos;
    MakeClip(videos.file("clip.mp4"), "160x90", 1);
    Show(g_pLeftView, videos, 1);
    ClickRow(List(), 0);
    ASSERT_TRUE(PumpUntil([&] { return Shown(kName) == "clip.mp4" && !g_pFilePropDlg->IsBusy(); }, 30s));

    // Up from the folder to the root, then Computer and the Desktop.
    std::filesystem::path at = videos.path();
    while (at != at.root_path()) {
        Click(g_pLeftView->m_btnUp, wxPoint(8, 8));
        at = at.parent_path();
        ASSERT_TRUE(PumpUntil([&] { return List()->GetFolderPath() == at.string(); }, 20s)) << at;
    }
    // Going up selects the folder just left: in Computer the file system,
    // on the Desktop Computer itself, each shown under the name the list gives it.
    for (const char* name : {"File System", "Computer"}) {
        Click(g_pLeftView->m_btnUp, wxPoint(8, 8));
        EXPECT_TRUE(PumpUntil([&] { return Shown(kName) == name && !g_pFilePropDlg->IsBusy(); }, 20s))
            << "shows \"" << Shown(kName) << "\" for " << name;
    }
}

TEST_F(DetailsKeepsUp, SlideShowHoldsWhileTheWindowIsMinimised) {
    TempDir videos;
    MakeClip(videos.file("clip.mp4"), "160x90", 10);
    Show(g_pLeftView, videos, 1);
    ClickRow(List(), 0);
    ASSERT_TRUE(PumpUntil([&] { return Shown(kVideo) != "" && !g_pFilePropDlg->IsBusy(); }, 30s));
    ASSERT_TRUE(g_pFilePropDlg->IsSlideShowRunning());  // ticked by default
    const wxString first = Shown(kFrameTime);

    m_frame->Iconize(true);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsIconized(); }, 10s));
    PumpFor(11s);  // two steps of the slide show, were it running
    m_frame->Iconize(false);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame->IsIconized() && m_frame->IsShownOnScreen(); }, 10s));
    PumpFor(300ms);
    EXPECT_EQ(Shown(kFrameTime), first) << "the slide show stepped on while minimised";
    // In sight again, it goes on.
    EXPECT_TRUE(PumpUntil([&] { return Shown(kFrameTime) != first; }, 8s));
}

namespace {

// The picture on view, as pixels.
std::vector<unsigned char> PicturePixels() {
    const wxImage image = g_pFilePropDlg->GetPicture().ConvertToImage();
    return image.IsOk() ? std::vector<unsigned char>(image.GetData(), image.GetData() + image.GetWidth() * image.GetHeight() * 3)
                        : std::vector<unsigned char>{};
}

}  // namespace

TEST_F(DetailsKeepsUp, SlideShowStepsThroughTheFramesAndSeesTheInformationFileChange) {
    TempDir videos;
    MakeClip(videos.file("clip.mp4"), "160x90", 10);
    Show(g_pLeftView, videos, 1);
    ClickRow(List(), 0);
    ASSERT_TRUE(PumpUntil([&] { return Shown(kVideo) != "" && !g_pFilePropDlg->IsBusy(); }, 30s));
    const std::string video = g_pFilePropDlg->GetFilePath();
    const std::string info = InfoPathFor(g_pFilePropDlg->StripFolder(), video);
    const wxString stamp0 = Shown(kFrameTime);
    const auto picture0 = PicturePixels();
    ASSERT_FALSE(picture0.empty());

    // Frame 1 with its own time and picture.
    ASSERT_TRUE(PumpUntil([&] { return g_pFilePropDlg->GetSlideFrame() == 1; }, 7s));
    PumpFor(400ms);  // the slide-in's nine steps
    const wxString stamp1 = Shown(kFrameTime);
    EXPECT_NE(stamp1, stamp0);
    EXPECT_NE(PicturePixels(), picture0) << "frame 1 shows the picture of frame 0";

    // The information file written anew meanwhile: frame 2 shows its new time.
    std::vector<std::string> lines;
    {
        std::ifstream in(info);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 4u);
    lines[3] = "00:00:42";
    {
        std::ofstream out(info, std::ios::trunc);
        for (const std::string& line : lines) out << line << "\n";
    }
    ASSERT_TRUE(PumpUntil([&] { return g_pFilePropDlg->GetSlideFrame() == 2; }, 7s));
    EXPECT_EQ(Shown(kFrameTime), "00:00:42");

    // Round to frame 0: its time and picture again; the facts stay.
    ASSERT_TRUE(PumpUntil([&] { return g_pFilePropDlg->GetSlideFrame() == 0; }, 7s));
    PumpFor(400ms);
    EXPECT_EQ(Shown(kFrameTime), stamp0);
    EXPECT_EQ(PicturePixels(), picture0);
    EXPECT_EQ(Shown(kName), "clip.mp4");
    EXPECT_EQ(Shown(kFrameWidth), "160");
    EXPECT_TRUE(g_pFilePropDlg->GetControl(kPicture)->IsShown());
}

// The thumbnail executable that made the strip of the video the selection
// rests on is reaped as soon as it ends, not when the next video is chosen.
TEST_F(DetailsKeepsUp, AnEndedThumbnailerIsReapedAtOnce) {
    TempDir videos;
    MakeClip(videos.file("a.mp4"), "64x48", 1);
    Show(g_pLeftView, videos, 1);
    ClickRow(List(), 0);
    ASSERT_TRUE(PumpUntil([&] { return Shown(kVideo) != ""; }, 30s));
    EXPECT_TRUE(PumpUntil([] { return UnreapedThumbnailers() == 0; }, 2s)) << UnreapedThumbnailers() << " unreaped";
}
