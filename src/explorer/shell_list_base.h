#pragma once
// The rules behind a pane's file list, without the window: the columns, the
// rows of the shown folder, their filter, their order, their texts, and the
// folder watcher that reports changes of the shown folder.
#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "explorer/dir_watcher.h"
#include "explorer/shell_namespace.h"
#include "explorer/shell_pidl.h"

// Codes of the shell-notification message.
namespace shellnotify {
inline constexpr int FOLDER_SHOWN = 0;
inline constexpr int SHOW_FOLDER = 2;
inline constexpr int OPEN_ROW = 3;
inline constexpr int EXECUTE_ROW = 4;
inline constexpr int INTERNET_CHOSEN = 5;
inline constexpr int SHOW_FOLDER_2 = 6;
inline constexpr int FILE_CHANGED = 7;
inline constexpr int FOLDER_CHANGED = 8;
}  // namespace shellnotify

struct ShellRow {
    ShellItem item;          // relative to the shown folder
    uint32_t attributes = 0; // for the list's attribute mask
    bool found = false;      // the file could be examined
    uint64_t size = 0;
    std::time_t modified = 0;
    std::string linkTarget;  // a link's target as it holds it, when the target exists
    bool sizeless = false;   // a pipe, socket or device (IsSizelessEntry): no size is shown

    bool IsFolder() const { return attributes & sfgao::FOLDER; }
    // The name whose type the row shows: a link shows its target's, as the
    // desktop does.
    std::string TypedName() const;
};

// What the folder watcher read after a change of the shown folder, for the
// user-interface thread to apply to the rows.
struct FolderDelta {
    std::string folderPath;
    bool ok = false;                 // the folder could be read
    bool all = false;                // `rows` is the whole folder
    std::vector<std::string> names;  // else the entries that changed
    std::vector<ShellRow> rows;      // their current rows (unmasked, unfiltered); a name without one is gone
    bool gone = false;               // the folder itself was removed or moved away: nothing was read
};

// The rows that show something else after a change, first to last; empty
// when none do. The last may lie beyond the new end when rows went.
struct RowSpan {
    size_t first = 1, last = 0;
    bool empty() const { return first > last; }
};

struct ShellColumn {
    int stringId;
    const char* caption;
    enum Align { Left, Right } align;
    int width;
};

class CXTPShellListBase : public CXTPShellPidl {
public:
    static constexpr uint32_t kAttributeMask = 0x364FE000;
    static constexpr int kFirstColumnWidth = 200;

    CXTPShellListBase();
    ~CXTPShellListBase() override;

    // Name, Size, Type, Modified.
    static const std::array<ShellColumn, 4>& Columns();
    // The columns' widths are for text 16 pixels high; larger text widens
    // them alike (never narrower).
    static int ColumnWidthForText(int width, int charHeight);

    void SetContextMenu(bool on) { m_bContextMenu = on; }
    bool HasContextMenu() const { return m_bContextMenu; }
    void SetEnumFlags(unsigned flags) { m_uFlags = flags; }
    unsigned GetEnumFlags() const { return m_uFlags; }

    void SetFileFilter(const std::string& filter) { m_strFilter = filter; }
    const std::string& GetFileFilter() const { return m_strFilter; }
    // True hides the item: see the rule in the .cpp.
    virtual bool IsFilteredOut(const std::string& parsingName, uint32_t attributes) const;

    // Shows a folder: fills, sorts and moves the watcher there. False, with
    // no rows, when the folder cannot be read.
    bool PopulateFolder(const IdList& folder);
    // Shows a file-system folder whose entries are read elsewhere (see
    // CFolderReadWorker): the list is emptied and the folder shown and
    // watched at once; the rows come with FinishFolderRead, and the watcher's
    // changes wait for them. Returns the read's number; 0, and nothing
    // changes, when the folder has no path or cannot be opened.
    unsigned BeginFolderRead(const IdList& folder);
    // The entries read for read `number`; nothing when another folder (or a
    // new filling) came since.
    void FinishFolderRead(unsigned number, bool ok, std::vector<ShellRow> rows);
    const IdList& GetShownFolder() const { return m_folder; }
    const std::vector<ShellRow>& Rows() const { return m_rows; }
    std::vector<ShellRow>& MutableRows() { return m_rows; }

