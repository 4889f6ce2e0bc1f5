#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/app.h>
#include <wx/mstream.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <optional>
#include <fstream>

#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "capture/ui/combo_box_url_video.h"
#include "capture/ui/internet_view.h"
#include "capture/ui/page_wait_dialog.h"
#include "explorer/shell_list_base.h"
#include "explorer/ui/shell_notify.h"
#include "explorer/ui/vs_left_view.h"
#include "resources/resource_ids.h"
#include "platform/paths.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_screen.h"
#include "support/gui_support.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

using testsupport::PumpFor;
using testsupport::PumpUntil;
using testsupport::CountPixels;
using testsupport::GrabScreen;
using testsupport::GrabWindow;
using testsupport::Near;
using namespace std::chrono_literals;

namespace {

struct Frame {
    CMainFrame* frame = new CMainFrame();
    Frame() {
        EXPECT_TRUE(frame->OnCreate());
        frame->Show();
        PumpUntil([&] { return frame->IsShownOnScreen(); });
        PumpFor(200ms);
    }
    ~Frame() {
        frame->Destroy();
        PumpFor(50ms);
    }
    void Command(int systemId) {
        wxCommandEvent e(wxEVT_MENU, wxids::ToWx(systemId));
        frame->ProcessWindowEvent(e);
    }
};

}  // namespace

TEST(UrlBox, HintReadsEmptyAndDownloadAsksForAnAddress) {
    Frame f;
    CComboBoxURLVideo* box = f.frame->m_pUrlCombo;
    ASSERT_NE(box, nullptr);
    f.frame->m_pLeftView->SetFocus();
    PumpFor(100ms);
    EXPECT_EQ(box->GetValue(), g_strUrlHint);
    EXPECT_EQ(box->GetUrlText(), "");

    testsupport::DialogAnswerer answers([](wxDialog*) { return wxID_OK; });
    f.Command(ids::ID_SAVE_WEBPAGE_VIDEO);
    ASSERT_EQ(answers.titles().size(), 1u);
    EXPECT_EQ(answers.titles()[0], "You have to type a valid URL to download a video.");

    // A folder that is no absolute path is refused by name.
    box->SetUrlText("http://x.example/v");
    f.frame->m_pLeftView->SelectPath("Computer");
    CvsLeftView::GetActivePane()->m_wndPathCombo->ChangeValue("Computer");
    f.Command(ids::ID_SAVE_WEBPAGE_VIDEO);
    ASSERT_EQ(answers.titles().size(), 2u);
    EXPECT_EQ(answers.titles()[1], "You have to use a valid physical path to download a video (instead of 'Computer/').");
}

TEST(UrlBox, EnterFetchesTheTitleAndTheDownloaderSavesIntoTheActivePane) {
    testsupport::ScopedEnv noProxy("no_proxy", "127.0.0.1");
    testsupport::LoopbackServer server;
    testsupport::ScopedEnv maker("QUORVANE_SERVER_URL", server.baseUrl());
    server.serve("/watch", "<html><title>My: Clip</title><video src=\"/v.webm\"></video></html>", 200,
                 {{"Content-Type", "text/html"}});
    server.serve("/v.webm", "WEBMDATA", 200, {{"Content-Type", "video/webm"}});
    testsupport::TempDir dir;
    Frame f;
    ASSERT_TRUE(f.frame->m_pLeftView->SelectPath(dir.path().string()));
    f.frame->m_pLeftView->SetFocus();
    PumpFor(100ms);

    f.frame->m_pUrlCombo->SetUrlText(server.url("/watch"));
    f.frame->m_pUrlCombo->OnExecute();  // what Enter in the box does
    EXPECT_EQ(f.frame->GetTitle(), "My: Clip - Quorvane");  // the file name loses the colon
    const std::string saved = dir.file("My Clip.webm");
    EXPECT_TRUE(PumpUntil([&] { return testsupport::ReadFile(saved) == "WEBMDATA"; }, 15s));
    EXPECT_EQ(f.frame->m_pUrlCombo->VisitedSites().GetCount(), 0);  // Enter remembers nothing
}

