/*
 * Implements the three closing dialogs of the update flow: no updates found, update downloaded,
 * and update problem. Each builds its body and buttons through the base helpers; the Back and Hide
 * buttons are added disabled and without handlers. Each reports the user's choice to the main
 * frame, through ApplyUpdateEvent or, for Restart Now, the frame's OnRestartNow. The downloaded
 * dialog clears g_bUpdateInProgress when the user declines. For a critical update it asks
 * AskCriticalContinue, which leads either to a restart or to a critical exit. The problem dialog
 * shows a reason that falls back to a default text, and it can end a modal run as well as a
 * modeless one.
 */
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/shared_state.h"
#include "app/ui/main_frame.h"
#include "app/ui/mis_xt_hyper_link.h"
#include "app/ui/wx_ids.h"
#include "platform/maker_server.h"
#include "platform/modal_skinning.h"
#include "updater/ui/updater_dialogs.h"
#include "updater/update_globals.h"
#include "updater/update_state.h"

CPT_NoUpdatesFound::CPT_NoUpdatesFound(wxWindow* parent) : CSoftwareUpdateDialog(parent, 55152) {
    AddText("There are no new updates available. Quorvane may check periodically for new updates.");
    // This is a disabled placeholder; its null handler means no click binding.
    AddButton(55021, "< Back", nullptr, false);
    AddButton(55022, "Finish", [this] { OnFinish(); }, true, true, true);
    AddButton(55016, "Hide", nullptr, false);
    FinishLayout();
}

void CPT_NoUpdatesFound::OnFinish() {
    // With no frame the dialog hides itself, so Finish still closes it.
    if (CMainFrame* frame = Frame()) frame->ApplyUpdateEvent(UpdateEvent::NoUpdatesFinished);
    else Hide();
}

CPT_UpdateDownloaded::CPT_UpdateDownloaded(wxWindow* parent) : CSoftwareUpdateDialog(parent, 55149) {
    AddText("The update was successfully downloaded and verified, and it will be installed the next "
            "time Quorvane starts.");
    AddButton(55002, "< Back", nullptr, false);
    AddButton(55018, "Restart Now", [this] { OnRestartNow(); }, true, true, true);
    AddButton(55004, "Not Now", [this] { OnNotNow(); });
    FinishLayout();
}

void CPT_UpdateDownloaded::OnRestartNow() {
    // Without a frame, Restart Now does nothing.
    if (CMainFrame* frame = Frame()) frame->OnRestartNow();
}

void CPT_UpdateDownloaded::OnNotNow() {
    CMainFrame* frame = Frame();
    if (!frame) return;
    // Only the exact value "1" takes the critical path.
    if (g_strUpdateCritical != "1") {
        g_bUpdateInProgress = false;
        frame->ApplyUpdateEvent(UpdateEvent::DownloadedNotNow);
        return;
    }
    // A critical update is installed now or the program ends.
    if (AskCriticalContinue()) {
        // On this path g_bUpdateInProgress is left unchanged, unlike in both declining branches.
        OnRestartNow();
    } else {
        g_bUpdateInProgress = false;
        frame->ApplyUpdateEvent(UpdateEvent::CriticalExit);
    }
}

// Escape and Close act as Not Now (a critical update answered with Continue is
// then installed, as after Not Now).
void CPT_UpdateDownloaded::OnCancel() { OnNotNow(); }

CPT_WelcomeToSoftwareUpdate::CPT_WelcomeToSoftwareUpdate(wxWindow* parent) : CSoftwareUpdateDialog(parent, 55155) {
    AddText("There were problems checking for, downloading, or installing this update. Quorvane could "
            "not be updated because:");
    // The reason text wraps at the default text width and shows the fallback until SetReason is
    // called.
    m_wndReason = AddText("Connection problem", 55010);
    m_wndReason->SetFont(m_wndReason->GetFont().Bold());
    AddText("You can update Quorvane manually by visiting this link and downloading the latest version:");
    // The same URL string serves as both the link text and its target.
    const wxString page = wxString::FromUTF8(MakerServerUrl(makerserver::kDownloadPage));
    m_body->Add(new CMisXTHyperLink(this, wxids::ToWx(56072), page, page), 0, wxLEFT | wxRIGHT | wxTOP, 12);
    AddButton(55020, "< &Back", nullptr, false);
    AddButton(55019, "Finish", [this] { OnFinish(); }, true, true, true);
    AddButton(55003, "&Hide", nullptr, false);
    FinishLayout();
}

void CPT_WelcomeToSoftwareUpdate::SetReason(const std::string& reason) {
    // An empty reason shows the fallback text, so the bold line is never blank.
    m_wndReason->SetLabel(wxString::FromUTF8(reason.empty() ? "Connection problem" : reason));
    // SetLabel replaces any earlier wrapping, so the new text must be wrapped again; the label
    // read back by GetReason can therefore contain the line breaks that Wrap inserted.
    m_wndReason->Wrap(TextWidth());
    Layout();
    // Fit lets the dialog grow when a long reason wraps onto extra lines.
    Fit();
}

std::string CPT_WelcomeToSoftwareUpdate::GetReason() const { return m_wndReason->GetLabel().utf8_string(); }

void CPT_WelcomeToSoftwareUpdate::OnFinish() {
    // Acts on the frame's modeless problem dialog (when there is one) and the
    // state, and ends this dialog when it runs modally.
    if (CMainFrame* frame = Frame()) frame->ApplyUpdateEvent(UpdateEvent::ProblemFinished);
    // IsModal separates the modal run, which EndModal must end, from the modeless one, which is
    // only hidden.
    if (IsModal()) EndModal(wxID_OK);
    else Hide();
}
