// The main window's command table: which handler answers each command of the
// menu, the toolbar and the shortcut table, and when its item is enabled or
// checked. Commands reach the active explorer pane first, then the frame,
// then the application.
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/html/helpctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <map>
#include <optional>

#include "app/command_rules.h"
#include "app/shortcut_table.h"
#include "app/ui/app_strings.h"
#include "app/ui/customize_dlg.h"
#include "explorer/ui/file_properties.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_frame_options.h"
#include "app/ui/wx_ids.h"
#include "conversion/ui/convert_video_on_disk.h"
#include "explorer/ui/file_clipboard.h"
#include "explorer/ui/history_view.h"
#include "explorer/ui/item_properties_dlg.h"
#include "explorer/ui/main_frame_fileops.h"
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
    // Built once, on the first call, by walking the whole tree of menu 128; later calls return the
    // same map, so menu texts changed at run time are not seen here.
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> m;
        // A std::function rather than a plain lambda, because the walk calls itself for each
        // item's children.
        std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
            for (const auto& i : items) {
                // Only command items keep a text, but every item's children are walked, so
                // commands inside submenus are found too; when one id appears twice, the later
                // item's text wins.
                if (i.kind == MenuItem::Command) m[i.id] = i.text;
                walk(i.children);
            }
        };
        walk(MainMenu128());
        return m;
    }();
    return texts;
}

// A command's menu label: its text and the live table's first key for it.
wxString MenuLabelOf(int id, const std::string& text) {
    // Only the first key is shown. For example, text "Copy" with keys {"Ctrl+C", "Ctrl+Insert"}
    // gives "Copy\tCtrl+C"; with no keys the label is the text alone.
    const auto keys = LiveShortcuts().KeysOf(id);
    wxString label = wxString::FromUTF8(text);
    if (!keys.empty()) label += "\t" + wxString::FromUTF8(keys.front());
    return label;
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
    // Only commands and their update-UI events go to the pane. The flag stops this method from
    // routing the same event into the pane again if it re-enters while the pane is handling it.
    if (!m_bRoutingToView && (type == wxEVT_MENU || type == wxEVT_UPDATE_UI)) {
        // A hidden active pane is passed over, so the frame's own bindings answer instead.
        if (CvsLeftView* pane = CvsLeftView::GetActivePane(); pane && pane->IsShown()) {
            m_bRoutingToView = true;
            // When the pane handles the event, the frame's own binding for that id never runs; the
            // pane's handlers override the frame's.
            const bool handled = pane->GetEventHandler()->ProcessEventLocally(event);
            m_bRoutingToView = false;
            if (handled) return true;
        }
    }
    // Events the pane left unhandled, and all other event types, take the frame's normal path.
    return wxFrame::TryBefore(event);
}

