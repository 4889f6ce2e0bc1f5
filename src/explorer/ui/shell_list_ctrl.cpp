#include "explorer/ui/shell_list_ctrl.h"

#include <fcntl.h>

#include "platform/desktop_apps.h"
#include "platform/paths.h"
#include "platform/display_text.h"
#include "platform/file_type.h"
#include "platform/ui/shell_file_icon.h"
#include "platform/ui/still_scrollbars.h"
#include "platform/shell_open.h"
#include "explorer/ui/file_prop_dlg.h"
#include "explorer/ui/modified_column.h"
#include "explorer/shell_text_format.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "explorer/context_menu_model.h"
#include "explorer/current_path.h"
#include "explorer/details_jobs.h"
#include "explorer/selection_walk.h"
#include "explorer/shell_file_rules.h"
#include "explorer/ui/context_menu_ui.h"
#include "explorer/ui/pt_tree_list.h"
#include "explorer/ui/shell_icon_grid.h"
#include "explorer/ui/shell_notify.h"

namespace {
// The keys that move the focus from item to item: in the details view the
// rows go up and down; in the icon and list views the items lie side by
// side too.
bool IsArrowKey(int key, bool grid) {
    switch (key) {
    case WXK_UP: case WXK_NUMPAD_UP: case WXK_DOWN: case WXK_NUMPAD_DOWN: return true;
    case WXK_LEFT: case WXK_NUMPAD_LEFT: case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return grid;
    default: return false;
    }
}

// The columns' widths grow with the list's text (larger text on the
// desktop), and the Modified column to the locale's longest date and time.
int ColumnWidth(const wxWindow& list, const ShellColumn& column) {
    const int width = CXTPShellListBase::ColumnWidthForText(column.width, list.GetCharHeight());
    return column.stringId == 9339 ? ModifiedColumnWidth(list, width) : width;
}
}  // namespace

CShellListCtrl::CShellListCtrl(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxPoint(0, 50), wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_EDIT_LABELS | wxBORDER_NONE),
      m_images(16, 16, true, 2), m_largeImages(32, 32, true, 2) {
    m_images.Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_LIST, wxSize(16, 16)));
    m_images.Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, wxSize(16, 16)));
    m_largeImages.Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(32, 32)));
    m_largeImages.Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(32, 32)));
    SetImageList(&m_images, wxIMAGE_LIST_SMALL);
    SetImageList(&m_largeImages, wxIMAGE_LIST_NORMAL);
    for (const auto& c : Columns())
        AppendColumn(c.caption, c.align == ShellColumn::Right ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                     ColumnWidth(*this, c));
    m_cutAttr.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));

    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CShellListCtrl::OnActivated, this);
    Bind(wxEVT_LIST_COL_CLICK, &CShellListCtrl::OnColumnClick, this);
    Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, &CShellListCtrl::OnBeginLabelEdit, this);
    Bind(wxEVT_LIST_END_LABEL_EDIT, &CShellListCtrl::OnEndLabelEdit, this);
    Bind(wxEVT_LIST_KEY_DOWN, &CShellListCtrl::OnKeyDown, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CShellListCtrl::OnSelected, this);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CShellListCtrl::OnSelected, this);
    Bind(wxEVT_LIST_ITEM_FOCUSED, [this](wxListEvent& e) {
        m_focusHint = e.GetIndex();
        e.Skip();
    });
    m_detailsTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RequestItemDetails(); });
    // The rows' window is one of the control's children (the other is the
    // column header); its type is private to the toolkit, so it is found by
    // its address.
    for (wxWindow* child : GetChildren())
        if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin)) m_rowsWindow = child;
    UseStillScrollbars(this);  // the report list scrolls its rows in its own window
    CreateIconGrid();
    m_walkTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnSelectionWalkTick(); });
    m_folderDetailsTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (GetSelectedItemCount() == 0) RequestFolderDetails();
    });
    Bind(wxEVT_CONTEXT_MENU, &CShellListCtrl::OnContextMenu, this);
    Bind(wxEVT_LIST_BEGIN_DRAG, &CShellListCtrl::OnBeginDrag, this);
    for (wxWindow* area : GetItemAreas()) {
        // Coming back into the list shows its selection's (or folder's) details.
        area->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            OnItemChanged(false);
        });
        area->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            m_renameTimer.Stop();
            m_clickedSoleRow = SoleSelectedRow();
            if (e.HasAnyModifiers()) m_clickedSoleRow = -1;
            e.Skip();
        });
        // A second, slow click on the only selected row edits its name once
        // the time of a double click and a quarter more has passed.
        area->Bind(wxEVT_LEFT_UP, [this, area](wxMouseEvent& e) {
            e.Skip();
            int flags = 0;
            const long row = HitTest(e.GetPosition(), flags);
            if (row < 0 || row != std::exchange(m_clickedSoleRow, -1) || !(flags & wxLIST_HITTEST_ONITEM) ||
                area != GetItemArea())
                return;
            m_renameRow = row;
            m_renameTimer.StartOnce(SlowClickRenameDelay(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC)));
        });
        area->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
            m_renameTimer.Stop();
            m_clickedSoleRow = -1;
            e.Skip();
        });
        area->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            m_renameTimer.Stop();
            e.Skip();
        });
        area->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
            ++m_nRightPresses;
            e.Skip();
        });
        // Alt+F12 starts and stops the selection walk (the key event carries
        // the modifiers as they were when the key was pressed); Backspace and
        // Alt+Up go to the parent folder, and the list keeps the keyboard.
        area->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            // Any key cancels a rename that a click has not begun yet: the
            // key is for the list (copy, open), not for a name.
            m_renameTimer.Stop();
            const int key = e.GetKeyCode(), modifiers = e.GetModifiers();
            if (key == WXK_F12 && modifiers == wxMOD_ALT) ToggleSelectionWalk();
            else if (modifiers == wxMOD_NONE && IsArrowKey(key, InGrid()) && SelectFocusedRow())
                return;  // the first arrow takes the focused row, where it is
            else if ((key == WXK_BACK && modifiers == wxMOD_NONE) ||
                     ((key == WXK_UP || key == WXK_NUMPAD_UP) && modifiers == wxMOD_ALT)) {
                if (m_pTree) m_pTree->SelectParentFolder();
            } else e.Skip();
        });
        area->Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
            if (OnTypeAhead(e)) return;
            // A blank selects the focused item; the details view's rows do
            // this themselves.
            if (InGrid() && e.GetKeyCode() == WXK_SPACE && !e.HasAnyModifiers() && SelectFocusedRow()) return;
            e.Skip();
        });
    }
    m_renameTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // Still the only selected row, and no other click or key came.
        const auto rows = GetSelectedRows();
        if (rows.size() == 1 && rows[0] == m_renameRow) EditLabel(m_renameRow);
    });
    InitFileOps();
    SetLive(true);
}

