// An address typed into the running program's address box and Enter: what
// the user is told about an address it cannot download, and the download
// window the downloader opens (found on the X server by its caption).
#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ui/main_frame.h"
#include "capture/ui/combo_box_url_video.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/process.h"
#include "platform/ui/foreign_owner.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_screen.h"
#include "support/gui_support.h"
#include "support/loopback_proxy.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// The process is there and has not ended (a zombie has).
bool Running(int pid) {
    // Reads /proc/<pid>/stat. A file that cannot be read counts as not running.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The state letter is two characters past the last ')', because the command name in
    // parentheses may itself hold ')' or spaces. For example, "7 (a) b) Z 1" gives Z, a zombie.
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// SetUp starts the program and opens m_dir in the active pane, so that downloads land there.
// m_asked counts the dialogs already answered during start-up, so that Asked returns only those
// the test itself caused.
class AddressHandoff : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartWindowManager());
        m_frame = StartProgram();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return m_frame->IsActive(); }, 20s));
        CvsLeftView* pane = CvsLeftView::GetActivePane();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->SelectPath(wxString::FromUTF8(m_dir.path().string())));
        m_asked = m_answer.titles().size();  // the start's own notices
    }
    void TearDown() override {
        if (m_frame) m_frame->Destroy();
        PumpFor(50ms);
    }

    // Types `address` into the address box and presses Enter (with `modifiers`).
    void TypeAddress(const std::string& address, int modifiers = wxMOD_NONE) {
        testsupport::TypeAddress(m_frame, address, modifiers);
    }

    // The downloader's window of that caption, once it is there; empty when none came.
    std::string WaitForWindow(const std::string& caption) {
        // Polls xdotool's search, whose name argument is a regular expression, for up to 20 s. It
        // keeps the first window id printed.
        std::string window;
        PumpUntil(
            [&] {
                std::istringstream ids(XdoTool({"search", "--name", caption}));
                ids >> window;
                return !window.empty();
            },
            20s);
        return window;
    }

    // Titles of the dialogs answered since SetUp, in the order they came.
    std::vector<std::string> Asked() const {
        const auto& all = m_answer.titles();
        return {all.begin() + static_cast<std::ptrdiff_t>(m_asked), all.end()};
    }

    // Members are built before SetUp runs: no_proxy keeps loopback requests off any proxy, and
    // m_answer already answers the start's dialogs.
    ScopedEnv m_noProxy{"no_proxy", "127.0.0.1"};
    TempDir m_dir;
    DialogAnswerer m_answer{[](wxDialog*) { return wxID_OK; }};
    std::size_t m_asked = 0;
    CMainFrame* m_frame = nullptr;
};

TEST_F(AddressHandoff, AnAddressWithoutSchemeIsExplained) {
    TypeAddress("127.0.0.1:8765/index.html");
    ASSERT_TRUE(PumpUntil([&] { return !Asked().empty(); }, 15s)) << "no message";
    EXPECT_NE(Asked()[0].find("http://"), std::string::npos) << Asked()[0];
    EXPECT_NE(Asked()[0].find("127.0.0.1:8765/index.html"), std::string::npos) << Asked()[0];
    PumpFor(500ms);
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.path()));
}

TEST_F(AddressHandoff, TheTitleIsShownAndNamesTheFileWithItsCharacterReferencesRead) {
    LoopbackServer server;
    // Each title holds character references. The expected caption has them read and the program's
    // name appended. In the file name, '/' becomes '_', ':' is dropped, and direction marks and
    // zero-width characters are removed from both.
    server.serve("/v.webm", "WEBMDATA", 200, {{"Content-Type", "video/webm"}});
    const struct {
        const char* title;
        const char* caption;
        const char* file;
    } pages[] = {
        {"Clip #1 &lt;HD&gt; / part: 2", "Clip #1 <HD> / part: 2 - Quorvane", "Clip #1 <HD> _ part 2.webm"},
        {"Don&#39;t miss &quot;The Show&quot; &eacute;pisode&nbsp;3 &#x2014; finale",
         "Don't miss 'The Show' \u00E9pisode 3 \u2014 finale - Quorvane",
         "Don't miss 'The Show' \u00E9pisode 3 \u2014 finale.webm"},
        // Reversed by a mark, the caption would read "Funny cat exe.mp4".
        {"Funny cat \u202E4pm.exe\u200B&#x61C;", "Funny cat 4pm.exe - Quorvane", "Funny cat 4pm.exe.webm"},
    };
    // Each page gets its own path, /page0 to /page2, all pointing at the same video.
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        const std::string path = "/page" + std::to_string(i);
        server.serve(path, std::string("<html><title>") + pages[i].title + "</title><video src=\"/v.webm\"></html>", 200,
                     {{"Content-Type", "text/html; charset=utf-8"}});
        TypeAddress(server.url(path));
        EXPECT_TRUE(PumpUntil([&] { return m_frame->GetTitle().utf8_string() == pages[i].caption; }, 15s))
            << m_frame->GetTitle();
        const std::string file = m_dir.file(pages[i].file);
        EXPECT_TRUE(PumpUntil([&] { return ReadFile(file) == "WEBMDATA"; }, 20s)) << "no " << file;
    }
    std::vector<std::string> names;
    // One file per page and no dialogs: no download was lost, merged or asked about.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names.size(), std::size(pages));
    EXPECT_TRUE(Asked().empty());
}