void CMainFrame::BindCommands() {
    using namespace ids;
    // The char hook sees keys before the focused control does, which lets OnFileKeyHook decide
    // whether a text box or a file command gets the key.
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnFileKeyHook, this);
    // Binds a command number, mapped to the toolkit's id, to a member that takes no arguments.
    const auto on = [this](int id, void (CMainFrame::*handler)()) {
        Bind(wxEVT_MENU, [this, handler](wxCommandEvent&) { (this->*handler)(); }, wxids::ToWx(id));
    };
    // An empty checked function leaves the item's check state alone; enabled is asked at every
    // update-UI pass.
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
    // The help button and Help Contents share one handler.
    on(ID_HELP_BUTTON, &CMainFrame::OnHelpContents);
    on(ID_HELP_WHATS_NEW, &CMainFrame::OnHelpWhatsNew);
    on(ID_HELP_ONLINE_SUPPORT, &CMainFrame::OnHelpOnlineSupport);
    on(ID_HELP_DONATE, &CMainFrame::OnHelpDonate);
    on(ID_FILE_NEW_FOLDER_KEY, &CMainFrame::OnFileNewFolderKey);
    on(ID_WINDOW_RESTORE_FOLDERS, &CMainFrame::OnRestoreStartFolders);
    on(ID_CUSTOMIZE, &CMainFrame::OnCustomize);
    on(ID_CONVERT_VIDEO_ON_DISK, &CMainFrame::OnConvertVideoOnDisk);
    on(ID_TOOLS_OPTIONS, &CMainFrame::OnToolsOptions);
    on(ID_EDIT_COPY, &CMainFrame::OnEditCopy);
    on(ID_EDIT_CUT, &CMainFrame::OnEditCut);
    on(ID_EDIT_PASTE, &CMainFrame::OnEditPaste);
    on(ID_EDIT_DELETE, &CMainFrame::OnEditDelete);
    on(ID_FILE_PROPERTIES, &CMainFrame::ShowSelectionProperties);
    on(ID_VIEW_SEARCH, &CMainFrame::OnViewSearch);
    on(ID_VIEW_HISTORY, &CMainFrame::OnViewHistory);
    on(ID_CHECK_FOR_UPDATES, &CMainFrame::OnCheckForUpdates);
    // Check for Updates gets its own update-UI handler, because its label follows the update state
    // instead of staying fixed.
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            // The update state's text while an update runs; else the menu's
            // own text again, so no stage's text outlives its stage.
            const std::string text = OnUpdateCheckForUpdates();
            // at() requires the command to be in menu 128; without it this throws
            // std::out_of_range.
            const wxString label = text.empty() ? MenuLabelOf(ID_CHECK_FOR_UPDATES, MenuTexts().at(ID_CHECK_FOR_UPDATES))
                                                : wxString::FromUTF8(text);
            const wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(e.GetId()) : nullptr;
            // The text is set only when it differs from the menu item's current label, so repeated
            // update-UI passes do not relabel the item; when the menu bar has no such item, the
            // text is always set.
            if (!item || item->GetItemLabel() != label) e.SetText(label);
        },
        wxids::ToWx(ID_CHECK_FOR_UPDATES));
    // Like on, but for free functions that take the frame; the file operations live outside the
    // class.
    const auto file = [this](int id, void (*handler)(CMainFrame&)) {
        Bind(wxEVT_MENU, [this, handler](wxCommandEvent&) { handler(*this); }, wxids::ToWx(id));
    };
    file(ID_FILE_CREATE_FOLDER, FileOpsCreateFolder);
    file(ID_FILE_CREATE_SHORTCUT, FileOpsCreateShortcut);
    file(ID_SEND_TO_DISK, FileOpsSendToDisk);
    file(ID_SEND_TO_EMAIL, FileOpsSendToEmail);
    file(ID_SEND_TO_PRINTER, FileOpsSendToPrinter);
    file(ID_FILE_BURN_DISC, FileOpsBurnDisc);
    // The filter dialog is handed m_strFilter, the Set Filter dialog's last text.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { FileOpsShowFileFilterDialog(*this, m_strFilter); },
         wxids::ToWx(ID_VIEW_SET_FILTER));
    // The four selection commands share one rule from the file operations.
    for (int id : {ID_FILE_CREATE_SHORTCUT, ID_SEND_TO_DISK, ID_SEND_TO_EMAIL, ID_SEND_TO_PRINTER})
        enable(id, [this] { return FileOpsSelectionCommandsEnabled(*this); });
    // Move To follows Paste's rule, Copy To follows Copy's, and both Delete commands follow Cut's;
    // each rule is judged on the current EditState.
    for (int id : {ID_EDIT_PASTE, ID_EDIT_MOVETO})
        enable(id, [this] { return IsEditPasteEnabled(CurrentEditState()); });
    for (int id : {ID_EDIT_COPY, ID_EDIT_COPYTO})
        enable(id, [this] { return IsEditCopyEnabled(CurrentEditState()); });
    for (int id : {ID_EDIT_CUT, ID_EDIT_DELETE, ID_EDIT_DELETE_TB})
        enable(id, [this] { return IsEditCutEnabled(CurrentEditState()); });
    // Search and History are always enabled; each is checked while its view fills the left column.
    enable(ID_VIEW_SEARCH, [] { return true; }, [this] { return LeftColumnShows<CSearchView>(); });
    enable(ID_VIEW_HISTORY, [] { return true; }, [this] { return LeftColumnShows<CHistoryView>(); });
    for (int id : {ID_GO_BACK, ID_GO_FORWARD, ID_EDIT_UNDO_TB, ID_GO_UP, ID_VIEW_VIEWS, ID_TOGGLE_LOOK,
                   ID_OPEN_SAVED_SETTINGS})
        on(id, &CMainFrame::OnPlaceholderCommand);
    // Each view-style command passes its own id to OnViewStyle; Line Up is bound here but gets no
    // update-UI rule below.
    for (int id : {ID_VIEW_SMALLICON, ID_VIEW_LARGEICON, ID_VIEW_LIST, ID_VIEW_DETAILS, ID_VIEW_LINEUP, ID_VIEW_BYNAME})
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnViewStyle(id); }, wxids::ToWx(id));

    on(ID_TOGGLE_TRANSPARENCY, &CMainFrame::OnToggleTransparency);
    // Every id in the inclusive range gets both a handler and an update-UI rule, with the check
    // mark coming from the current theme.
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
    // Checked only while the details pane exists and the docking manager shows it.
    enable(ID_VIEW_DETAILS_PANE, [] { return true; },
           [this] { return m_fileProperties && m_paneManager.GetPane(m_fileProperties).IsShown(); });
    on(ID_VIEW_FOLDERS, &CMainFrame::OnViewFolders);
    enable(ID_VIEW_FOLDERS, [] { return true; }, [this] { return LeftColumnShows<CvsLeftView>(); });
    // These items are enabled only while both explorer panes exist; "by name" is never checked.
    for (int id : {ID_VIEW_SMALLICON, ID_VIEW_LARGEICON, ID_VIEW_LIST, ID_VIEW_DETAILS, ID_VIEW_BYNAME}) {
        enable(id, [this] { return m_pLeftView && m_pRightView; },
               [this, id] { return id != ID_VIEW_BYNAME && ViewStyleChecked(id); });
    }
}