bool CShellListCtrl::SelectFocusedRow() {
    const long focus = FocusedRow();
    if (focus < 0 || GetSelectedItemCount() > 0) return false;
    SelectOnly(focus);
    return true;
}

CShellListCtrl::~CShellListCtrl() {
    SetLive(false);
    if (m_walkTimer.IsRunning()) g_bAutoWalk = false;
    if (m_pReader) m_pReader->Stop();
    StopWatcher();
}

void CShellListCtrl::ResetColumnWidths() {
    const auto& cols = Columns();
    for (int c = 0; c < static_cast<int>(cols.size()); ++c) SetColumnWidth(c, ColumnWidth(*this, cols[c]));
}

void CShellListCtrl::NotifyOwner(int code) { SendShellNotify(GetParent(), code); }

void CShellListCtrl::ShowFolder(const IdList& folder) { OnShellNotify(shellnotify::SHOW_FOLDER, &folder); }

void CShellListCtrl::OnShellNotify(int code, const IdList* folder, const ShellRow* row, const FolderDelta* delta) {
    if ((code == shellnotify::SHOW_FOLDER || code == shellnotify::SHOW_FOLDER_2) && folder && ShowFolderLater(*folder)) {
        NotifyOwner(shellnotify::FOLDER_SHOWN);
        return;
    }
    if (delta && delta->gone) {
        LeaveGoneFolder(delta->folderPath);
        return;
    }
    const int answer = OnShellNotifyCore(code, folder, row, delta);
    if (answer >= 0) NotifyOwner(answer);
    // The tree's children are folders: a watcher's 8 that names no sub-folder
    // leaves them as they are.
    const bool subFolders = !delta || delta->all || !delta->names.empty();
    if (code == shellnotify::FOLDER_CHANGED && m_pTree && subFolders) m_pTree->RefreshSelectedChildren();
}

void CShellListCtrl::LeaveGoneFolder(const std::string& path) {
    if (GetFolderPath() != path) return;  // another folder is shown by now
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // Made anew under the same name meanwhile: shown and watched again.
        if (CXTPDirWatcher* watcher = GetWatcher()) watcher->SetFolder(path);
        PopulateFolder(GetShownFolder());
        return;
    }
    // As at a start: the nearest folder above that still exists, else home.
    std::string target = NearestExistingFolderAbove(path);
    if (target.empty()) target = GetHomeFolder();
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    if (m_pTree && m_pTree->SelectPath(target)) return;
    if (auto list = ShellNamespace::Get().Parse(target)) ShowFolder(*list);
}

