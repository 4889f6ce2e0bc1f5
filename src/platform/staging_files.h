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

// Removes the regular files of `folder` whose names `isStagingName` accepts,
// that belong to this user and that nobody holds; returns the names removed.
// Anything else (folders, links, held files, other users' files, names not
// accepted) stays untouched.
std::vector<std::string> RemoveAbandonedStagingFiles(const std::string& folder,
                                                     const std::function<bool(const std::string& name)>& isStagingName);