void CMainFrame::ApplyShortcuts() {
    wxMenuBar* bar = GetMenuBar();
    // Without a menu bar nothing is applied, not even the accelerator table.
    if (!bar) return;
    const CShortcutTable& table = LiveShortcuts();
    // Menu labels show the table's first key of each command, and only those:
    // a label's key is bound by GTK itself.
    for (const auto& [id, text] : MenuTexts()) {
        // Commands of menu 128 that the built menu bar lacks are skipped.
        wxMenuItem* item = bar->FindItem(wxids::ToWx(id));
        if (!item) continue;
        item->SetItemLabel(MenuLabelOf(id, text));
    }
    // Keys of commands without a menu item, and further keys of commands
    // with one, go into the window's accelerator table, which runs before a
    // focused text box: further keys of file commands are kept apart and
    // dispatched by the key hook instead, which leaves them to a text box.
    std::vector<wxAcceleratorEntry> entries;
    // Cleared first, so calling this again after the table changes does not pile up old keys.
    m_fileKeys.clear();
    // Counts how often each menu command has appeared so far in the table's entries.
    std::map<int, int> seen;
    for (const Shortcut& s : table.Entries()) {
        const bool inMenu = MenuTexts().count(s.command) != 0;
        // The first entry of a menu command is left to its label; the counter rises on every
        // entry, so the second and later ones go on. For example, Copy with Ctrl+C then
        // Ctrl+Insert: Ctrl+C is skipped (count 0 to 1) and Ctrl+Insert is kept.
        if (inMenu && seen[s.command]++ == 0) continue;
        wxAcceleratorEntry entry;
        // FromString reads the key from the text after a tab, as in a menu label; keys that do not
        // parse are dropped without a message.
        if (entry.FromString("\t" + wxString::FromUTF8(s.keys))) {
            // The parsed entry's command is replaced by the toolkit id of the table's command.
            entry.Set(entry.GetFlags(), entry.GetKeyCode(), wxids::ToWx(s.command));
            (ActsOnFiles(s.command) ? m_fileKeys : entries).push_back(entry);
        }
    }
    // Replaces the whole previous table; with no entries left, the window has an empty accelerator
    // table.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void CMainFrame::OnFileKeyHook(wxKeyEvent& event) {
    // Shift is masked out so that Tab and Shift+Tab both match here, while Tab with Ctrl or Alt
    // does not.
    const int plain = event.GetModifiers() & ~wxMOD_SHIFT;
    // When no control takes the focus, the Tab key falls through to the checks below.
    if (event.GetKeyCode() == WXK_TAB && plain == wxMOD_NONE && MoveFocusByTab(!event.ShiftDown())) return;
    // Only Alt alone counts; Alt+Shift+D and Ctrl+Alt+D fall through.
    if (event.GetKeyCode() == 'D' && event.GetModifiers() == wxMOD_ALT) {
        SelectWholeAddress();
        return;
    }
    // Turns the key's modifiers into accelerator flags so they can be compared with the parsed
    // shortcut entries.
    int modifiers = 0;
    if (event.ControlDown()) modifiers |= wxACCEL_CTRL;
    if (event.AltDown()) modifiers |= wxACCEL_ALT;
    if (event.ShiftDown()) modifiers |= wxACCEL_SHIFT;
    if (RunPathBoxCommand(event.GetKeyCode(), modifiers)) return;
    // A key matches only with exactly the same flags; Ctrl+Shift+X does not match Ctrl+X.
    for (const wxAcceleratorEntry& key : m_fileKeys) {
        if (key.GetKeyCode() != event.GetKeyCode() || key.GetFlags() != modifiers) continue;
        // Leaving the loop reaches Skip, so the focused text box receives the key.
        if (dynamic_cast<wxTextEntry*>(wxWindow::FindFocus())) break;  // the text box edits its text
        wxCommandEvent command(wxEVT_MENU, key.GetCommand());
        command.SetEventObject(this);
        // Dispatched like a menu command, so TryBefore offers it to the active pane first.
        ProcessWindowEvent(command);
        return;
    }
    // Unmatched keys go on to the focused control and the accelerator table.
    event.Skip();
}

