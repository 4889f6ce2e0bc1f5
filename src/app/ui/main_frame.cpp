#include "app/ui/main_frame.h"

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <chrono>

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
#include "platform/ui/covered_paint.h"
#include "platform/ui/gtk_style.h"
#include "platform/ui/native_size.h"
#include "platform/ui/on_mapped.h"
#include "platform/ui/toolbar_native.h"
#include "resources/resource_ids.h"

namespace {
CMainFrame* g_pMainFrame = nullptr;

constexpr int kMinColumnWidth = 100;
constexpr int kUrlBoxMargin = 465;  // the address box is the frame width less this
constexpr int kMinUrlBoxWidth = 150;  // with many buttons added through Customize
const wxSize kDefaultSize(1024, 768);
// The least window, title bar included: it fits a 1024 by 600 screen. At this
// size the toolbar's buttons sit beside an address box, both columns keep
// readable path boxes beside the docked conversion settings, whose profile
// row stays above the details pane, and the details pane keeps its height.
const wxSize kMinWindowSize(960, 600);
constexpr int kPlacementSettleMs = 300;

// Section and key of the docking layout: loaded when present, never written.
constexpr const char* kLayoutSection = "Layouts";
constexpr const char* kLayoutStandard = "Standard";
}  // namespace

CMainFrame* GetMainFrame() { return g_pMainFrame; }

CMainFrame::CMainFrame() {
    // A frame that starts maximised (the stored state 3, also the default) is
    // maximised once it is shown in its normal rectangle (RestoreWindowPosition):
    // created maximised, GTK would know no normal size to restore it to.
    m_bStartMaximised = AppProfile().GetProfileInt("MainFrame", "iWinState", 3) == 3;
    // Its size is given by LoadSettings, before GTK first lays the window out.
    wxFrame::Create(nullptr, wxID_ANY, AppTitle(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
    SetName("XTPMainFrame");
    // Until the window has been in the normal state, its normal rectangle is
    // the one it was created with, centred on the screen; on a smaller screen
    // it fills the work area.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxSize size(std::min(kDefaultSize.x, screen.width), std::min(kDefaultSize.y, screen.height));
    m_normalRect = wxRect(screen.GetPosition() + (screen.GetSize() - size) / 2, size);
    m_placementSettle.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnPlacementSettled(); }, m_placementSettle.GetId());
    g_pMainFrame = this;
}

CMainFrame::~CMainFrame() {
    m_pageFetches->Stop();  // no worker calls into this window from here on
    StopWatchingEndRequests();
    SetFolderItemCounter(nullptr);
    CXTPShellPidl::ShellVerbs() = nullptr;
    SetSelectedPathProvider(nullptr);
    LiveShortcuts().SetOnChange(nullptr);
    m_startupWorker.Stop();
    if (m_panePaintFilter) RemoveEventHandler(m_panePaintFilter.get());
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
    // The sash is all the splitter draws: a paint inside a pane leaves it.
    m_wndSplitter->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
        if (!PaintIsCovered(*m_wndSplitter, {m_wndSplitter->GetWindow1(), m_wndSplitter->GetWindow2()})) e.Skip();
    });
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
    // GTK sends the frame a paint for every redrawn window in it; the docking
    // manager's captions, borders and sashes lie between the docked panes.
    m_panePaintFilter = std::make_unique<CoveredPaintFilter>([this] {
        std::vector<wxWindow*> panes;
        const wxAuiPaneInfoArray& all = m_paneManager.GetAllPanes();
        for (size_t i = 0; i < all.GetCount(); ++i)
            if (all[i].IsShown() && !all[i].IsFloating()) panes.push_back(all[i].window);
        return panes;
    });
    PushEventHandler(m_panePaintFilter.get());
    // The docking manager leaves the frame's erase undone and paints all it
    // shows: without an erase GTK makes no drawing context for each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) { e.Skip(); m_defaultAttributes.reset(); });
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& e) { e.Skip(); m_defaultAttributes.reset(); });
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
    FillUrlDropDown();
    EndModalSkinning();

    BindCommands();
    ApplyShortcuts();
    LiveShortcuts().SetOnChange([this] { ApplyShortcuts(); });

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
    Bind(wxEVT_MAXIMIZE, [this](wxMaximizeEvent& e) { e.Skip(); RememberNormalRect(); });
    Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& e) { e.Skip(); RememberNormalRect(); });
    Bind(wxEVT_MOVE, &CMainFrame::OnMove, this);
    Bind(wxEVT_SHELL_NOTIFY, &CMainFrame::OnShellNotify, this);
    Bind(wxEVT_AUI_RENDER, [this](wxAuiManagerEvent& e) { e.Skip(); CallAfter(&CMainFrame::LayoutColumns); });

    // The window's size with its frame: wxWidgets takes the title bar off
    // once the window manager tells its size.
    SetMinSize(kMinWindowSize);
    Refresh();
    return true;
}

