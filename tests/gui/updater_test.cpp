// Check for Updates, the download and the alert popup against a loopback
// server, with a program folder and feed key of the test's own.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/vlbox.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>

#include "app/settings.h"
#include "app/shared_state.h"
#include "app/ui/main_frame.h"
#include "app/ui/options_dialog.h"
#include "app/ui/startup_dlg.h"
#include "app/ui/wx_ids.h"
#include "explorer/ui/file_prop_dlg.h"
#include "platform/installed_version.h"
#include "platform/maker_server.h"
#include "platform/paths.h"
#include "resources/resource_ids.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_screen.h"
#include "support/gui_support.h"
#include "support/loopback_proxy.h"
#include "support/loopback_server.h"
#include "support/picture_bytes.h"
#include "support/staged_update.h"
#include "support/temp_dir.h"
#include "platform/process.h"
#include "platform/process_list.h"
#include "platform/staging_files.h"
#include "updater/ui/alert_popup.h"
#include "updater/ui/dlg_alert.h"
#include "updater/ui/updater_dialogs.h"
#include "updater/ui/updater_settings_page.h"
#include "updater/update_crypto.h"
#include "updater/update_history_log.h"
#include "updater/update_installer.h"
#include "updater/update_globals.h"
#include "updater/update_handoff.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"
#include "updater/update_state.h"

using namespace testsupport;

// From GDK's X11 backend (its header would bring X11's macros into the tests).
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

namespace {

bool Shown(wxWindow* w) { return w && w->IsShown(); }

// The problem dialog's reason as it reads, its wrapped lines joined.
std::string Reason(CPT_WelcomeToSoftwareUpdate* problem) {
    std::string text = problem ? problem->GetReason() : std::string();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// A button of a dialog pressed (its command, as the button sends it).
void Press(wxWindow* dialog, int id) {
    wxWindow* button = dialog->FindWindow(wxids::ToWx(id));
    ASSERT_NE(button, nullptr);
    wxCommandEvent press(wxEVT_BUTTON, wxids::ToWx(id));
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
}

struct UpdaterWindows : ::testing::Test {
    ScopedEnv noProxy{"no_proxy", "127.0.0.1,localhost"};
    LoopbackServer server;
    ScopedEnv serverUrl{"QUORVANE_SERVER_URL", server.baseUrl()};
    TempDir program, keys;
    std::string programFolder = program.path().string() + "/";
    std::string privateKey = keys.file("private.pem");
    std::vector<std::string> answered;
    std::vector<std::string> startAnswers;  // what the start itself asked or told
    // Looks at a modal dialog before it is answered; returns the answer.
    std::function<int(wxDialog*)> inspect;
    DialogAnswerer answer{[this](wxDialog* d) {
        answered.push_back(d->GetTitle().utf8_string());
        return inspect ? inspect(d) : wxID_OK;
    }};
    CMainFrame* frame = nullptr;

    void SetUp() override {
        PrepareProgramFolder();
        StartTheProgram();
        UpdateFolders() = {programFolder, GetTempFolder(), "Halvergent"};
    }
    void PrepareProgramFolder() {
        ASSERT_TRUE(GenerateFeedKeyPair(privateKey, programFolder + kFeedPublicKeyFile));
        g_strProgramVersion = "2026.01.01";
        InitUpdater();
    }
    void StartTheProgram() {
        frame = StartProgram();
        ASSERT_NE(frame, nullptr);
        startAnswers = answer.titles();
        answered.clear();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        PumpFor(std::chrono::milliseconds(100));
    }
    // Serves a signed feed of one release with these files (name, bytes).
    void ServeRelease(const std::string& version, const std::vector<std::pair<std::string, std::string>>& files,
                      const std::set<std::string>& executables = {}) {
        std::string feed = "<updates><release><date>2030.01.01</date><version>" + version +
                           "</version><name>Quorvane " + version + "</name><critical>0</critical>";
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string n = std::to_string(i);
            server.serve("/files/" + files[i].first, files[i].second);
            feed += "<url" + n + ">" + server.url("/files/" + files[i].first) + "</url" + n + "><size" + n + ">" +
                    std::to_string(files[i].second.size()) + "</size" + n + "><sha256_" + n + ">" +
                    Sha256OfBytes(files[i].second) + "</sha256_" + n + ">";
            if (executables.count(files[i].first)) feed += "<exec" + n + ">1</exec" + n + ">";
        }
        feed += "</release></updates>";
        server.serve(makerserver::kUpdateFeed, feed);
        server.serve(std::string(makerserver::kUpdateFeed) + ".sig", SignFeed(feed, privateKey));
    }
    // An alert of `date` whose picture and link live at `base`, alerts on, the
    // check at start off, no alert shown before.
    // The feed is signed unless `sign` is false; `picture` is what the
    // picture's address serves.
    void ServeAlert(const std::string& base, const std::string& date, const std::string& picture = "not a picture",
                    bool sign = true) {
        const std::string feed = "<alerts><notification><date>" + date + "</date><image>" + base +
                                 "/alert.png</image><url>" + base + "/offer.htm</url></notification></alerts>";
        server.serve(makerserver::kAlertFeed, feed);
        if (sign) server.serve(std::string(makerserver::kAlertFeed) + ".sig", SignFeed(feed, privateKey));
        server.serve("/alert.png", picture);
        g_bUpdateCheckOnStart = false;
        g_bDisplayAlerts = true;
        SetLastAlertTime("");
    }
    // The program's own start-up checks (two seconds after the start, with the
    // build folder and its missing key) are over before a test's feeds come.
    void LetTheOwnStartPass() {
        PumpFor(std::chrono::milliseconds(2500));
        if (Shown(frame->m_pUpdateProblemDlg)) Press(frame->m_pUpdateProblemDlg, 55019);  // Finish
    }
    // The start-up worker's job, as it runs two seconds after the start.
    void RunStartupChecks() {
        bool done = false;
        std::jthread worker([&](std::stop_token stop) {
            frame->StartupJob()(stop);
            done = true;
        });
        ASSERT_TRUE(PumpUntil([&] { return done; }, std::chrono::seconds(20)));
        PumpFor(std::chrono::milliseconds(400));  // the posted alert and the popup's slide
    }
    // Check for Updates until the offer is on screen, then Download and Install Now.
    void CheckAndDownload() {
        frame->OnCheckForUpdates();
        ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateAvailableDlg); }));
        EXPECT_EQ(frame->m_nUpdateState, UPDATE_AVAILABLE);
        auto* name = dynamic_cast<wxStaticText*>(frame->m_pUpdateAvailableDlg->FindWindow(wxids::ToWx(55006)));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetLabel(), "Quorvane 2030.01.01");
        frame->m_pUpdateAvailableDlg->OnDownloadAndInstall();
        EXPECT_TRUE(Shown(frame->m_pDownloadDlg));
    }
};