TEST(UrlBox, DropDownFiltersAsTyped) {
    Frame f;
    CComboBoxURLVideo* box = f.frame->m_pUrlCombo;
    box->AddVisitedSite("https://tube.example/a", "Cats playing", wxBitmap(), "");
    box->AddVisitedSite("https://clips.example/b", "Dogs", wxBitmap(), "");
    box->AddVisitedSite("https://other.example/c", "Tube news", wxBitmap(), "");
    f.frame->FillUrlDropDown();
    EXPECT_EQ(box->GetCount(), 3u);

    box->GetTextCtrl()->SetFocus();
    PumpUntil([&] { return wxWindow::FindFocus() == box || wxWindow::FindFocus() == box->GetTextCtrl(); });
    PumpFor(100ms);
    EXPECT_EQ(box->GetValue(), "");  // the hint leaves with the focus
    wxUIActionSimulator sim;
    sim.Text("tube");
    ASSERT_TRUE(PumpUntil([&] { return box->GetValue() == "tube"; }));
    PumpFor(100ms);
    ASSERT_EQ(box->GetCount(), 2u);  // by address and by title, any case
    EXPECT_EQ(box->GetString(0), "https://other.example/c");
    EXPECT_EQ(box->GetString(1), "https://tube.example/a");

    sim.Text("zz");
    PumpUntil([&] { return box->GetValue() == "tubezz"; });
    PumpFor(100ms);
    EXPECT_EQ(box->GetCount(), 0u);
}

TEST(UrlBox, InternetFolderShowsOneBrowserView) {
    Frame f;
    SendShellNotify(f.frame, shellnotify::INTERNET_CHOSEN);
    PumpFor(100ms);
    wxWindow* first = f.frame->m_wndSplitter->GetWindow2();
    ASSERT_NE(dynamic_cast<CInternetView*>(first), nullptr);
    SendShellNotify(f.frame, shellnotify::INTERNET_CHOSEN);
    PumpFor(100ms);
    EXPECT_EQ(f.frame->m_wndSplitter->GetWindow2(), first);
    int views = 0;
    for (wxWindow* child : f.frame->m_wndSplitter->GetChildren()) views += dynamic_cast<CInternetView*>(child) != nullptr;
    EXPECT_EQ(views, 1);
}

// --- The box as the user meets it in the started program ---------------------

namespace {

struct Site {
    const char* url;
    const char* title;
};

// The visited-sites file the program reads at start.
void WriteVisitedSites(const std::vector<Site>& sites) {
    std::filesystem::create_directories(GetConfigFolder());
    std::ofstream out(GetConfigFolder() + "visitedvideos.xml");
    out << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<lastvisited>\n";
    for (const Site& s : sites)
        out << "\t<site>\n\t\t<url>" << s.url << "</url>\n\t\t<desc>" << s.title
            << "</desc>\n\t\t<icon></icon>\n\t</site>\n";
    out << "</lastvisited>\n";
}

const wxColour kAddressGreen(51, 102, 51);

// The program as main starts it, under a window manager (so the keyboard
// focus behaves as on a desktop), with the mouse driven for real.
struct Program {
    // Answers whatever box comes up (none should: a test that meets one
    // sees it in messages()), so nothing waits for a click that never comes.
    testsupport::DialogAnswerer answers{[](wxDialog*) { return wxID_OK; }};
    CMainFrame* frame = nullptr;
    CComboBoxURLVideo* box = nullptr;
    wxUIActionSimulator sim;

    // `arguments`: the command line after the program's name.
    explicit Program(const std::vector<std::string>& arguments = {}) {
        EXPECT_TRUE(testsupport::StartWindowManager());
        frame = testsupport::StartProgram(arguments);
        if (frame) box = frame->m_pUrlCombo;
        PumpFor(300ms);
    }
    ~Program() {
        if (frame) frame->Destroy();
        PumpFor(50ms);
    }
    void Click(const wxPoint& at) {
        sim.MouseMove(at);
        PumpFor(50ms);
        sim.MouseClick();
        PumpFor(100ms);
    }
    // Clicks into the edit and moves the mouse off the box again (resting on
    // the edit would paste the clipboard).
    bool ClickEdit() {
        Click(box->GetTextCtrl()->GetScreenRect().GetLeftTop() + wxPoint(60, 8));
        sim.MouseMove(frame->GetScreenRect().GetLeftTop() + wxPoint(600, 400));
        return PumpUntil([&] { return Focused(); });
    }
    // The keyboard is in the box (wxWidgets names the box for its edit).
    bool Focused() const {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus == box || focus == box->GetTextCtrl();
    }
    void ClickArrow() {
        const wxRect r = box->GetScreenRect();
        Click(wxPoint(r.GetRight() - 8, r.y + r.height / 2));
        sim.MouseMove(frame->GetScreenRect().GetLeftTop() + wxPoint(600, 400));
        PumpFor(100ms);
    }
    void Type(const std::string& text) {
        sim.Text(text.c_str());
        PumpFor(200ms);
    }
    void Key(int key, int modifiers = wxMOD_NONE) {
        sim.Char(key, modifiers);
        PumpFor(200ms);
    }
    // The drop-down as the X server shows it: a pop-up window right below
    // the box, or nothing.
    std::optional<wxRect> List() const {
        const wxRect r = box->GetScreenRect();
        for (const wxRect& popup : testsupport::MappedPopups())
            if (std::abs(popup.x - r.x) < 8 && std::abs(popup.y - r.GetBottom()) < 8) return popup;
        return std::nullopt;
    }
    // It shows, with its rows drawn.
    bool ListShows() const {
        const auto list = List();
        return list && CountPixels(GrabScreen(*list), [](const wxColour& c) { return Near(c, kAddressGreen, 40); }) > 10;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const wxString& row : box->GetStrings()) rows.push_back(row.utf8_string());
        return rows;
    }
    // The icon area left of the edit as drawn on screen.
    wxImage IconArea() const {
        const wxRect r = box->GetScreenRect();
        return GrabScreen(wxRect(r.x + 2, r.y + 2, 28, r.height - 4));
    }
};