wxVisualAttributes CMainFrame::GetDefaultAttributes() const {
    if (!m_defaultAttributes) m_defaultAttributes = wxFrame::GetDefaultAttributes();
    return *m_defaultAttributes;
}

void CMainFrame::BeginWork() {
    WatchEndRequests();
    PurgeThumbnailCache();
    BeginModalSkinning();
    ApplyTransparencyAtStart();
    EndModalSkinning();
    OnRestoreStartFolders();
    m_startupWorker.Start(StartupJob());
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
        m_pToolBar->AddTool(wxids::ToWx(b.id), b.caption, ResourceBundle(b.icon, 32), b.tooltip);

    // Two empty labels keep 40 and 100 pixels free before Help.
    for (int width : {40, 100}) {
        auto* spacer = new wxStaticText(m_pToolBar, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                        wxSize(width, -1));
        spacer->SetMinSize(wxSize(width, -1));
        SetNativeSizeRequest(spacer, width);
        m_pToolBar->AddControl(spacer);
    }
    m_pToolBar->AddTool(wxids::ToWx(ids::ID_HELP_BUTTON), wxEmptyString, ResourceBundle(ids::IDI_HELP, 32),
                        "Help (F1)");
    // The toolbar's context menu offers Customize.
    BindToolBarContextMenu(m_pToolBar, [this] {
        wxMenu menu;
        menu.Append(wxids::ToWx(ids::ID_CUSTOMIZE), "Customize...");
        PopupMenu(&menu);
    });
    m_nStandardTools = m_pToolBar->GetToolsCount();
    return m_pToolBar->Realize();
}

void CMainFrame::CreateDockingPanes() {
    m_paneManager.AddPane(m_wndSplitter, wxAuiPaneInfo().Name("splitter").CenterPane());

    m_convProperties = new CConversionProperties(this);
    // The settings pane is as wide as its texts need at the desktop's text
    // size, up to half the window (the docking kit's own limit is a third).
    m_paneManager.SetDockSizeConstraint(0.5, 0.3);
    m_paneManager.AddPane(m_convProperties, wxAuiPaneInfo()
                                                .Name("130")
                                                .Caption(AppString(ids::IDS_PANE_CONVERSION))
                                                .Right()
                                                .BestSize(m_convProperties->GetBestSize())
                                                .MinSize(100, 100)
                                                .CloseButton(false));

    m_fileProperties = new CFileProperties(this);
    const int detailsHeight = DetailsPaneHeight(this);  // taller with larger desktop text
    m_paneManager.AddPane(m_fileProperties, wxAuiPaneInfo()
                                                .Name("131")
                                                .Caption(AppString(ids::IDS_PANE_DETAILS))
                                                .Bottom()
                                                .BestSize(200, detailsHeight)
                                                .MinSize(200, detailsHeight)
                                                .MaxSize(200, detailsHeight)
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
        // Never narrower than at the least window size: GTK reports tiny
        // sizes before the window is first laid out.
        const int client = std::max(kMinWindowSize.x, GetClientSize().x);
        int width = client - kUrlBoxMargin;
        // The other tools keep their room: buttons added through Customize,
        // and captions that grow with the desktop's text size, take it from
        // the box, so every button stays on the bar.
        width = std::max(kMinUrlBoxWidth, std::min(width, client - ToolBarOthersWidth(m_pToolBar, 0)));
        m_pUrlCombo->SetMinSize(wxSize(width, -1));
        m_pUrlCombo->SetSize(width, -1);
        // GTK ignores a new size request made while it allocates the frame:
        // make it once this size event is over. Before the first show the
        // request is simply kept for the allocation that showing makes, so
        // the first paint already has the box at its width.
        if (!IsShown())
            SetNativeSizeRequest(m_pUrlCombo, width, m_pUrlCombo->GetBestSize().y);
        else
            CallAfter([this, width] { SetNativeSizeRequest(m_pUrlCombo, width, m_pUrlCombo->GetBestSize().y); });
    }
}

void CMainFrame::OnMove(wxMoveEvent& event) {
    event.Skip();
    RememberNormalRect();
}

void CMainFrame::RememberNormalRect() {
    // GTK reports a new size and a new state (maximised, minimised) one after
    // the other, in either order: take the rectangle once both have settled.
    m_placementSettle.StartOnce(kPlacementSettleMs);
}

void CMainFrame::OnPlacementSettled() {
    if (!IsShown() || IsMaximized() || IsIconized()) return;
    const wxRect r = GetRect();
    const wxSize least = GetMinSize();
    if (r.width >= least.x && r.height >= least.y) m_normalRect = r;
}