TEST_F(UpdaterWindows, NoNewerReleaseShowsNoUpdatesEvenAfterCancelOnTheCheckingDialog) {
    ServeRelease("2025.01.01", {});
    frame->OnCheckForUpdates();
    ASSERT_TRUE(Shown(frame->m_pCheckingDlg));
    // Cancel only hides the checking dialog; its outcome still appears.
    wxCommandEvent cancel(wxEVT_BUTTON, wxids::ToWx(55011));
    frame->m_pCheckingDlg->FindWindow(wxids::ToWx(55011))->GetEventHandler()->ProcessEvent(cancel);
    EXPECT_FALSE(Shown(frame->m_pCheckingDlg));
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pNoUpdatesDlg); }));
    EXPECT_EQ(frame->m_nUpdateState, UPDATE_FINISHED);
    EXPECT_EQ(dynamic_cast<wxGauge*>(frame->m_pCheckingDlg->FindWindow(wxids::ToWx(55004)))->GetValue(), 10);
    EXPECT_FALSE(Shown(frame->m_pUpdateAvailableDlg));

    // The next check starts afresh with new dialogs.
    frame->m_pNoUpdatesDlg->OnFinish();
    EXPECT_FALSE(Shown(frame->m_pNoUpdatesDlg));
    frame->OnCheckForUpdates();
    EXPECT_EQ(frame->m_nUpdateState, UPDATE_IDLE);
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pNoUpdatesDlg); }));
}

// An older signed feed replayed, its version written without zero padding:
// nothing is offered, and the updater would refuse it as well.
TEST_F(UpdaterWindows, AReplayedOlderFeedOffersNoDowngrade) {
    g_strProgramVersion = "2026.12.12";
    program.write("version.info", "2026.12.12");
    ServeRelease("2026.9.30", {{"lib.so", "old"}});
    frame->OnCheckForUpdates();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pNoUpdatesDlg) || Shown(frame->m_pUpdateAvailableDlg); }));
    EXPECT_TRUE(Shown(frame->m_pNoUpdatesDlg));
    EXPECT_FALSE(Shown(frame->m_pUpdateAvailableDlg));
    EXPECT_EQ(frame->m_nUpdateState, UPDATE_FINISHED);
    EXPECT_EQ(server.hits("/files/lib.so"), 0);

    const std::string temp = UpdateFolders().tempFolder;
    ASSERT_TRUE(StageDownloadedUpdate(temp, {{"lib.so", "old"}}, "2026.9.30"));
    EXPECT_EQ(VerifyDownloadedUpdate(programFolder, temp),
              "The update (2026.9.30) is not newer than the installed version (2026.12.12).");
}

TEST_F(UpdaterWindows, ClosedServerPortShowsOnlyTheModalConnectionProblem) {
    ScopedEnv closed("QUORVANE_SERVER_URL", "http://127.0.0.1:1");
    frame->OnCheckForUpdates();
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "Software Update");
    EXPECT_EQ(frame->m_pCheckingDlg, nullptr);
    EXPECT_EQ(frame->m_nUpdateState, UPDATE_IDLE);  // unchanged
}

TEST_F(UpdaterWindows, NewerSignedReleaseDownloadsVerifiedFilesToTheDownloadedDialog) {
    ServeRelease("2030.01.01", {{"TarskupdatePravolet", "new updater"}, {"lib.so", std::string(50000, 'L')}});
    CheckAndDownload();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateDownloadedDlg); }));
    EXPECT_FALSE(Shown(frame->m_pDownloadDlg));
    EXPECT_EQ(frame->m_nUpdateState, UPDATE_DOWNLOADED);
    EXPECT_TRUE(g_bUpdateInProgress);
    EXPECT_EQ(frame->OnUpdateCheckForUpdates(), "Update downloaded");

    const std::string temp = UpdateFolders().tempFolder;
    EXPECT_EQ(ReadFile(programFolder + "TarskupdatePravolet"), "new updater");
    EXPECT_EQ(ReadFile(temp + "lib.so"), std::string(50000, 'L'));
    EXPECT_EQ(ReadFile(temp + kUpdateVersionFile), "2030.01.01");
    std::vector<std::string> names;
    ASSERT_TRUE(ReadUpdateList(temp + kUpdateListCopyFile, names));
    EXPECT_EQ(names, (std::vector<std::string>{"lib.so", "version.info"}));
    ManifestEntries manifest;
    ASSERT_TRUE(ReadUpdateManifest(temp + kUpdateManifestFile, manifest));
    EXPECT_EQ(manifest.size(), 2u);
    auto* text = dynamic_cast<wxStaticText*>(frame->m_pDownloadDlg->FindWindow(wxids::ToWx(55024)));
    EXPECT_NE(text->GetLabel().Find("File: 2 of 2"), wxNOT_FOUND) << text->GetLabel();

    // Not Now postpones; the next Check for Updates shows the same dialog again.
    frame->m_pUpdateDownloadedDlg->OnNotNow();
    EXPECT_FALSE(Shown(frame->m_pUpdateDownloadedDlg));
    EXPECT_FALSE(g_bUpdateInProgress);
    frame->OnCheckForUpdates();
    EXPECT_TRUE(Shown(frame->m_pUpdateDownloadedDlg));
    EXPECT_EQ(frame->m_nUpdateState, UPDATE_DOWNLOADED);
}

// A file the server fails to send: while the message says so, the download
// dialog behind it shows the reason, every line of it inside the dialog.
TEST_F(UpdaterWindows, TheReasonADownloadStoppedIsShownWhole) {
    ServeRelease("2030.01.01", {{"a-file-with-a-rather-long-name-for-this-update.so", std::string(4000, 'L')}});
    server.serve("/files/a-file-with-a-rather-long-name-for-this-update.so", "gone", 500);
    std::string reason;
    wxSize shown, whole;
    bool inside = false;
    inspect = [&](wxDialog*) {
        CPT_DownloadUpdate* dlg = frame->m_pDownloadDlg;
        auto* text = dlg ? dynamic_cast<wxStaticText*>(dlg->FindWindow(wxids::ToWx(55024))) : nullptr;
        if (text) {
            reason = text->GetLabel().utf8_string();
            shown = text->GetSize();
            whole = text->GetBestSize();
            inside = wxRect(dlg->GetClientSize()).Contains(text->GetRect());
        }
        return static_cast<int>(wxID_OK);
    };
    CheckAndDownload();
    ASSERT_TRUE(PumpUntil([&] { return !answered.empty(); }, std::chrono::seconds(15)));
    EXPECT_NE(reason.find("a-file-with-a-rather-long-name"), std::string::npos) << reason;
    EXPECT_GE(shown.y, whole.y) << "the reason is cut: " << reason;
    EXPECT_GE(shown.x, whole.x) << "the reason is cut: " << reason;
    EXPECT_TRUE(inside) << "the reason runs out of the dialog";
    // A failed download ends the program.
    ASSERT_TRUE(PumpUntil([] { return GetMainFrame() == nullptr; }));
    frame = nullptr;
}

