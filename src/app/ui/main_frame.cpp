#include "app/ui/main_frame.h"

#include <wx/combobox.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/settings.h"
#include "app/shortcut_table.h"
#include "app/shared_state.h"
#include "app/start_folders.h"
#include "app/window_placement.h"
#include "app/ui/app_strings.h"
#include "app/ui/menu_bar_builder.h"
#include "app/ui/resource_icons.h"
#include "app/ui/wx_ids.h"
#include "capture/ui/combo_box_url_video.h"
#include "capture/ui/internet_view.h"
#include "conversion/ui/conversion_properties.h"
#include "explorer/context_menu_model.h"
#include "explorer/details_hooks.h"
#include "explorer/shell_list_base.h"
#include "explorer/shell_pidl.h"
#include "explorer/thumbnail_cache.h"
#include "explorer/ui/file_prop_dlg.h"
#include "explorer/ui/file_properties.h"
#include "explorer/ui/item_properties_dlg.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/shell_notify.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/desktop_apps.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/ui/gtk_style.h"
#include "platform/ui/native_size.h"
#include "resources/resource_ids.h"

namespace {
CMainFrame* g_pMainFrame = nullptr;

constexpr int kMinColumnWidth = 100;
constexpr int kUrlBoxMargin = 465;  // the address box is the frame width less this

// Section and key of the docking layout: loaded when present, never written.
constexpr const char* kLayoutSection = "Layouts";
constexpr const char* kLayoutStandard = "Standard";
}  // namespace

CMainFrame* GetMainFrame() { return g_pMainFrame; }

CMainFrame::CMainFrame() {
    // A frame that starts maximised (the stored state 3, also the default)
    // asks for it before it is first shown.
    const bool maximised = AppProfile().GetProfileInt("MainFrame", "iWinState", 3) == 3;
    wxFrame::Create(nullptr, wxID_ANY, AppTitle(), wxDefaultPosition, wxSize(1024, 768),
                    wxDEFAULT_FRAME_STYLE | (maximised ? wxMAXIMIZE : 0));
    SetName("XTPMainFrame");
    g_pMainFrame = this;
}

CMainFrame::~CMainFrame() {
    SetFolderItemCounter(nullptr);
    CXTPShellPidl::ShellVerbs() = nullptr;
    SetSelectedPathProvider(nullptr);
    LiveShortcuts().SetOnChange(nullptr);
    m_startupWorker.Stop();
    m_paneManager.UnInit();
    if (g_pMainFrame == this) g_pMainFrame = nullptr;
    g_pLeftView = g_pRightView = nullptr;
}

bool CMainFrame::OnCreateClient() {
    m_wndSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                         wxSP_LIVE_UPDATE | wxSP_3DSASH | wxSP_NO_XP_THEME);
    m_bSplitterCreated = true;
    auto* left = new CvsLeftView(m_wndSplitter, true);
    auto* right = new CvsRightView(m_wndSplitter);
    m_wndSplitter->SetMinimumPaneSize(kMinColumnWidth);
    m_wndSplitter->SetSashGravity(0.5);
    if (!m_wndSplitter->SplitVertically(left, right, 500)) {
        m_wndSplitter->Destroy();
        m_wndSplitter = nullptr;
        m_bSplitterCreated = false;
        return false;
    }
    g_pLeftView = left;
    g_pRightView = right;
    g_pLeftView->SetConvertMode(g_bConvertAndCopy);
    return true;
}