TEST_F(AddressHandoff, CtrlEnterCompletesANameAndDownloadsFromThatSite) {
    // www.example.com is reached through a proxy that answers for every host.
    LoopbackServer server;
    // The proxy forwards every request to the local server, and http_proxy points the program at
    // it for this test only.
    LoopbackProxy proxy(server.port());
    ScopedEnv viaProxy("http_proxy", proxy.url());
    server.serve("/", "<html><title>Example Home</title><video src=\"/v.webm\"></html>", 200,
                 {{"Content-Type", "text/html"}});
    server.serve("/v.webm", "WEBMDATA", 200, {{"Content-Type", "video/webm"}});

    TypeAddress("example", wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return m_frame->m_pUrlCombo->GetUrlText() == "www.example.com"; }))
        << m_frame->m_pUrlCombo->GetUrlText();
    EXPECT_TRUE(PumpUntil([&] { return ReadFile(m_dir.file("Example Home.webm")) == "WEBMDATA"; }, 20s))
        << "asked: " << (Asked().empty() ? std::string() : Asked()[0]);
    EXPECT_EQ(m_frame->GetTitle(), "Example Home - Quorvane");
    EXPECT_TRUE(Asked().empty());
    // The keyboard is back in the box with "www.exampl" selected.
    wxTextCtrl* edit = m_frame->m_pUrlCombo->GetTextCtrl();
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit || wxWindow::FindFocus() == m_frame->m_pUrlCombo; }));
    EXPECT_EQ(edit->GetStringSelection(), "www.exampl");
    const auto forwarded = proxy.forwarded();
    ASSERT_FALSE(forwarded.empty());
    // rfind from position 0 tests that the first forwarded request begins with the completed
    // address.
    EXPECT_EQ(forwarded[0].rfind("http://www.example.com", 0), 0u) << forwarded[0];
}