TEST_F(UpdaterWindows, TamperedFileEndsInTheProblemDialogAndInstallsNothing) {
    program.write("TarskupdatePravolet", "old updater");
    ServeRelease("2030.01.01", {{"lib.so", "good"}, {"TarskupdatePravolet", "new updater"}});
    server.serve("/files/TarskupdatePravolet", "tampered!!!");
    CheckAndDownload();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateProblemDlg); }));
    EXPECT_NE(frame->m_pUpdateProblemDlg->GetReason().find("checksum"), std::string::npos)
        << frame->m_pUpdateProblemDlg->GetReason();
    EXPECT_FALSE(Shown(frame->m_pDownloadDlg));
    EXPECT_FALSE(Shown(frame->m_pUpdateDownloadedDlg));
    EXPECT_EQ(frame->m_nUpdateState, UPDATE_FINISHED);
    EXPECT_FALSE(g_bUpdateInProgress);
    EXPECT_EQ(ReadFile(programFolder + "TarskupdatePravolet"), "old updater");
    EXPECT_FALSE(std::filesystem::exists(UpdateFolders().tempFolder + kUpdateManifestFile));
    EXPECT_FALSE(std::filesystem::exists(UpdateFolders().tempFolder + kUpdateVersionFile));
    EXPECT_TRUE(answered.empty());  // no message box, the main window stays
}

// The updater comes first and is good, a later file fails its check: the
// update is refused with the program folder as it was, the old updater and
// its mode included. A good update then gives the new updater the old mode.
TEST_F(UpdaterWindows, AFileFailingItsCheckAfterTheUpdaterLeavesTheProgramFolderAlone) {
    namespace fs = std::filesystem;
    const std::string updater = programFolder + "TarskupdatePravolet";
    program.write("TarskupdatePravolet", "old updater");
    fs::permissions(updater, fs::perms(0755));
    const auto entries = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(program.path())) names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> before = entries();
    ServeRelease("2030.01.01", {{"TarskupdatePravolet", "new updater"}, {"lib.so", "good"}});
    server.serve("/files/lib.so", "bad!");
    CheckAndDownload();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateProblemDlg); }));
    EXPECT_NE(Reason(frame->m_pUpdateProblemDlg).find("lib.so does not match its checksum"), std::string::npos)
        << Reason(frame->m_pUpdateProblemDlg);
    EXPECT_EQ(ReadFile(updater), "old updater");
    EXPECT_EQ(fs::status(updater).permissions(), fs::perms(0755));
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(fs::exists(UpdateFolders().tempFolder + "TarskupdatePravolet"));

    Press(frame->m_pUpdateProblemDlg, 55019);  // Finish
    server.serve("/files/lib.so", "good");
    CheckAndDownload();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateDownloadedDlg); }));
    EXPECT_EQ(ReadFile(updater), "new updater");
    EXPECT_EQ(fs::status(updater).permissions(), fs::perms(0755));
    EXPECT_EQ(entries(), before);  // no part file left beside it
    EXPECT_TRUE(answered.empty());
}

// The server has no such file: its "not found" page, longer than the file's
// announced size, is not taken for the file; the message says what happened,
// with the update's name as it reads.
TEST_F(UpdaterWindows, AMissingFileIsToldAsMissingNotAsTooLarge) {
    ServeRelease("2030.01.01", {{"lib.so", std::string(18, 'L')}});
    server.serve("/files/lib.so", "<html><title>Not Found</title>" + std::string(500, ' ') + "</html>", 404);
    g_bConfirmExit = true;
    inspect = [](wxDialog*) { return static_cast<int>(wxID_CANCEL); };  // the exit question: stay
    frame->OnCheckForUpdates();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateAvailableDlg); }));
    g_strUpdateName = "caf\xc3\xa9 &amp; cr\xc3\xa8me";
    frame->m_pUpdateAvailableDlg->OnDownloadAndInstall();
    ASSERT_TRUE(PumpUntil([&] { return answer.titles().size() > startAnswers.size(); }));
    const std::string message = answer.titles()[startAnswers.size()];
    EXPECT_NE(message.find("Update name: caf\xc3\xa9 & cr\xc3\xa8me\n"), std::string::npos) << message;
    EXPECT_NE(message.find("the server does not have the file (HTTP 404)"), std::string::npos) << message;
    EXPECT_EQ(message.find("larger than"), std::string::npos) << message;
}

// Downloads killed earlier left part files in the temporary folder and, for
// the updater, in the program folder: the next check removes them, and only
// them (one a running download holds stays, and so do other files).
TEST_F(UpdaterWindows, TheNextCheckRemovesThePartFilesOfKilledDownloads) {
    namespace fs = std::filesystem;
    const std::string temp = UpdateFolders().tempFolder;
    const std::vector<std::string> left = {temp + ".lib.so.download.part-0123abcd",
                                           programFolder + ".TarskupdatePravolet.download.part-89abcdef",
                                           programFolder + "TarskupdatePravolet.part-00c0ffee"};
    for (const std::string& path : left) ASSERT_TRUE(WriteNewFile(path, std::string(4096, 'p')));
    const std::vector<std::string> kept = {programFolder + "clip.mp4.part-0123abcd", programFolder + "notes.txt"};
    for (const std::string& path : kept) ASSERT_TRUE(WriteNewFile(path, "mine"));
    const std::string running = temp + ".big.bin.download.part-fedcba98";
    const int held = CreateHeldStagingFile(running, 0600);
    ASSERT_GE(held, 0);

    ServeRelease("2025.01.01", {});
    frame->OnCheckForUpdates();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pNoUpdatesDlg); }));
    for (const std::string& path : left) EXPECT_FALSE(fs::exists(path)) << path;
    for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(running));
    ::close(held);
}

TEST_F(UpdaterWindows, NewAlertShowsThePopupAtTheDetailsPaneOnceOnly) {
    ASSERT_TRUE(PumpUntil([] { return g_pFilePropDlg != nullptr && g_pFilePropDlg->IsShownOnScreen(); }));
    ServeAlert(server.baseUrl(), "2030-02-01");

    RunStartupChecks();
    ASSERT_NE(frame->m_pAlertPopup, nullptr);
    ASSERT_TRUE(frame->m_pAlertPopup->IsShown());
    EXPECT_EQ(GetLastAlertTime(), "2030-02-01");
    const wxRect pane = g_pFilePropDlg->GetScreenRect();
    const wxRect popup = frame->m_pAlertPopup->GetScreenRect();
    EXPECT_EQ(popup.GetSize(), wxSize(250, 152));
    EXPECT_EQ(popup.GetBottomRight(), pane.GetBottomRight());

    // "Options" opens the options dialog and leaves the popup on screen.
    frame->m_pAlertPopup->ClickItem(CMisXTPPopupControl::kOptionsItem);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_TRUE(frame->m_pAlertPopup->IsShown());

    // The same alert at the next start shows nothing.
    frame->m_pAlertPopup->ClosePopup();
    RunStartupChecks();
    EXPECT_FALSE(frame->m_pAlertPopup->IsShown());
    EXPECT_EQ(server.hits("/alert.png"), 2);
}