bool CMainFrame::OnCreate() {
    wxIcon icon;
    icon.CopyFromBitmap(ResourceBitmap(ids::IDI_MAINFRAME, 32));
    SetIcon(icon);
    m_paneManager.SetManagedWindow(this);
    if (!OnCreateClient()) return false;
    CreateMenuBar();
    if (!CreateStandardToolBar()) return false;
    BindCaptureCommands(this);
    CachePaneViews();

    LoadSettings();
    LayoutColumns();

    CreateDockingPanes();
    ConnectExplorer();

    if (g_bThemesSkin)
        LoadSkinFile(wxString::FromUTF8(g_strThemesLastSkinPath));
    else
        SetRibbonStyle(g_nRibbonStyle);

    const std::string layout = AppProfile().GetProfileString(kLayoutSection, kLayoutStandard, "");
    if (!layout.empty()) m_paneManager.LoadPerspective(wxString::FromUTF8(layout), false);
    m_paneManager.Update();

    ApplyTheme(g_nTheme);
    ApplyTransparencyAtStart();
    FillUrlDropDown();
    EndModalSkinning();
    OnRestoreStartFolders();

    BindCommands();
    ApplyShortcuts();
    LiveShortcuts().SetOnChange([this] { ApplyShortcuts(); });

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
    Bind(wxEVT_MOVE, &CMainFrame::OnMove, this);
    Bind(wxEVT_SHELL_NOTIFY, &CMainFrame::OnShellNotify, this);
    Bind(wxEVT_AUI_RENDER, [this](wxAuiManagerEvent& e) { e.Skip(); CallAfter(&CMainFrame::LayoutColumns); });

    m_startupWorker.Start(StartupJob());
    Refresh();
    return true;
}

void CMainFrame::CachePaneViews() {
    m_pLeftView = g_pLeftView;
    m_pRightView = g_pRightView;
}

void CMainFrame::CreateMenuBar() { SetMenuBar(BuildMenuBar()); }

bool CMainFrame::CreateStandardToolBar() {
    // Compact toolbar buttons, so the address box (the width less 465 pixels)
    // leaves room for the buttons, the spacers and Help.
    ApplyScreenStyleSheet("toolbar { padding: 0; }\n"
                          "toolbar toolbutton > button { padding: 1px 0; min-width: 0; }\n"
                          "toolbar toolbutton label { font-size: 9pt; padding: 0; }\n",
                          0);
    m_pToolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT, wxID_ANY,
                               "Standard");
    if (!m_pToolBar) return false;
    m_pToolBar->SetToolBitmapSize(wxSize(32, 32));

    m_pUrlCombo = new CComboBoxURLVideo(m_pToolBar, ids::IDC_URL_COMBO, wxSize(300, -1));
    m_pUrlCombo->SetToolTip("Video page address");
    // The box draws itself: GTK knows neither its width nor its height.
    SetNativeSizeRequest(m_pUrlCombo, 300, m_pUrlCombo->GetBestSize().y);
    m_pToolBar->AddControl(m_pUrlCombo);

    struct Button {
        int id;
        const char* caption;
        int icon;
        const char* tooltip;
    };
    const Button before[] = {
        {ids::ID_PASTE_URL, "   Paste URL", ids::IDI_PASTE_URL, "Paste URL"},
        {ids::ID_SAVE_WEBPAGE_VIDEO, "   Download", ids::IDI_DOWNLOAD, "Download Video (F7)"},
        {ids::ID_CONVERT_VIDEO_ON_DISK, "   Convert", ids::IDI_CONVERT, "Convert Video (F6)"},
    };
    for (const auto& b : before)
        m_pToolBar->AddTool(wxids::ToWx(b.id), b.caption, ResourceBitmap(b.icon, 32), b.tooltip);

    // Two empty labels keep 40 and 100 pixels free before Help.
    for (int width : {40, 100}) {
        auto* spacer = new wxStaticText(m_pToolBar, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                        wxSize(width, -1));
        spacer->SetMinSize(wxSize(width, -1));
        SetNativeSizeRequest(spacer, width);
        m_pToolBar->AddControl(spacer);
    }
    m_pToolBar->AddTool(wxids::ToWx(ids::ID_HELP_BUTTON), wxEmptyString, ResourceBitmap(ids::IDI_HELP, 32),
                        "Help (F1)");
    // The toolbar's context menu offers Customize.
    m_pToolBar->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) {
        wxMenu menu;
        menu.Append(wxids::ToWx(ids::ID_CUSTOMIZE), "Customize...");
        PopupMenu(&menu);
    });
    return m_pToolBar->Realize();
}

