#pragma once
// The file list's own rules on top of the shell list base: "." and ".." are
// never listed, real folders always are, and a folder stream (an archive the
// namespace shows as a folder) is hidden while a filter is set.
#include "explorer/shell_list_base.h"

class CShellListModel : public CXTPShellListBase {
public:
    bool IsFilteredOut(const std::string& parsingName, uint32_t attributes) const override;
    // The number of children of a folder row that this list would show; 0
    // for a file or a folder that cannot be read.
    int CountFolderItems(const ShellRow& row) const;
    // The same for any folder (its absolute item list).
    int CountFolderItems(const IdList& folder) const;
};