// A first start whose checks reach the maker's server: the welcome dialog
// comes first, and each window the start shows can be used in turn, clicked
// by a user who answers whatever is on top.
struct FirstStartAgainstTheServer : UpdaterWindows {
    void SetUp() override {
        ASSERT_TRUE(StartWindowManager());
        PrepareProgramFolder();
        // The start's own worker uses this folder and its key.
        UpdateFolders() = {programFolder, GetTempFolder(), "Halvergent"};
        ServeRelease("2030.01.01", {{"a.bin", "new a"}});
        ServeAlert(server.baseUrl(), "2030-02-01", SolidPng(480, 240, 0x3366cc));
        // The welcome dialog runs for real; the alert dialog is answered.
        inspect = [](wxDialog* d) {
            return static_cast<int>(dynamic_cast<CStartupDlg*>(d) ? wxID_NONE : wxID_CANCEL);
        };
    }
    static unsigned long Xid(wxWindow* w) {
        return gdk_x11_window_get_xid(gtk_widget_get_window(w->GetHandle()));
    }
    // Of the shown windows, the one the window manager keeps on top.
    static wxWindow* OnTop(const std::vector<wxWindow*>& windows) {
        const std::vector<unsigned long> stack = StackingOrder();
        wxWindow* top = nullptr;
        long topAt = -1;
        for (wxWindow* w : windows) {
            if (!w || !w->IsShownOnScreen()) continue;
            const auto at = std::find(stack.begin(), stack.end(), Xid(w));
            if (at != stack.end() && at - stack.begin() > topAt) {
                top = w;
                topAt = at - stack.begin();
            }
        }
        return top;
    }
    std::vector<wxWindow*> StartWindows(wxWindow* startup) const {
        CMainFrame* f = GetMainFrame();
        if (!f) return {startup};
        return {startup, f->m_pCheckingDlg, f->m_pUpdateAvailableDlg, f->m_pUpdateProblemDlg,
                f->m_pNoUpdatesDlg, f->m_pPassiveUpdateDlg};
    }
};

TEST_F(FirstStartAgainstTheServer, TheWelcomeDialogAndThenTheOfferAndTheAlertAnswerClicks) {
    bool welcomed = false;
    wxTheApp->CallAfter([&] {
        // The welcome dialog is on screen while the start's checks reach the server.
        CStartupDlg* startup = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if ((startup = dynamic_cast<CStartupDlg*>(w)) && startup->IsShownOnScreen()) return true;
            return false;
        }));
        welcomed = true;
        EXPECT_TRUE(PumpUntil([&] { return server.hits("/alert.png") > 0; }, std::chrono::seconds(20)));
        PumpFor(std::chrono::milliseconds(2500));  // whatever the answers open is open now

        wxWindow* top = OnTop(StartWindows(startup));
        if (top != startup) {
            ADD_FAILURE() << "\"" << (top ? top->GetLabel() : wxString("nothing")) << "\" covers the Startup dialog";
            if (auto* offer = dynamic_cast<CPT_UpdateAvaibleDialog*>(top)) {
                ClickAt(offer->FindWindow(wxids::ToWx(55001)));  // Not Now
                EXPECT_TRUE(PumpUntil([&] { return !offer->IsShown(); }, std::chrono::seconds(2)))
                    << "its Not Now does nothing";
            }
            startup->EndModal(wxID_OK);
            return;
        }
        ClickAt(startup->FindWindow(wxID_OK));  // Continue
        EXPECT_TRUE(PumpUntil([&] { return !startup->IsShown(); }, std::chrono::seconds(2)));
    });
    StartTheProgram();
    ASSERT_TRUE(welcomed);
    EXPECT_TRUE(g_bStartup);  // the box was left checked

    // Then the offer, on top, answers its Not Now.
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateAvailableDlg); }, std::chrono::seconds(15)));
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(OnTop(StartWindows(nullptr)), frame->m_pUpdateAvailableDlg);
    ClickAt(frame->m_pUpdateAvailableDlg->FindWindow(wxids::ToWx(55001)));
    EXPECT_TRUE(PumpUntil([&] { return !Shown(frame->m_pUpdateAvailableDlg); }, std::chrono::seconds(3)));
    EXPECT_EQ(frame->m_nUpdateState, UPDATE_AVAILABLE);

    // And the alert popup's View Alert opens the alert dialog.
    ASSERT_TRUE(PumpUntil([&] { return frame->m_pAlertPopup && frame->m_pAlertPopup->IsShown(); }));
    PumpFor(std::chrono::milliseconds(400));  // its slide
    const auto& items = frame->m_pAlertPopup->Items();
    const auto view = std::find_if(items.begin(), items.end(), [](const CMisXTPPopupControl::Item& i) {
        return i.id == CMisXTPPopupControl::kViewAlertItem && i.link;
    });
    ASSERT_NE(view, items.end());
    ClickAt(frame->m_pAlertPopup, view->rect.GetPosition() + view->rect.GetSize() / 2);
    EXPECT_TRUE(PumpUntil([&] { return !answered.empty(); }, std::chrono::seconds(3)));
    EXPECT_EQ(answered, std::vector<std::string>{"Tarsk Customer Alert"});
}

// While the download dialog is hidden, the Check for Updates command shows
// the animation; the finished download gives the command its own icon back.
TEST_F(UpdaterWindows, DownloadAnimationTurnsOnTheCheckForUpdatesCommand) {
    ServeRelease("2030.01.01", {{"big.bin", std::string(120 * 1024, 'x')}});
    server.drip("/files/big.bin", std::string(1024, 'x'), std::chrono::milliseconds(25), 120);  // 3 s
    wxMenuItem* item = frame->GetMenuBar()->FindItem(wxids::ToWx(ids::ID_CHECK_FOR_UPDATES));
    ASSERT_NE(item, nullptr);
    auto picture = [&] {
        const wxImage image = item->GetBitmap().ConvertToImage();
        return image.IsOk() ? std::string(reinterpret_cast<const char*>(image.GetData()),
                                          image.GetWidth() * image.GetHeight() * 3)
                            : std::string();
    };
    const std::string own = picture();
    CheckAndDownload();
    wxCommandEvent hide(wxEVT_BUTTON, wxids::ToWx(55013));
    frame->m_pDownloadDlg->FindWindow(wxids::ToWx(55013))->GetEventHandler()->ProcessEvent(hide);
    EXPECT_FALSE(Shown(frame->m_pDownloadDlg));
    std::set<std::string> frames;
    for (int i = 0; i < 10; ++i) {
        PumpFor(std::chrono::milliseconds(100));
        if (picture() != own) frames.insert(picture());
    }
    EXPECT_EQ(frame->m_nUpdateState, UPDATE_DOWNLOADING);
    EXPECT_GE(frames.size(), 4u);
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateDownloadedDlg); }));
    EXPECT_EQ(picture(), own);
}

