/*
 * Downloads the update's files on a worker thread and shows their progress. DownloadUpdateFiles
 * copies a plan from the frame and the update globals, resets the shared progress record, and
 * starts a 100 ms timer and a jthread running ::DownloadUpdateFiles. The worker's callback writes
 * progress under m_progressLock and flags it changed. On each tick, ShowProgress takes the latest
 * copy for the gauge and text, and AnimateIcon cycles both the dialog's icon and the menu
 * command's icon. The outcome is posted back to the user-interface thread. There, OnDownloadEnded
 * restores the menu icon, keeps a failure reason in the text and turns the result into a frame
 * update event.
 */
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <cmath>

#include "app/shared_state.h"
#include "app/ui/app_strings.h"
#include "app/ui/main_frame.h"
#include "app/ui/mis_xt_hyper_link.h"
#include "app/ui/resource_icons.h"
#include "app/ui/wx_ids.h"
#include "platform/html_text.h"
#include "platform/maker_server.h"
#include "platform/ui/menu_item_image.h"
#include "resources/menu_128.h"
#include "resources/resource_ids.h"
#include "updater/ui/updater_dialogs.h"
#include "updater/update_globals.h"
#include "updater/update_state.h"

namespace {

constexpr int kRedrawMs = 100;
constexpr int kAnimationFrames = 8;
// Measured in dialog units so the text's width follows the font; ProgressTextWidth converts it to
// pixels.
constexpr int kProgressTextDialogUnits = 202;  // the text's width, from the font's size

// One frame of the download animation: a ring of eight dots, one of them dark.
wxBitmap AnimationFrame(int frame) {
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int i = 0; i < kAnimationFrames; ++i) {
        // Eight points 45 degrees apart on a circle of radius 5 around (8, 8): i = 2 gives a
        // quarter turn and a dot at (8, 13).
        const double a = i * 2 * M_PI / kAnimationFrames;
        // Frame counts from 1: frame 1 darkens dot 0 and frame 8 darkens dot 7. Any other value
        // leaves every dot light.
        dc.SetBrush(i == frame - 1 ? wxBrush(wxColour(0, 80, 200)) : wxBrush(wxColour(190, 200, 220)));
        dc.DrawCircle(8 + static_cast<int>(std::lround(5 * std::cos(a))),
                      8 + static_cast<int>(std::lround(5 * std::sin(a))), 2);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The Check for Updates command shows the animation too, so a download goes
// on visibly while its dialog is hidden; an invalid bitmap gives the command
// its own icon back (shown, like every command's icon).
void SetUpdateCommandIcon(CMainFrame* frame, const wxBitmap& icon) {
    wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    wxMenuItem* item = bar ? bar->FindItem(wxids::ToWx(ids::ID_CHECK_FOR_UPDATES)) : nullptr;
    if (!item) return;
    item->SetBitmap(icon.IsOk() ? icon : ResourceBitmap(MenuIconOf(ids::ID_CHECK_FOR_UPDATES), 16));
    item->SetupBitmaps(frame);  // an open menu shows the new picture at once
    AlwaysShowMenuItemImage(item, true);
}

}  // namespace

CPT_DownloadUpdate::CPT_DownloadUpdate(wxWindow* parent)
    : CSoftwareUpdateDialog(parent, 55138), m_timer(this) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_wndTitle = new wxStaticText(this, wxids::ToWx(56067), "Downloading");
    m_wndDetails = new CMisXTHyperLink(this, wxids::ToWx(56068), "Details", MakerServerUrl("/"));
    row->Add(m_wndTitle, 1, wxRIGHT, 8);
    row->Add(m_wndDetails, 0);
    m_body->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    m_wndProgress = new wxGauge(this, wxids::ToWx(55195), 1, wxDefaultPosition, wxSize(330, 14));
    m_body->Add(m_wndProgress, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    auto* progressRow = new wxBoxSizer(wxHORIZONTAL);
    m_wndIcon = new wxStaticBitmap(this, wxids::ToWx(55023), AnimationFrame(1));
    // Three lines high, or as many as a reason needs (SetProgressText).
    m_wndProgressText = new wxStaticText(this, wxids::ToWx(55024), "\n\n");
    // The minimum height is taken from the three-line placeholder before the label is cleared, so
    // the row keeps three lines of room.
    m_wndProgressText->SetMinSize(wxSize(ProgressTextWidth(), m_wndProgressText->GetBestSize().y));
    m_wndProgressText->SetLabel("");
    progressRow->Add(m_wndIcon, 0, wxRIGHT, 8);
    progressRow->Add(m_wndProgressText, 1);
    m_body->Add(progressRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    AddButton(55015, "< Back", nullptr, false);
    AddButton(55014, "Next >", nullptr, false, true);
    AddButton(55013, "Hide", [this] { Hide(); });  // the download goes on
    FinishLayout();
    Bind(wxEVT_TIMER, &CPT_DownloadUpdate::OnTimer, this);
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        // Reset on every show event, hiding included, so the link follows the current update's
        // description address.
        m_wndDetails->SetURL(wxString::FromUTF8(UpdateDescUrl()));
        e.Skip();
    });
}