int DrawnPixels(const wxImage& area) {
    const wxColour bg(area.GetRed(0, 0), area.GetGreen(0, 0), area.GetBlue(0, 0));
    return CountPixels(area, [&](const wxColour& c) { return !Near(c, bg, 30); });
}

}  // namespace

TEST(UrlBoxOnScreen, TypingOpensTheListWithTheMatchingSitesAndKeepsTextAndCaret) {
    WriteVisitedSites({{"https://tube.example/cats", "Cats playing"},
                       {"https://clips.example/dog", "A dog show"},
                       {"https://news.example/x", "Tube news"}});
    Program p;
    ASSERT_NE(p.box, nullptr);
    ASSERT_TRUE(p.ClickEdit());
    EXPECT_GT(DrawnPixels(p.IconArea()), 20);  // the default icon, with the box empty

    p.Type("dog");
    ASSERT_TRUE(PumpUntil([&] { return p.ListShows(); }, 3s));
    EXPECT_EQ(p.Rows(), std::vector<std::string>{"https://clips.example/dog"});
    EXPECT_EQ(p.box->GetValue(), "dog");
    EXPECT_EQ(p.box->GetTextCtrl()->GetInsertionPoint(), 3);
    EXPECT_TRUE(p.Focused());
    EXPECT_GT(DrawnPixels(p.IconArea()), 20);  // typed text that is no saved site: the default icon

    // Typing on while the list shows still edits the box.
    p.Type("zz");
    EXPECT_EQ(p.box->GetValue(), "dogzz");
    EXPECT_TRUE(PumpUntil([&] { return !p.List(); }, 3s));

    // Deleting the text again shows every site.
    for (int i = 0; i < 5; ++i) p.Key(WXK_BACK);
    EXPECT_EQ(p.box->GetValue(), "");
    ASSERT_TRUE(PumpUntil([&] { return p.ListShows(); }, 3s));
    EXPECT_EQ(p.Rows().size(), 3u);

    // Escape closes it; F4 opens it again with the rows the typing left.
    p.Type("tube");
    ASSERT_TRUE(PumpUntil([&] { return p.ListShows(); }, 3s));
    p.Key(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !p.List(); }, 3s));
    p.Key(WXK_F4);
    ASSERT_TRUE(PumpUntil([&] { return p.ListShows(); }, 3s));
    EXPECT_EQ(p.Rows(), (std::vector<std::string>{"https://tube.example/cats", "https://news.example/x"}));
    EXPECT_EQ(p.box->GetValue(), "tube");

    // Down picks a row into the box; Enter executes the box with it.
    p.Key(WXK_DOWN);
    EXPECT_EQ(p.box->GetValue(), "https://tube.example/cats");
}

TEST(UrlBoxOnScreen, WithoutVisitedSitesTheArrowAndF4KeepTheListClosed) {
    Program p;
    ASSERT_NE(p.box, nullptr);
    p.ClickArrow();
    EXPECT_FALSE(p.List());
    ASSERT_TRUE(p.ClickEdit());
    p.Key(WXK_F4);
    EXPECT_FALSE(p.List());
    EXPECT_EQ(p.box->GetCount(), 0u);
}