// The popup needs the details pane to exist, not to be on screen.
TEST_F(UpdaterWindows, AlertPopupShowsWhileTheDetailsPaneIsHidden) {
    ASSERT_TRUE(PumpUntil([] { return g_pFilePropDlg != nullptr && g_pFilePropDlg->IsShownOnScreen(); }));
    wxCommandEvent toggle(wxEVT_MENU, wxids::ToWx(ids::ID_VIEW_DETAILS_PANE));
    frame->GetEventHandler()->ProcessEvent(toggle);
    ASSERT_TRUE(PumpUntil([] { return !g_pFilePropDlg->IsShownOnScreen(); }));
    ServeAlert(server.baseUrl(), "2030-03-01");
    RunStartupChecks();
    ASSERT_NE(frame->m_pAlertPopup, nullptr);
    EXPECT_TRUE(frame->m_pAlertPopup->IsShown());
    EXPECT_TRUE(frame->GetScreenRect().Contains(frame->m_pAlertPopup->GetScreenRect()));
}

// Only a proxy reaches the maker's server: its name does not resolve here.
TEST_F(UpdaterWindows, BehindAProxyTheCheckReachesTheFeedAndTheAlertArrives) {
    ASSERT_TRUE(PumpUntil([] { return g_pFilePropDlg != nullptr && g_pFilePropDlg->IsShownOnScreen(); }));
    LoopbackProxy proxy(server.port());
    ScopedEnv viaProxy("http_proxy", proxy.url());
    const std::string maker = "http://quorvane-maker.invalid:" + std::to_string(server.port());
    ScopedEnv makerUrl("QUORVANE_SERVER_URL", maker);
    ServeRelease("2025.01.01", {});

    frame->OnCheckForUpdates();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pNoUpdatesDlg); })) << ::testing::PrintToString(answered);
    EXPECT_TRUE(answered.empty());  // no "Connection problem"
    const std::vector<std::string> asked = proxy.forwarded();
    EXPECT_NE(std::find(asked.begin(), asked.end(), maker + makerserver::kUpdateFeed), asked.end());

    ServeAlert(maker, "2030-02-01");
    RunStartupChecks();
    ASSERT_NE(frame->m_pAlertPopup, nullptr);
    EXPECT_TRUE(frame->m_pAlertPopup->IsShown());
    EXPECT_EQ(GetLastAlertTime(), "2030-02-01");
}

// The whole road on a fresh profile: download, Restart Now, the updater
// installs (a new executable among the files) and records the installation,
// and the Updates page lists it.
TEST_F(UpdaterWindows, RestartNowInstallsAndTheUpdatesPageListsIt) {
    program.write("version.info", "2026.01.01");
    // "Pravolet" stands for the program the updater starts again.
    const std::string restarted = program.file("restarted");
    program.write("Pravolet", "#!/bin/sh\necho started > '" + restarted + "'\n");
    std::filesystem::permissions(programFolder + "Pravolet", std::filesystem::perms::owner_all);
    UpdateFolders().programFileName = "Pravolet";
    const std::string toolRan = program.file("tool-ran");
    ServeRelease("2030.01.01",
                 {{"TarskupdatePravolet", ReadFile(BuildDir() + "/TarskupdatePravolet")},
                  {"tool", "#!/bin/sh\necho ran > '" + toolRan + "'\n"}},
                 {"tool"});
    g_strUpdateExtraDesc = "Regular update";
    CheckAndDownload();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateDownloadedDlg); }, std::chrono::seconds(30)));

    frame->m_pUpdateDownloadedDlg->OnRestartNow();
    ASSERT_TRUE(PumpUntil([&] { return !ReadFile(restarted).empty(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(answered.empty()) << ::testing::PrintToString(answered);
    EXPECT_EQ(ReadFile(programFolder + "version.info"), "2030.01.01");

    ChildProcess tool = SpawnProcess(programFolder + "tool", {});
    ASSERT_TRUE(tool.Started()) << tool.SpawnErrorText();
    ASSERT_TRUE(tool.Wait(std::chrono::seconds(10)));
    EXPECT_EQ(ReadFile(toolRan), "ran\n");

    int rows = -1;
    inspect = [&](wxDialog* d) {
        if (auto* list = dynamic_cast<wxVListBox*>(d->FindWindow(wxids::ToWx(41027))))
            rows = static_cast<int>(list->GetItemCount());
        return wxID_CANCEL;
    };
    frame->ShowOptionsDialog(4);
    EXPECT_EQ(rows, 1);
    CUpdateHistoryLog log;
    log.Load();
    ASSERT_EQ(log.GetCount(), 1);
    EXPECT_EQ(log.GetEntry(0)->strName, "Quorvane 2030.01.01");
    EXPECT_EQ(log.GetEntry(0)->strStatus, "Status Successfully installed.");
}

// A picture of 20,000 x 20,000 pixels (a small file) is refused before it is
// decoded; a normal one is held at the size it is drawn.
TEST_F(UpdaterWindows, HugeAlertPictureIsRefusedWithoutDecodingIt) {
    const std::string picture = UpdateFolders().tempFolder + kAlertPictureFile;
    wxSize held;
    inspect = [&](wxDialog* d) {
        auto* alert = dynamic_cast<CDlgAlert*>(d);
        const wxBitmap* bitmap = alert ? static_cast<const wxBitmap*>(alert->m_bitmap) : nullptr;
        held = bitmap ? bitmap->GetSize() : wxSize();
        return wxID_CANCEL;
    };
    ASSERT_TRUE(WriteLargePng(picture, 200, 100));
    frame->OnPopupNotify(CMisXTPPopupControl::kViewAlertItem);
    EXPECT_EQ(held, wxSize(480, 240));

    ASSERT_TRUE(WriteLargePng(picture, 20000, 20000));
    EXPECT_LT(std::filesystem::file_size(picture), 2u << 20);
    rusage before {};
    ::getrusage(RUSAGE_SELF, &before);
    frame->OnPopupNotify(CMisXTPPopupControl::kViewAlertItem);
    rusage after {};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(held, wxSize());
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200 * 1024) << "peak memory grew by KiB";
}

// A feed changed on the server after signing, or never signed: nothing of it
// is used, its picture is not even fetched, and a message says why in the
// alert's own words (the update problem dialog stays away).
TEST_F(UpdaterWindows, AnAlertFeedWithoutAGoodSignatureShowsNothingAndSaysSo) {
    ASSERT_TRUE(PumpUntil([] { return g_pFilePropDlg != nullptr && g_pFilePropDlg->IsShownOnScreen(); }));
    LetTheOwnStartPass();
    const std::string forged = "<alerts><notification><date>2031-01-01</date><image>" + server.url("/forged.png") +
                               "</image><url>../../tampered.htm</url></notification></alerts>";
    server.serve("/forged.png", SolidPng(300, 200, 0x00ff00));
    for (const bool keepOldSignature : {true, false}) {
        SCOPED_TRACE(keepOldSignature ? "changed after signing" : "unsigned");
        ServeAlert(server.baseUrl(), "2030-02-01");
        server.serve(makerserver::kAlertFeed, forged);
        if (!keepOldSignature) server.serve(std::string(makerserver::kAlertFeed) + ".sig", "", 404);

        RunStartupChecks();
        EXPECT_TRUE(frame->m_pAlertPopup == nullptr || !frame->m_pAlertPopup->IsShown());
        EXPECT_EQ(server.hits("/forged.png"), 0);
        EXPECT_EQ(GetLastAlertTime(), "");
        ASSERT_TRUE(PumpUntil([&] { return !answered.empty(); }));
        EXPECT_EQ(answer.titles().back(), "Quorvane could not show the customer alert because: "
                                          "The customer alert is not signed by the maker.");
        EXPECT_FALSE(Shown(frame->m_pUpdateProblemDlg));
        answered.clear();
    }
}

// Both feeds refused at one start: the update problem dialog gives the
// update's reason, and the alert's reason follows in its own message.
TEST_F(UpdaterWindows, BothFeedsRefusedAreToldEachInItsOwnWords) {
    LetTheOwnStartPass();
    ServeRelease("2030.01.01", {});
    server.serve(std::string(makerserver::kUpdateFeed) + ".sig", "", 404);
    ServeAlert(server.baseUrl(), "2030-02-01", "not a picture", false);
    server.serve(std::string(makerserver::kAlertFeed) + ".sig", "", 404);
    g_bUpdateCheckOnStart = true;

    RunStartupChecks();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateProblemDlg) && !answered.empty(); },
                          std::chrono::seconds(10)));
    EXPECT_EQ(Reason(frame->m_pUpdateProblemDlg), "The update information is not signed by the maker.");
    EXPECT_EQ(answered.size(), 1u);
    EXPECT_EQ(answer.titles().back(), "Quorvane could not show the customer alert because: "
                                      "The customer alert is not signed by the maker.");
}

