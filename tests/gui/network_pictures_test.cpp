// A site's icon from a hostile server, after an address typed into the
// running program's box and Enter: refused before it is decoded (the maker's
// icon stands in), or decoded to its first frame only, and cached as the
// 16 x 16 icon the box shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/ui/main_frame.h"
#include "capture/page_info.h"
#include "capture/ui/combo_box_url_video.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/picture_header.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_screen.h"
#include "support/gui_support.h"
#include "support/loopback_server.h"
#include "support/picture_bytes.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

constexpr unsigned kMakersBlue = 0x0000ff;

// Ends the downloaders this program started (Enter hands every address to
// one), so that their windows take no keys meant for the box. Only children
// of this process: other tests may run downloaders of their own.
void EndOwnDownloaders() {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) != 2 || parent != ::getpid()) continue;
        std::error_code error;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", error);
        if (!error && exe.filename() == "Tarskdownloader") ::kill(std::stoi(pid), SIGKILL);
    }
}

class SiteIcons : public ::testing::Test {
protected:
    void SetUp() override {
        maker.serve("/images/noicon.ico", SolidPng(16, 16, kMakersBlue));
        ASSERT_TRUE(StartWindowManager());
        m_frame = StartProgram();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return m_frame->IsActive(); }, 20s));
        CvsLeftView* pane = CvsLeftView::GetActivePane();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->SelectPath(wxString::FromUTF8(downloads.path().string())));
    }
    void TearDown() override {
        EndOwnDownloaders();
        if (m_frame) m_frame->Destroy();
        PumpFor(50ms);
    }

    // Clicks into the address box, types `address` and presses Enter; back
    // when the caption shows the page's title.
    void Enter(const std::string& address, const std::string& title) {
        ASSERT_NO_FATAL_FAILURE(TypeAddress(m_frame, address));
        ASSERT_TRUE(PumpUntil([&] { return m_frame->GetTitle() == title + " - Quorvane"; }, 20s))
            << m_frame->GetTitle();
        EndOwnDownloaders();
        m_frame->Raise();
    }

    // How many pixels of the box's icon area have this colour.
    int IconPixels(unsigned rgb) const {
        const wxRect r = m_frame->m_pUrlCombo->GetScreenRect();
        const wxColour want(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff);
        return CountPixels(GrabScreen(wxRect(r.x + 2, r.y + 2, 28, r.height - 4)),
                           [&](const wxColour& c) { return Near(c, want, 40); });
    }

    ScopedEnv noProxy{"no_proxy", "127.0.0.1"};
    LoopbackServer maker;
    ScopedEnv makerUrl{"QUORVANE_SERVER_URL", maker.baseUrl()};
    TempDir downloads;
    DialogAnswerer answer{[](wxDialog*) { return wxID_OK; }};
    CMainFrame* m_frame = nullptr;
};

TEST_F(SiteIcons, HostilePicturesAreRefusedUndecodedOrReadToTheirFirstFrame) {
    // A first, plain site: what any page costs is paid before the table.
    {
        LoopbackServer site;
        site.serve("/watch", "<html><title>Plain</title></html>", 200, {{"Content-Type", "text/html"}});
        site.serve("/favicon.ico", SolidPng(32, 32, 0xff0000));
        Enter(site.url("/watch"), "Plain");
        EXPECT_TRUE(PumpUntil([&] { return IconPixels(0xff0000) > 150; }, 5s));
    }
    int row = 0;
    for (const HostilePicture& picture : HostilePictures()) {
        SCOPED_TRACE(picture.what);
        const std::string title = "Hostile " + std::to_string(++row);  // the caption tells when Enter is done
        LoopbackServer site;  // a site of its own: its own cache file
        site.serve("/watch", "<html><title>" + title + "</title></html>", 200, {{"Content-Type", "text/html"}});
        site.serve("/favicon.ico", picture.bytes, 200, {{"Content-Type", "image/x-icon"}});
        const std::string url = site.url("/watch");
        const std::string cache = FaviconFolder() + GetFaviconFileName(FaviconAddress(url)) + ".ico";

        const long before = PeakMemoryKiB();
        Enter(url, title);
        const unsigned shown = picture.refused ? kMakersBlue : picture.shown;
        if (shown != 0) {
            // Cached as the icon the box shows, so no later page decodes the picture again.
            PictureHeader header;
            ASSERT_TRUE(PumpUntil([&] {
                std::string bytes, problem;
                return ReadPictureFile(cache, bytes, 1 << 20) && ReadPictureHeader(bytes, header, problem);
            }, 5s));
            EXPECT_EQ(header.size.width, 16);
            EXPECT_EQ(header.size.height, 16);
            EXPECT_TRUE(PumpUntil([&] { return IconPixels(shown) > 150; }, 5s));
        } else {
            PumpFor(1s);
            EXPECT_LT(IconPixels(0xff0000) + IconPixels(kMakersBlue), 10);
            EXPECT_FALSE(std::filesystem::exists(cache));
        }
        EXPECT_LT(PeakMemoryKiB() - before, 64 * 1024) << "peak memory grew by KiB";
        EXPECT_EQ(site.hits("/favicon.ico"), 1);
    }
}

}  // namespace
