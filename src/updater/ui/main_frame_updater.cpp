// The main window's update operations: Check for Updates and the dialogs'
// state machine, the hand-off to the updater, the start-up worker's job and
// the customer alert popup.
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

#include "app/settings.h"
#include "app/shared_state.h"
#include "app/ui/app_strings.h"
#include "app/ui/main_frame.h"
#include "app/ui/startup_dlg.h"
#include "explorer/ui/file_prop_dlg.h"
#include "platform/http_client.h"
#include "platform/maker_server.h"
#include "platform/modal_skinning.h"
#include "platform/process.h"
#include "platform/process_list.h"
#include "platform/profile_store.h"
#include "platform/shell_open.h"
#include "resources/resource_ids.h"
#include "updater/customer_alerts.h"
#include "updater/ui/alert_popup.h"
#include "updater/ui/dlg_alert.h"
#include "updater/ui/updater_dialogs.h"
#include "updater/update_crypto.h"
#include "updater/update_globals.h"
#include "updater/update_handoff.h"
#include "updater/update_history_log.h"
#include "updater/update_names.h"
#include "updater/update_state.h"

namespace {

void ShowDialog(wxDialog* dlg, bool show) {
    if (!dlg) return;
    if (show) {
        dlg->Show();
        dlg->Raise();
    } else {
        dlg->Hide();
    }
}

template <class T>
void DestroyDialog(T*& dlg) {
    if (dlg) dlg->Destroy();
    dlg = nullptr;
}

// The message for an updater that could not be started, by the error.
std::string SpawnFailureText(int err) {
    switch (err) {
    case ENOENT: return "The specified file was not found.";
    case ENOTDIR: return "The specified path was not found.";
    case EACCES:
    case EPERM: return "The operating system denied access to the specified file.";
    case ENOMEM: return "There was not enough memory to complete the operation.";
    case ENOEXEC: return "The .exe file is invalid (non-Microsoft Win32 .exe or error in .exe image).";
    case ETXTBSY: return "A sharing violation occurred.";
    default: return "The operating system is out of memory or resources.";
    }
}

// How long the other copies have to save and end before they are killed.
constexpr std::chrono::seconds kOtherCopiesGrace{5};

// A copy without the maker's key is told so once (per program folder), not
// at every start: the profile remembers the folder it was told about.
constexpr const char* kNoKeyToldValue = "UpdateKeyMissingTold";

bool NoKeyAlreadyTold() {
    return AppProfile().GetProfileString("MainFrame", kNoKeyToldValue, "") == UpdateFolders().programFolder;
}

// An alert feed's problem that came while an update check ran: said once the
// check has said its own (user-interface thread only).
std::optional<std::pair<std::string, bool>> g_pendingAlertProblem;

// Says the held alert problem once the check's own outcome is on screen.
struct SayPendingAlertProblem {
    CMainFrame* frame;
    ~SayPendingAlertProblem() {
        if (!g_pendingAlertProblem) return;
        const auto [problem, noKey] = *g_pendingAlertProblem;
        g_pendingAlertProblem.reset();
        frame->OnAlertFeedProblem(problem, noKey);
    }
};

void RecordNoKeyTold() {
    AppProfile().WriteProfileString("MainFrame", kNoKeyToldValue, UpdateFolders().programFolder);
    AppProfile().Flush();
}

}  // namespace

void CMainFrame::OnCheckForUpdates() {
    BeginModalSkinning();
    g_bInternetConnected = TestConnection(MakerServerUrl(makerserver::kUpdateFeed), 10000);
    if (!g_bInternetConnected) {
        ApplyUpdateEvent(UpdateEvent::ConnectionFailed);
        EndModalSkinning();
        return;
    }
    g_bUpdateCancel = false;
    ApplyUpdateEvent(UpdateEvent::CheckCommand);
    EndModalSkinning();
}

std::string CMainFrame::OnUpdateCheckForUpdates() const {
    return UpdateMenuText(m_nUpdateState, g_bInternetConnected, g_bUpdateInProgress);
}

void CMainFrame::OnStartupUpdateCheck() {
    // Without the maker's key no check can succeed: once said, the start
    // stays quiet about it (the Check for Updates command still says it).
    if (!FeedKeyUsable(UpdateFolders().programFolder + kFeedPublicKeyFile) && NoKeyAlreadyTold()) return;
    OnCheckForUpdates();
}