TEST(UrlBoxOnScreen, PasteUrlFetchesInTheBackgroundAndShowsTitleSiteAndIcon) {
    testsupport::ScopedEnv noProxy("no_proxy", "127.0.0.1");
    testsupport::LoopbackServer server;
    testsupport::ScopedEnv maker("QUORVANE_SERVER_URL", server.baseUrl());
    server.on("/watch", [&](const httplib::Request&, httplib::Response& res) {
        server.waitForStop(1500ms);  // a slow page: the window must not wait for it
        res.set_content("<html><head><title>Red Site</title></head></html>", "text/html");
    });
    // A red square as the site's icon (BMP: the handler every start has).
    wxImage red(16, 16);
    red.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    wxMemoryOutputStream bmp;
    ASSERT_TRUE(red.SaveFile(bmp, wxBITMAP_TYPE_BMP));
    std::string icon(bmp.GetLength(), '\0');
    bmp.CopyTo(icon.data(), icon.size());
    server.serve("/favicon.ico", icon, 200, {{"Content-Type", "image/x-icon"}});
    const std::string url = server.url("/watch");

    Program p;
    ASSERT_NE(p.box, nullptr);
    p.frame->m_pLeftView->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return p.box->GetValue() == g_strUrlHint; }));
    auto darkText = [&] {
        return CountPixels(GrabWindow(p.box->GetTextCtrl()), [](const wxColour& c) {
            return c.Red() + c.Green() + c.Blue() < 3 * 90;
        });
    };
    EXPECT_EQ(darkText(), 0);  // the hint is grey
    EXPECT_GT(DrawnPixels(p.IconArea()), 20);  // with the default icon

    // The address on the clipboard, from another program.
    ASSERT_EQ(std::system(("printf %s '" + url + "' | xclip -selection clipboard").c_str()), 0);
    const wxRect box = p.box->GetScreenRect();
    p.Click(wxPoint(box.GetRight() + 40, box.y + box.height / 2));  // the Paste URL button
    p.sim.MouseMove(p.frame->GetScreenRect().GetLeftTop() + wxPoint(600, 400));
    ASSERT_TRUE(PumpUntil([&] { return p.box->GetValue() == url; }, 3s));
    EXPECT_NE(p.frame->GetTitle(), "Red Site - Quorvane");  // still fetching, the window answers
    PumpFor(200ms);
    EXPECT_GT(darkText(), 10);  // the address in the text colour, not the hint's grey

    ASSERT_TRUE(PumpUntil([&] { return p.frame->GetTitle() == "Red Site - Quorvane"; }, 10s));
    EXPECT_EQ(p.Rows(), std::vector<std::string>{url});
    auto isRed = [](const wxColour& c) { return Near(c, wxColour(255, 0, 0), 40); };
    EXPECT_TRUE(PumpUntil([&] { return CountPixels(p.IconArea(), isRed) > 150; }, 3s));

    // The site's row shows its title and its icon.
    p.ClickArrow();
    ASSERT_TRUE(PumpUntil([&] { return p.ListShows(); }, 3s));
    const wxRect list = *p.List();
    EXPECT_GT(CountPixels(GrabScreen(wxRect(list.x + 1, list.y + 1, 20, 20)), isRed), 150);
}

TEST(UrlBoxOnScreen, TheIconAreaShowsTheAddressAndAHandCursor) {
    Program p;
    ASSERT_NE(p.box, nullptr);
    p.box->SetUrlText("https://tube.example/cats");
    const wxRect r = p.box->GetScreenRect();
    p.sim.MouseMove(wxPoint(r.x + 12, r.y + r.height / 2));
    PumpFor(200ms);
    EXPECT_EQ(p.box->GetToolTipText(), "https://tube.example/cats");
    EXPECT_TRUE(p.box->GetCursor().IsOk());  // the hand
    p.sim.MouseMove(wxPoint(r.GetRight() - 30, r.y + r.height / 2));
    PumpFor(200ms);
    EXPECT_EQ(p.box->GetToolTipText(), "Site has a security certificate");
    EXPECT_FALSE(p.box->GetCursor().IsOk());
    p.sim.MouseMove(wxPoint(r.x + r.width / 2, r.y + r.height / 2));  // the edit: no text of its own
    PumpFor(200ms);
    EXPECT_EQ(p.box->GetToolTipText(), "");
}

// The pointer comes onto the box straight from the menu bar, at each of its
// zones, and rests there: a tooltip that shows has text in it, never an
// empty box.
TEST(UrlBoxOnScreen, EveryTooltipTheBoxShowsHasText) {
    Program p;
    ASSERT_NE(p.box, nullptr);
    const wxRect r = p.box->GetScreenRect();
    const int above = p.frame->GetScreenRect().y + 8;  // the menu bar
    for (int fromRight : {60, 48, 42, 36, 30, 8}) {
        SCOPED_TRACE(fromRight);
        const int x = r.GetRight() - fromRight;
        p.sim.MouseMove(wxPoint(x, above));
        PumpFor(600ms);  // any tooltip from before is gone
        p.sim.MouseMove(wxPoint(x, r.y + r.height / 2));
        std::optional<wxRect> tip;
        PumpUntil([&] {
            for (const wxRect& popup : testsupport::MappedPopups())
                if (popup.y >= r.y && std::abs(popup.x + popup.width / 2 - x) < 200) tip = popup;
            return tip.has_value();
        }, 2s);
        if (!tip) continue;  // this zone has no tooltip: nothing shows
        PumpFor(200ms);
        const wxImage shown = GrabScreen(tip->Deflate(4));
        const wxColour ground(shown.GetRed(0, 0), shown.GetGreen(0, 0), shown.GetBlue(0, 0));
        EXPECT_GT(CountPixels(shown, [&](const wxColour& c) { return !Near(c, ground, 60); }), 20)
            << "an empty tooltip of " << tip->width << "x" << tip->height;
    }
}

