/*
 * CXTPShellListBase holds the rows of one shown folder, filtered and sorted. A folder is filled
 * either at once through PopulateFolder, or in two steps: BeginFolderRead empties the list and
 * returns a read number, and FinishFolderRead accepts rows only for the latest number. A directory
 * watcher reads changes off the user-interface thread into FolderDelta objects, which
 * ApplyFolderDelta merges, or holds while a read is pending and replays afterwards. Changes to
 * m_rows happen between OnRowsChanging and OnRowsChanged.
 */
#include "explorer/shell_list_base.h"

#include "platform/shell_open.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "explorer/folder_reader.h"
#include "explorer/shell_file_rules.h"
#include "explorer/shell_list_update.h"
#include "explorer/shell_text_format.h"

namespace {

// Letter case is ignored first, and only names equal apart from case are then ordered by bytes, so
// "A" always sorts before "a".
int CompareNames(const std::string& a, const std::string& b) {
    const int c = strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c : a.compare(b);
}

template <typename T>
int Compare3(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The extension as the shell splits a name: from the last dot on.
std::string ExtensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

CXTPShellListBase::CXTPShellListBase() { m_ulSFGAOFlags = kAttributeMask; }

CXTPShellListBase::~CXTPShellListBase() { StopWatcher(); }

void CXTPShellListBase::StopWatcher() {
    if (m_pWatcher) m_pWatcher->Stop();
}

const std::array<ShellColumn, 4>& CXTPShellListBase::Columns() {
    static const std::array<ShellColumn, 4> kColumns{{{9336, "Name", ShellColumn::Left, kFirstColumnWidth},
                                                      {9337, "Size", ShellColumn::Right, 90},
                                                      {9338, "Type", ShellColumn::Left, 120},
                                                      {9339, "Modified", ShellColumn::Left, 120}}};
    return kColumns;
}

// A folder always passes, and everything passes an empty filter. Otherwise
// the name's extension with its dot ("*.;" for a name without one) must occur
// somewhere in the filter text, letter case included.
bool CXTPShellListBase::IsFilteredOut(const std::string& parsingName, uint32_t attributes) const {
    // For example, the filter "*.mp4;*.avi;" passes "clip.mp4" since ".mp4" occurs in it; a name
    // without an extension passes only if "*.;" is in the filter.
    if ((attributes & sfgao::FOLDER) || m_strFilter.empty()) return false;
    std::string ext = ExtensionOf(LastPathComponent(parsingName));
    if (ext.size() > 255) ext.resize(255);
    if (ext.empty()) ext = "*.;";
    return m_strFilter.find(ext) == std::string::npos;
}

bool CXTPShellListBase::FillFromFolder(const IdList& folder) {
    const ShellNamespace& ns = ShellNamespace::Get();
    m_rows.clear();
    const auto path = ns.PathOf(folder);
    // A virtual folder has no file-system path, so it is enumerated through the namespace: each
    // item's attributes are asked for one by one, and each item is filtered by its path or its
    // display name.
    if (!path) {
        bool ok = false;
        for (const ShellItem& item : ns.Enumerate(folder, m_uFlags, &ok)) {
            const IdList abs = Join(folder, item);
            ShellRow row{item, ns.Attributes(abs, m_ulSFGAOFlags), false, 0, 0, {}};
            const auto itemPath = ns.PathOf(abs);
            if (IsFilteredOut(itemPath ? *itemPath : ns.DisplayName(abs), row.attributes)) continue;
            m_rows.push_back(std::move(row));
        }
        return ok;
    }
    // Folders with a path are read in one pass instead; AcceptRow masks each row's attributes and
    // applies the filter.
    FolderEntries entries = ReadFolderEntries(*path, m_uFlags);
    if (!entries.ok) return false;
    m_rows.reserve(entries.rows.size());
    for (ShellRow& row : entries.rows)
        if (AcceptRow(row, *path)) m_rows.push_back(std::move(row));
    return true;
}

bool CXTPShellListBase::AcceptRow(ShellRow& row, const std::string& folderPath) const {
    row.attributes &= m_ulSFGAOFlags;
    return !IsFilteredOut(folderPath + "/" + row.item.name, row.attributes);
}

bool CXTPShellListBase::PopulateFolder(const IdList& folder) {
    // A read under way is overtaken by this filling.
    m_bReadPending = false;
    m_heldDeltas.clear();
    ++m_nReadNumber;
    OnRowsChanging();
    // On failure the list is left empty, while m_folder still names the previous folder.
    if (!FillFromFolder(folder)) {
        m_rows.clear();
        OnRowsChanged();
        return false;
    }
    m_folder = folder;
    m_bHaveFolder = true;
    // With no earlier sort, rows are sorted by name ascending, which also records column 0 as the
    // sort column.
    if (m_nSortColumn >= 0) SortRows(m_nSortColumn, m_bSortAscending);
    else SortRows(0, true);
    OnRowsChanged();
    WatchFolder(folder);
    return true;
}

unsigned CXTPShellListBase::BeginFolderRead(const IdList& folder) {
    const auto path = ShellNamespace::Get().PathOf(folder);
    if (!path) return 0;
    // The folder is opened and closed only to learn whether it can be read; 0 means no read was
    // begun.
    const int dfd = open(path->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return 0;
    close(dfd);
    OnRowsChanging();
    m_rows.clear();
    m_folder = folder;
    m_bHaveFolder = true;
    if (m_nSortColumn < 0) SortRows(0, true);
    OnRowsChanged();
    m_bReadPending = true;
    m_heldDeltas.clear();
    WatchFolder(folder);
    // The caller passes the returned number back to FinishFolderRead along with the rows it read.
    return ++m_nReadNumber;
}

void CXTPShellListBase::FinishFolderRead(unsigned number, bool ok, std::vector<ShellRow> rows) {
    // A stale number, or a read already overtaken by PopulateFolder, is dropped, so older rows
    // never replace newer ones.
    if (!m_bReadPending || number != m_nReadNumber) return;
    m_bReadPending = false;
    OnRowsChanging();
    m_rows.clear();
    if (ok) {
        const auto path = ShellNamespace::Get().PathOf(m_folder);
        m_rows.reserve(rows.size());
        for (ShellRow& row : rows)
            if (path && AcceptRow(row, *path)) m_rows.push_back(std::move(row));
        SortRows(m_nSortColumn, m_bSortAscending);
    }
    OnRowsChanged();
    // What changed while the folder was read, in the order it came.
    for (const FolderDelta& delta : std::exchange(m_heldDeltas, {})) ApplyFolderDelta(delta);
}

void CXTPShellListBase::WatchFolder(const IdList& folder) {
    // The watcher is created once and reused for every folder; its callback builds the delta with
    // ReadDelta and posts it.
    if (!m_pWatcher)
        m_pWatcher = std::make_unique<CXTPDirWatcher>(
            [this](int code, const std::string& path, const FolderChanges& changes) {
                // The reading and the stat calls happen here, off the user-interface thread.
                PostWatcherReport(code, ReadDelta(path, changes));
            });
    // A virtual folder is not watched at all, so that the previous folder's
    // changes never reach this list.
    const auto path = ShellNamespace::Get().PathOf(folder);
    if (!path) m_pWatcher->ClearFolder();
    else if (*path != m_pWatcher->GetPath() && !m_pWatcher->SetFolder(*path)) m_pWatcher->ClearFolder();
}

int CXTPShellListBase::ColumnWidthForText(int width, int charHeight) {
    constexpr int kColumnTextHeight = 16;
    // Widths scale with character heights above 16 and round up: width 100 at height 20 gives
    // (2000 + 15) / 16 = 125; heights of 16 or less keep the width.
    return charHeight > kColumnTextHeight ? (width * charHeight + kColumnTextHeight - 1) / kColumnTextHeight : width;
}

int CXTPShellListBase::CompareRows(const ShellRow& a, const ShellRow& b, int column) const {
    // Folders come ahead of files before any column is compared; a descending sort reverses this
    // too, because RowLess swaps the operands.
    if (a.IsFolder() != b.IsFolder()) return a.IsFolder() ? -1 : 1;
    int c = 0;
    switch (column) {
    // Folders count as size 0, and a tie on any column falls back to the name.
    case 1: c = Compare3(a.IsFolder() ? 0 : a.size, b.IsFolder() ? 0 : b.size); break;
    case 2: c = CompareNames(TypeText(a), TypeText(b)); break;
    case 3: c = Compare3(a.modified, b.modified); break;
    default: break;
    }
    return c != 0 ? c : CompareNames(NameText(a), NameText(b));
}

void CXTPShellListBase::SortByColumn(int column, bool ascending) {
    OnRowsChanging();
    SortRows(column, ascending);
    OnRowsChanged();
}

void CXTPShellListBase::SortRows(int column, bool ascending) {
    m_nSortColumn = column;
    m_bSortAscending = ascending;
    if (column == 2)
        for (const auto& r : m_rows) TypeText(r);  // fill the cache once
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [this](const ShellRow& a, const ShellRow& b) { return RowLess(a, b); });
}

bool CXTPShellListBase::RowLess(const ShellRow& a, const ShellRow& b) const {
    const int column = m_nSortColumn < 0 ? 0 : m_nSortColumn;
    return m_bSortAscending ? CompareRows(a, b, column) < 0 : CompareRows(b, a, column) < 0;
}

std::shared_ptr<const FolderDelta> CXTPShellListBase::ReadDelta(const std::string& path,
                                                                const FolderChanges& changes) const {
    auto delta = std::make_shared<FolderDelta>();
    delta->folderPath = path;
    delta->all = changes.all;
    delta->names.assign(changes.names.begin(), changes.names.end());
    delta->gone = changes.gone;
    // A vanished folder yields a delta whose ok stays false, so ApplyFolderDelta ignores it.
    if (changes.gone) return delta;  // nothing to read: not ok
    if (!changes.all && changes.names.empty()) {
        delta->ok = true;
        return delta;
    }
    // Either the whole folder is read again, or only the named entries.
    FolderEntries entries = changes.all ? ReadFolderEntries(path, m_uFlags) : ReadFolderEntries(path, m_uFlags, delta->names);
    delta->ok = entries.ok;
    delta->rows = std::move(entries.rows);
    return delta;
}

void CXTPShellListBase::ApplyFolderDelta(const FolderDelta& delta) {
    const auto path = GetFolderPath();
    // Deltas for another folder, for example one read before the list moved on, and failed reads
    // are dropped.
    if (!path || *path != delta.folderPath || !delta.ok) return;
    if (!delta.all && delta.names.empty()) return;
    // While a read is pending the list does not hold the folder's rows yet, so the delta waits for
    // FinishFolderRead.
    if (m_bReadPending) {
        m_heldDeltas.push_back(delta);
        return;
    }
    std::vector<ShellRow> fresh;
    fresh.reserve(delta.rows.size());
    for (ShellRow row : delta.rows)
        if (AcceptRow(row, *path)) fresh.push_back(std::move(row));
    OnRowsChanging();
    if (delta.all) {
        m_rows = std::move(fresh);
        SortRows(m_nSortColumn < 0 ? 0 : m_nSortColumn, m_bSortAscending);
    } else {
        if (m_nSortColumn == 2)
            for (const auto& r : fresh) TypeText(r);
        // The named rows are merged into the sorted list in RowLess order. m_changedRows is
        // visible only to OnRowsChanged and is reset right after.
        m_changedRows = ApplyRowChanges(m_rows, delta.names, std::move(fresh),
                                        [this](const ShellRow& a, const ShellRow& b) { return RowLess(a, b); });
    }
    OnRowsChanged();
    m_changedRows.reset();
}

std::optional<std::string> CXTPShellListBase::GetFolderPath() const {
    if (!m_bHaveFolder) return std::nullopt;
    return ShellNamespace::Get().PathOf(m_folder);
}

IdList CXTPShellListBase::AbsoluteIdList(int index) const {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return {};
    return Join(m_folder, m_rows[index].item);
}

std::optional<std::string> CXTPShellListBase::GetItemPath(int index) const {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return std::nullopt;
    return ShellNamespace::Get().PathOf(AbsoluteIdList(index));
}

std::string CXTPShellListBase::NameText(const ShellRow& row) const {
    if (row.item.kind == ShellItem::Kind::Entry) return row.item.name;
    return ShellNamespace::Get().DisplayName({row.item});
}

std::string CXTPShellListBase::SizeText(const ShellRow& row) const {
    // Rows not found, folders and rows marked sizeless show no size.
    if (!row.found || row.IsFolder() || row.sizeless) return {};
    return FormatSizeText(row.size, LocaleData::User());
}

std::string CXTPShellListBase::ModifiedText(const ShellRow& row) const {
    if (!row.found) return {};
    return FormatModified(row.modified, LocaleData::User());
}

std::string ShellRow::TypedName() const {
    // A link's typed name comes from its target's last component: "clip.lnk" pointing to
    // "/v/a.mp4" types as "a.mp4".
    if (linkTarget.empty()) return item.name;
    std::string t = linkTarget;
    while (t.size() > 1 && t.back() == '/') t.pop_back();
    return LastPathComponent(t);
}

std::string CXTPShellListBase::TypeText(const ShellRow& row) const {
    if (row.item.kind != ShellItem::Kind::Entry) return "System Folder";
    if (row.IsFolder()) return "Folder";
    std::string ext = ExtensionOf(row.TypedName());
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = m_typeCache.find(ext);
    if (it != m_typeCache.end()) return it->second;
    std::string text;
    // GIO guesses the type from the name "file" plus the lowercase extension, without reading any
    // content. The result is cached per extension, and "File" is used when no description comes
    // back.
    gchar* type = g_content_type_guess(ext.empty() ? "file" : ("file" + ext).c_str(), nullptr, 0, nullptr);
    if (type) {
        if (gchar* desc = g_content_type_get_description(type)) {
            text = desc;
            g_free(desc);
        }
        g_free(type);
    }
    if (text.empty()) text = "File";
    return m_typeCache.emplace(ext, text).first->second;
}

bool CXTPShellListBase::ExecuteItem(const ShellRow& row) const {
    // Folders, file-system ancestors and removable items are not opened here; the result is also
    // false when there is no path or OpenDocument fails.
    if (row.attributes & (sfgao::FOLDER | sfgao::FILESYSANCESTOR | sfgao::REMOVABLE)) return false;
    const auto path = ShellNamespace::Get().PathOf(Join(m_folder, row.item));
    return path && OpenDocument(*path);
}

int CXTPShellListBase::OnShellNotifyCore(int code, const IdList* folder, const ShellRow* row,
                                         const FolderDelta* delta) {
    switch (code) {
    case shellnotify::SHOW_FOLDER:
    case shellnotify::SHOW_FOLDER_2: {
        if (!folder) return -1;
        // An internet folder is not filled; its own code tells the caller to handle it.
        if (ShellNamespace::Get().IsInternet(*folder)) return shellnotify::INTERNET_CHOSEN;
        if (!PopulateFolder(*folder)) return -1;
        return shellnotify::FOLDER_SHOWN;
    }
    case shellnotify::EXECUTE_ROW:
        if (row) ExecuteItem(*row);
        return -1;
    case shellnotify::FILE_CHANGED:
    case shellnotify::FOLDER_CHANGED:
        if (!m_bHaveFolder) return -1;
        // A delta is merged; without one, the given folder, or else the current one, is filled
        // again.
        if (delta) ApplyFolderDelta(*delta);
        else PopulateFolder(folder ? *folder : m_folder);
        return -1;
    default: return -1;
    }
}