void CMainFrame::OnShellNotify(wxCommandEvent& event) {
    if (event.GetInt() != shellnotify::INTERNET_CHOSEN || !m_wndSplitter) return;
    // The last column: the only window while the left column is hidden.
    wxWindow* old = m_wndSplitter->IsSplit() ? m_wndSplitter->GetWindow2() : m_wndSplitter->GetWindow1();
    if (!old || dynamic_cast<CInternetView*>(old)) return;
    // The right explorer pane is hidden, not destroyed, and stays hidden.
    auto* view = new CInternetView(m_wndSplitter);
    m_wndSplitter->ReplaceWindow(old, view);
    view->Show();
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
    if (window.nWinState != 3) m_normalRect = wxRect(window.nLeft, window.nTop, window.nWidth, window.nHeight);
    // The stored placement's normal rectangle wins (RestoreWindowPosition);
    // it is given here, while GTK still takes a size for the window's first
    // appearance, which is also where the window manager restores it to.
    if (const auto wp = ReadWindowPlacement(profile)) {
        const PlacementRect& r = wp->rcNormalPosition;
        if (r.right > r.left && r.bottom > r.top)
            m_normalRect = wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    SetSize(m_normalRect);
    ReadLookSettings(profile);
    if (g_pLeftView) g_pLeftView->SetConvertMode(g_bConvertAndCopy);
    if (m_pUrlCombo) m_pUrlCombo->LoadVisitedSites();
    ReadPanePaths(profile);  // read again by the start-folder restore
    ReadGeneralSettings(profile);
}

bool CMainFrame::SaveSettings() { return SaveSettings(CurrentPlacement()); }

bool CMainFrame::SaveSettings(const WindowPlacement& placement) {
    MainWindowSnapshot window;
    window.placement = placement;
    const wxRect r = GetRect();
    window.windowRect = {r.x, r.y, r.x + r.width, r.y + r.height};
    if (m_pLeftView) window.leftPath = m_pLeftView->GetCurrentFolder().utf8_string();
    if (m_pRightView) window.rightPath = m_pRightView->GetCurrentFolder().utf8_string();
    return SaveSettingsToProfile(AppProfile(), window, [this] {
        if (m_pUrlCombo) m_pUrlCombo->SaveVisitedSites();
    });
}

WindowPlacement CMainFrame::CurrentPlacement() const {
    WindowPlacement wp;
    // A window minimised from the maximised state still reports maximised.
    wp.showCmd = IsIconized() ? 2 : (IsMaximized() ? 3 : 1);
    wp.ptMinPosition = {-1, -1};
    wp.ptMaxPosition = {-1, -1};
    // In the normal state the window's rectangle is the normal one; otherwise
    // the last settled normal rectangle (or the one of the window's creation).
    const wxRect normal = wp.showCmd == 1 ? GetRect() : m_normalRect;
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
    // The stored placement (its rectangle applied by LoadSettings) decides
    // the state; without one the frame keeps the state of its creation.
    bool maximise = m_bStartMaximised;
    if (const auto wp = ReadWindowPlacement(AppProfile())) maximise = wp->showCmd == 3;
    LayOutBeforeFirstShow(this);
    Show();
    // Maximised once on screen, so the window manager knows the normal
    // rectangle to restore it to.
    if (maximise)
        CallOnceMapped(this, [this] {
            // GTK maps the window as small as it can be whatever size it was
            // given: give the normal rectangle again (wxWidgets passes only a
            // changed size on), then maximise.
            const wxRect normal = m_normalRect;
            SetSize(normal.GetSize() - wxSize(1, 1));
            SetSize(normal);
            m_normalRect = normal;
            CallAfter([this] { Maximize(true); });
        });
    Update();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // The state the window had when the close was asked for: the question
    // below brings a minimised window back before it is answered.
    const WindowPlacement asked = CurrentPlacement();
    BeginModalSkinning();
    if (g_bConfirmExit && !g_bUpdateCancel && event.CanVeto()) {
        // A question over a minimised window would show where the window
        // manager draws it coming back from.
        RestoreAndWait(this, std::chrono::seconds(1));
        const int answer = wxMessageBox(AppString(ids::IDS_CONFIRM_EXIT), AppTitle(),
                                        wxOK | wxCANCEL | wxICON_QUESTION, this);
        if (answer != wxOK) {
            EndModalSkinning();
            event.Veto();
            return;
        }
    }
    if (!SaveSettings(asked) && AppProfile().HasUnsavedChanges()) {
        // The file on disk stays as it was; what changed in this run is lost.
        const std::string why = AppProfile().FlushError();
        wxMessageBox(wxString::FromUTF8("The settings could not be saved to \"" + AppProfile().Path() + "\"" +
                                        (why.empty() ? std::string() : ": " + why) +
                                        ". The changes made since Quorvane started are lost."),
                     AppTitle(), wxOK | wxICON_WARNING, this);
    }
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