// Every key of Cut, Copy and Paste is tried, not only the first, checked in that order; the first
// match runs its command.
bool CMainFrame::RunPathBoxCommand(int keyCode, int modifiers) {
    if (!FocusInPathBox(CvsLeftView::GetActivePane())) return false;
    for (int command : {ids::ID_EDIT_CUT, ids::ID_EDIT_COPY, ids::ID_EDIT_PASTE}) {
        for (const std::string& keys : LiveShortcuts().KeysOf(command)) {
            wxAcceleratorEntry entry;
            // Each key text is parsed again at every key press, so changes to the live table apply
            // at once.
            if (!entry.FromString("\t" + wxString::FromUTF8(keys)) || entry.GetKeyCode() != keyCode ||
                entry.GetFlags() != modifiers)
                continue;
            wxCommandEvent run(wxEVT_MENU, wxids::ToWx(command));
            run.SetEventObject(this);
            ProcessWindowEvent(run);
            return true;
        }
    }
    return false;
}

void CMainFrame::OnFileNewWindow() {
    const std::string program = GetProgramPath();
    // Starts another instance of the program with no arguments; with no known program path,
    // nothing happens.
    if (!program.empty()) SpawnProcess(program, {});
}

void CMainFrame::OnFilePlayVideo() {
    if (CShellListCtrl* list = ActiveList()) list->PlaySelectedVideo();
}

// Close raises the window's close event, the same path as closing the window itself.
void CMainFrame::OnAppExit() { Close(); }

