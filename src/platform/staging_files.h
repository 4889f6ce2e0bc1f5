#pragma once
// Staging files: a file written under a temporary name beside its final
// place and renamed there once complete. Its writer holds a lock on it from
// the moment the name appears until the file is in place (or the writer
// ends, however it ends), so a staging file that nobody holds was left
// behind by a writer that was killed, and can go.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Creates the regular file `path` (which must not exist) for writing, with
// `mode`, already held: the lock lasts while a descriptor of this open file
// (this one or a dup of it) stays open. The descriptor, or -1 with errno.
int CreateHeldStagingFile(const std::string& path, mode_t mode);

// True while a process holds the staging file `path`; also when that cannot
// be told (it is then left alone). False for a file that nobody holds.
bool StagingFileIsHeld(const std::string& path);

// A staging folder: a folder built under a temporary name and renamed into
// place once whole. Makes the folder `path` (which must not exist), mode 0700,
// and holds it as CreateHeldStagingFile does; the descriptor (an open
// directory), or -1 with errno.
int CreateHeldStagingFolder(const std::string& path);

// Removes the folder `path` and everything in it that belongs to this user,
// without following links or leaving its file system; what is not ours stays
// (and with it the folders above it). True when `path` is gone.
bool RemoveOwnFolderTree(const std::string& path);

// Removes the regular files of `folder` whose names `isStagingName` accepts,
// that belong to this user and that nobody holds; returns the names removed.
// Anything else (folders, links, held files, other users' files, names not
// accepted) stays untouched.
std::vector<std::string> RemoveAbandonedStagingFiles(const std::string& folder,
                                                     const std::function<bool(const std::string& name)>& isStagingName);
// The same for staging folders: each one of this user's that nobody holds is
// removed with what it holds (RemoveOwnFolderTree); returns the names removed.
std::vector<std::string> RemoveAbandonedStagingFolders(const std::string& folder,
                                                       const std::function<bool(const std::string& name)>& isStagingName);
