#pragma once
#include <string>

// Replaces the file at path with content: written to a temporary file beside
// it (mode 0600), synced, and renamed over it, so a failed or interrupted
// write leaves the old file whole and no half-written one. False, with the
// temporary file removed, when any step fails.
bool ReplaceFileAtomically(const std::string& path, const std::string& content);

// Removes the temporary files that ReplaceFileAtomically(path, ...) leaves
// when its process is killed half-way: "<path>.XXXXXX" (six letters or
// digits), regular files of this user, beside path. Only while no one writes
// path: it takes the file's lock (CFileLock) without waiting and does nothing
// when another process holds it. Returns how many it removed.
int RemoveStaleTemporaries(const std::string& path);

// Moves `from` to `to` within one file system without ever replacing what
// stands at `to`: renameat2 with RENAME_NOREPLACE, and on file systems
// without that flag (NFS, FUSE) a hard link and an unlink. Returns 0, or the
// errno of the failure: EEXIST when `to` exists, EXDEV across file systems,
// EPERM from the fallback for a folder (folders cannot be linked).
int RenameNoReplace(const std::string& from, const std::string& to);