void CMainFrame::OnEditSelectAll() {
    if (CShellListCtrl* list = ActiveList()) list->SelectAll();
}

void CMainFrame::OnFileNewFolderKey() {
    if (CvsLeftView* pane = CvsLeftView::GetActivePane()) pane->OnNewFolder();
}

void CMainFrame::OnViewDetailsPane() {
    // With no details pane, GetPane gives an invalid pane info and the toggle does nothing.
    wxAuiPaneInfo& pane = m_paneManager.GetPane(m_fileProperties);
    if (!pane.IsOk()) return;
    pane.Show(!pane.IsShown());
    // Update is needed for the docking manager to show or hide the pane.
    m_paneManager.Update();
}

namespace {
// The list view a view-style command chooses; none for arranging and "by name".
std::optional<CShellListCtrl::View> ViewForCommand(int id) {
    switch (id) {
        case ids::ID_VIEW_SMALLICON: return CShellListCtrl::SmallIcons;
        case ids::ID_VIEW_LARGEICON: return CShellListCtrl::LargeIcons;
        case ids::ID_VIEW_LIST: return CShellListCtrl::ListView;
        case ids::ID_VIEW_DETAILS: return CShellListCtrl::Details;
        default: return std::nullopt;
    }
}
}  // namespace

void CMainFrame::OnViewStyle(int id) {
    const auto view = ViewForCommand(id);
    if (!view) return;  // arranging and "by name" change nothing in a report list
    // The chosen style is set on both panes' lists, not just the active one.
    for (CvsLeftView* pane : {m_pLeftView, m_pRightView})
        if (pane && pane->m_wndList) pane->m_wndList->SetView(*view);
}

// True when either pane's list shows that view; the two lists can differ if set elsewhere.
bool CMainFrame::ViewStyleChecked(int id) const {
    const auto view = ViewForCommand(id);
    if (!view) return false;
    for (CvsLeftView* pane : {m_pLeftView, m_pRightView})
        if (pane && pane->m_wndList && pane->m_wndList->GetView() == *view) return true;
    return false;
}

template <class View>
bool CMainFrame::LeftColumnShows() const {
    // GetWindow1 is the left column only while split; when unsplit this is false for every view.
    return m_wndSplitter && m_wndSplitter->IsSplit() && dynamic_cast<View*>(m_wndSplitter->GetWindow1());
}

// Three cases. Unsplit: the column comes back with the view it last had, and stops there when that
// is the requested view. Split with the requested view shown: the column is hidden and that view
// remembered. Otherwise the requested view, created on first use, replaces the shown one. For
// example, with Search shown, History creates a history view, swaps it in, and hides and keeps the
// search view.
void CMainFrame::SwitchLeftColumn(wxWindow*& kept, const std::function<wxWindow*()>& create) {
    if (!m_wndSplitter) return;
    if (!m_wndSplitter->IsSplit()) {
        // Show the left column again, with the view it had.
        wxWindow* right = m_wndSplitter->GetWindow1();
        wxWindow* left = m_pLeftColumn ? m_pLeftColumn : m_pLeftView;
        left->Show();
        m_wndSplitter->SplitVertically(left, right);
        LayoutColumns();
        if (left == kept) return;
    } else if (m_wndSplitter->GetWindow1() == kept && kept) {
        m_pLeftColumn = kept;
        m_wndSplitter->Unsplit(kept);
        return;
    }
    // Another view takes the column; the one that leaves is hidden and kept.
    if (!kept) kept = create();
    wxWindow* old = m_wndSplitter->GetWindow1();
    if (old == kept) return;
    m_wndSplitter->ReplaceWindow(old, kept);
    kept->Show();
    old->Hide();
    m_pLeftColumn = kept;
}

void CMainFrame::OnViewFolders() {
    // A local copy, so the switch can never overwrite m_pLeftView; create is not reached while the
    // folder view exists.
    wxWindow* pane = m_pLeftView;
    SwitchLeftColumn(pane, [] { return nullptr; });
}

