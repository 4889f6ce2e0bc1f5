// The main window's command table: which handler answers each command of the
// menu, the toolbar and the shortcut table, and when its item is enabled or
// checked. Commands reach the active explorer pane first, then the frame,
// then the application.
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

#include <map>

#include "app/shortcut_table.h"
#include "app/ui/app_strings.h"
#include "app/ui/customize_dlg.h"
#include "explorer/ui/file_properties.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_frame_options.h"
#include "app/ui/wx_ids.h"
#include "conversion/ui/convert_video_on_disk.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/maker_server.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/shell_open.h"
#include "resources/menu_128.h"
#include "resources/resource_ids.h"

namespace {

// The menu texts of menu 128 by command number.
const std::map<int, std::string>& MenuTexts() {
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> m;
        std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
            for (const auto& i : items) {
                if (i.kind == MenuItem::Command) m[i.id] = i.text;
                walk(i.children);
            }
        };
        walk(MainMenu128());
        return m;
    }();
    return texts;
}

// The help book beside the program, under the help file's stem.
constexpr const char* kHelpBook = "TarskhelpBrimvexPro.htb";

}  // namespace

CShellListCtrl* CMainFrame::ActiveList() const {
    CvsLeftView* pane = CvsLeftView::GetActivePane();
    return pane ? pane->m_wndList : nullptr;
}

bool CMainFrame::TryBefore(wxEvent& event) {
    // Commands and their update-UI go to the active pane first.
    const wxEventType type = event.GetEventType();
    if (!m_bRoutingToView && (type == wxEVT_MENU || type == wxEVT_UPDATE_UI)) {
        if (CvsLeftView* pane = CvsLeftView::GetActivePane(); pane && pane->IsShown()) {
            m_bRoutingToView = true;
            const bool handled = pane->GetEventHandler()->ProcessEventLocally(event);
            m_bRoutingToView = false;
            if (handled) return true;
        }
    }
    return wxFrame::TryBefore(event);
}

void CMainFrame::BindCommands() {
    using namespace ids;
    const auto on = [this](int id, void (CMainFrame::*handler)()) {
        Bind(wxEVT_MENU, [this, handler](wxCommandEvent&) { (this->*handler)(); }, wxids::ToWx(id));
    };
    const auto enable = [this](int id, std::function<bool()> enabled, std::function<bool()> checked = {}) {
        Bind(
            wxEVT_UPDATE_UI,
            [enabled, checked](wxUpdateUIEvent& e) {
                e.Enable(enabled());
                if (checked) e.Check(checked());
            },
            wxids::ToWx(id));
    };

    on(ID_FILE_NEW_WINDOW, &CMainFrame::OnFileNewWindow);
    on(ID_FILE_PLAY_VIDEO, &CMainFrame::OnFilePlayVideo);
    on(ID_APP_EXIT, &CMainFrame::OnAppExit);
    on(ID_EDIT_SELECT_ALL, &CMainFrame::OnEditSelectAll);
    on(ID_VIEW_DETAILS_PANE, &CMainFrame::OnViewDetailsPane);
    on(ID_HELP_CONTENTS, &CMainFrame::OnHelpContents);
    on(ID_HELP_BUTTON, &CMainFrame::OnHelpContents);
    on(ID_HELP_WHATS_NEW, &CMainFrame::OnHelpWhatsNew);
    on(ID_HELP_ONLINE_SUPPORT, &CMainFrame::OnHelpOnlineSupport);
    on(ID_HELP_DONATE, &CMainFrame::OnHelpDonate);
    on(ID_FILE_NEW_FOLDER_KEY, &CMainFrame::OnFileNewFolderKey);
    on(ID_WINDOW_RESTORE_FOLDERS, &CMainFrame::OnRestoreStartFolders);
    on(ID_CUSTOMIZE, &CMainFrame::OnCustomize);
    on(ID_VIEW_FOLDERS, &CMainFrame::OnViewFolders);
    on(ID_CONVERT_VIDEO_ON_DISK, &CMainFrame::OnConvertVideoOnDisk);
    on(ID_TOOLS_OPTIONS, &CMainFrame::OnToolsOptions);
    for (int id : {ID_GO_BACK, ID_GO_FORWARD, ID_EDIT_UNDO_TB, ID_GO_UP, ID_VIEW_VIEWS, ID_TOGGLE_LOOK,
                   ID_OPEN_SAVED_SETTINGS})
        on(id, &CMainFrame::OnPlaceholderCommand);
    for (int id : {ID_VIEW_SMALLICON, ID_VIEW_LARGEICON, ID_VIEW_LIST, ID_VIEW_DETAILS, ID_VIEW_LINEUP, ID_VIEW_BYNAME})
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnViewStyle(id); }, wxids::ToWx(id));

    on(ID_TOGGLE_TRANSPARENCY, &CMainFrame::OnToggleTransparency);
    for (int id = ID_THEME_FIRST; id <= ID_THEME_LAST; ++id) {
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnThemeCommand(id); }, wxids::ToWx(id));
        enable(id, [] { return true; }, [this, id] { return IsThemeCommandChecked(id); });
    }
    for (int id = ID_RIBBON_FIRST; id <= ID_RIBBON_LAST; ++id) {
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnRibbonStyleCommand(id); }, wxids::ToWx(id));
        enable(id, [] { return true; }, [this, id] { return IsRibbonStyleCommandChecked(id); });
    }

    enable(ID_VIEW_TOOLBAR, [] { return false; });
    for (int id : {ID_GO_BACK, ID_GO_FORWARD, ID_EDIT_UNDO_TB}) enable(id, [] { return false; });
    enable(ID_VIEW_DETAILS_PANE, [] { return true; },
           [this] { return m_fileProperties && m_paneManager.GetPane(m_fileProperties).IsShown(); });
    enable(ID_VIEW_FOLDERS, [] { return true; }, [this] { return LeftColumnShowsFolders(); });
    for (int id : {ID_VIEW_SMALLICON, ID_VIEW_LARGEICON, ID_VIEW_LIST, ID_VIEW_DETAILS, ID_VIEW_BYNAME}) {
        enable(id, [this] { return m_pLeftView && m_pRightView; },
               [this, id] { return id != ID_VIEW_BYNAME && ViewStyleChecked(id); });
    }
}

