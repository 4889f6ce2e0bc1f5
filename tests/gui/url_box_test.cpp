#include <gtest/gtest.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "capture/ui/combo_box_url_video.h"
#include "capture/ui/internet_view.h"
#include "explorer/shell_list_base.h"
#include "explorer/ui/shell_notify.h"
#include "explorer/ui/vs_left_view.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_support.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

using testsupport::PumpFor;
using testsupport::PumpUntil;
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
    PumpUntil([&] { return wxWindow::FindFocus() == box->GetTextCtrl(); });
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