void CMainFrame::OnUpdateCheckDone(const UpdateCheckResult& result) {
    const SayPendingAlertProblem afterwards{this};
    switch (result.outcome) {
    case UpdateCheckOutcome::NoUpdate: ApplyUpdateEvent(UpdateEvent::NoUpdate); return;
    case UpdateCheckOutcome::Cancelled: ApplyUpdateEvent(UpdateEvent::CheckCancelled); return;
    case UpdateCheckOutcome::Problem:
    case UpdateCheckOutcome::NoKey:
        ApplyUpdateEvent(UpdateEvent::CheckProblem);
        ShowUpdateProblem(result.problem);
        if (result.outcome == UpdateCheckOutcome::NoKey) RecordNoKeyTold();
        return;
    case UpdateCheckOutcome::Available:
    case UpdateCheckOutcome::Passive:
    case UpdateCheckOutcome::PassiveNoNote:
        break;
    }
    m_strUpdateName = result.info.name;
    SetUpdateInfo(result.info);
    m_arrUpdateFiles = result.files;
    ApplyUpdateEvent(result.outcome == UpdateCheckOutcome::Available ? UpdateEvent::NewerAvailable
                     : result.outcome == UpdateCheckOutcome::Passive ? UpdateEvent::NewerPassive
                                                                     : UpdateEvent::NewerPassiveNoNote);
}

void CMainFrame::ShowUpdateProblem(const std::string& reason) {
    // The alert check reports here too, also before any update check made
    // the dialogs.
    if (!m_pUpdateProblemDlg) m_pUpdateProblemDlg = new CPT_WelcomeToSoftwareUpdate(this);
    m_pUpdateProblemDlg->SetReason(reason);
    ShowDialog(m_pUpdateProblemDlg, true);
}

