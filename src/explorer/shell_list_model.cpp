/*
 * Narrows the base list's filter with rules for dot entries and folders, and counts a folder's
 * visible children by enumerating it with the list's flags and testing each child against that
 * same rule.
 */
#include "explorer/shell_list_model.h"

#include "explorer/shell_file_rules.h"

bool CShellListModel::IsFilteredOut(const std::string& parsingName, uint32_t attributes) const {
    const std::string name = LastPathComponent(parsingName);
    if (name == "." || name == "..") return true;
    // A folder that is not a stream is never filtered out; a stream folder goes on to the next
    // test.
    if ((attributes & sfgao::FOLDER) && !(attributes & sfgao::STREAM)) return false;
    if ((attributes & sfgao::FOLDER) && !GetFileFilter().empty()) return true;
    return CXTPShellListBase::IsFilteredOut(parsingName, attributes);
}

int CShellListModel::CountFolderItems(const ShellRow& row) const {
    if (!row.IsFolder()) return 0;
    return CountFolderItems(Join(GetShownFolder(), row.item));
}

int CShellListModel::CountFolderItems(const IdList& folder) const {
    const ShellNamespace& ns = ShellNamespace::Get();
    bool ok = false;
    const auto children = ns.Enumerate(folder, GetEnumFlags(), &ok);
    if (!ok) return 0;
    int count = 0;
    for (const ShellItem& child : children) {
        const IdList abs = Join(folder, child);
        const auto path = ns.PathOf(abs);
        // A child without a path is tested by its display name, with its attributes asked for the
        // list's mask m_ulSFGAOFlags.
        if (!IsFilteredOut(path ? *path : ns.DisplayName(abs), ns.Attributes(abs, m_ulSFGAOFlags))) ++count;
    }
    return count;
}
