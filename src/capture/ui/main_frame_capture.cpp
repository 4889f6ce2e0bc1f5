// The frame's actions on the web-address box: Paste URL, Enter, Download,
// the refill of the box's list and the start address.
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/ui/app_strings.h"
#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "capture/capture_text.h"
#include "capture/download_handoff.h"
#include "capture/page_info.h"
#include "capture/ui/combo_box_url_video.h"
#include "capture/ui/favicon_icon.h"
#include "capture/ui/page_fetches.h"
#include "capture/ui/page_wait_dialog.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/shell_open.h"
#include "platform/ui/foreign_owner.h"
#include "resources/resource_ids.h"

namespace {

wxString CaptionFor(const wxString& title) {
    return (title.empty() ? wxString("[no title]") : title) + " - " + AppTitle();
}

wxString ReadClipboardText() {
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

// Who asked for a page: the result shows a little differently for each.
enum class PageAsk {
    Pasted,   // Paste URL: the site is remembered, title or not
    Entered,  // Enter: the caption only; Download follows
    Started,  // the start address: remembered only with a title; without
              // one the caption stays the program's name
};

// The result of a page fetch, applied on the user-interface thread.
void ApplyPageInfo(CMainFrame* frame, const wxString& url, const PageInfo& info, PageAsk ask) {
    const wxBitmap icon = LoadCachedFavicon(info.iconPath);
    if (frame->m_pUrlCombo && !info.notWeb) frame->m_pUrlCombo->SetFavicon(icon);
    const wxString title = wxString::FromUTF8(TrimSpace(info.title));
    frame->SetTitle(ask == PageAsk::Started && title.empty() ? AppTitle() : CaptionFor(title));
    const bool remember = ask == PageAsk::Pasted || (ask == PageAsk::Started && !title.empty());
    if (remember && frame->m_pUrlCombo) {
        frame->m_pUrlCombo->AddVisitedSite(url, title, icon, wxString::FromUTF8(info.iconFile));
        frame->FillUrlDropDown();
    }
}

// Fetches `url` on a worker at below-normal priority, the window working on
// under a busy cursor. The result is applied on the user-interface thread,
// and only while it is the newest fetch: a slow page asked for earlier never
// renames a later one.
void FetchInBackground(CMainFrame* frame, CPageFetches& fetches, const wxString& url, PageAsk ask) {
    wxBeginBusyCursor();
    fetches.Start(
        url.utf8_string(),
        [frame, url, ask](PageInfo info, bool newest) {
            wxEndBusyCursor();
            if (newest) ApplyPageInfo(frame, url, info, ask);
        },
        true);
}

}  // namespace

void CMainFrame::OnPasteUrl() {
    // Nothing is pasted while the window holds its input (Enter waits for a page).
    if (!m_pUrlCombo || !IsEnabled()) return;
    const wxString old = m_pUrlCombo->GetUrlText().Strip(wxString::both);
    const wxString pasted = ReadClipboardText().Strip(wxString::both);
    // Reading the clipboard runs the event loop: what the user typed into the
    // box meanwhile is kept.
    if (m_pUrlCombo->GetUrlText().Strip(wxString::both) != old) return;
    if (!HasWebScheme(pasted.utf8_string()) || pasted.IsSameAs(old, false)) {
        m_pUrlCombo->SetUrlText(old);
        return;
    }
    m_pUrlCombo->SetUrlText(pasted);
    FetchInBackground(this, *m_pageFetches, pasted, PageAsk::Pasted);
}

void CMainFrame::OnUrlEntered() {
    if (!m_pUrlCombo) return;
    const std::string url = AddressFromBoxText(m_pUrlCombo->GetUrlText().utf8_string());
    PageInfo info;
    if (HasWebScheme(url) || url.rfind("file://", 0) == 0) {
        // The fetch runs on a worker while the window waits, painting, with
        // a Cancel once it takes longer than a moment.
        if (!FetchPageWhileWaiting(this, *m_pageFetches, url, &info)) return;
        ApplyPageInfo(this, wxString::FromUTF8(url), info, PageAsk::Entered);
    } else {
        // Nothing to fetch: the caption stays; Download says why not.
        m_pageFetches->Supersede();
    }
    OnSaveWebpageVideo();
}

void CMainFrame::OnSaveWebpageVideo() {
    BeginModalSkinning();
    const wxString address = m_pUrlCombo ? m_pUrlCombo->GetUrlText() : wxString();
    const std::string name = FileNameFromCaption(GetTitle().utf8_string(), AppTitle().utf8_string());
    if (address.empty()) {
        wxMessageBox("You have to type a valid URL to download a video.", "Halvergent", wxOK);
        EndModalSkinning();
        return;
    }
    const std::string url = AddressFromBoxText(address.utf8_string());
    if (!IsWebAddress(url)) {
        // The downloader takes web addresses only; say so here rather than
        // start it for nothing.
        wxMessageBox("Only web addresses that begin with http:// or https:// can be downloaded (not '" +
                         wxString::FromUTF8(url) + "').",
                     AppTitle(), wxOK);
        EndModalSkinning();
        return;
    }
    CvsLeftView* pane = CvsLeftView::GetActivePane();
    const std::string folderText = pane ? pane->GetCurrentFolder().utf8_string() : std::string();
    std::string shown;
    const auto folder = DownloadFolder(folderText, &shown);
    if (!folder) {
        wxMessageBox("You have to use a valid physical path to download a video (instead of '" +
                         wxString::FromUTF8(shown) + "').",
                     AppTitle(), wxOK);
        EndModalSkinning();
        return;
    }
    // An argument vector, not a command line: nothing in the address, the
    // folder or the name can change what runs.
    const std::string program = OwnProgramPath(GetProgramFolder(), kDownloaderProgram);
    SpawnOptions options;
    options.stdoutTo = OutputTo::Null;
    options.stderrTo = OutputTo::Null;
    // Where this window is, so the download window opens over it, and which
    // it is, so the download window stays above it.
    const wxRect over = GetScreenRect();
    options.environment = {
        {kDownloaderOverEnv, WindowRectText({over.x, over.y, over.width, over.height})},
        {kDownloaderOwnerEnv, NativeWindowIdText(this)}};
    SpawnProcess(program, DownloaderArguments(url, *folder, MakeSafeFileName(name)), options);
    EndModalSkinning();
}

void CMainFrame::FillUrlDropDown() {
    if (m_pUrlCombo) m_pUrlCombo->Refill();
}

void CMainFrame::OpenStartAddress(const wxString& address) {
    if (address.empty() || !m_pUrlCombo) return;
    m_pUrlCombo->SetUrlText(address);
    // The window shows and answers meanwhile, as after a paste.
    FetchInBackground(this, *m_pageFetches, m_pUrlCombo->GetUrlText(), PageAsk::Started);
}

void BindCaptureCommands(CMainFrame* frame) {
    frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) { frame->OnPasteUrl(); }, wxids::ToWx(ids::ID_PASTE_URL));
    frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) { frame->OnUrlEntered(); }, ids::IDC_URL_COMBO);
    frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) { frame->OnSaveWebpageVideo(); },
                wxids::ToWx(ids::ID_SAVE_WEBPAGE_VIDEO));
    if (frame->m_pUrlCombo) frame->m_pUrlCombo->SetHoverHandler([frame] { frame->OnPasteUrl(); });
}