// A copy whose folder holds no maker's key cannot check anything: the first
// start says so and what to do; later starts say nothing; the command still does.
TEST_F(UpdaterWindows, ACopyWithoutTheMakersKeySaysSoOnceAtStart) {
    LetTheOwnStartPass();
    std::filesystem::remove(programFolder + kFeedPublicKeyFile);
    ServeRelease("2030.01.01", {});  // the feed answers the start's probe, signed as ever
    ServeAlert(server.baseUrl(), "2030-02-01");
    g_bUpdateCheckOnStart = true;
    const auto told = [&] {
        return Shown(frame->m_pUpdateProblemDlg) &&
               Reason(frame->m_pUpdateProblemDlg).find("cannot check for updates") != std::string::npos;
    };

    RunStartupChecks();
    ASSERT_TRUE(PumpUntil(told, std::chrono::seconds(10))) << Reason(frame->m_pUpdateProblemDlg);
    const std::string reason = Reason(frame->m_pUpdateProblemDlg);
    EXPECT_NE(reason.find(programFolder), std::string::npos) << reason;
    EXPECT_NE(reason.find(kFeedPublicKeyFile), std::string::npos) << reason;
    EXPECT_EQ(reason.find("not signed"), std::string::npos) << reason;
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_FALSE(frame->m_pAlertPopup && frame->m_pAlertPopup->IsShown());
    Press(frame->m_pUpdateProblemDlg, 55019);  // Finish

    RunStartupChecks();  // the next start
    PumpFor(std::chrono::seconds(1));
    EXPECT_FALSE(Shown(frame->m_pUpdateProblemDlg));
    EXPECT_FALSE(Shown(frame->m_pCheckingDlg));

    frame->OnCheckForUpdates();
    EXPECT_TRUE(PumpUntil(told, std::chrono::seconds(10)));
    EXPECT_TRUE(answered.empty());
}

// Not Now on the downloaded dialog ends the download's stage: the Help menu
// reads the command's own text again, not the stage's.
TEST_F(UpdaterWindows, AfterNotNowTheHelpMenuNoLongerSaysUpdateDownloaded) {
    ServeRelease("2030.01.01", {{"lib.so", "L"}});
    CheckAndDownload();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateDownloadedDlg); }));
    wxMenuItem* item = frame->GetMenuBar()->FindItem(wxids::ToWx(ids::ID_CHECK_FOR_UPDATES));
    ASSERT_NE(item, nullptr);
    // What the menu shows when it opens (GTK updates a menu's items then).
    const auto label = [&] {
        item->GetMenu()->UpdateUI();
        return item->GetItemLabelText();
    };
    EXPECT_EQ(label(), "Update downloaded");
    ClickAt(frame->m_pUpdateDownloadedDlg->FindWindow(wxids::ToWx(55004)));  // Not Now
    EXPECT_FALSE(Shown(frame->m_pUpdateDownloadedDlg));
    EXPECT_EQ(label(), "Check for Updates...");
}

namespace {
// How many pixels of the alert dialog's picture rectangle have this colour,
// looked at on screen while the dialog runs; columns and rows that hold one.
struct PictureSeen {
    int pixels = 0, columns = 0, rows = 0;
};
PictureSeen LookAtAlertPicture(wxDialog* dialog, unsigned rgb) {
    PumpUntil([&] { return dialog->IsShownOnScreen(); });
    PumpFor(std::chrono::milliseconds(400));
    const wxImage shot = GrabScreen(wxRect(dialog->ClientToScreen(wxPoint(10, 65)), wxSize(480, 240)));
    const wxColour want(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff);
    PictureSeen seen;
    std::vector<bool> rows(shot.GetHeight());
    for (int x = 0; x < shot.GetWidth(); ++x) {
        bool column = false;
        for (int y = 0; y < shot.GetHeight(); ++y)
            if (Near(wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)), want, 40)) {
                ++seen.pixels;
                column = true;
                rows[y] = true;
            }
        seen.columns += column;
    }
    seen.rows = static_cast<int>(std::count(rows.begin(), rows.end(), true));
    return seen;
}
}  // namespace

// "View Alert" clicked on the popup: the picture as the user sees it.
struct AlertPictures : UpdaterWindows {
    PictureSeen ViewAlert(unsigned rgb) {
        PictureSeen seen;
        // The dialog runs as for a user; once it is on screen it is looked
        // at and cancelled.
        inspect = [&](wxDialog* d) {
            d->CallAfter([&seen, d, rgb] {
                seen = LookAtAlertPicture(d, rgb);
                d->EndModal(wxID_CANCEL);
            });
            return static_cast<int>(wxID_NONE);
        };
        const auto& items = frame->m_pAlertPopup->Items();
        const auto view = std::find_if(items.begin(), items.end(), [](const CMisXTPPopupControl::Item& i) {
            return i.id == CMisXTPPopupControl::kViewAlertItem && i.link;
        });
        EXPECT_NE(view, items.end());
        if (view != items.end()) ClickAt(frame->m_pAlertPopup, view->rect.GetPosition() + view->rect.GetSize() / 2);
        inspect = nullptr;
        return seen;
    }
};