bool CShellListCtrl::ShowFolderLater(const IdList& folder) {
    const wxWindow* top = wxGetTopLevelParent(this);
    if (!top || top->IsShown()) return false;
    const unsigned number = BeginFolderRead(folder);
    if (!number) return false;
    if (!m_pReader)
        m_pReader = std::make_unique<CFolderReadWorker>([this](unsigned n, std::shared_ptr<FolderEntries> entries) {
            // The reader's thread: the rows are taken on the user-interface thread.
            CallAfter([this, n, entries] { FinishFolderRead(n, entries->ok, std::move(entries->rows)); });
        });
    // The read starts once the event loop runs, after the window was shown,
    // so that it takes nothing from the start.
    CallAfter([this, number, path = GetFolderPath().value_or(""), flags = GetEnumFlags()] {
        m_pReader->Request(number, path, flags);
    });
    return true;
}

void CShellListCtrl::OnRowsChanging() {
    m_kept = {GetShownFolder(), {}, std::nullopt};
    const auto& rows = Rows();
    for (int r : GetSelectedRows())
        if (r < static_cast<int>(rows.size())) m_kept.selected.push_back(rows[r].item);
    const long focus = FocusedRow();
    if (focus >= 0 && focus < static_cast<long>(rows.size())) m_kept.focused = rows[focus].item;
}

void CShellListCtrl::OnRowsChanged() {
    DropGoneCutMarks();
    KeptSelection kept = std::move(m_kept);
    m_kept = {};
    const long count = static_cast<long>(Rows().size());
    if (const auto& span = ChangedRows(); span && kept.folder == GetShownFolder()) {
        // Updated from what changed: rows outside the span show the same
        // items as before, with their states and pixels.
        if (span->empty()) return;
        const bool counted = GetItemCount() != count;
        if (counted) SetItemCount(count);
        const long first = static_cast<long>(span->first), last = std::min(static_cast<long>(span->last), count - 1);
        if (first <= last) {
            RestoreSelection(kept, first, last, true);
            RefreshItems(first, last);
            FollowEditedItem();
        }
        if (counted && g_pFilePropDlg) g_pFilePropDlg->OnListRowsChanged(this);
        return;
    }
    // Row numbers mean other items now: no selection or focus stays on them.
    if (GetSelectedItemCount() > 0) SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    if (const long focus = FocusedRow(); focus >= 0)
        SetItemState(focus, 0, wxLIST_STATE_FOCUSED);
    SetItemCount(count);
    // Another folder is shown from its first item in every view: the items
    // under the pointer are the items drawn there.
    const bool otherFolder = kept.folder != GetShownFolder();
    if (otherFolder) {
        Scroll(0, 0);
        if (m_grid) m_grid->ScrollToTop();
    }
    if (!otherFolder && count > 0) RestoreSelection(kept, 0, count - 1, false);
    if (otherFolder) FocusAfterFolderChange(kept.folder);
    else if (count > 0 && FocusedRow() < 0)
        SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    FollowEditedItem();
    Refresh();
    if (g_pFilePropDlg) g_pFilePropDlg->OnListRowsChanged(this);
}

void CShellListCtrl::FocusAfterFolderChange(const IdList& left) {
    const IdList& shown = GetShownFolder();
    const auto& rows = Rows();
    if (rows.empty()) return;
    // Up from a folder: the folder just left is the selection, in view, so
    // that the keys go on from where the user was.
    if (left.size() > shown.size() && IsPrefix(shown, left)) {
        const ShellItem& child = left[shown.size()];
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!(rows[i].item == child)) continue;
            const long row = static_cast<long>(i);
            SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            EnsureVisible(row);
            return;
        }
    }
    // Into a folder: its first row takes the keys without being selected,
    // so that a click still picks the row under the pointer.
    SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
}

void CShellListCtrl::FollowEditedItem() {
    wxTextCtrl* edit = GetEditControl();
    if (!edit || m_renamePath.empty()) return;
    for (size_t i = 0; i < Rows().size(); ++i) {
        if (GetItemPath(static_cast<int>(i)) != m_renamePath) continue;
        if (InGrid()) {
            m_grid->PlaceEditor(static_cast<long>(i));
            return;
        }
        wxRect rect;  // in the list's coordinates; the editor lies in the rows' window
        if (!GetItemRect(static_cast<long>(i), rect)) return;
        const int y = GetItemArea()->ScreenToClient(ClientToScreen(rect.GetPosition())).y;
        edit->Move(edit->GetPosition().x, y + (rect.height - edit->GetSize().y) / 2);
        return;
    }
}