    // Sort by a column (0 Name, 1 Size, 2 Type, 3 Modified); folders first
    // when ascending, everything reversed when descending.
    void SortByColumn(int column, bool ascending);
    int GetSortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bSortAscending; }
    // <0, 0, >0 as the shell's comparison of two rows by a column.
    int CompareRows(const ShellRow& a, const ShellRow& b, int column) const;

    // The path of a row; none for a bad index or an item without a path.
    std::optional<std::string> GetItemPath(int index) const;
    std::optional<std::string> GetFolderPath() const;
    IdList AbsoluteIdList(int index) const;

    // Cell texts.
    std::string SizeText(const ShellRow& row) const;
    std::string ModifiedText(const ShellRow& row) const;
    std::string TypeText(const ShellRow& row) const;
    std::string NameText(const ShellRow& row) const;

    // Executes a file row (not a folder): hands its path to the opener.
    bool ExecuteItem(const ShellRow& row) const;

    // The handling of the shell notification codes that need no window.
    // Returns the code to send to the owner (0 or 5) after showing a folder,
    // or -1. Codes 7 and 8 with the watcher's delta update the rows from what
    // changed; without one they read the folder again.
    int OnShellNotifyCore(int code, const IdList* folder, const ShellRow* row, const FolderDelta* delta = nullptr);
    // Applies what the watcher read to the rows of the folder it was read
    // for; a delta of another folder changes nothing.
    void ApplyFolderDelta(const FolderDelta& delta);

    CXTPDirWatcher* GetWatcher() const { return m_pWatcher.get(); }

protected:
    // Runs on the watcher's thread: hand the code and what changed to the
    // user-interface thread. Default: nothing.
    virtual void PostWatcherReport(int /*code*/, std::shared_ptr<const FolderDelta> /*delta*/) {}
    // The rows are about to be replaced (population, sort): the rows and the
    // shown folder are still the old ones.
    virtual void OnRowsChanging() {}
    // The rows were replaced (population, sort), or updated from what
    // changed in the folder: then ChangedRows() says which rows differ.
    virtual void OnRowsChanged() {}
    const std::optional<RowSpan>& ChangedRows() const { return m_changedRows; }
    void StopWatcher();

private:
    bool FillFromFolder(const IdList& folder);
    // A row read from the folder `folderPath`, with the attributes this
    // list asks for; false when the filter hides it.
    bool AcceptRow(ShellRow& row, const std::string& folderPath) const;
    // Watcher thread: reads the entries a report names.
    std::shared_ptr<const FolderDelta> ReadDelta(const std::string& path, const FolderChanges& changes) const;
    void SortRows(int column, bool ascending);
    void WatchFolder(const IdList& folder);
    // The order of SortRows.
    bool RowLess(const ShellRow& a, const ShellRow& b) const;

    int m_nFirstColumnWidth = kFirstColumnWidth;
    std::atomic<unsigned> m_uFlags = shcontf::FOLDERS | shcontf::NONFOLDERS;  // read by the watcher too
    bool m_bContextMenu = true;
    std::string m_strFilter;
    std::unique_ptr<CXTPDirWatcher> m_pWatcher;
    IdList m_folder;
    bool m_bHaveFolder = false;
    std::vector<ShellRow> m_rows;
    unsigned m_nReadNumber = 0;
    bool m_bReadPending = false;
    std::vector<FolderDelta> m_heldDeltas;  // the watcher's, while a read is pending
    std::optional<RowSpan> m_changedRows;    // set during OnRowsChanged of an update
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
    mutable std::unordered_map<std::string, std::string> m_typeCache;
};