void CMainFrame::OnViewSearch() {
    SwitchLeftColumn(m_pSearchView, [this] { return new CSearchView(m_wndSplitter); });
}

void CMainFrame::OnViewHistory() {
    SwitchLeftColumn(m_pHistoryView, [this] { return new CHistoryView(m_wndSplitter); });
}

EditState CMainFrame::CurrentEditState() const {
    EditState state;
    CvsLeftView* pane = CvsLeftView::GetActivePane();
    // With no active pane, every field keeps its default.
    if (!pane) return state;
    // The flags below tell the edit rules whether the command acts on text (the path box or a
    // label editor) or on files.
    state.focusInPathBox = FocusInPathBox(pane);
    state.labelEditOpen = pane->m_wndList && pane->m_wndList->GetEditControl();
    if (pane->m_wndList) state.firstSelectedPath = pane->m_wndList->GetFirstSelectedPath();
    // The clipboard is not read here (reading it runs a nested event loop):
    // the list the program itself last put there stands for it.
    state.clipboardPathList = LastFileClipboardList();
    return state;
}

// Static, because it uses only the pane and the global focus. The focus may sit on the combo box
// itself or on a child window inside it.
bool CMainFrame::FocusInPathBox(CvsLeftView* pane) {
    const wxWindow* focus = wxWindow::FindFocus();
    return focus && pane && pane->m_wndPathCombo &&
           (focus == pane->m_wndPathCombo || focus->GetParent() == pane->m_wndPathCombo);
}

void CMainFrame::OnEditCopy() {
    CvsLeftView* pane = CvsLeftView::GetActivePane();
    if (pane) {
        // A text focus wins: first the path box, then an open label editor; only without either
        // are the selected files copied.
        if (FocusInPathBox(pane))
            pane->m_wndPathCombo->Copy();
        else if (wxTextCtrl* edit = pane->m_wndList->GetEditControl())
            edit->Copy();
        else
            pane->m_wndList->CopySelection(g_bMarkAsCut);
    }
    // Any copy, including the path box's text, clears the cut mark; the flag also changes when
    // there is no active pane.
    g_bClipboardIsCut = false;
}

void CMainFrame::OnEditCut() {
    // The mark must be set before the copy so the files are put on the clipboard as cut; it is
    // reset right after, and g_bClipboardIsCut is set last because OnEditCopy clears it.
    g_bMarkAsCut = true;
    OnEditCopy();
    g_bMarkAsCut = false;
    g_bClipboardIsCut = true;
}

void CMainFrame::OnEditPaste() {
    CvsLeftView* pane = CvsLeftView::GetActivePane();
    if (!pane) return;
    // The busy cursor lasts until the method returns, covering the clipboard wait and the folder
    // change.
    wxBusyCursor wait;
    if (FocusInPathBox(pane)) {
        PasteIntoPathBox(pane->m_wndPathCombo);
        // The pasted text is then taken as a path, and the pane moves to it.
        pane->SelectPath(pane->m_wndPathCombo->GetValue());
    } else if (wxTextCtrl* edit = pane->m_wndList->GetEditControl()) {
        edit->Paste();
    } else {
        pane->m_wndList->PasteFiles(pane->m_wndList->GetCurrentFolder());
    }
}

void CMainFrame::PasteIntoPathBox(wxComboBox* box) {
    // The box's own paste arrives only after the owner of the clipboard
    // answered, too late for the folder change that follows: read it here.
    wxTextDataObject data;
    {
        // The locker opens the clipboard and closes it at the closing brace. Without an open
        // clipboard or Unicode text, the box is left unchanged.
        wxClipboardLocker locked;
        if (!locked || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(data)) return;
    }
    wxString text = data.GetText();
    while (text.EndsWith("\n") || text.EndsWith("\r")) text.RemoveLast();
    long from = 0, to = 0;
    // The selection is replaced; with none, from equals to and the text is inserted at the caret.
    // For example, "/home/a" with "a" selected (6 to 7) and "b\n" on the clipboard gives
    // "/home/b", with the caret at 7.
    box->GetSelection(&from, &to);
    box->Replace(from, to, text);
    box->SetInsertionPoint(from + static_cast<long>(text.length()));
}