void CMainFrame::ApplyUpdateEvent(UpdateEvent event) {
    const UpdateTransition t = NextUpdateState(m_nUpdateState, event);
    m_nUpdateState = t.state;
    const unsigned a = t.actions;

    if (a & ACT_NEW_DIALOGS) {
        DestroyDialog(m_pCheckingDlg);
        DestroyDialog(m_pDownloadDlg);
        DestroyDialog(m_pNoUpdatesDlg);
        DestroyDialog(m_pUpdateAvailableDlg);
        DestroyDialog(m_pUpdateDownloadedDlg);
        DestroyDialog(m_pUpdateProblemDlg);
        DestroyDialog(m_pPassiveUpdateDlg);
        m_pCheckingDlg = new CPT_CheckingForUpdatesDialog(this);
        m_pDownloadDlg = new CPT_DownloadUpdate(this);
        m_pNoUpdatesDlg = new CPT_NoUpdatesFound(this);
        m_pUpdateAvailableDlg = new CPT_UpdateAvaibleDialog(this);
        m_pUpdateDownloadedDlg = new CPT_UpdateDownloaded(this);
        m_pUpdateProblemDlg = new CPT_WelcomeToSoftwareUpdate(this);
        m_pPassiveUpdateDlg = new CPT_PassiveUpdateAvaibleDialog(this);
    }
    if (a & ACT_HIDE_CHECKING) ShowDialog(m_pCheckingDlg, false);
    if (a & ACT_HIDE_AVAILABLE) ShowDialog(m_pUpdateAvailableDlg, false);
    if (a & ACT_HIDE_DOWNLOAD) ShowDialog(m_pDownloadDlg, false);
    if (a & ACT_HIDE_DOWNLOADED) ShowDialog(m_pUpdateDownloadedDlg, false);
    if (a & ACT_HIDE_PROBLEM) ShowDialog(m_pUpdateProblemDlg, false);
    if (a & ACT_HIDE_NO_UPDATES) ShowDialog(m_pNoUpdatesDlg, false);
    if (a & ACT_HIDE_PASSIVE) ShowDialog(m_pPassiveUpdateDlg, false);

    if ((a & ACT_SHOW_AVAILABLE) && m_pUpdateAvailableDlg) m_pUpdateAvailableDlg->SetName(m_strUpdateName);
    if ((a & ACT_SHOW_PASSIVE) && m_pPassiveUpdateDlg) {
        m_pPassiveUpdateDlg->SetName(m_strUpdateName);
        if (a & ACT_HIDE_HOST_NOTE) m_pPassiveUpdateDlg->HideHostingNote();
    }
    if ((a & ACT_SHOW_DOWNLOAD) && m_pDownloadDlg) m_pDownloadDlg->SetUpdateName(m_strUpdateName);
    if (a & ACT_SHOW_CHECKING) ShowDialog(m_pCheckingDlg, true);
    if (a & ACT_SHOW_AVAILABLE) ShowDialog(m_pUpdateAvailableDlg, true);
    if (a & ACT_SHOW_DOWNLOAD) ShowDialog(m_pDownloadDlg, true);
    if (a & ACT_SHOW_DOWNLOADED) ShowDialog(m_pUpdateDownloadedDlg, true);
    if (a & ACT_SHOW_PROBLEM) ShowDialog(m_pUpdateProblemDlg, true);
    if (a & ACT_SHOW_NO_UPDATES) ShowDialog(m_pNoUpdatesDlg, true);
    if (a & ACT_SHOW_PASSIVE) ShowDialog(m_pPassiveUpdateDlg, true);

    if (a & ACT_MODAL_PROBLEM) {
        CPT_WelcomeToSoftwareUpdate problem(nullptr);
        problem.SetReason(AppString(ids::IDS_UPDATE_CONNECTION_PROBLEM).utf8_string());
        problem.ShowModal();
    }
    if (a & ACT_DESTROY_CHECKING) DestroyDialog(m_pCheckingDlg);
    if (a & ACT_SET_CANCEL) g_bUpdateCancel = true;
    if ((a & ACT_START_DOWNLOAD) && m_pDownloadDlg) m_pDownloadDlg->DownloadUpdateFiles();
    if (a & ACT_START_UPDATER) {
        // Start the updater and end every copy. The updater records the
        // installation in the history once it has installed it.
        AppProfile().WriteProfileString("MainFrame", "StartupPage", g_strUpdateDesc);
        g_strUpdateStatus = AppString(ids::IDS_UPDATE_INSTALLED_OK).utf8_string();
        g_strUpdateDate = FormatInstallDate(std::time(nullptr));
        const UpdaterFolders& folders = UpdateFolders();
        const std::string updater = UpdaterNameFor(folders.programFileName);
        UpdateHandOff handOff;
        handOff.programFileName = folders.programFileName;
        handOff.name = g_strUpdateName;
        handOff.description = g_strUpdateExtraDesc;
        handOff.installedOn = AppString(ids::IDS_UPDATE_INSTALLED_ON).utf8_string();
        handOff.status = AppString(ids::IDS_UPDATE_STATUS).utf8_string() + g_strUpdateStatus;
        if (!WriteUpdateHandOff(folders.tempFolder, handOff)) {
            BeginModalSkinning();
            wxMessageBox("The update cannot be handed to the updater: " + wxString::FromUTF8(folders.tempFolder) +
                             kUpdateHandOffFile + " cannot be written.",
                         AppTitle(), wxOK, this);
            EndModalSkinning();
        }
        int error = ENOENT;
        if (!updater.empty()) {
            const ChildProcess child = SpawnProcess(OwnProgramPath(folders.programFolder, updater), {});
            error = child.Started() ? 0 : child.SpawnError();
        }
        if (error != 0) {
            BeginModalSkinning();
            wxMessageBox(SpawnFailureText(error), AppTitle(), wxOK, this);
            EndModalSkinning();
        }
        SaveSettings();
        AppProfile().Flush();
        // Every copy run from this program folder ends, this one last; the
        // others are asked first and save as a close does.
        EndCopiesOfProgram(OwnProgramPath(folders.programFolder, folders.programFileName), kOtherCopiesGrace);
    }
    if (a & ACT_CLOSE_MAIN) Close();
}

void CMainFrame::OnRestartNow() { ApplyUpdateEvent(UpdateEvent::RestartNow); }

