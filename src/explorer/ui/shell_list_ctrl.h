#pragma once
// The file list of an explorer pane: a virtual list over the rows of
// CShellListModel, so that folders of many thousand files fill and select
// at once. The details view is the toolkit's virtual report list; the icon
// and list views draw the same items in CShellIconGrid, with the selection
// and focus that the report list keeps for every view.
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "explorer/folder_reader.h"
#include "explorer/shell_list_model.h"
#include "explorer/type_ahead.h"

class CPT_TreeList;
class CShellIconGrid;

class CShellListCtrl : public wxListCtrl, public CShellListModel {
public:
    enum View { LargeIcons, SmallIcons, ListView, Details };

    CShellListCtrl(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~CShellListCtrl() override;

    void AssociateTree(CPT_TreeList* tree) { m_pTree = tree; }
    CPT_TreeList* GetTree() const { return m_pTree; }

    // Shows a folder (code 2): fills the list and tells the owner pane 0, or 5
    // for the Internet.
    void ShowFolder(const IdList& folder);
    void OnShellNotify(int code, const IdList* folder = nullptr, const ShellRow* row = nullptr,
                       const FolderDelta* delta = nullptr);

    std::string GetCurrentFolder() const;
    std::string GetFirstSelectedPath() const;
    std::vector<int> GetSelectedRows() const;
    // The focused row, or -1. The toolkit's own lookup walks the rows up to
    // the focused one; here the row last reported focused is tried first.
    long FocusedRow() const;
    // The only selected row, or -1 when none or several are selected.
    long SoleSelectedRow() const;
    // The first selected row, or -1.
    long FirstSelectedRow() const;
    void SelectAll();
    bool PlaySelectedVideo();
    void RefreshList();
    void RefreshAll();
    void OnShellMenuCommand(int command) override;
    // Any thread: the number of items of the folder `folderPath` as this list
    // shows them: of the selected row when it is that folder, of the list
    // when it shows that folder; otherwise of the first selected folder row,
    // or of the list when nothing is selected. Answered by the user-interface
    // thread; a list that has closed, or closes while the caller waits, gives
    // 0 (the list may be gone: it is looked up, never touched blindly).
    static int CountItemsForDetails(CShellListCtrl* list, const std::string& folderPath);

    // The file clipboard, paste, delete and drop (shell_list_ctrl_fileops.cpp).
    // The paths of the selected rows, up to the first row without a path
    // (any byte a file name holds, ";" too); they get the cut look while
    // g_bMarkAsCut is set.
    std::vector<std::string> GetSelectedPaths();
    // The same as a ";"-list.
    std::string GetSelectedPathList();
    void ClearCutMarks();
    // A cut file's look goes with the file: once it has left its place (moved
    // away, even if it comes back later), its row is drawn as any other.
    void DropGoneCutMarks();
    bool CopyPathsToClipboard(const std::vector<std::string>& paths);
    std::string GetClipboardPathList();
    // Copy (cut = false) or Cut of the selection, as the frame's commands do.
    void CopySelection(bool cut);
    void PasteFiles(const std::string& folder);
    void DeleteSelection();
    // Files dropped at `point` (item-area coordinates), handled once the
    // drag has ended.
    void OnDropFiles(const wxPoint& point, const std::vector<std::string>& files);
    // The window of the items in the present view, which receives their
    // mouse events; the other views' windows are in GetItemAreas too.
    wxWindow* GetItemArea() const;
    std::vector<wxWindow*> GetItemAreas() const;

    // Starts the label edit of a row for the program (F2, Rename, a new
    // folder); the list's own slow-click edit is checked against the click.
    wxTextCtrl* EditLabel(long item, wxClassInfo* textControlClass = wxCLASSINFO(wxTextCtrl));

    View GetView() const { return m_view; }
    // The selection, the focus and the items stay; only the window that
    // shows them changes (shell_list_ctrl_views.cpp).
    void SetView(View view);
    // What the toolkit's list answers in the details view, answered in every
    // view: rectangles in the list's client coordinates, points in the item
    // area's.
    bool GetItemRect(long item, wxRect& rect, int code = wxLIST_RECT_BOUNDS) const;
    long HitTest(const wxPoint& point, int& flags, long* subItem = nullptr) const;
    bool EnsureVisible(long item);
    long GetTopItem() const;
    int GetCountPerPage() const;
    wxTextCtrl* GetEditControl() const;
    bool SetItemState(long item, long state, long stateMask);
    void SetItemCount(long count);
    void RefreshItems(long from, long to);
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    void SetFocus() override;
    void ShowContextMenuAt(const wxPoint& screen);

    // Text of a cell (virtual list).
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;

protected:
    void PostWatcherReport(int code, std::shared_ptr<const FolderDelta> delta) override;
    void OnRowsChanging() override;
    void OnRowsChanged() override;

private:
    void OnActivated(wxListEvent& e);
    void OnColumnClick(wxListEvent& e);
    void OnBeginLabelEdit(wxListEvent& e);
    void OnEndLabelEdit(wxListEvent& e);
    void OnKeyDown(wxListEvent& e);
    void OnSelected(wxListEvent& e);
    // The selection changed (notified) or is to be shown again: one item
    // asks for its details after 800 ms, none or several for the folder's.
    void OnItemChanged(bool notified);
    void RequestItemDetails();
    void RequestFolderDetails();
    // The creation time's text, or the modified text when it cannot be had.
    static std::string CreatedText(const std::string& path, const std::string& modified);
    wxBitmap RowIcon(int row) const;
    // The image of a row in the small (16) or the large (32) image list.
    int RowImage(const ShellRow& row, bool large) const;
    // The icon and list views' window, made with the list.
    void CreateIconGrid();
    bool InGrid() const { return m_view != Details; }
    // The details view's columns at their first widths.
    void ResetColumnWidths();
    void OnContextMenu(wxContextMenuEvent& e);
    void OnMenuChoice(int id, const std::vector<int>& rows);
    void NewFolder();
    // The folder that a new folder or pasted files go into when the list's
    // own folder has no path (`purpose` says what for, in the message shown
    // when there is none); empty then.
    std::string FolderForNewItems(const std::string& purpose);
    // Alt+F12: starts the selection walk, or stops it.
    void ToggleSelectionWalk();
    void OnSelectionWalkTick();
    void SelectByName(const std::string& name, bool edit);
    // One row selected and focused, in view, as the arrow keys leave it.
    void SelectOnly(long row);
    // With nothing selected, the focused row becomes the selection; false
    // when there is a selection or no focused row.
    bool SelectFocusedRow();
    // A printable character typed in the rows: true when the typed prefix
    // took it.
    bool OnTypeAhead(const wxKeyEvent& e);
    void NotifyOwner(int code);
    void SelectNames(const std::vector<std::string>& names);
    void OnBeginDrag(wxListEvent& e);
    void InitFileOps();
    std::string DropTargetFolder(const wxPoint& point) const;

    struct Answer {
        std::mutex m;
        std::condition_variable cv;
        bool closed = false;
    };
    // The lists that are alive, for the details worker (shell_list_ctrl_count.cpp).
    void SetLive(bool live);
    int CountOnUi(const std::string& folderPath);

    // The selection and focus by item while the rows are replaced: kept in
    // a new filling of the same folder, dropped when the folder changes.
    struct KeptSelection {
        IdList folder;
        std::vector<ShellItem> selected;
        std::optional<ShellItem> focused;
    };
    // Gives the rows first to last the kept selection and focus; `exact`
    // also takes them from rows that do not hold a kept item.
    void RestoreSelection(const KeptSelection& kept, long first, long last, bool exact);
    // Keeps an open rename editor over the row of the item it edits.
    void FollowEditedItem();
    // The focus (and for a parent folder the selection) after the list
    // changed from showing `left` to another folder.
    void FocusAfterFolderChange(const IdList& left);

    // Before the main window is on screen a folder is read on this worker,
    // so that the window shows at once and the rows follow.
    bool ShowFolderLater(const IdList& folder);
    // The shown folder `path` was removed or moved away: the list moves to
    // the nearest folder above it that exists.
    void LeaveGoneFolder(const std::string& path);
    std::unique_ptr<CFolderReadWorker> m_pReader;

    CPT_TreeList* m_pTree = nullptr;
    KeptSelection m_kept;
    TypeAhead m_typeAhead;
    // The path of the item whose name is being edited, taken when the edit
    // began: the rename acts on it whatever rows come and go meanwhile.
    std::string m_renamePath;
    View m_view = Details;
    wxWindow* m_rowsWindow = nullptr;  // the report list's rows
    CShellIconGrid* m_grid = nullptr;  // the icon and list views' items
    mutable wxImageList m_images;                      // folder, file, then one per file type
    mutable wxImageList m_largeImages;                 // the same at 32 x 32
    mutable std::map<std::string, int> m_typeImages;  // content type (and link) -> image
    mutable std::map<std::string, int> m_largeTypeImages;
    wxTimer m_detailsTimer;        // one item selected for 800 ms
    wxTimer m_folderDetailsTimer;  // none or several selected: the folder's details
    wxTimer m_walkTimer;           // the selection walk, every 10 ms
    mutable long m_focusHint = -1;  // the row last known to have the focus
    mutable wxListItemAttr m_cutAttr;
    std::shared_ptr<Answer> m_answer = std::make_shared<Answer>();
    bool m_bEditByUs = false;
    // The row that was the only selected one when the last click began; -1
    // when none or several were. A click that changes the selection starts
    // no rename.
    long m_clickedSoleRow = -1;
    // A slow second click's rename of this row, once the timer runs out.
    wxTimer m_renameTimer;
    long m_renameRow = -1;
    std::set<std::string> m_cutPaths;
    // Right presses on the rows, and the last one a context menu was shown
    // for: the toolkit reports a press on the background twice.
    unsigned m_nRightPresses = 0, m_nRightPressServed = 0;
    // A left press on a row of the details view, where a drag of the
    // selection may begin: the row, and the point in the rows' window.
    long m_dragRow = -1;
    wxPoint m_dragFrom;
};

// The file clipboard holds our cut: the next file-mode paste moves.
extern bool g_bClipboardIsCut;
// Set while a cut collects the selected paths.
extern bool g_bMarkAsCut;
