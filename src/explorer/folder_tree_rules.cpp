/*
 * Decides which folders the tree leaves out, by a stat beside each one, and orders the rest by a
 * case-blind name comparison.
 */
#include "explorer/folder_tree_rules.h"

#include <strings.h>
#include <sys/stat.h>

#include "platform/paths.h"

bool HiddenBesideItsArchive(const std::string& parentFolder, const std::string& name) {
    if (parentFolder.empty() || name.empty()) return false;
    struct stat st;
    const std::string archive = WithTrailingSlash(parentFolder) + name + ".zip";
    // stat follows links, so a link to a file named "<name>.zip" hides the folder too.
    return stat(archive.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderNameLess(const std::string& a, const std::string& b) {
    const int c = strcasecmp(a.c_str(), b.c_str());
    // "ABC" and "abc" are equal ignoring case, so bytes decide and "ABC" comes first, keeping the
    // order total.
    return c != 0 ? c < 0 : a < b;
}