void CMainFrame::ApplyShortcuts() {
    wxMenuBar* bar = GetMenuBar();
    if (!bar) return;
    const CShortcutTable& table = LiveShortcuts();
    // Menu labels show the table's first key of each command, and only those:
    // a label's key is bound by GTK itself.
    for (const auto& [id, text] : MenuTexts()) {
        wxMenuItem* item = bar->FindItem(wxids::ToWx(id));
        if (!item) continue;
        const auto keys = table.KeysOf(id);
        wxString label = wxString::FromUTF8(text);
        if (!keys.empty()) label += "\t" + wxString::FromUTF8(keys.front());
        item->SetItemLabel(label);
    }
    // Keys of commands without a menu item, and further keys of commands
    // with one, go into the window's accelerator table.
    std::vector<wxAcceleratorEntry> entries;
    std::map<int, int> seen;
    for (const Shortcut& s : table.Entries()) {
        const bool inMenu = MenuTexts().count(s.command) != 0;
        if (inMenu && seen[s.command]++ == 0) continue;
        wxAcceleratorEntry entry;
        if (entry.FromString("\t" + wxString::FromUTF8(s.keys))) {
            entry.Set(entry.GetFlags(), entry.GetKeyCode(), wxids::ToWx(s.command));
            entries.push_back(entry);
        }
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void CMainFrame::OnFileNewWindow() {
    const std::string program = GetProgramPath();
    if (!program.empty()) SpawnProcess(program, {});
}

void CMainFrame::OnFilePlayVideo() {
    if (CShellListCtrl* list = ActiveList()) list->PlaySelectedVideo();
}

void CMainFrame::OnAppExit() { Close(); }

void CMainFrame::OnEditSelectAll() {
    if (CShellListCtrl* list = ActiveList()) list->SelectAll();
}

void CMainFrame::OnFileNewFolderKey() {
    if (CvsLeftView* pane = CvsLeftView::GetActivePane()) pane->OnNewFolder();
}

void CMainFrame::OnViewDetailsPane() {
    wxAuiPaneInfo& pane = m_paneManager.GetPane(m_fileProperties);
    if (!pane.IsOk()) return;
    pane.Show(!pane.IsShown());
    m_paneManager.Update();
}

void CMainFrame::OnViewStyle(int id) {
    using namespace ids;
    static const std::map<int, CShellListCtrl::View> views = {
        {ID_VIEW_SMALLICON, CShellListCtrl::SmallIcons},
        {ID_VIEW_LARGEICON, CShellListCtrl::LargeIcons},
        {ID_VIEW_LIST, CShellListCtrl::ListView},
        {ID_VIEW_DETAILS, CShellListCtrl::Details},
    };
    const auto it = views.find(id);
    if (it == views.end()) return;  // arranging and "by name" change nothing in a report list
    for (CvsLeftView* pane : {m_pLeftView, m_pRightView})
        if (pane && pane->m_wndList) pane->m_wndList->SetView(it->second);
}

bool CMainFrame::ViewStyleChecked(int id) const {
    using namespace ids;
    static const std::map<int, CShellListCtrl::View> views = {
        {ID_VIEW_SMALLICON, CShellListCtrl::SmallIcons},
        {ID_VIEW_LARGEICON, CShellListCtrl::LargeIcons},
        {ID_VIEW_LIST, CShellListCtrl::ListView},
        {ID_VIEW_DETAILS, CShellListCtrl::Details},
    };
    const auto it = views.find(id);
    if (it == views.end()) return false;
    for (CvsLeftView* pane : {m_pLeftView, m_pRightView})
        if (pane && pane->m_wndList && pane->m_wndList->GetView() == it->second) return true;
    return false;
}

bool CMainFrame::LeftColumnShowsFolders() const {
    return m_wndSplitter && m_wndSplitter->IsSplit() && m_wndSplitter->GetWindow1() == m_pLeftView;
}

void CMainFrame::OnViewFolders() {
    if (!m_wndSplitter || !m_pLeftView) return;
    if (!m_wndSplitter->IsSplit()) {
        // The left column comes back with the pane it showed, folder and all.
        wxWindow* right = m_wndSplitter->GetWindow1();
        m_pLeftView->Show();
        m_wndSplitter->SplitVertically(m_pLeftView, right);
        LayoutColumns();
        return;
    }
    if (m_wndSplitter->GetWindow1() == m_pLeftView) m_wndSplitter->Unsplit(m_pLeftView);
}

void CMainFrame::OnHelpContents() {
    const wxString book = wxString::FromUTF8(GetProgramFolder()) + kHelpBook;
    if (!wxFileExists(book)) return;  // no book: nothing happens
    if (!m_pHelp) {
        m_pHelp = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, this);
        if (!m_pHelp->AddBook(wxFileName(book))) {
            m_pHelp.reset();
            return;
        }
    }
    BeginModalSkinning();
    m_pHelp->DisplayContents();
    EndModalSkinning();
}

void CMainFrame::OnHelpWhatsNew() { OpenWebPage(MakerServerUrl(makerserver::kWhatsNewPage)); }

void CMainFrame::OnHelpOnlineSupport() { OpenWebPage(MakerServerUrl(makerserver::kSupportPage)); }

void CMainFrame::OnHelpDonate() { OpenWebPage(MakerServerUrl(makerserver::kDonatePage)); }

void CMainFrame::OnPlaceholderCommand() {}

void CMainFrame::ShowOptionsDialog(int page) { ShowFrameOptionsDialog(this, page); }

void CMainFrame::OnToolsOptions() { ShowOptionsDialog(0); }

void CMainFrame::OnConvertVideoOnDisk() {
    CShellListCtrl* list = ActiveList();
    ConvertVideoOnDiskArgs args;
    args.programFolder = GetProgramFolder();
    args.selectedPath = list ? list->GetFirstSelectedPath() : std::string();
    args.exeName = GetProgramFileName();
    args.refreshLists = [this] {
        for (CvsLeftView* pane : {m_pLeftView, m_pRightView})
            if (pane && pane->m_wndList) pane->m_wndList->RefreshList();
    };
    ::OnConvertVideoOnDisk(args);
}

void CMainFrame::OnCustomize() {
    BeginModalSkinning();
    CCustomizeDlg dlg(this, m_pToolBar);
    dlg.ShowModal();
    EndModalSkinning();
}