void CShellListCtrl::RestoreSelection(const KeptSelection& kept, long first, long last, bool exact) {
    if (!exact && kept.selected.empty() && !kept.focused) return;
    // A folder's entries differ by name; the namespace's own items by all
    // their fields.
    std::unordered_set<std::string> entries;
    std::vector<ShellItem> others;
    for (const ShellItem& item : kept.selected)
        if (item.kind == ShellItem::Kind::Entry) entries.insert(item.name);
        else others.push_back(item);
    const auto& rows = Rows();
    constexpr long kStates = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
    for (long i = first; i <= last; ++i) {
        const ShellItem& item = rows[static_cast<size_t>(i)].item;
        const bool selected = item.kind == ShellItem::Kind::Entry
                                  ? entries.count(item.name) > 0
                                  : std::find(others.begin(), others.end(), item) != others.end();
        long state = selected ? wxLIST_STATE_SELECTED : 0;
        if (kept.focused && *kept.focused == item) state |= wxLIST_STATE_FOCUSED;
        if (exact ? wxListCtrl::GetItemState(i, kStates) != state : state != 0) SetItemState(i, state, kStates);
    }
}

void CShellListCtrl::PostWatcherReport(int code, std::shared_ptr<const FolderDelta> delta) {
    // The watcher's thread: the list itself applies what changed on the
    // user-interface thread. The selection follows its items through the
    // update and the view stays where the user scrolled it.
    CallAfter([this, code, delta] { OnShellNotify(code, nullptr, nullptr, delta.get()); });
}

wxString CShellListCtrl::OnGetItemText(long item, long column) const {
    if (item < 0 || item >= static_cast<long>(Rows().size())) return {};
    const ShellRow& r = Rows()[item];
    switch (column) {
    case 0: return wxString::FromUTF8(DisplayText(NameText(r)));  // a name that is not UTF-8 still shows
    case 1: return wxString::FromUTF8(SizeText(r));
    case 2: return wxString::FromUTF8(TypeText(r));
    case 3: return wxString::FromUTF8(ModifiedText(r));
    default: return {};
    }
}

int CShellListCtrl::OnGetItemImage(long item) const {
    if (item < 0 || item >= static_cast<long>(Rows().size())) return -1;
    return RowImage(Rows()[item], false);
}

int CShellListCtrl::RowImage(const ShellRow& row, bool large) const {
    if (row.IsFolder()) return 0;
    // The icon of the file's type from the desktop's icon theme, with the
    // link arrow for a link; one image per type and overlay, made the first
    // time a row of that type is shown.
    const bool link = (row.attributes & sfgao::LINK) != 0;
    const std::string typed = row.TypedName();
    const std::string key = GuessContentType(typed) + (link ? "|link" : "");
    auto& known = large ? m_largeTypeImages : m_typeImages;
    if (const auto it = known.find(key); it != known.end()) return it->second;
    wxImageList& images = large ? m_largeImages : m_images;
    const int edge = large ? 32 : 16;
    int index = 1;
    const wxBitmap icon = GetShellFileIcon(typed, large ? kShellIconLarge : kShellIconSmall, link);
    if (icon.IsOk() && icon.GetWidth() == edge && icon.GetHeight() == edge) index = images.Add(icon);
    known[key] = index;
    return index;
}

wxListItemAttr* CShellListCtrl::OnGetItemAttr(long item) const {
    if (item < 0 || item >= static_cast<long>(Rows().size())) return nullptr;
    if (GetShellItemState(Rows()[item].attributes).cut) return &m_cutAttr;
    if (!m_cutPaths.empty())
        if (auto p = GetItemPath(static_cast<int>(item)); p && m_cutPaths.count(*p)) return &m_cutAttr;
    return nullptr;
}

std::vector<int> CShellListCtrl::GetSelectedRows() const {
    std::vector<int> rows;
    for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(i));
    return rows;
}

long CShellListCtrl::FocusedRow() const {
    if (m_focusHint >= 0 && m_focusHint < GetItemCount() &&
        wxListCtrl::GetItemState(m_focusHint, wxLIST_STATE_FOCUSED))
        return m_focusHint;
    m_focusHint = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    return m_focusHint;
}