namespace {

// A page with a title on a loopback server, its address on the clipboard
// (put there by another program).
struct PageOnClipboard {
    testsupport::ScopedEnv noProxy{"no_proxy", "127.0.0.1"};
    testsupport::LoopbackServer server;
    testsupport::ScopedEnv maker{"QUORVANE_SERVER_URL", server.baseUrl()};
    std::string url;
    PageOnClipboard(const std::string& path, const std::string& title) : url(server.url(path)) {
        server.serve(path, "<html><title>" + title + "</title></html>", 200, {{"Content-Type", "text/html"}});
        EXPECT_EQ(std::system(("printf %s '" + url + "' | xclip -selection clipboard").c_str()), 0);
    }
};

}  // namespace

TEST(UrlBoxOnScreen, TheMouseRestingOnTheBoxPastesOverTheHintButNeverOverTypedText) {
    PageOnClipboard page("/second.html", "Second");
    const std::string& url = page.url;
    Program p;
    ASSERT_NE(p.box, nullptr);
    wxTextCtrl* edit = p.box->GetTextCtrl();
    const wxPoint onEdit = edit->GetScreenRect().GetLeftTop() + wxPoint(60, 8);
    const wxPoint away = p.frame->GetScreenRect().GetLeftTop() + wxPoint(600, 400);

    // Typing with the mouse at rest on the box, pausing longer than the
    // hover takes: every key lands where it was typed.
    p.Click(onEdit);
    ASSERT_TRUE(PumpUntil([&] { return p.Focused(); }));
    p.Type("http://example.org/");
    PumpFor(1500ms);
    p.Type("abc");
    EXPECT_EQ(p.box->GetValue(), "http://example.org/abc");
    EXPECT_EQ(edit->GetInsertionPoint(), 22);

    // Typed text stays when the keyboard has gone elsewhere, too.
    p.frame->m_pLeftView->SetFocus();
    p.sim.MouseMove(away);
    ASSERT_TRUE(PumpUntil([&] { return !p.Focused(); }));
    p.sim.MouseMove(onEdit);
    PumpFor(1500ms);
    EXPECT_EQ(p.box->GetValue(), "http://example.org/abc");

    // Emptied, the box shows the hint once the keyboard leaves it, and the
    // resting mouse pastes the clipboard's address there.
    p.Click(onEdit);
    ASSERT_TRUE(PumpUntil([&] { return p.Focused(); }));
    p.Key('a', wxMOD_CONTROL);
    p.Key(WXK_DELETE);
    EXPECT_EQ(p.box->GetValue(), "");
    p.sim.MouseMove(away);
    p.frame->m_pLeftView->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return p.box->GetValue() == g_strUrlHint; }));
    p.sim.MouseMove(onEdit);
    EXPECT_TRUE(PumpUntil([&] { return p.box->GetValue() == url; }, 3s)) << p.box->GetValue();
    EXPECT_TRUE(PumpUntil([&] { return p.frame->GetTitle() == "Second - Quorvane"; }, 10s));
    p.sim.MouseMove(away);

    // Resting on the site icon at the box's left pastes too.
    const std::string third = page.server.url("/third.html");
    page.server.serve("/third.html", "<html><title>Third</title></html>", 200, {{"Content-Type", "text/html"}});
    ASSERT_EQ(std::system(("printf %s '" + third + "' | xclip -selection clipboard").c_str()), 0);
    PumpFor(300ms);
    const wxRect r = p.box->GetScreenRect();
    p.sim.MouseMove(wxPoint(r.x + 12, r.y + r.height / 2));
    EXPECT_TRUE(PumpUntil([&] { return p.box->GetValue() == third; }, 3s)) << p.box->GetValue();
    EXPECT_TRUE(PumpUntil([&] { return p.frame->GetTitle() == "Third - Quorvane"; }, 10s));
    p.sim.MouseMove(away);
}