void CMainFrame::CreateDockingPanes() {
    m_paneManager.AddPane(m_wndSplitter, wxAuiPaneInfo().Name("splitter").CenterPane());

    m_convProperties = new CConversionProperties(this);
    m_paneManager.AddPane(m_convProperties, wxAuiPaneInfo()
                                                .Name("130")
                                                .Caption(AppString(ids::IDS_PANE_CONVERSION))
                                                .Right()
                                                .BestSize(270, 350)
                                                .MinSize(100, 100)
                                                .CloseButton(false));

    m_fileProperties = new CFileProperties(this);
    m_paneManager.AddPane(m_fileProperties, wxAuiPaneInfo()
                                                .Name("131")
                                                .Caption(AppString(ids::IDS_PANE_DETAILS))
                                                .Bottom()
                                                .BestSize(200, 152)
                                                .MinSize(200, 152)
                                                .MaxSize(200, 152)
                                                .Fixed()
                                                .CaptionVisible(false)
                                                .Floatable(false)
                                                .CloseButton(false));
}

void CMainFrame::ConnectExplorer() {
    // The shell's own menu entries that the file lists leave to the program.
    CXTPShellPidl::ShellVerbs() = [this](int id, const std::vector<std::string>& paths) {
        if (paths.empty()) return false;
        if (id == shellmenu::PROPERTIES) {
            ShowItemProperties(this, paths);
            return true;
        }
        if (id >= shellmenu::OPEN_WITH_FIRST && id <= shellmenu::LAST_SHELL_ID)
            return OpenFileWithProgram(paths.front(), static_cast<std::size_t>(id - shellmenu::OPEN_WITH_FIRST));
        return false;
    };
    SetFolderItemCounter(&CShellListCtrl::CountItemsForDetails);
    SetSelectedPathProvider([this] {
        CShellListCtrl* list = ActiveList();
        return list ? list->GetFirstSelectedPath() : std::string();
    });
}

void CMainFrame::LayoutColumns() {
    if (!m_bSplitterCreated || !m_wndSplitter) return;
    int a = GetClientSize().x / 2;
    if (m_convProperties) {
        const wxAuiPaneInfo& pane = m_paneManager.GetPane(m_convProperties);
        if (pane.IsOk() && !pane.IsFloating() && pane.IsShown()) a -= m_convProperties->GetSize().x / 2;
    }
    if (a > 0 && m_wndSplitter->IsSplit()) m_wndSplitter->SetSashPosition(std::max(a, kMinColumnWidth));
    m_wndSplitter->UpdateSize();
}

void CMainFrame::OnSize(wxSizeEvent& event) {
    event.Skip();
    RememberNormalRect();
    LayoutColumns();
    if (m_pUrlCombo && m_pToolBar) {
        const int width = std::max(0, GetClientSize().x - kUrlBoxMargin);
        m_pUrlCombo->SetMinSize(wxSize(width, -1));
        m_pUrlCombo->SetSize(width, -1);
        // GTK ignores a new size request made while it allocates the frame:
        // make it once this size event is over.
        CallAfter([this, width] { SetNativeSizeRequest(m_pUrlCombo, width, m_pUrlCombo->GetBestSize().y); });
    }
}

void CMainFrame::OnMove(wxMoveEvent& event) {
    event.Skip();
    RememberNormalRect();
}

void CMainFrame::RememberNormalRect() {
    if (IsShown() && !IsMaximized() && !IsIconized()) m_normalRect = GetRect();
}

void CMainFrame::OnShellNotify(wxCommandEvent& event) {
    if (event.GetInt() != shellnotify::INTERNET_CHOSEN || !m_wndSplitter) return;
    if (dynamic_cast<CInternetView*>(m_wndSplitter->GetWindow2())) return;
    // The right explorer pane is hidden, not destroyed, and stays hidden.
    auto* view = new CInternetView(m_wndSplitter);
    wxWindow* old = m_wndSplitter->GetWindow2();
    m_wndSplitter->ReplaceWindow(old, view);
    old->Hide();
    m_pInternetView = view;
}