CPT_DownloadUpdate::~CPT_DownloadUpdate() {
    m_timer.Stop();
    *m_alive = false;
    m_stop = true;  // a cancelled download leaves no partial file
    if (m_worker.joinable()) m_worker.join();
}

void CPT_DownloadUpdate::SetUpdateName(const std::string& name) {
    m_wndTitle->SetLabelText(AppString(ids::IDS_UPDATE_DOWNLOADING) + " " + wxString::FromUTF8(DecodeHtmlText(name)));
}

void CPT_DownloadUpdate::DownloadUpdateFiles() {
    CMainFrame* frame = Frame();
    // A second call while a download runs does nothing.
    if (!frame || m_bDownloading) return;
    g_bUpdateInProgress = true;
    m_bDownloading = true;
    m_stop = g_bUpdateCancel.load();

    UpdateDownloadPlan plan;
    // The plan copies the frame's file list and the update globals, so the worker reads neither
    // while it runs.
    plan.files = frame->m_arrUpdateFiles;
    plan.version = g_strUpdateVersion;
    plan.info = {g_strUpdateName, g_strUpdateDesc, g_strUpdateExtraDesc, g_strUpdateVersion, g_strUpdateCritical,
                 g_strUpdateDate};
    plan.programFolder = UpdateFolders().programFolder;
    plan.tempFolder = UpdateFolders().tempFolder;
    plan.programFileName = UpdateFolders().programFileName;
    m_nFileCount = static_cast<int>(plan.files.size());
    m_nTotalBytes = 0;
    // Negative sizes count as zero.
    for (const UpdateFile& f : plan.files) m_nTotalBytes += std::max<std::int64_t>(f.size, 0);
    // The gauge counts kilobytes to stay in int range, with a floor of 1: 2,500,000 bytes give a
    // range of 2500, and no bytes give 1.
    m_wndProgress->SetRange(static_cast<int>(std::max<std::int64_t>(m_nTotalBytes / 1000, 1)));
    m_wndProgress->SetValue(0);
    {
        // Reset before the worker starts, so no earlier record is shown.
        std::lock_guard lock(m_progressLock);
        m_progress = {};
        m_progress.fileCount = m_nFileCount;
        m_bProgressChanged = false;
    }
    m_strProgress.clear();
    SetProgressText("");
    m_timer.Start(kRedrawMs);

    m_worker = std::jthread([this, plan, alive = m_alive] {
        // Runs on the worker. It only copies the record and sets the flag under the lock; the
        // widgets are updated by the timer on the user-interface thread.
        UpdateDownloadOutcome outcome = ::DownloadUpdateFiles(plan, &m_stop, [this](const UpdateDownloadProgress& p) {
            std::lock_guard lock(m_progressLock);
            m_progress = p;
            m_bProgressChanged = true;
        });
        wxTheApp->CallAfter([this, alive, outcome = std::move(outcome)] {
            if (*alive) OnDownloadEnded(outcome);
        });
    });
}

void CPT_DownloadUpdate::OnTimer(wxTimerEvent&) {
    // Once set, m_stop stays set even if the global is cleared.
    m_stop = m_stop || g_bUpdateCancel.load();
    // Progress is still taken while the main window is hidden or minimised.
    ShowProgress();
    // The animation stands still while the main window is not on screen.
    CMainFrame* frame = Frame();
    if (!frame || !frame->IsShown() || frame->IsIconized()) return;
    if (frame->m_nUpdateState == UPDATE_DOWNLOADING && !g_bUpdateCancel) AnimateIcon();
}