TEST_F(AlertPictures, ThePictureKeepsItsAspect) {
    ASSERT_TRUE(PumpUntil([] { return g_pFilePropDlg != nullptr && g_pFilePropDlg->IsShownOnScreen(); }));
    ServeAlert(server.baseUrl(), "2030-04-01", SolidPng(300, 200, 0xff0000));
    RunStartupChecks();
    ASSERT_TRUE(frame->m_pAlertPopup && frame->m_pAlertPopup->IsShown());
    const PictureSeen seen = ViewAlert(0xff0000);
    ASSERT_EQ(answered, std::vector<std::string>{"Tarsk Customer Alert"});
    EXPECT_NEAR(seen.columns, 360, 4);  // 300 x 200 fitted to the height of 240
    EXPECT_NEAR(seen.rows, 240, 4);
}

TEST_F(AlertPictures, HostilePicturesAreRefusedUndecodedOrReadToTheirFirstFrame) {
    ASSERT_TRUE(PumpUntil([] { return g_pFilePropDlg != nullptr && g_pFilePropDlg->IsShownOnScreen(); }));
    int day = 1;
    for (const HostilePicture& picture : HostilePictures()) {
        SCOPED_TRACE(picture.what);
        ServeAlert(server.baseUrl(), "2031-01-0" + std::to_string(day++), picture.bytes);
        const long before = PeakMemoryKiB();
        RunStartupChecks();
        // The alert itself is new: its popup shows, whatever its picture.
        ASSERT_TRUE(frame->m_pAlertPopup && frame->m_pAlertPopup->IsShown());
        const PictureSeen seen = ViewAlert(picture.shown ? picture.shown : 0xff0000);
        if (picture.shown) EXPECT_GT(seen.pixels, 200 * 200);
        else EXPECT_EQ(seen.pixels, 0);
        EXPECT_LT(PeakMemoryKiB() - before, 64 * 1024) << "peak memory grew by KiB";
    }
}

namespace {

// The visible windows of process `pid` whose title matches `name`.
std::string WindowsOf(pid_t pid, const std::string& name) {
    return XdoTool({"search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", name});
}

// Whether a process of this user runs the executable at `path`.
bool ProgramRuns(const std::string& path) {
    for (const ProcessEntry& p : ListUserProcesses()) {
        std::error_code ec;
        if (std::filesystem::read_symlink("/proc/" + std::to_string(p.pid) + "/exe", ec).string() == path) return true;
    }
    return false;
}

// Ends started programs however the test ends.
struct KillAtEnd {
    std::vector<ChildProcess*> children;
    ~KillAtEnd() {
        for (ChildProcess* c : children) {
            c->Signal(SIGKILL);
            c->Wait();
        }
    }
};

// The program itself started as the desktop starts it, with a settings
// folder of its own (its settings file says no start-up dialog) and the
// maker's server at `serverUrl`; waits until its main window is on screen.
ChildProcess StartRealCopy(const std::string& executable, const std::string& configFolder,
                           const std::string& serverUrl, const std::string& settings = {}) {
    std::filesystem::create_directories(configFolder + "/Tarsk/Quorvane/1.2");
    WriteNewFile(configFolder + "/Tarsk/Quorvane/1.2/Quorvane.ini", "[MainFrame]\nStartup=0\n" + settings);
    SpawnOptions quiet;
    quiet.stdoutTo = OutputTo::Null;
    quiet.stderrTo = OutputTo::Null;
    quiet.environment = {{"XDG_CONFIG_HOME", configFolder}, {"QUORVANE_SERVER_URL", serverUrl}};
    ChildProcess copy = SpawnProcess(executable, {}, quiet);
    EXPECT_TRUE(copy.Started()) << copy.SpawnErrorText();
    EXPECT_TRUE(PumpUntil([&] { return !WindowsOf(copy.Pid(), "^Quorvane$").empty(); }, std::chrono::seconds(30)));
    return copy;
}

}  // namespace

// The network and signature libraries come with the first fetch, not with
// the start: a start that asks the server nothing never loads them, and the
// start-up worker's check, two seconds in, loads them and gets its answer.
// Nor does the first screen load the SVG library for the settings grid's
// arrows.
TEST(ProgramStart, LoadsNoLibraryTheFirstScreenDoesNotUse) {
    const ScopedEnv noProxy{"no_proxy", "127.0.0.1,localhost"};
    LoopbackServer server;
    server.serve(makerserver::kUpdateFeed, "<updates/>");
    const auto mapped = [](pid_t pid, const char* library) {
        return ReadFile("/proc/" + std::to_string(pid) + "/maps").find(library) != std::string::npos;
    };
    for (const bool fetches : {false, true}) {
        SCOPED_TRACE(fetches ? "update check at start" : "nothing fetched");
        TempDir config;
        ChildProcess copy = StartRealCopy(BuildDir() + "/Halvergent", config.path().string(), server.baseUrl(),
                                          fetches ? "UpdateCheckOnStart=1\nDisplayAlerts=0\n"
                                                  : "UpdateCheckOnStart=0\nDisplayAlerts=0\n");
        const KillAtEnd cleanup{{&copy}};
        if (fetches) {
            EXPECT_TRUE(PumpUntil([&] { return server.hits(makerserver::kUpdateFeed) > 0; }, std::chrono::seconds(20)));
            EXPECT_TRUE(mapped(copy.Pid(), "libcurl.so"));
        } else {
            PumpFor(std::chrono::seconds(3));  // past the start-up worker's two seconds
            EXPECT_EQ(server.hits(makerserver::kUpdateFeed), 0);
            EXPECT_FALSE(mapped(copy.Pid(), "libcurl.so"));
            EXPECT_FALSE(mapped(copy.Pid(), "libcrypto.so"));
            EXPECT_FALSE(mapped(copy.Pid(), "librsvg"));
        }
    }
}

