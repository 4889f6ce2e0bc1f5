/*
 * Implements the dialogs that offer an update, and the critical-update warning. The offer dialog
 * shows the release name, a piece of advice and a more-information link. Its Not Now, Close/Escape
 * and Download actions become UpdateEvent values passed to the main frame's ApplyUpdateEvent. When
 * g_strUpdateCritical is "1", declining first runs AskCriticalContinue, and the answer chooses
 * between starting the download and a critical exit. The passive subclass adds a hosting note
 * before finishing the layout, reports PassiveClosed, and on Download opens the first update
 * file's URL. The name label and the link target are refreshed each time the dialog is shown.
 */
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "app/ui/main_frame.h"
#include "app/ui/mis_xt_hyper_link.h"
#include "app/ui/resource_icons.h"
#include "app/ui/wx_ids.h"
#include "platform/html_text.h"
#include "platform/modal_skinning.h"
#include "platform/shell_open.h"
#include "resources/resource_ids.h"
#include "updater/ui/updater_dialogs.h"
#include "updater/update_globals.h"
#include "updater/update_state.h"

CUpdateWarning::CUpdateWarning()
    : wxDialog(nullptr, wxID_ANY, "Critical Update", wxDefaultPosition, wxDefaultSize, wxCAPTION) {
    auto* all = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(this, wxID_ANY,
                                  "Quorvane needs to be updated with this critical update. Please click "
                                  "the 'Continue' button to proceed.");
    // The text wraps at 205 dialog units converted to pixels, so the wrap width follows the font.
    text->Wrap(ConvertDialogToPixels(wxSize(205, 0)).x);
    all->Add(text, 0, wxALL, 12);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The stock ids wxID_OK and wxID_CANCEL end the modal loop with those values, so the buttons
    // need no handlers.
    auto* ok = new wxButton(this, wxID_OK, "Continue");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Exit Quorvane"), 0, wxALL, 4);
    all->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(all);
    CentreOnScreen();
}

bool AskCriticalContinue() {
    BeginModalSkinning();
    CUpdateWarning warning;
    // The answer is stored before EndModalSkinning, so the modal bracket closes whichever button
    // was pressed.
    const bool ok = warning.ShowModal() == wxID_OK;
    EndModalSkinning();
    return ok;
}

CPT_UpdateAvaibleDialog::CPT_UpdateAvaibleDialog(wxWindow* parent, int dialogId, const char* downloadLabel)
    : CSoftwareUpdateDialog(parent, dialogId) {
    AddText("An update for Quorvane is available:");
    // The label starts empty with wrapping off (width 0), so the name stays on one line; SetName
    // and the show handler fill it in.
    m_wndName = AddText("", 55006, 0);
    wxFont bold = m_wndName->GetFont().Bold();
    // The name uses a fixed 18-pixel height, independent of the dialog font.
    bold.SetPixelSize(wxSize(0, 18));
    m_wndName->SetFont(bold);
    AddText("It is strongly recommended that you upgrade Quorvane as soon as possible.");
    m_wndMoreInfo = new CMisXTHyperLink(this, wxids::ToWx(56069), "View more information about this update",
                                        wxString::FromUTF8(UpdateDescUrl()));
    m_body->Add(m_wndMoreInfo, 0, wxLEFT | wxTOP, 12);
    AddButton(55001, "Not Now", [this] { OnNotNow(); });
    // The stretch spacer keeps Not Now at the left and pushes the download button to the right
    // edge.
    m_buttons->AddStretchSpacer();
    // This button is enabled, set as the default (so Enter triggers it) and drawn bold.
    AddButton(55017, downloadLabel, [this] { OnDownloadAndInstall(); }, true, true, true);
    if (dialogId == 55135) FinishLayout();  // the passive dialog adds its note first
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        if (e.IsShown()) {
            // The label is rebuilt from m_strName on every show, so a name assigned directly to
            // that public field still appears; Layout then adjusts to the new text length.
            m_wndName->SetLabelText(wxString::FromUTF8(DecodeHtmlText(m_strName)));
            m_wndMoreInfo->SetURL(wxString::FromUTF8(UpdateDescUrl()));
            Layout();
        }
        // Skipping the event lets the show handler added by FinishLayout run as well.
        e.Skip();
    });
}

void CPT_UpdateAvaibleDialog::SetName(const std::string& name) {
    m_strName = name;
    // m_strName keeps the raw text; only the displayed label is HTML-decoded.
    m_wndName->SetLabelText(wxString::FromUTF8(DecodeHtmlText(name)));
}

void CPT_UpdateAvaibleDialog::OnNotNow() {
    CMainFrame* frame = Frame();
    if (!frame) return;
    // Any value other than exactly "1", including an empty string, counts as a non-critical
    // update.
    if (g_strUpdateCritical != "1") {
        frame->ApplyUpdateEvent(UpdateEvent::AvailableNotNow);
        return;
    }
    // A critical update cannot be postponed.
    frame->ApplyUpdateEvent(AskCriticalContinue() ? UpdateEvent::DownloadStart : UpdateEvent::CriticalExit);
}

// Escape and Close behave exactly like Not Now, including the critical prompt.
void CPT_UpdateAvaibleDialog::OnCancel() { OnNotNow(); }

void CPT_UpdateAvaibleDialog::OnDownloadAndInstall() {
    // Without a frame nothing happens and the dialog stays open.
    if (CMainFrame* frame = Frame()) frame->ApplyUpdateEvent(UpdateEvent::DownloadStart);
}

CPT_PassiveUpdateAvaibleDialog::CPT_PassiveUpdateAvaibleDialog(wxWindow* parent)
    : CPT_UpdateAvaibleDialog(parent, 57921, "Download Now >>") {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_wndHostingIcon = new wxStaticBitmap(this, 1017, ResourceBitmap(ids::IDI_MAINFRAME, 20));
    m_wndHostingNote = new wxStaticText(this, wxids::ToWx(55007),
                                        "This update is hosted on the publisher's download partner site.");
    // Subtracting 30 leaves room for the 20-pixel icon and its 6-pixel gap.
    m_wndHostingNote->Wrap(TextWidth() - 30);  // the whole note, on more lines when needed
    row->Add(m_wndHostingIcon, 0, wxRIGHT, 6);
    row->Add(m_wndHostingNote, 1, wxALIGN_CENTER_VERTICAL);
    // The row goes below the link that the base constructor added, which is why this constructor
    // calls FinishLayout itself.
    m_body->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    FinishLayout();
}

void CPT_PassiveUpdateAvaibleDialog::HideHostingNote() {
    m_wndHostingNote->Hide();
    m_wndHostingIcon->Hide();
}

void CPT_PassiveUpdateAvaibleDialog::OnNotNow() {
    if (CMainFrame* frame = Frame()) frame->ApplyUpdateEvent(UpdateEvent::PassiveClosed);
}

void CPT_PassiveUpdateAvaibleDialog::OnCancel() { OnNotNow(); }

void CPT_PassiveUpdateAvaibleDialog::OnDownloadAndInstall() {
    CMainFrame* frame = Frame();
    if (!frame) return;
    // An empty file list gives an empty URL, so no page is opened; the URL is read before the
    // event is applied.
    const std::string first = frame->m_arrUpdateFiles.empty() ? std::string() : frame->m_arrUpdateFiles[0].url;
    frame->ApplyUpdateEvent(UpdateEvent::PassiveClosed);
    if (!first.empty()) OpenWebPage(first);  // http and https only
}
