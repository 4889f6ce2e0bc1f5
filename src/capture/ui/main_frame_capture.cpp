// The frame's actions on the web-address box: Paste URL, Enter, Download,
// the refill of the box's list and the start address.
#include <sys/resource.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdio>
#include <thread>

#include "app/ui/app_strings.h"
#include "app/ui/main_frame.h"
#include "app/ui/wx_ids.h"
#include "capture/capture_text.h"
#include "capture/download_handoff.h"
#include "capture/page_info.h"
#include "capture/ui/combo_box_url_video.h"
#include "capture/ui/favicon_icon.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/shell_open.h"
#include "platform/ui/foreign_owner.h"
#include "resources/resource_ids.h"

namespace {

// Caches the icon made from a site's picture; a refused one is said on
// standard error only (a missing icon is never reported to the user).
bool StoreFavicon(const std::string& url, const std::string& picture, const std::string& path) {
    std::string problem;
    if (StoreFaviconIcon(picture, path, &problem)) return true;
    std::fprintf(stderr, "Quorvane: the icon of %s is not used: %s\n", url.c_str(), problem.c_str());
    return false;
}

// A site's picture is made its cached icon on a worker; the icon reaches the
// box when it is ready, while the box still shows that address.
void StoreFaviconOffThread(CMainFrame* frame, const std::string& url, const PageInfo& info) {
    std::thread([frame, url, picture = info.iconPicture, path = FaviconFolder() + info.iconFile] {
        if (!StoreFavicon(url, picture, path) || !wxTheApp) return;
        wxTheApp->CallAfter([frame, url, path] {
            if (GetMainFrame() != frame || !frame->m_pUrlCombo) return;
            if (frame->m_pUrlCombo->GetUrlText().utf8_string() == url)
                frame->m_pUrlCombo->SetFavicon(LoadCachedFavicon(path));
        });
    }).detach();
}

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

// The result of a page fetch, applied on the user-interface thread.
void ApplyPageInfo(CMainFrame* frame, const wxString& url, const PageInfo& info, bool remember) {
    const wxBitmap icon = LoadCachedFavicon(info.iconPath);
    if (frame->m_pUrlCombo) frame->m_pUrlCombo->SetFavicon(icon);
    const wxString title = wxString::FromUTF8(TrimSpace(info.title));
    frame->SetTitle(CaptionFor(title));
    if (remember && frame->m_pUrlCombo) {
        frame->m_pUrlCombo->AddVisitedSite(url, title, icon, wxString::FromUTF8(info.iconFile));
        frame->FillUrlDropDown();
    }
}

}  // namespace

void CMainFrame::GetPageInfo(const wxString& url, wxString& iconFile, wxString& title) {
    const PageInfo info = FetchPageInfo(url.utf8_string());
    iconFile = wxString::FromUTF8(info.iconFile);
    title = wxString::FromUTF8(info.title);
    if (info.notWeb || !m_pUrlCombo) return;
    m_pUrlCombo->SetFavicon(LoadCachedFavicon(info.iconPath));
    if (!info.iconPicture.empty()) StoreFaviconOffThread(this, url.utf8_string(), info);
}

void CMainFrame::OnPasteUrl() {
    if (!m_pUrlCombo) return;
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

    // The fetch runs on a worker at below-normal priority; its result is
    // applied on the user-interface thread while this frame still exists.
    wxBeginBusyCursor();
    const std::string url = pasted.utf8_string();
    std::thread([this, url] {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 5);
        PageInfo info = FetchPageInfo(url);
        // The picture is decoded here, off the user-interface thread.
        if (!info.iconPicture.empty() && StoreFavicon(url, info.iconPicture, FaviconFolder() + info.iconFile))
            info.iconPath = FaviconFolder() + info.iconFile;
        info.iconPicture.clear();
        wxTheApp->CallAfter([this, url, info] {
            wxEndBusyCursor();
            if (GetMainFrame() != this) return;
            ApplyPageInfo(this, wxString::FromUTF8(url), info, true);
        });
    }).detach();
}

void CMainFrame::OnUrlEntered() {
    if (!m_pUrlCombo) return;
    const wxString url = wxString::FromUTF8(AddressFromBoxText(m_pUrlCombo->GetUrlText().utf8_string()));
    wxString iconFile, title;
    {
        wxBusyCursor wait;
        GetPageInfo(url, iconFile, title);
    }
    SetTitle(CaptionFor(title.Strip(wxString::both)));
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
    const wxString url = m_pUrlCombo->GetUrlText();
    wxString iconFile, title;
    GetPageInfo(url, iconFile, title);
    title = title.Strip(wxString::both);
    if (!title.empty()) {
        m_pUrlCombo->AddVisitedSite(url, title, wxBitmap(), iconFile);
        FillUrlDropDown();
    }
    SetTitle(title.empty() ? AppTitle() : title + " - " + AppTitle());
}

void BindCaptureCommands(CMainFrame* frame) {
    frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) { frame->OnPasteUrl(); }, wxids::ToWx(ids::ID_PASTE_URL));
    frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) { frame->OnUrlEntered(); }, ids::IDC_URL_COMBO);
    frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) { frame->OnSaveWebpageVideo(); },
                wxids::ToWx(ids::ID_SAVE_WEBPAGE_VIDEO));
    if (frame->m_pUrlCombo) frame->m_pUrlCombo->SetHoverHandler([frame] { frame->OnPasteUrl(); });
}