void CPT_DownloadUpdate::AnimateIcon() {
    const wxBitmap frame = AnimationFrame(m_nIconFrame);
    m_wndIcon->SetBitmap(frame);
    SetUpdateCommandIcon(Frame(), frame);
    // Cycles from 1 to 8: 8 % 8 + 1 = 1 and 3 % 8 + 1 = 4.
    m_nIconFrame = m_nIconFrame % kAnimationFrames + 1;
}

void CPT_DownloadUpdate::ShowProgress() {
    UpdateDownloadProgress p;
    {
        std::lock_guard lock(m_progressLock);
        // Without a new record, the tick redraws nothing.
        if (!m_bProgressChanged) return;
        m_bProgressChanged = false;
        p = m_progress;
    }
    // Clamped to the range: 3,000,000 bytes done on a range of 2500 show 2500.
    m_wndProgress->SetValue(static_cast<int>(std::min<std::int64_t>(p.bytesDone / 1000, m_wndProgress->GetRange())));
    m_strProgress = DownloadProgressText(p);
    SetProgressText(m_strProgress);
}

int CPT_DownloadUpdate::ProgressTextWidth() const {
    return ConvertDialogToPixels(wxSize(kProgressTextDialogUnits, 0)).x;
}

void CPT_DownloadUpdate::SetProgressText(const std::string& text) {
    // An unchanged text skips the rewrap and relayout.
    if (m_wndProgressText->GetLabel() == wxString::FromUTF8(text)) return;
    m_wndProgressText->SetLabel(wxString::FromUTF8(text));
    m_wndProgressText->Wrap(ProgressTextWidth());
    // A reason longer than the room grows the dialog; it never shrinks under
    // the user's eyes.
    const wxSize need = GetSizer()->ComputeFittingClientSize(this);
    const wxSize now = GetClientSize();
    // A need of 400 by 220 with a current size of 380 by 250 gives 400 by 250.
    if (need.y > now.y || need.x > now.x) SetClientSize(wxSize(std::max(need.x, now.x), std::max(need.y, now.y)));
    Layout();
}

void CPT_DownloadUpdate::OnDownloadEnded(const UpdateDownloadOutcome& outcome) {
    m_timer.Stop();
    // After the join no callback can write m_progress, so it is read below without the lock.
    if (m_worker.joinable()) m_worker.join();
    m_bDownloading = false;
    // Shows the last record the worker left.
    ShowProgress();
    CMainFrame* frame = Frame();
    SetUpdateCommandIcon(frame, wxNullBitmap);
    // Why a file failed ("the server stopped sending") stays in the dialog.
    if (outcome.result == UpdateDownloadResult::Failed && !outcome.error.empty()) {
        m_strProgress = DownloadStoppedText(m_progress.name, outcome.error);
        SetProgressText(m_strProgress);
    }
    // A dialog that is no longer the frame's download dialog changes no state.
    if (!frame || frame->m_pDownloadDlg != this) return;
    switch (outcome.result) {
    case UpdateDownloadResult::Complete:
        frame->ApplyUpdateEvent(UpdateEvent::DownloadComplete);
        return;
    case UpdateDownloadResult::NotAllowed:
    case UpdateDownloadResult::Rejected:
        // Nothing was installed: the problem dialog says why.
        g_bUpdateInProgress = false;
        frame->ApplyUpdateEvent(UpdateEvent::DownloadNotAllowed);
        frame->ShowUpdateProblem(outcome.error);
        return;
    case UpdateDownloadResult::Failed: {
        // An index outside the frame's file list gives an empty address.
        const std::string url = outcome.failedIndex >= 0 &&
                                        outcome.failedIndex < static_cast<int>(frame->m_arrUpdateFiles.size())
                                    ? frame->m_arrUpdateFiles[outcome.failedIndex].url
                                    : std::string();
        wxMessageBox(wxString::FromUTF8(DownloadFailedText(g_strUpdateName, url,
                                                           MakerServerUrl(makerserver::kDownloadPage),
                                                           outcome.error.empty() ? "" : m_strProgress)),
                     AppTitle(), wxOK, this);
        // A failure then ends like a cancel.
        [[fallthrough]];
    }
    case UpdateDownloadResult::Cancelled:
        g_bUpdateInProgress = false;
        frame->ApplyUpdateEvent(UpdateEvent::DownloadFailed);
        return;
    }
}