TEST(UrlBoxOnScreen, ADamagedVisitedSitesFileIsSetAsideSaidAndNewSitesAreSavedAgain) {
    const PageOnClipboard page("/kept.html", "Kept");
    const std::string& url = page.url;
    const std::string file = GetConfigFolder() + "visitedvideos.xml";
    const std::string damaged = "<?xml version=\"1.0\"?>\n<lastvis";
    std::filesystem::create_directories(GetConfigFolder());
    std::ofstream(file, std::ios::binary) << damaged;

    Program p;
    ASSERT_NE(p.box, nullptr);
    const auto& said = p.answers.titles();  // then the welcome dialog
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said[0].find(file + ".bad"), std::string::npos) << said[0];
    EXPECT_EQ(testsupport::ReadFile(file + ".bad"), damaged);

    const wxRect box = p.box->GetScreenRect();
    p.Click(wxPoint(box.GetRight() + 40, box.y + box.height / 2));  // the Paste URL button
    p.sim.MouseMove(p.frame->GetScreenRect().GetLeftTop() + wxPoint(600, 400));
    ASSERT_TRUE(PumpUntil([&] { return p.frame->GetTitle() == "Kept - Quorvane"; }, 10s));
    EXPECT_EQ(p.Rows(), std::vector<std::string>{url});

    p.frame->Close();  // the exit question is answered with OK
    ASSERT_TRUE(PumpUntil([] { return GetMainFrame() == nullptr; }));
    p.frame = nullptr;
    CVisitedSiteList saved;
    saved.LoadFromFile("visitedvideos.xml");
    ASSERT_EQ(saved.GetCount(), 1);
    EXPECT_EQ(saved.GetAt(0)->m_strUrl, url);
    EXPECT_EQ(saved.GetAt(0)->m_strTitle, "Kept");
}

namespace {

// `url` put on the clipboard by another program, then the toolbar's Paste URL
// button clicked; returns when the box shows it.
void PasteFromToolbar(Program& p, const std::string& url) {
    ASSERT_EQ(std::system(("printf %s '" + url + "' | xclip -selection clipboard").c_str()), 0);
    const wxRect box = p.box->GetScreenRect();
    p.Click(wxPoint(box.GetRight() + 40, box.y + box.height / 2));  // the Paste URL button
    p.sim.MouseMove(p.frame->GetScreenRect().GetLeftTop() + wxPoint(600, 400));
    ASSERT_TRUE(PumpUntil([&] { return p.box->GetValue() == url; }, 3s)) << p.box->GetValue();
}

}  // namespace

// A page whose server never answers, pasted before a good one: when its
// fetch finally fails, the caption, the box and the name of the next
// download still belong to the page pasted last.
TEST(UrlBoxOnScreen, AnOlderPasteThatEndsLateNeverRenamesTheNewerOne) {
    testsupport::ScopedEnv noProxy("no_proxy", "127.0.0.1");
    testsupport::SilentListener silent;
    testsupport::LoopbackServer good;
    testsupport::ScopedEnv maker("QUORVANE_SERVER_URL", good.baseUrl());
    good.serve("/watch", "<html><title>Good Page</title><video src=\"/v.webm\"></video></html>", 200,
               {{"Content-Type", "text/html"}});
    good.serve("/v.webm", "WEBMDATA", 200, {{"Content-Type", "video/webm"}});
    testsupport::TempDir dir;
    Program p;
    ASSERT_NE(p.box, nullptr);
    ASSERT_TRUE(p.frame->m_pLeftView->SelectPath(dir.path().string()));
    const std::string goodUrl = good.url("/watch");

    PasteFromToolbar(p, silent.url("/never"));
    PasteFromToolbar(p, goodUrl);
    ASSERT_TRUE(PumpUntil([&] { return p.frame->GetTitle() == "Good Page - Quorvane"; }, 10s)) << p.frame->GetTitle();
    silent.close();  // the first fetch fails now
    PumpFor(1500ms);
    EXPECT_EQ(p.frame->GetTitle(), "Good Page - Quorvane");
    EXPECT_EQ(p.box->GetValue(), goodUrl);
    EXPECT_EQ(p.Rows(), std::vector<std::string>{goodUrl});

    // Download (F7) names the video after the page shown.
    p.frame->m_pLeftView->SetFocus();
    PumpFor(100ms);
    p.Key(WXK_F7);
    EXPECT_TRUE(PumpUntil([&] { return testsupport::ReadFile(dir.file("Good Page.webm")) == "WEBMDATA"; }, 15s));
    EXPECT_FALSE(std::filesystem::exists(dir.file("[no title].webm")));

    // Enter on a text that is no web address: Download says why, and the
    // caption stays as it was.
    const size_t asked = p.answers.titles().size();  // the start's own
    testsupport::TypeAddress(p.frame, "clips");
    ASSERT_TRUE(PumpUntil([&] { return p.answers.titles().size() > asked; }, 5s));
    EXPECT_EQ(p.answers.titles().back().rfind("Only web addresses", 0), 0u) << p.answers.titles().back();
    EXPECT_EQ(p.frame->GetTitle(), "Good Page - Quorvane");
}