TEST_F(AddressHandoff, TheSecondDownloadsWindowNamesTheFileItWritesOverTheMainWindow) {
    LoopbackServer server;
    server.serve("/watch", "<html><title>Mid Movie</title><video src=\"/v.mp4\"></video></html>", 200,
                 {{"Content-Type", "text/html"}});
    // A 100 MB video that arrives slowly, so that the window stays.
    server.on("/v.mp4", [&server](const httplib::Request&, httplib::Response& res) {
        // Announces 100 << 20 bytes but sends 16 KiB blocks, each after waiting up to 50 ms, so
        // the 6400 blocks take at least 320 s. Returning false once the server stops ends the
        // response.
        res.set_content_provider(100 << 20, "video/mp4", [&server](std::size_t, std::size_t, httplib::DataSink& sink) {
            if (server.waitForStop(50ms)) return false;
            const std::string block(16 << 10, 'x');
            return sink.write(block.data(), block.size());
        });
    });
    // With this file already present, the downloader must pick "Mid Movie (2).mp4" instead of
    // writing over it.
    m_dir.write("Mid Movie.mp4", "the first download");

    TypeAddress(server.url("/watch"));
    std::string window;
    ASSERT_TRUE(PumpUntil(
        [&] {
            // The pattern is anchored, and the parentheses and dot are escaped so that they match
            // literally.
            std::istringstream ids(XdoTool({"search", "--name", "^Downloading Mid Movie \\(2\\)\\.mp4$"}));
            ids >> window;
            return !window.empty();
        },
        20s))
        << "no window named \"Downloading Mid Movie (2).mp4\"; windows: "
        << XdoTool({"search", "--name", "Downloading"});
    EXPECT_TRUE(Asked().empty());

    // Centred over the main window (the window manager's frame may shift it a little).
    std::map<std::string, int> geometry;
    // getwindowgeometry --shell prints KEY=VALUE lines, which are parsed into a map. A key that is
    // missing reads as 0.
    std::istringstream lines(XdoTool({"getwindowgeometry", "--shell", window}));
    for (std::string line; std::getline(lines, line);)
        if (const auto eq = line.find('='); eq != std::string::npos)
            geometry[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    const wxRect main = m_frame->GetScreenRect();
    const wxPoint mainCentre(main.x + main.width / 2, main.y + main.height / 2);
    const wxPoint centre(geometry["X"] + geometry["WIDTH"] / 2, geometry["Y"] + geometry["HEIGHT"] / 2);
    // A 40 px tolerance allows for the window manager's frame.
    EXPECT_LE(std::abs(centre.x - mainCentre.x), 40) << "main " << mainCentre.x << "," << mainCentre.y
                                                     << " download " << centre.x << "," << centre.y;
    EXPECT_LE(std::abs(centre.y - mainCentre.y), 40) << "main " << mainCentre.x << "," << mainCentre.y
                                                     << " download " << centre.x << "," << centre.y;

    // Ended as the user would stop it; the first file is untouched.
    const int pid = std::atoi(XdoTool({"getwindowpid", window}).c_str());
    // atoi gives 0 for empty output, meaning no pid was found.
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    // SIGTERM must close the window, and the existing file must keep its content.
    EXPECT_TRUE(PumpUntil([&] { return XdoTool({"search", "--name", "^Downloading Mid Movie"}).empty(); }, 10s));
    EXPECT_EQ(ReadFile(m_dir.file("Mid Movie.mp4")), "the first download");
}

TEST_F(AddressHandoff, TheDownloadWindowStaysAboveTheMainWindowAndEndsOnSigtermAtItsResult) {
    LoopbackServer server;
    server.serve("/watch", "<html><title>Lost Clip</title><video src=\"/v.mp4\"></video></html>", 200,
                 {{"Content-Type", "text/html"}});
    // The video answers 404, so the download fails at once.
    server.serve("/v.mp4", "gone", 404);
    TypeAddress(server.url("/watch"));
    const std::string window = WaitForWindow("^Downloading Lost Clip");
    ASSERT_FALSE(window.empty()) << "no download window";
    const int pid = std::atoi(XdoTool({"getwindowpid", window}).c_str());
    ASSERT_GT(pid, 0);

    // A click on the main window (where the download window is not) brings
    // the main window forward, under the download window.
    const wxRect main = m_frame->GetScreenRect();
    wxUIActionSimulator sim;
    // The click goes 40 px in from the main window's lower left corner, where the download window
    // is not.
    sim.MouseMove(main.x + 40, main.y + main.height - 40);
    PumpFor(100ms);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsActive(); }, 5s));
    const unsigned long mainId = std::stoul(NativeWindowIdText(m_frame));
    const unsigned long downloadId = std::stoul(window);
    PumpFor(300ms);
    // StackingOrder lists windows from lower to higher, so the download window must come after the
    // main one.
    const std::vector<unsigned long> stack = StackingOrder();
    const auto mainAt = std::find(stack.begin(), stack.end(), mainId);
    const auto downloadAt = std::find(stack.begin(), stack.end(), downloadId);
    ASSERT_NE(mainAt, stack.end());
    ASSERT_NE(downloadAt, stack.end());
    EXPECT_GT(downloadAt, mainAt) << "the download window went under the main window";

    // The failure shows (the server said 404 at once); a SIGTERM still ends it.
    PumpFor(2s);
    // Two seconds after the failure the process still runs, showing its result rather than closing
    // by itself.
    ASSERT_TRUE(Running(pid)) << "the window closed by itself";
    ::kill(pid, SIGTERM);
    EXPECT_TRUE(PumpUntil([&] { return XdoTool({"search", "--name", "^Downloading Lost Clip"}).empty(); }, 10s));
    // The window disappearing is not enough: the process itself must have ended.
    EXPECT_TRUE(PumpUntil([&] { return !Running(pid); }, 5s)) << "the downloader still runs";
}

}  // namespace