void CMainFrame::OfferDownloadedUpdate() {
    const UpdaterFolders& folders = UpdateFolders();
    UpdateInfo info;
    if (!FindDownloadedUpdate(folders.programFolder, folders.tempFolder, info)) return;
    if (NextUpdateState(m_nUpdateState, UpdateEvent::DownloadFound).state != UPDATE_DOWNLOADED) return;
    m_strUpdateName = info.name;
    SetUpdateInfo(info);
    g_bUpdateInProgress = true;  // as after the download itself
    // Only the downloaded dialog: the others come with the next check.
    if (!m_pUpdateDownloadedDlg) m_pUpdateDownloadedDlg = new CPT_UpdateDownloaded(this);
    ApplyUpdateEvent(UpdateEvent::DownloadFound);
}

StartupWorker::Job CMainFrame::StartupJob() {
    const UpdaterFolders folders = UpdateFolders();
    return [this, folders](std::stop_token stop) {
        StartupCallbacks callbacks;
        // The frame's destructor joins this worker before the frame goes, and
        // its queued calls go with it.
        // What they show waits for the welcome dialog, which is modal.
        const auto later = [this](std::function<void(CMainFrame*)> step) {
            CallAfter([this, step] {
                RunAfterStartupDialog([frame = wxWeakRef<CMainFrame>(this), step] {
                    if (frame) step(frame.get());
                });
            });
        };
        callbacks.requestUpdateCheck = [later] { later([](CMainFrame* f) { f->OnStartupUpdateCheck(); }); };
        callbacks.showAlert = [later](const CustomerAlert& alert) {
            later([alert](CMainFrame* f) { f->OnCustomerAlert(alert); });
        };
        callbacks.alertProblem = [later](const std::string& problem, bool noKey) {
            later([problem, noKey](CMainFrame* f) { f->OnAlertFeedProblem(problem, noKey); });
        };
        // The picture is decoded here, on the worker.
        callbacks.storePicture = [](const std::string& picture, const std::string& path) {
            std::string problem;
            if (!StoreAlertPicture(picture, path, &problem))
                std::fprintf(stderr, "Quorvane: the alert picture is not shown: %s\n", problem.c_str());
        };
        callbacks.programFolder = folders.programFolder;
        callbacks.tempFolder = folders.tempFolder;
        RunStartupChecks(stop, callbacks);
    };
}

bool CMainFrame::OnCustomerAlert(const CustomerAlert& alert) {
    m_strAlertImage = alert.imageUrl;
    m_strAlertUrl = alert.linkUrl;
    if (m_strAlertImage.empty()) return true;
    if (!m_pAlertPopup) m_pAlertPopup = new CMisXTPPopupControl(this);
    // The popup sits at the details pane; without one it is not shown. A
    // hidden pane has no place on screen: the popup then takes the main
    // window's bottom-right corner.
    if (!g_pFilePropDlg) return false;
    m_pAlertPopup->ShowAt(g_pFilePropDlg->IsShownOnScreen() ? g_pFilePropDlg->GetScreenRect() : GetScreenRect());
    return true;
}

void CMainFrame::OnAlertFeedProblem(const std::string& problem, bool noKey) {
    // The check under way says its own outcome first.
    if (m_nUpdateState == UPDATE_CHECKING) {
        g_pendingAlertProblem = {problem, noKey};
        return;
    }
    // A missing key stops the update check as well: the problem dialog says
    // it once for both, with the download page to mend it.
    if (noKey) {
        if (NoKeyAlreadyTold()) return;
        RecordNoKeyTold();
        ShowUpdateProblem(problem);
        return;
    }
    BeginModalSkinning();
    wxMessageBox(wxString::FromUTF8(AlertProblemText(problem)), AppTitle(), wxOK | wxICON_WARNING, this);
    EndModalSkinning();
}

void CMainFrame::OnPopupNotify(int itemId) {
    if (itemId == CMisXTPPopupControl::kOptionsItem) {
        ShowOptionsDialog(4);  // the popup stays
        return;
    }
    if (m_pAlertPopup) m_pAlertPopup->ClosePopup();
    if (itemId != CMisXTPPopupControl::kViewAlertItem) return;
    BeginModalSkinning();
    CDlgAlert dlg(nullptr);
    dlg.m_strImagePath = UpdateFolders().tempFolder + kAlertPictureFile;
    const bool ok = dlg.ShowModal() == wxID_OK;
    EndModalSkinning();
    if (ok) OpenWebPage(m_strAlertUrl);  // http and https only
}
