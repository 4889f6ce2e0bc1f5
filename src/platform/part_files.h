#pragma once
#include <string>

// Staging entries of downloads. A download writes its body to a part file
// "<target>.part-xxxxxxxx" (eight lower-case hexadecimal digits) beside the
// file it becomes, and a helper program may work in a folder
// ".Tarskdownloader-XXXXXX" there. The process writing one holds an exclusive
// advisory lock (flock) on it from the moment its name exists until it is
// done; the lock goes with the process, however it ends. An entry of that
// name that nobody holds was left by a process that was killed, and the next
// download into the folder removes it. An entry someone holds, any other
// name, a symbolic link and an entry of another user are never touched.

// Creates an empty part file for `target`, locked before its name appears,
// and returns its descriptor (close-on-exec, write-only; closing it releases
// the lock), its path in `path`. -1, with the reason in `why`, when none
// could be made.
int CreatePartFile(const std::string& target, std::string* path, std::string* why);

// Creates a work folder ".Tarskdownloader-XXXXXX" in `folder` (ending with
// "/") and returns a descriptor that holds its lock; -1 when it cannot.
int CreateWorkFolder(const std::string& folder, std::string* path);

bool IsPartFileName(const std::string& name);
bool IsWorkFolderName(const std::string& name);

// Removes from `folder` the part files and work folders that no process
// holds; returns how many it removed.
int RemoveAbandonedPartFiles(const std::string& folder);