void CMainFrame::ShowSelectionProperties() {
    CShellListCtrl* list = ActiveList();
    if (!list) return;
    // The focused item first, then every other selected item in list order.
    std::vector<std::string> paths;
    const long focused = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    // Without a focused item nothing is shown, even when rows are selected.
    if (focused < 0) return;
    // Rows whose path cannot be found are left out of the list.
    if (auto p = list->GetItemPath(static_cast<int>(focused))) paths.push_back(*p);
    // The focused row is skipped here so it is not listed twice.
    for (int row : list->GetSelectedRows())
        if (row != focused)
            if (auto p = list->GetItemPath(row)) paths.push_back(*p);
    ShowItemProperties(list, paths);
}

void CMainFrame::OnEditDelete() {
    if (CShellListCtrl* list = ActiveList()) list->DeleteSelection();
    // The frame is brought to the front afterwards, even when no list was active.
    Raise();
}

void CMainFrame::OnHelpContents() {
    const wxString book = wxString::FromUTF8(GetProgramFolder()) + kHelpBook;
    // The book is looked for in the program's folder under a fixed file name.
    if (!wxFileExists(book)) return;  // no book: nothing happens
    // The controller is created once and kept; if the book fails to load it is dropped, so the
    // next request tries again.
    if (!m_pHelp) {
        m_pHelp = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, this);
        bool added = false;
        {
            // The log is silenced only inside this block, so the toolkit does not show its own
            // error box for AddBook.
            wxLogNull quiet;  // one message of our own below, not the toolkit's log box
            added = m_pHelp->AddBook(wxFileName(book));
        }
        if (!added) {
            m_pHelp.reset();
            wxMessageBox(wxString::Format("The help book \"%s\" cannot be opened.", book), AppTitle(),
                         wxOK | wxICON_ERROR, this);
            return;
        }
    }
    // The help window is shown between the skinning calls, as the Customize dialog is.
    BeginModalSkinning();
    m_pHelp->DisplayContents();
    EndModalSkinning();
}

void CMainFrame::OnHelpWhatsNew() { OpenWebPage(MakerServerUrl(makerserver::kWhatsNewPage)); }

void CMainFrame::OnHelpOnlineSupport() { OpenWebPage(MakerServerUrl(makerserver::kSupportPage)); }

void CMainFrame::OnHelpDonate() { OpenWebPage(MakerServerUrl(makerserver::kDonatePage)); }

void CMainFrame::OnPlaceholderCommand() {}

void CMainFrame::ShowOptionsDialog(int page) { ShowFrameOptionsDialog(this, page); }

// Page 0 is the Options dialog's first page.
void CMainFrame::OnToolsOptions() { ShowOptionsDialog(0); }

void CMainFrame::OnConvertVideoOnDisk() {
    CShellListCtrl* list = ActiveList();
    ConvertVideoOnDiskArgs args;
    args.programFolder = GetProgramFolder();
    // Empty when there is no active list or nothing is selected.
    args.selectedPath = list ? list->GetFirstSelectedPath() : std::string();
    args.exeName = GetProgramFileName();
    // The converter calls this back to refresh both panes' lists, so files it writes show up.
    args.refreshLists = [this] {
        for (CvsLeftView* pane : {m_pLeftView, m_pRightView})
            if (pane && pane->m_wndList) pane->m_wndList->RefreshList();
    };
    ::OnConvertVideoOnDisk(args);
}

void CMainFrame::OnCustomize() {
    BeginModalSkinning();
    // The dialog is given the Standard toolbar, and it runs modally between the skinning calls.
    CCustomizeDlg dlg(this, m_pToolBar);
    dlg.ShowModal();
    EndModalSkinning();
}
