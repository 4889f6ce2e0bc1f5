/*
 * Shows a staged progress bar while an update check runs on a worker thread. A 100 ms timer first
 * spends five ticks reporting CheckingTick to the frame. StartCheck then runs RunUpdateCheck on a
 * jthread and posts the result back to the user-interface thread, where OnCheckDone hands it to
 * the frame. The destructor uses two flags: m_alive, shared with the posted call, silences a late
 * result, and m_stop, given to the worker as its cancel flag, stops the check.
 */
#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>

#include "app/shared_state.h"
#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "platform/installed_version.h"
#include "platform/maker_server.h"
#include "updater/ui/updater_dialogs.h"
#include "updater/update_globals.h"
#include "updater/update_state.h"

namespace {
constexpr int kTickMs = 100;
constexpr int kTicksBeforeCheck = 5;  // the work starts on the sixth tick
}  // namespace

CPT_CheckingForUpdatesDialog::CPT_CheckingForUpdatesDialog(wxWindow* parent)
    : CSoftwareUpdateDialog(parent, 55130), m_timer(this) {
    AddText("Quorvane is now checking for updates...");
    m_wndProgress = new wxGauge(this, wxids::ToWx(55004), 10, wxDefaultPosition, wxSize(330, 14));
    m_body->Add(m_wndProgress, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    AddButton(55008, "< &Back", nullptr, false);
    AddButton(55009, "&Next >", nullptr, false, true);
    AddButton(55011, "Cancel", [this] { Hide(); });  // the check goes on
    FinishLayout();
    Bind(wxEVT_TIMER, &CPT_CheckingForUpdatesDialog::OnTimer, this);
    m_timer.Start(kTickMs);
}

CPT_CheckingForUpdatesDialog::~CPT_CheckingForUpdatesDialog() {
    m_timer.Stop();
    *m_alive = false;
    m_stop = true;
    if (m_worker.joinable()) m_worker.join();
}

void CPT_CheckingForUpdatesDialog::OnTimer(wxTimerEvent&) {
    CMainFrame* frame = Frame();
    if (!frame) return;
    // m_stop is the flag handed to the worker through settings.cancel, so a global cancel reaches
    // the running check on the next tick.
    m_stop = g_bUpdateCancel.load();
    if (!m_bChecking) {
        frame->m_arrUpdateFiles.clear();
        frame->ApplyUpdateEvent(UpdateEvent::CheckingTick);
    }
    // Staged progress: 0..5 before the work, then up to 9 while it runs.
    m_wndProgress->SetValue(std::min(m_nTick, m_bChecking ? 9 : kTicksBeforeCheck));
    ++m_nTick;
    if (g_bUpdateCancel) {
        m_timer.Stop();
        frame->ApplyUpdateEvent(UpdateEvent::CheckCancelled);
        return;
    }
    // m_nTick is already incremented here, so it first exceeds 5 on the sixth tick.
    if (!m_bChecking && m_nTick > kTicksBeforeCheck) StartCheck();
}

void CPT_CheckingForUpdatesDialog::StartCheck() {
    m_bChecking = true;
    UpdateCheckSettings settings;
    settings.feedUrl = MakerServerUrl(makerserver::kUpdateFeed);
    settings.tempFolder = UpdateFolders().tempFolder;
    settings.programFolder = UpdateFolders().programFolder;
    settings.installedVersion = GetInstalledVersion();
    settings.programFileName = UpdateFolders().programFileName;
    settings.cancel = &m_stop;
    // The settings and the alive flag are copied into the thread. The dialog itself is touched
    // only after the posted call has checked alive.
    m_worker = std::jthread([this, settings, alive = m_alive] {
        UpdateCheckResult result = RunUpdateCheck(settings);
        // Reaches the dialog on the user-interface thread only while it exists.
        wxTheApp->CallAfter([this, alive, result = std::move(result)] {
            if (*alive) OnCheckDone(result);
        });
    });
}

void CPT_CheckingForUpdatesDialog::OnCheckDone(const UpdateCheckResult& result) {
    m_timer.Stop();
    m_wndProgress->SetValue(10);
    if (m_worker.joinable()) m_worker.join();
    CMainFrame* frame = Frame();
    // A dialog already replaced or on its way out reports nothing.
    if (!frame || frame->m_pCheckingDlg != this) return;
    frame->OnUpdateCheckDone(result);
}