void CMainFrame::ApplyTransparencyAtStart() {
    if (!g_bCloakingDeviceEnable) return;
    if (g_bCloakingDeviceDisableOnStart) {
        g_bCloakingDeviceEnable = false;
        return;
    }
    if (g_bCloakingDevicePrompt)
        wxMessageBox("The Cloaking Device is enabled.", AppTitle(), wxOK, this);
    SetTransparency(g_nCloakingTransparencyValue);
}

void CMainFrame::LoadSettings() {
    CProfileStore& profile = AppProfile();
    const MainWindowSettings window = ReadWindowSettings(profile);
    if (window.nWinState != 3) SetSize(window.nLeft, window.nTop, window.nWidth, window.nHeight);
    ReadLookSettings(profile);
    if (g_pLeftView) g_pLeftView->SetConvertMode(g_bConvertAndCopy);
    if (m_pUrlCombo) m_pUrlCombo->LoadVisitedSites();
    ReadPanePaths(profile);  // read again by the start-folder restore
    ReadGeneralSettings(profile);
    PurgeThumbnailCache();
}

void CMainFrame::SaveSettings() {
    MainWindowSnapshot window;
    window.placement = CurrentPlacement();
    const wxRect r = GetRect();
    window.windowRect = {r.x, r.y, r.x + r.width, r.y + r.height};
    if (m_pLeftView) window.leftPath = m_pLeftView->GetCurrentFolder().utf8_string();
    if (m_pRightView) window.rightPath = m_pRightView->GetCurrentFolder().utf8_string();
    SaveSettingsToProfile(AppProfile(), window, [this] {
        if (m_pUrlCombo) m_pUrlCombo->SaveVisitedSites();
    });
}

WindowPlacement CMainFrame::CurrentPlacement() const {
    WindowPlacement wp;
    wp.showCmd = IsMaximized() ? 3 : (IsIconized() ? 2 : 1);
    wp.ptMinPosition = {-1, -1};
    wp.ptMaxPosition = {-1, -1};
    const wxRect normal = m_normalRect.IsEmpty() ? GetRect() : m_normalRect;
    wp.rcNormalPosition = {normal.x, normal.y, normal.x + normal.width, normal.y + normal.height};
    return wp;
}

void CMainFrame::OnRestoreStartFolders() {
    wxBusyCursor wait;
    const StartFolders folders = ReadStartFolders(AppProfile(), GetMyVideosFolder(), GetMyDocumentsFolder());
    if (g_pRightView && folders.right.select) g_pRightView->SelectPath(wxString::FromUTF8(folders.right.path));
    if (g_pLeftView && folders.left.select) g_pLeftView->SelectPath(wxString::FromUTF8(folders.left.path));
    g_bSuppressDetails = false;
    if (IsShown()) Raise();  // on GTK, raising a hidden window would show it
    if (g_pLeftView) g_pLeftView->SetFocus();
}

void CMainFrame::RestoreWindowPosition() {
    // A stored placement wins over the rectangle that LoadSettings applied.
    if (const auto wp = ReadWindowPlacement(AppProfile())) {
        const PlacementRect& r = wp->rcNormalPosition;
        if (r.right > r.left && r.bottom > r.top) {
            if (IsMaximized()) Maximize(false);
            SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
            m_normalRect = GetRect();
        }
        Maximize(wp->showCmd == 3);
    }
    Show();
    Update();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    BeginModalSkinning();
    if (g_bConfirmExit && !g_bUpdateCancel && event.CanVeto()) {
        const int answer = wxMessageBox(AppString(ids::IDS_CONFIRM_EXIT), AppTitle(),
                                        wxOK | wxCANCEL | wxICON_QUESTION, this);
        if (answer != wxOK) {
            EndModalSkinning();
            event.Veto();
            return;
        }
    }
    SaveSettings();
    if (m_pUrlCombo) {
        // Only the rows on screen go; the visited-sites file keeps its content.
        if (g_bDeleteURLsOnExit) m_pUrlCombo->Clear();
        m_pUrlCombo->SaveVisitedSites();
    }
    EndModalSkinning();
    // Closing ends this copy of the program only; other running copies stay.
    m_startupWorker.Stop();
    if (m_fileProperties && m_fileProperties->GetDialog()) m_fileProperties->GetDialog()->StopJobs();
    Destroy();
}