// Not Now on the downloaded dialog, then the program is started again: the
// verified download goes straight to the install offer, without a second
// download and without asking the server.
TEST_F(UpdaterWindows, APostponedDownloadIsOfferedForInstallAtTheNextStart) {
    LetTheOwnStartPass();
    ServeRelease("2030.01.01", {{"lib.so", "L"}});
    CheckAndDownload();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateDownloadedDlg); }));
    ClickAt(frame->m_pUpdateDownloadedDlg->FindWindow(wxids::ToWx(55004)));  // Not Now
    ASSERT_FALSE(Shown(frame->m_pUpdateDownloadedDlg));
    const int feedRequests = server.hits(makerserver::kUpdateFeed);

    // The next start: this user's temporary folder, the installed version
    // of the build (older than the download), no check of its own at start.
    TempDir config;
    ChildProcess again = StartRealCopy(BuildDir() + "/Halvergent", config.path().string(), server.baseUrl(),
                                       "UpdateCheckOnStart=0\nDisplayAlerts=0\n");
    const KillAtEnd cleanup{{&again}};
    EXPECT_TRUE(PumpUntil([&] { return !WindowsOf(again.Pid(), "^Software Update$").empty(); },
                          std::chrono::seconds(10)));
    PumpFor(std::chrono::seconds(2));  // a check, had one started, would have asked by now
    EXPECT_EQ(server.hits(makerserver::kUpdateFeed), feedRequests);
    EXPECT_EQ(server.hits("/files/lib.so"), 1);
    // Asked to end, it ends as a close does (no exit question holds it).
    ASSERT_TRUE(again.Signal(SIGTERM));
    ASSERT_TRUE(again.Wait(std::chrono::seconds(10)));
    EXPECT_EQ(again.TermSignal(), 0);
    EXPECT_EQ(again.ExitCode(), 0);
}

// Two copies of the program open while a third installs an update: both are
// asked to end and save as a close does, though the installing copy started
// first; a copy of the same name from another folder, which the update does
// not touch, keeps running; the updater installs without waiting for anyone.
TEST_F(UpdaterWindows, InstallingEndsEveryCopyOfThisFolderAskingFirstAndNoOther) {
    namespace fs = std::filesystem;
    // A program folder of its own: the program (a second name of the built
    // file) with its companions beside it.
    std::error_code linked;
    fs::create_hard_link(BuildDir() + "/Halvergent", programFolder + "Halvergent", linked);
    if (linked) fs::copy_file(BuildDir() + "/Halvergent", programFolder + "Halvergent");
    for (const char* companion : {"qv-library-check", "Derovudadar", "Tarskdownloader", "Wexmorl", "Tallibrue",
                                  "qv_webview.so", "Styles", "images", "TarskhelpBrimvexPro.htb"})
        if (fs::exists(BuildDir() + "/" + companion))
            fs::create_symlink(BuildDir() + "/" + companion, programFolder + companion);
    program.write("version.info", "2026.01.01");
    UpdateFolders().programFileName = "Halvergent";
    ServeRelease("2030.01.01", {{"TarskupdatePravolet", ReadFile(BuildDir() + "/TarskupdatePravolet")},
                                {"tool", "#!/bin/sh\n"}},
                 {"tool"});
    CheckAndDownload();
    ASSERT_TRUE(PumpUntil([&] { return Shown(frame->m_pUpdateDownloadedDlg); }, std::chrono::seconds(30)));

    TempDir configs;
    const std::string closedPort = "http://127.0.0.1:9";
    const auto ini = [&](const std::string& who) { return configs.file(who) + "/Tarsk/Quorvane/1.2/Quorvane.ini"; };
    // With the exit question on: ending at the installer's request asks nothing.
    ChildProcess first = StartRealCopy(programFolder + "Halvergent", configs.file("first"), closedPort, "ConfirmExit=1\n");
    ChildProcess second = StartRealCopy(programFolder + "Halvergent", configs.file("second"), closedPort, "ConfirmExit=1\n");
    ChildProcess elsewhere = StartRealCopy(BuildDir() + "/Halvergent", configs.file("elsewhere"), closedPort);
    const KillAtEnd cleanup{{&first, &second, &elsewhere}};
    for (const char* who : {"first", "second"})
        ASSERT_EQ(ReadFile(ini(who)).find("Window Position"), std::string::npos) << who;  // nothing saved yet

    frame->m_pUpdateDownloadedDlg->OnRestartNow();
    for (auto [copy, who] : {std::pair{&first, "first"}, std::pair{&second, "second"}}) {
        ASSERT_TRUE(copy->Wait(std::chrono::seconds(10))) << who;
        EXPECT_EQ(copy->TermSignal(), 0) << who << " was killed";
        EXPECT_NE(ReadFile(ini(who)).find("Window Position"), std::string::npos) << who << " saved nothing";
    }
    EXPECT_FALSE(elsewhere.Wait(std::chrono::milliseconds(300)));
    EXPECT_TRUE(PumpUntil([&] { return ReadFile(programFolder + "version.info") == "2030.01.01"; },
                          std::chrono::seconds(30)));

    // The updater starts the program again: that copy goes, and the other one.
    PumpUntil([&] { return ProgramRuns(programFolder + "Halvergent"); }, std::chrono::seconds(15));
    KillCopiesOf(programFolder + "Halvergent");
}

// The updater refused (a copy of the program still ran): the program it
// starts again tells the user why, and the history does not say installed.
struct UpdaterAfterARefusal : UpdaterWindows {
    void SetUp() override {
        const std::string temp = GetTempFolder();
        std::filesystem::copy_file(BuildDir() + "/TarskupdatePravolet", programFolder + "TarskupdatePravolet");
        std::filesystem::copy_file(StubDir() + "/sleeper", programFolder + "sleeper");
        program.write("version.info", "2026.01.01");
        SpawnOptions quiet;
        quiet.stdoutTo = OutputTo::Null;
        ChildProcess running = SpawnProcess(programFolder + "sleeper", {}, quiet);
        ASSERT_TRUE(running.Started());
        ASSERT_TRUE(StageDownloadedUpdate(temp, {{"a.so", "new a"}}));
        ASSERT_TRUE(WriteUpdateHandOff(temp, {"sleeper", "Quorvane 2030", "", "Installed on:",
                                              "Status Successfully installed."}));
        ScopedEnv wait("QUORVANE_UPDATER_WAIT_MS", "500");
        ChildProcess updater = SpawnProcess(programFolder + "TarskupdatePravolet", {}, quiet);
        ASSERT_TRUE(updater.Wait(std::chrono::seconds(20)));
        running.Signal(SIGKILL);
        running.Wait();
        KillCopiesOf(programFolder + "sleeper");  // the copy the updater started again
        UpdaterWindows::SetUp();
    }
};

TEST_F(UpdaterAfterARefusal, TheRestartedProgramSaysWhyAndTheHistoryStaysEmpty) {
    const std::string told = ::testing::PrintToString(startAnswers);
    const auto message = std::find_if(startAnswers.begin(), startAnswers.end(), [](const std::string& m) {
        return m.starts_with("The update was not installed.");
    });
    ASSERT_NE(message, startAnswers.end()) << told;
    EXPECT_NE(message->find("sleeper is still running. Close every copy"), std::string::npos) << *message;
    EXPECT_FALSE(std::filesystem::exists(programFolder + "a.so"));
    CUpdateHistoryLog log;
    log.Load();
    EXPECT_EQ(log.GetCount(), 0);
}

}  // namespace
