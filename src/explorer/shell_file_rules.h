#pragma once
// File-system rules of the file list: renaming in place (and when a slow
// click starts it), new-folder names,
// the folder part of a path and the extensions that Play opens.
#include <string>

enum class RenameResult {
    Done,          // renamed
    Unchanged,     // the new name is the old one
    TargetExists,  // another file has that name: nothing was replaced
    SourceGone,    // the file is no longer there (moved or deleted meanwhile)
    NoSuchFolder,  // the new name names a folder that does not exist
    BadName,       // the new name ends in "/", ".", ".."
    Failed,        // the file system refused; see error (errno)
};
struct RenameOutcome {
    RenameResult result = RenameResult::Failed;
    int error = 0;
};

// Moves from to to without ever replacing an existing file. A target that
// is the same file under another letter case (a case-insensitive file
// system) is renamed, since nothing else would be lost.
RenameOutcome MoveNoReplace(const std::string& from, const std::string& to);
// Renames the file at path to newName inside its folder (a name holding "/"
// moves it into a sub-folder, as typed). A name that differs only in letter
// case is a real rename on Linux and is carried out.
RenameOutcome RenameShellItem(const std::string& path, const std::string& newName);
// What the user is told when a rename of oldName to newName (as typed) ended
// with `outcome`; empty for Done and Unchanged.
std::string RenameErrorText(const std::string& oldName, const std::string& newName, const RenameOutcome& outcome);

// Milliseconds from a slow second click on the only selected row to the
// start of its rename: the double-click time and a quarter of it more, so
// that a double click, or a key pressed right after the click, comes first.
// A system that gives no double-click time counts as 400 ms.
int SlowClickRenameDelay(int doubleClickMs);

// "New folder", else "New folder (2)", "New folder (3)", ... : the first name
// not present in folder.
std::string NextNewFolderName(const std::string& folder);

// The part of a path before its last "/", without it; empty when there is no
// "/" or the path is "/" itself.
std::string GetFolderFromPath(const std::string& path);
// The part after the last "/".
std::string LastPathComponent(const std::string& path);
// True for the extensions that Play opens (case-insensitive).
bool IsPlayableFile(const std::string& path);
// What Play says when no installed program opens the file's type.
std::string NoPlayerText(const std::string& path);
