/*
 * Builds the welcome dialog from three framed sections, each an icon beside wrapped text, and
 * stores the check box into g_bStartup however the dialog ends. ShowStartupDialogIfWanted runs it
 * modally between BeginModalSkinning and EndModalSkinning. While it is open, g_startupDialogOpen
 * makes RunAfterStartupDialog queue actions instead of running them; once it closes, the queue
 * goes to the event loop in the order it was filled.
 */
#include "app/ui/startup_dlg.h"

#include <wx/app.h>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <vector>

#include "app/settings.h"
#include "app/ui/resource_icons.h"
#include "app/ui/wx_ids.h"
#include "platform/maker_server.h"
#include "platform/modal_skinning.h"

namespace {

// While the welcome dialog is open: what waits for it to close.
bool g_startupDialogOpen = false;
// Filled only while g_startupDialogOpen is set; emptied by swapping it out after the dialog
// closes.
std::vector<std::function<void()>> g_afterStartupDialog;

// Returns the framed section and hands back its text column through textColumn, so the caller can
// add its own controls under the texts, which wrap at 380 pixels.
wxStaticBoxSizer* Section(wxWindow* parent, const char* title, int icon,
                          std::initializer_list<const char*> texts, wxSizer** textColumn) {
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, parent, wxString::FromUTF8(title));
    // Controls of the section are created as children of the static box itself.
    wxWindow* b = box->GetStaticBox();
    box->Add(new wxStaticBitmap(b, wxID_ANY, ResourceBundle(icon, 32)), 0, wxALL, 6);
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const char* t : texts) {
        auto* text = new wxStaticText(b, wxID_ANY, wxString::FromUTF8(t));
        text->Wrap(380);
        column->Add(text, 0, wxBOTTOM, 6);
    }
    box->Add(column, 1, wxEXPAND | wxALL, 4);
    *textColumn = column;
    return box;
}

}  // namespace

CStartupDlg::CStartupDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Startup", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU) {
    auto* all = new wxBoxSizer(wxVERTICAL);
    // Reassigned by each Section call to that section's text column.
    wxSizer* column = nullptr;

    auto* download = Section(this, "Download Videos", 1037,
                             {"Download videos, movies and music from 500+ sites including YouTube, "
                              "Metacafe, Facebook, Vimeo and Dailymotion.",
                              "Copy the web address into Quorvane and click Download."},
                             &column);
    // Parented to the section's box so it sits inside its frame; ToWx turns 41029 into 14262,
    // below the 32767 that wx ids must stay under.
    m_chkShow = new wxCheckBox(download->GetStaticBox(), wxids::ToWx(41029),
                               "&Always show the startup dialog.");
    column->Add(m_chkShow, 0, wxTOP, 4);
    all->Add(download, 0, wxEXPAND | wxALL, 6);

    auto* convert = Section(this, "Convert Videos", 1017,
                            {"Select a conversion format then simply drag and drop as many videos "
                             "as you like to batch convert them!"},
                            &column);
    // The sentence is split into text, link and text in one row, so only the middle words are
    // clickable.
    auto* linkRow = new wxBoxSizer(wxHORIZONTAL);
    wxWindow* cb = convert->GetStaticBox();
    linkRow->Add(new wxStaticText(cb, wxID_ANY, "Watch the"), 0, wxALIGN_CENTER_VERTICAL);
    m_wndLink = new wxHyperlinkCtrl(cb, 1055, "Drag and Drop",
                                    MakerServerUrl(makerserver::kProductPage));
    linkRow->Add(m_wndLink, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    // The escaped bytes are UTF-8, so the string is decoded with FromUTF8.
    linkRow->Add(new wxStaticText(cb, wxID_ANY, wxString::FromUTF8("video to see how it\xE2\x80\x99s done.")),
                 0, wxALIGN_CENTER_VERTICAL);
    column->Add(linkRow);
    all->Add(convert, 0, wxEXPAND | wxALL, 6);

    all->Add(Section(this, "Organize Videos", 171,
                     {"Organize and find your videos, movies and music quickly using the File "
                      "Management feature (shortcut F3).",
                      "Press F3 at any time to return to Video Conversion Mode."},
                     &column),
             0, wxEXPAND | wxALL, 6);

    auto* cont = new wxButton(this, wxID_OK, "Continue");
    cont->SetDefault();
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    cancel->Hide();  // never visible; Esc and the close box act through it
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(cont);
    all->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(all);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnContinue(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // Closing the window ends the dialog like Cancel, so the check box is saved this way too.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

int CStartupDlg::ShowModal() {
    // The box is loaded from the member each time, so a caller sets m_bShowAtStartup before
    // showing.
    m_chkShow->SetValue(m_bShowAtStartup);
    CentreOnParent();
    return wxDialog::ShowModal();
}

void CStartupDlg::OnContinue() {
    m_bShowAtStartup = m_chkShow->GetValue();
    g_bStartup = m_bShowAtStartup;
    // When the dialog is not modal, only the setting is stored.
    if (IsModal()) EndModal(wxID_OK);
}

void CStartupDlg::OnCancel() {
    m_bShowAtStartup = m_chkShow->GetValue();
    g_bStartup = m_bShowAtStartup;
    if (IsModal()) EndModal(wxID_CANCEL);
}

void ShowStartupDialogIfWanted() {
    if (!g_bStartup) return;
    // Owned by the main window, so window managers keep it above it (an
    // ownerless modal dialog can end up behind the maximised main window).
    CStartupDlg dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    // Always true here, since the check above returns otherwise, so the box starts ticked.
    dlg.m_bShowAtStartup = g_bStartup;
    // The main window may be mapped and maximised after the dialog: raise the
    // dialog once it is shown.
    dlg.Bind(wxEVT_SHOW, [&dlg](wxShowEvent& e) {
        // Skip keeps the default show handling; the raise is deferred with CallAfter until the
        // show has been handled.
        e.Skip();
        if (e.IsShown()) dlg.CallAfter([&dlg] { dlg.Raise(); });
    });
    // Set before the modal loop starts, so anything asking through RunAfterStartupDialog during it
    // is queued.
    g_startupDialogOpen = true;
    BeginModalSkinning();
    dlg.ShowModal();
    EndModalSkinning();
    g_startupDialogOpen = false;
    // What came meanwhile runs from the event loop, each in turn.
    std::vector<std::function<void()>> waiting;
    // Swapping first means an action that calls RunAfterStartupDialog itself runs at once rather
    // than growing the list being walked.
    waiting.swap(g_afterStartupDialog);
    for (auto& action : waiting) {
        // Without an application object there is no event loop, so the action runs directly.
        if (wxTheApp) wxTheApp->CallAfter(std::move(action));
        else action();
    }
}

void RunAfterStartupDialog(std::function<void()> action) {
    if (g_startupDialogOpen) g_afterStartupDialog.push_back(std::move(action));
    else action();
}