long CShellListCtrl::SoleSelectedRow() const {
    if (GetSelectedItemCount() != 1) return -1;
    // Most often the focused row: keys and clicks select where they focus.
    const long focus = FocusedRow();
    if (focus >= 0 && wxListCtrl::GetItemState(focus, wxLIST_STATE_SELECTED)) return focus;
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

long CShellListCtrl::FirstSelectedRow() const {
    const int selected = GetSelectedItemCount();
    if (selected == 0) return -1;
    return selected == 1 ? SoleSelectedRow() : GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

std::string CShellListCtrl::GetFirstSelectedPath() const {
    const long i = FirstSelectedRow();
    const auto p = GetItemPath(static_cast<int>(i));
    return p ? *p : std::string();
}

std::string CShellListCtrl::GetCurrentFolder() const {
    const long mark = FocusedRow();
    if (mark >= 0 && mark < static_cast<long>(Rows().size()) && Rows()[mark].IsFolder() &&
        wxListCtrl::GetItemState(mark, wxLIST_STATE_SELECTED))
        if (auto p = GetItemPath(static_cast<int>(mark))) return *p;
    if (m_pTree) return m_pTree->GetSelectedFolderPath();
    auto p = GetFolderPath();
    return p ? *p : std::string();
}

void CShellListCtrl::SelectAll() {
    if (GetItemCount() > 0) SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

bool CShellListCtrl::PlaySelectedVideo() {
    const std::string path = GetFirstSelectedPath();
    if (IsPlayableFile(path)) {
        // Without a program for the type the desktop would open nothing and
        // say nothing: say it here.
        if (ProgramsForFile(path).empty()) {
            wxMessageBox(wxString::FromUTF8(NoPlayerText(path)), wxTheApp->GetAppDisplayName(),
                         wxOK | wxICON_WARNING, wxGetTopLevelParent(this));
            return false;
        }
        return OpenDocument(path);
    }
    wxMessageBox("A video file must first be selected.", wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION,
                 wxGetTopLevelParent(this));
    return false;
}

void CShellListCtrl::RefreshList() {
    if (!m_pTree) return;
    const IdList* folder = m_pTree->GetSelectedIdList();
    if (!folder) return;
    const IdList copy = *folder;
    OnShellNotify(shellnotify::FOLDER_CHANGED, &copy);
    OnShellNotify(shellnotify::SHOW_FOLDER, &copy);
    // Below the tree's top the details follow the refreshed list.
    const wxTreeItemId selected = m_pTree->GetSelection();
    if (selected.IsOk() && m_pTree->GetItemParent(selected).IsOk()) OnItemChanged(false);
}

void CShellListCtrl::RefreshAll() {
    if (!m_pTree) return;
    // No details requests while the whole tree and list are rebuilt.
    g_bDetailsBusy = true;
    std::string path = m_pTree->GetSelectedFolderPath();
    // A folder that is gone gives way to the nearest one above it.
    struct stat st {};
    if (!path.empty() && ::stat(path.c_str(), &st) != 0)
        if (std::string above = NearestExistingFolderAbove(path); !above.empty()) path = above;
    m_pTree->PopulateTree();
    if (!path.empty()) m_pTree->SelectPath(path);
    RefreshList();
    g_bDetailsBusy = false;
}

void CShellListCtrl::OnActivated(wxListEvent& e) {
    const long i = e.GetIndex();
    if (i < 0 || i >= static_cast<long>(Rows().size())) return;
    const ShellRow row = Rows()[i];
    // The tree shows a child folder, or a place of its own such as the
    // Internet, which shows it here (or the browser).
    if (m_pTree && (row.IsFolder() || row.item.kind != ShellItem::Kind::Entry)) {
        if (!m_pTree->OpenChildFolder(Join(GetShownFolder(), row.item))) OnShellNotify(shellnotify::EXECUTE_ROW, nullptr, &row);
    } else if (row.IsFolder()) {
        const IdList child = Join(GetShownFolder(), row.item);
        ShowFolder(child);
    } else {
        OnShellNotify(shellnotify::EXECUTE_ROW, nullptr, &row);
    }
}

void CShellListCtrl::OnColumnClick(wxListEvent& e) {
    const int col = e.GetColumn();
    const bool ascending = GetSortColumn() == col ? !IsSortAscending() : true;
    SortByColumn(col, ascending);
    ShowSortIndicator(col, ascending);
}

wxTextCtrl* CShellListCtrl::EditLabel(long item, wxClassInfo* textControlClass) {
    m_bEditByUs = true;
    wxTextCtrl* edit = InGrid() ? m_grid->StartEdit(item) : wxListCtrl::EditLabel(item, textControlClass);
    m_bEditByUs = false;
    return edit;
}

void CShellListCtrl::OnBeginLabelEdit(wxListEvent& e) {
    // One row at a time, and only items with a path can be renamed.
    const auto rows = GetSelectedRows();
    if (rows.size() != 1 || !GetItemPath(rows[0])) {
        e.Veto();
        return;
    }
    // The rows' own slow-click edit is not used: the list starts the
    // rename itself, later than a double click and only for a click on the
    // row that was already the only one selected.
    if (!m_bEditByUs) {
        e.Veto();
        return;
    }
    m_renamePath = *GetItemPath(rows[0]);
}

void CShellListCtrl::OnEndLabelEdit(wxListEvent& e) {
    e.Veto();  // the list shows the file system, not the edit
    const std::string path = std::exchange(m_renamePath, std::string());
    if (e.IsEditCancelled() || path.empty()) return;
    const std::string newName = e.GetLabel().utf8_string();
    if (newName.empty()) return;
    // The item the edit began on, by its path: rows may have come and gone
    // meanwhile.
    const RenameOutcome r = RenameShellItem(path, newName);
    const std::string error = RenameErrorText(LastPathComponent(path), newName, r);
    if (!error.empty()) {
        wxMessageBox(wxString::FromUTF8(error), wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR,
                     wxGetTopLevelParent(this));
        return;
    }
    if (r.result != RenameResult::Done) return;
    const long oldIndex = e.GetIndex();
    CallAfter([this, newName, oldIndex] {
        RefreshList();
        SelectByName(newName, false);
        if (GetItemCount() > 0) EnsureVisible(std::min<long>(oldIndex, GetItemCount() - 1));
    });
}

void CShellListCtrl::SelectByName(const std::string& name, bool edit) {
    for (size_t i = 0; i < Rows().size(); ++i) {
        if (NameText(Rows()[i]) != name) continue;
        SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        SetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        EnsureVisible(static_cast<long>(i));
        if (edit) {
            SetFocus();
            EditLabel(static_cast<long>(i));
        }
        return;
    }
}

void CShellListCtrl::OnKeyDown(wxListEvent& e) {
    switch (e.GetKeyCode()) {
    case WXK_F2: {
        const auto rows = GetSelectedRows();
        if (rows.size() == 1) EditLabel(rows[0]);
        break;
    }
    case WXK_F5: RefreshAll(); break;
    case WXK_DELETE: DeleteSelection(); break;
    case 'C':
    case 'X':
    case 'V':
        if (!wxGetKeyState(WXK_CONTROL)) {
            e.Skip();
            break;
        }
        if (e.GetKeyCode() == 'V') PasteFiles(GetCurrentFolder());
        else CopySelection(e.GetKeyCode() == 'X');
        break;
    default: e.Skip();
    }
}

void CShellListCtrl::ToggleSelectionWalk() {
    // Each list starts and stops its own walk.
    if (m_walkTimer.IsRunning()) m_walkTimer.Stop();
    else m_walkTimer.Start(10);
    g_bAutoWalk = m_walkTimer.IsRunning();
}

void CShellListCtrl::OnSelectionWalkTick() {
    const long first = FirstSelectedRow();
    const int next = SelectionWalkStep(static_cast<int>(first), GetItemCount(), g_nAutoWalkDirection);
    // Each move restarts the details delay, so no details come meanwhile.
    if (next >= 0) SelectOnly(next);
}

void CShellListCtrl::SelectOnly(long row) {
    SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnsureVisible(row);
    OnItemChanged(true);
}

bool CShellListCtrl::OnTypeAhead(const wxKeyEvent& e) {
    const wxChar typed = e.GetUnicodeKey();
    if (typed == WXK_NONE || e.HasModifiers() || !wxIsprint(typed)) return false;
    const auto now = TypeAhead::Clock::now();
    // A blank starts nothing: on its own it is the list's key.
    if (typed == ' ' && !m_typeAhead.Typing(now)) return false;
    const long focus = FocusedRow();
    const int row = m_typeAhead.Type(wxString(typed).utf8_string(), now, static_cast<int>(focus),
                                     static_cast<int>(Rows().size()),
                                     [this](int i) { return DisplayText(NameText(Rows()[static_cast<size_t>(i)])); });
    if (row >= 0) SelectOnly(row);
    return true;
}

void CShellListCtrl::OnSelected(wxListEvent& e) {
    OnItemChanged(true);
    e.Skip();
}

void CShellListCtrl::OnItemChanged(bool notified) {
    // Runs for every row whose state changes: the count is kept by the
    // list, so selecting thousands of rows costs no more than their number.
    if (GetSelectedItemCount() == 1) {
        // A selection that stays on one item for 800 ms asks for its details.
        m_detailsTimer.StartOnce(800);
        const int row = static_cast<int>(SoleSelectedRow());
        if (row >= 0 && row < static_cast<int>(Rows().size()))
            SetCurrentPath(SelectionKey(GetItemPath(row).value_or(""), NameText(Rows()[row])));
        return;
    }
    if (notified) {
        m_folderDetailsTimer.StartOnce(20);
        return;
    }
    RequestFolderDetails();
}

void CShellListCtrl::RequestFolderDetails() {
    if (!m_pTree || !g_pFilePropDlg) return;
    // The folder this list shows, by the name the tree gives it: the tree's
    // selection may not have caught up yet (Up, the path box).
    const std::string path = GetFolderPath().value_or("");
    const std::string name = ShellNamespace::Get().DisplayName(GetShownFolder());
    SetCurrentPath(SelectionKey(path, name));
    g_pFilePropDlg->RequestDetails(name, "", "", "", "", path, wxNullBitmap, this);
}

std::string CShellListCtrl::CreatedText(const std::string& path, const std::string& modified) {
    struct statx st {};
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) != 0 || !(st.stx_mask & STATX_BTIME))
        return modified;
    const std::time_t born = static_cast<std::time_t>(st.stx_btime.tv_sec);
    std::tm local{};
    if (!localtime_r(&born, &local)) return modified;
    if (local.tm_year + 1900 < 1970 || local.tm_year + 1900 > 2038) return modified;
    const LocaleData& locale = LocaleData::User();
    return FormatLongDate(local, locale) + " " + FormatTime(local, locale);
}

wxBitmap CShellListCtrl::RowIcon(int row) const {
    const int image = OnGetItemImage(row);
    if (image < 0 || image >= m_images.GetImageCount()) return wxNullBitmap;
    return m_images.GetBitmap(image);
}

void CShellListCtrl::RequestItemDetails() {
    const long sole = SoleSelectedRow();
    if (sole < 0 || sole >= static_cast<long>(Rows().size()) || !g_pFilePropDlg) return;
    const int index = static_cast<int>(sole);
    // A row without a path (Computer, Internet) is shown by its name.
    const std::string path = GetItemPath(index).value_or("");
    const ShellRow& row = Rows()[index];
    const std::string modified = ModifiedText(row);
    g_pFilePropDlg->RequestDetails(NameText(row), TypeText(row), modified, SizeText(row),
                                   path.empty() ? "" : CreatedText(path, modified), path, RowIcon(index), this);
}

void CShellListCtrl::OnContextMenu(wxContextMenuEvent& e) {
    wxPoint pos = e.GetPosition();
    if (pos != wxDefaultPosition) {
        // One menu per press of the right button.
        if (m_nRightPresses == m_nRightPressServed) return;
        m_nRightPressServed = m_nRightPresses;
    }
    if (pos == wxDefaultPosition) {
        const long focus = FocusedRow();
        wxRect r;
        if (focus >= 0 && GetItemRect(focus, r)) pos = ClientToScreen(r.GetPosition() + wxPoint(8, r.height / 2));
        else pos = ClientToScreen(wxPoint(10, 10));
    }
    ShowContextMenuAt(pos);
}

void CShellListCtrl::ShowContextMenuAt(const wxPoint& screen) {
    if (!HasContextMenu()) return;
    int flags = 0;
    // The rows' own window: its coordinates lie below the column header.
    const long hit = HitTest(GetItemArea()->ScreenToClient(screen), flags);
    const bool onItem = hit >= 0 && (flags & wxLIST_HITTEST_ONITEM);
    if (onItem && !wxListCtrl::GetItemState(hit, wxLIST_STATE_SELECTED)) {
        SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        SetItemState(hit, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    std::vector<int> rows;
    if (onItem) {
        rows.push_back(static_cast<int>(hit));
        for (int r : GetSelectedRows())
            if (r != hit) rows.push_back(r);
    }
    const bool havePaste = !GetPrivateClipboardList().empty();
    MenuModel model;
    if (rows.empty()) model = BuildBackgroundMenu(ShellBackgroundEntries(), havePaste);
    else {
        bool anyFolder = false;
        for (int r : rows) anyFolder |= Rows()[r].IsFolder();
        std::vector<std::string> openWith;
        if (!anyFolder)
            if (auto p = GetItemPath(rows[0])) openWith = ProgramsForFile(*p);
        model = BuildItemMenu(ShellItemEntries(anyFolder, openWith), havePaste);
    }
    wxMenu menu;
    AppendMenuModel(menu, model);
    const int id = GetPopupMenuSelectionFromUser(menu, ScreenToClient(screen));
    if (id != wxID_NONE) OnMenuChoice(MapChosenCommand(id), rows);
}

void CShellListCtrl::OnMenuChoice(int id, const std::vector<int>& rows) {
    using namespace shellmenu;
    if (id == OPEN || (id >= NEW_FOLDER_SHELL && id < 10000 && id != NEW_FOLDER)) {
        // One of our shell's entries: carried out here, then the hook sees id - 1.
        std::vector<std::string> paths;
        for (int r : rows)
            if (auto p = GetItemPath(r)) paths.push_back(*p);
        // The background's entries are about the shown folder.
        if (rows.empty())
            if (auto folder = GetFolderPath()) paths.push_back(*folder);
        bool done = false;
        if (id == OPEN && !rows.empty()) {
            wxListEvent ev(wxEVT_LIST_ITEM_ACTIVATED);
            ev.m_itemIndex = rows[0];
            OnActivated(ev);
            done = true;
        } else if (id == CUT || id == COPY) {
            done = true;  // the hook puts our own list on the clipboard
        } else if (id == DELETE) {
            DeleteSelection();
            done = true;
        } else if (auto& verbs = ShellVerbs()) {
            done = verbs(id, paths);
        }
        OnShellMenuCommand(HookCommandId(id, done));
        return;
    }
    OnShellMenuCommand(id);
}

void CShellListCtrl::OnShellMenuCommand(int command) {
    using namespace shellmenu;
    switch (command) {
    case 17: RefreshAll(); break;
    case 26: RefreshList(); break;
    case LARGE_ICONS: SetView(LargeIcons); break;
    case SMALL_ICONS: SetView(SmallIcons); break;
    case LIST: SetView(ListView); break;
    case DETAILS: SetView(Details); break;
    case SORT_NAME: SortByColumn(0, true); ShowSortIndicator(0, true); break;
    case SORT_TYPE: SortByColumn(2, true); ShowSortIndicator(2, true); break;
    case SORT_SIZE: SortByColumn(1, true); ShowSortIndicator(1, true); break;
    case SORT_DATE: SortByColumn(3, true); ShowSortIndicator(3, true); break;
    case RENAME: {
        const auto rows = GetSelectedRows();
        if (rows.size() == 1) EditLabel(rows[0]);
        break;
    }
    case REFRESH: RefreshList(); break;
    case CUT - 1: CopySelection(true); break;
    case COPY - 1: CopySelection(false); break;
    case PASTE: PasteFiles(GetCurrentFolder()); break;
    case NEW_FOLDER: NewFolder(); break;
    default: break;
    }
}

std::string CShellListCtrl::FolderForNewItems(const std::string& purpose) {
    if (auto p = GetFolderPath()) return *p;
    // The Desktop lists places: what is made or pasted there goes into the
    // desktop folder, which the list then shows, so that it is seen.
    if (GetShownFolder().empty()) {
        std::string desktop = GetDesktopFolder();
        while (desktop.size() > 1 && desktop.back() == '/') desktop.pop_back();
        struct stat st {};
        if (::stat(desktop.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            if (!(m_pTree && m_pTree->SelectPath(desktop)))
                if (auto list = ShellNamespace::Get().Parse(desktop)) ShowFolder(*list);
            if (GetFolderPath() == desktop) return desktop;
        }
    }
    const std::string name = ShellNamespace::Get().DisplayName(GetShownFolder());
    wxMessageBox(wxString::FromUTF8("\"" + name + "\" holds no files of its own. Open a folder to " + purpose + "."),
                 wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
    return {};
}

void CShellListCtrl::NewFolder() {
    std::string folder = m_pTree ? m_pTree->GetSelectedFolderPath() : std::string();
    if (folder.empty()) folder = FolderForNewItems("make a new folder in it");
    if (folder.empty()) return;
    if (folder.back() != '/') folder += '/';
    const std::string name = NextNewFolderName(folder);
    if (mkdir((folder + name).c_str(), 0777) != 0) {
        const int error = errno;
        wxMessageBox(wxString::FromUTF8("The folder \"" + name + "\" could not be made in " + folder + ": " +
                                        std::strerror(error)),
                     wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR, wxGetTopLevelParent(this));
        return;
    }
    RefreshList();
    if (!m_pTree) PopulateFolder(GetShownFolder());
    SelectByName(name, true);
}