// A start address on the command line whose server is slow: the window
// shows and takes input at once, the address in its box; the page's title
// reaches the caption and the visited sites once the server answers.
TEST(UrlBoxOnScreen, AStartAddressIsFetchedWhileTheWindowTakesInput) {
    testsupport::ScopedEnv noProxy("no_proxy", "127.0.0.1");
    testsupport::LoopbackServer server;
    testsupport::ScopedEnv maker("QUORVANE_SERVER_URL", server.baseUrl());
    std::atomic<bool> answer{false};
    server.on("/slow", [&](const httplib::Request&, httplib::Response& res) {
        while (!answer && !server.waitForStop(20ms)) {}
        res.set_content("<html><head><title>Slow Start</title></head></html>", "text/html");
    });
    const std::string url = server.url("/slow");

    Program p({url});
    ASSERT_NE(p.box, nullptr);
    EXPECT_EQ(p.box->GetValue(), url);
    EXPECT_EQ(server.hits("/slow"), 1);
    EXPECT_EQ(p.frame->GetTitle(), "Quorvane");  // the server has not answered
    ASSERT_TRUE(p.ClickEdit());                  // the window takes input meanwhile
    p.Key(WXK_END);
    p.Type("#x");
    EXPECT_EQ(p.box->GetValue(), url + "#x");

    answer = true;
    EXPECT_TRUE(PumpUntil([&] { return p.frame->GetTitle() == "Slow Start - Quorvane"; }, 5s)) << p.frame->GetTitle();
    EXPECT_EQ(p.Rows(), std::vector<std::string>{url});
}

// A start address whose server never answers, then a paste: the paste's page
// names the window, and the start's fetch, failing later, changes nothing.
TEST(UrlBoxOnScreen, APasteAfterAStartAddressWinsOverItsLateFetch) {
    testsupport::ScopedEnv noProxy("no_proxy", "127.0.0.1");
    testsupport::SilentListener silent;
    testsupport::LoopbackServer good;
    testsupport::ScopedEnv maker("QUORVANE_SERVER_URL", good.baseUrl());
    good.serve("/watch", "<html><title>Good Page</title></html>", 200, {{"Content-Type", "text/html"}});
    const std::string goodUrl = good.url("/watch");

    Program p({silent.url("/never")});
    ASSERT_NE(p.box, nullptr);
    PasteFromToolbar(p, goodUrl);
    ASSERT_TRUE(PumpUntil([&] { return p.frame->GetTitle() == "Good Page - Quorvane"; }, 5s)) << p.frame->GetTitle();
    silent.close();  // the start's fetch fails now
    PumpFor(1500ms);
    EXPECT_EQ(p.frame->GetTitle(), "Good Page - Quorvane");
    EXPECT_EQ(p.box->GetValue(), goodUrl);
    EXPECT_EQ(p.Rows(), std::vector<std::string>{goodUrl});
}

// A page of more than 4 MB (big inline scripts, say) with its title in the
// head: Paste URL shows the title, and Download names the video after it.
TEST(UrlBoxOnScreen, ALargePageStillGivesItsTitle) {
    testsupport::ScopedEnv noProxy("no_proxy", "127.0.0.1");
    testsupport::LoopbackServer server;
    testsupport::ScopedEnv maker("QUORVANE_SERVER_URL", server.baseUrl());
    std::string page = "<html><head><title>Big Page</title><script>";
    page.append(4500000, ' ');
    page += "</script></head><body><video src=\"/v.webm\"></video></body></html>";
    server.serve("/big", page, 200, {{"Content-Type", "text/html"}});
    server.serve("/v.webm", "WEBMDATA", 200, {{"Content-Type", "video/webm"}});
    testsupport::TempDir dir;
    Program p;
    ASSERT_NE(p.box, nullptr);
    ASSERT_TRUE(p.frame->m_pLeftView->SelectPath(dir.path().string()));

    PasteFromToolbar(p, server.url("/big"));
    EXPECT_TRUE(PumpUntil([&] { return p.frame->GetTitle() == "Big Page - Quorvane"; }, 10s)) << p.frame->GetTitle();
    p.frame->m_pLeftView->SetFocus();
    PumpFor(100ms);
    p.Key(WXK_F7);
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(dir.file("Big Page.webm")); }, 15s));
    EXPECT_FALSE(std::filesystem::exists(dir.file("[no title].webm")));
}

// The window closed (Alt+F4) while a pasted page's server has not answered:
// once the application is gone, nothing calls into it, however the fetch
// ends.
TEST(UrlBoxOnScreen, ClosingWhileAPasteIsFetchedLeavesNoCallForTheEndedApplication) {
    testsupport::ScopedEnv noProxy("no_proxy", "127.0.0.1");
    testsupport::SilentListener silent;
    testsupport::ScopedEnv maker("QUORVANE_SERVER_URL", silent.baseUrl());
    Program p;
    ASSERT_NE(p.box, nullptr);
    PasteFromToolbar(p, silent.url("/never"));
    PumpFor(500ms);  // the fetch waits for the server

    p.frame->Raise();
    p.Key(WXK_F4, wxMOD_ALT);  // the exit question is answered with OK
    ASSERT_TRUE(PumpUntil([] { return GetMainFrame() == nullptr; }, 10s));
    p.frame = nullptr;
    PumpFor(300ms);

    // The application ends; then the server goes, which would end a fetch
    // still waiting for it.
    wxAppConsole* app = wxAppConsole::GetInstance();
    wxAppConsole::SetInstance(nullptr);
    silent.close();
    std::this_thread::sleep_for(2s);
    wxAppConsole::SetInstance(app);
    PumpFor(200ms);
}

