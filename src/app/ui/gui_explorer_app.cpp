#include "app/ui/gui_explorer_app.h"

#include <wx/filedlg.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include "app/browser_feature_control.h"
#include "app/ui/app_strings.h"
#include "app/ui/credits_dlg.h"
#include "app/ui/ffmpeg_warning.h"
#include "app/ui/main_frame.h"
#include "app/ui/skin_manager.h"
#include "app/ui/startup_dlg.h"
#include "updater/ui/updater_settings_page.h"
#include "app/ui/wx_ids.h"
#include "capture/ui/internet_view.h"
#include "platform/data_file.h"
#include "platform/ffmpeg_check.h"
#include "platform/library_check.h"
#include "platform/library_check_record.h"
#include "platform/library_check_status.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile_store.h"
#include "platform/ui/message_box_wrap.h"
#include "platform/ui/toolkit_messages.h"
#include "platform/ui/toolkit_start.h"
#include "resources/resource_ids.h"

CGUI_ExplorerApp::CGUI_ExplorerApp()
    : m_ffmpegLibraries(FfmpegLibraryNames()) {
    SetAppName("Quorvane");
    SetAppDisplayName("Quorvane");
    Bind(wxEVT_MENU, &CGUI_ExplorerApp::OnAppAbout, this, wxids::ToWx(ids::ID_APP_ABOUT));
    Bind(wxEVT_MENU, &CGUI_ExplorerApp::OnFileNew, this, wxids::ToWx(ids::ID_FILE_NEW));
    Bind(wxEVT_MENU, &CGUI_ExplorerApp::OnFileOpen, this, wxids::ToWx(ids::ID_FILE_OPEN));
    Bind(wxEVT_MENU, &CGUI_ExplorerApp::OnFileSave, this, wxids::ToWx(ids::ID_FILE_SAVE));
}

bool CGUI_ExplorerApp::Initialize(int& argc, wxChar** argv) {
    QuietKnownToolkitMessages();
    if (!StartToolkitWithoutGl([&] { return wxApp::Initialize(argc, argv); })) return false;
    // Once for the whole run: PNG, JPEG, ICO and the others for the details
    // pane, the expanded view and site icons; zip archives for the help book.
    wxInitAllImageHandlers();
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    return true;
}

bool CGUI_ExplorerApp::InitInstance() {
    RecoverInterruptedUpdate();
    WrapMessageBoxText();  // long words in message boxes wrap within the screen
    AppProfile();  // the profile of "Tarsk/Quorvane/1.2"
    SetBrowserFeatureControl();
    // Loading the FFmpeg libraries takes a while: a helper loads them while
    // the main window is built, and nothing else happens before its answer.
    // While the libraries it found last time are all still the same files,
    // its recorded answer stands and it does not run.
    LibraryCheck ffmpeg(m_ffmpegLibraries, OwnProgramPath(GetProgramFolder(), kLibraryCheckProgram),
                        LibraryCheckRecordPath());
    auto* frame = new CMainFrame();
    const bool created = frame->OnCreate();
    if (!ffmpeg.Passed()) {
        delete frame;  // never shown: gone before the warning shows
        ShowFfmpegMissing();
        return false;
    }
    if (!created) {
        frame->Destroy();
        return false;
    }

    if (argc > 1) m_strStartAddress = argv[1];
    InitUpdater();  // tells an update's outcome; registers the Updates page
    frame->BeginWork();
    SetTopWindow(frame);
    frame->RestoreWindowPosition();
    ShowSetAsideFiles(frame);

    // A start address gets its page title and icon; the caption follows.
    frame->OpenStartAddress(m_strStartAddress);
    ShowStartupDialogIfWanted();
    // An update downloaded in an earlier run and postponed is offered for
    // installing now, once the start-up dialog is closed.
    frame->OfferDownloadedUpdate();
    return true;
}

int CGUI_ExplorerApp::ExitInstance() { return 1; }

void CGUI_ExplorerApp::ShowSetAsideFiles(wxWindow* parent) {
    wxString text;
    for (const std::string& message : TakeSetAsideMessages()) text << wxString::FromUTF8(message) << "\n\n";
    if (text.empty()) return;
    BeginModalSkinning();
    wxMessageBox(text.Trim(), AppTitle(), wxOK | wxICON_WARNING, parent);
    EndModalSkinning();
}

void CGUI_ExplorerApp::ShowFfmpegMissing() {
    const wxString title = AppTitle();
    ApplyStoredLookForWarning();  // the warning shows in the user's look
    BeginModalSkinning();
    CFfmpegWarning dlg(nullptr, FfmpegWarningText1(title), FfmpegWarningText2(title));
    dlg.ShowModal();
    EndModalSkinning();
}

void CGUI_ExplorerApp::OnAppAbout(wxCommandEvent&) { ShowAboutBox(GetTopWindow()); }

void CGUI_ExplorerApp::OnFileNew(wxCommandEvent&) {
    // The one document is made new again: it holds no data, and its views get
    // their initial update (the browser view goes back to its start page). No
    // window is opened.
    if (CMainFrame* frame = GetMainFrame())
        if (auto* view = dynamic_cast<CInternetView*>(frame->m_pInternetView)) view->GoToStartPage();
}

void CGUI_ExplorerApp::OnFileOpen(wxCommandEvent&) {
    wxFileDialog dlg(GetTopWindow(), "Open", wxEmptyString, wxEmptyString, "All Files (*.*)|*",
                     wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    BeginModalSkinning();
    const bool ok = dlg.ShowModal() == wxID_OK;
    EndModalSkinning();
    if (ok) m_document.OnOpenDocument(dlg.GetPath().utf8_string());
}

void CGUI_ExplorerApp::OnFileSave(wxCommandEvent&) {
    wxFileDialog dlg(GetTopWindow(), "Save As", wxEmptyString, wxEmptyString, "All Files (*.*)|*",
                     wxFD_SAVE);
    BeginModalSkinning();
    const bool ok = dlg.ShowModal() == wxID_OK;
    EndModalSkinning();
    if (ok) m_document.OnSaveDocument(dlg.GetPath().utf8_string());
}
