// Check for Updates, the download and the alert popup against a loopback
// server, with a program folder and feed key of the test's own.
#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include <filesystem>
#include <thread>

#include "app/settings.h"
#include "app/shared_state.h"
#include "app/ui/main_frame.h"
#include "app/ui/options_dialog.h"
#include "app/ui/wx_ids.h"
#include "explorer/ui/file_prop_dlg.h"
#include "platform/installed_version.h"
#include "platform/maker_server.h"
#include "platform/paths.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"
#include "updater/ui/alert_popup.h"
#include "updater/ui/updater_dialogs.h"
#include "updater/ui/updater_settings_page.h"
#include "updater/update_crypto.h"
#include "updater/update_globals.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"
#include "updater/update_state.h"

using namespace testsupport;

namespace {

bool Shown(wxWindow* w) { return w && w->IsShown(); }

struct UpdaterWindows : ::testing::Test {
    ScopedEnv noProxy{"no_proxy", "127.0.0.1,localhost"};
    LoopbackServer server;
    ScopedEnv serverUrl{"QUORVANE_SERVER_URL", server.baseUrl()};
    TempDir program, keys;
    std::string programFolder = program.path().string() + "/";
    std::string privateKey = keys.file("private.pem");
    std::vector<std::string> answered;
    DialogAnswerer answer{[this](wxDialog* d) {
        answered.push_back(d->GetTitle().utf8_string());
        return wxID_OK;
    }};
    CMainFrame* frame = nullptr;

    void SetUp() override {
        ASSERT_TRUE(GenerateFeedKeyPair(privateKey, programFolder + kFeedPublicKeyFile));
        g_strProgramVersion = "2026.01.01";
        InitUpdater();
        frame = StartProgram();
        ASSERT_NE(frame, nullptr);
        answered.clear();  // the start's own dialogs
        UpdateFolders() = {programFolder, GetTempFolder(), "Halvergent"};
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        PumpFor(std::chrono::milliseconds(100));
    }
    // Serves a signed feed of one release with these files (name, bytes).
    void ServeRelease(const std::string& version, const std::vector<std::pair<std::string, std::string>>& files) {
        std::string feed = "<updates><release><date>2030.01.01</date><version>" + version +
                           "</version><name>Quorvane " + version + "</name><critical>0</critical>";
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string n = std::to_string(i);
            server.serve("/files/" + files[i].first, files[i].second);
            feed += "<url" + n + ">" + server.url("/files/" + files[i].first) + "</url" + n + "><size" + n + ">" +
                    std::to_string(files[i].second.size()) + "</size" + n + "><sha256_" + n + ">" +
                    Sha256OfBytes(files[i].second) + "</sha256_" + n + ">";
        }
        feed += "</release></updates>";
        server.serve(makerserver::kUpdateFeed, feed);
        server.serve(std::string(makerserver::kUpdateFeed) + ".sig", SignFeed(feed, privateKey));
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

TEST_F(UpdaterWindows, NewAlertShowsThePopupAtTheDetailsPaneOnceOnly) {
    ASSERT_TRUE(PumpUntil([] { return g_pFilePropDlg != nullptr && g_pFilePropDlg->IsShownOnScreen(); }));
    server.serve(makerserver::kAlertFeed, "<alerts><notification><date>2030-02-01</date><image>" +
                                              server.url("/alert.png") + "</image><url>" +
                                              server.url("/offer.htm") + "</url></notification></alerts>");
    server.serve("/alert.png", "not really a picture");
    g_bUpdateCheckOnStart = false;
    g_bDisplayAlerts = true;
    SetLastAlertTime("");

    auto runStartup = [&] {
        bool done = false;
        std::jthread worker([&](std::stop_token stop) {
            frame->StartupJob()(stop);
            done = true;
        });
        ASSERT_TRUE(PumpUntil([&] { return done; }, std::chrono::seconds(20)));
        PumpFor(std::chrono::milliseconds(400));  // the posted alert and the popup's slide
    };
    runStartup();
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
    runStartup();
    EXPECT_FALSE(frame->m_pAlertPopup->IsShown());
    EXPECT_EQ(server.hits("/alert.png"), 2);
}

}  // namespace