// Enter on a page whose server never answers: the window waits with a
// Cancel, keeps working its events meanwhile, and the wait ends by itself
// within the fetch's time limit; the fetch's order stays: caption, then
// Download.
TEST(UrlBoxOnScreen, EnterWaitsForASilentPageWithACancelAndNoLongerThanItsTimeLimit) {
    testsupport::ScopedEnv noProxy("no_proxy", "127.0.0.1");
    testsupport::SilentListener silent;
    testsupport::ScopedEnv maker("QUORVANE_SERVER_URL", silent.baseUrl());
    Program p;
    ASSERT_NE(p.box, nullptr);
    const wxString before = p.frame->GetTitle();
    const size_t asked = p.answers.titles().size();  // the start's own
    // Downloading there is refused: the last step after the fetch says so.
    p.frame->m_pLeftView->SelectPath("Computer");
    CvsLeftView::GetActivePane()->m_wndPathCombo->ChangeValue("Computer");

    // While Enter waits, this looks for the waiting window each 100 ms (its
    // timer runs only while the window works its events) and clicks its
    // Cancel once it has shown for a while.
    wxWindow* seen = nullptr;
    bool frameTookInput = false;
    int shownTicks = 0;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWindow* wait = wxWindow::FindWindowByName(kPageWaitWindowName);
        if (!wait || !wait->IsShownOnScreen()) return;
        seen = wait;
        frameTookInput = frameTookInput || p.frame->IsEnabled();
        if (++shownTicks != 10) return;
        wxWindow* cancel = wait->FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        p.Click(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
    });
    watch.Start(100);
    const auto started = std::chrono::steady_clock::now();
    testsupport::TypeAddress(p.frame, silent.url("/never"));
    EXPECT_TRUE(PumpUntil([&] { return shownTicks >= 10 && !wxWindow::FindWindowByName(kPageWaitWindowName); }, 8s));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_NE(seen, nullptr);
    EXPECT_FALSE(frameTookInput);
    EXPECT_TRUE(p.frame->IsEnabled());
    EXPECT_EQ(p.frame->GetTitle(), before);  // cancelled: nothing more happens
    EXPECT_EQ(p.answers.titles().size(), asked);

    // Not cancelled, the wait ends with the fetch's time limit, then the
    // caption and Download follow.
    watch.Stop();
    testsupport::TypeAddress(p.frame, silent.url("/again"));
    EXPECT_TRUE(PumpUntil([&] { return p.frame->GetTitle() == "[no title] - Quorvane"; }, 13s)) << p.frame->GetTitle();
    ASSERT_TRUE(PumpUntil([&] { return p.answers.titles().size() > asked; }, 2s));
    EXPECT_EQ(p.answers.titles().back(),
              "You have to use a valid physical path to download a video (instead of 'Computer/').");
}

// The maker's own icon (for a site without one) is drawn with its
// transparent corners in the box's colour, not as a black square.
TEST(UrlBoxOnScreen, TheMakersIconKeepsItsTransparentCorners) {
    const char* source = std::getenv("QV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    testsupport::ScopedEnv noProxy("no_proxy", "127.0.0.1");
    testsupport::LoopbackServer maker;  // also the site, which has no icon
    testsupport::ScopedEnv makerUrl("QUORVANE_SERVER_URL", maker.baseUrl());
    maker.serve("/images/noicon.ico", testsupport::ReadFile(std::string(source) + "/server/images/noicon.ico"), 200,
                {{"Content-Type", "image/x-icon"}});
    maker.serve("/watch", "<html><title>No Icon</title></html>", 200, {{"Content-Type", "text/html"}});
    Program p;
    ASSERT_NE(p.box, nullptr);
    PasteFromToolbar(p, maker.url("/watch"));
    ASSERT_TRUE(PumpUntil([&] { return p.frame->GetTitle() == "No Icon - Quorvane"; }, 10s));
    const auto pixels = [&](const wxColour& want) {
        return CountPixels(p.IconArea(), [&](const wxColour& c) { return Near(c, want, 30); });
    };
    EXPECT_TRUE(PumpUntil([&] { return pixels(wxColour(96, 96, 96)) > 30; }, 5s));  // its outline
    EXPECT_LT(pixels(*wxBLACK), 10);
}
