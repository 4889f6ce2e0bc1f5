#pragma once
// The file-operation engine behind paste, drop, Send to Disk and Delete:
// copies keep modification times, moves rename without replacing (copy and
// delete across file systems, link and unlink where the file system has no
// no-replace rename), an existing name is replaced only when the asker says
// so, a folder never goes into itself, and a delete goes to the Trash.
#include <functional>
#include <string>
#include <vector>

enum class CollisionAnswer { Replace, Skip, Cancel };
// Asked when `target` exists: the item `source` would replace it.
using AskReplace = std::function<CollisionAnswer(const std::string& source, const std::string& target)>;

enum class FileOpResult {
    Done,
    Skipped,     // the asker said Skip (for a folder: something inside was skipped)
    Cancelled,   // the asker said Cancel; nothing more was done
    Missing,     // the source does not exist
    SameItem,    // the source is the target: left as it is
    IntoItself,  // a folder into itself or one of its sub-folders: refused
    Failed,      // see error (errno)
};

struct FileOpOutcome {
    FileOpResult result = FileOpResult::Done;
    int error = 0;
    std::string target;
    // A folder copy goes on past items it cannot copy and lists them here
    // (each Failed, with its own target and error); the folder's result is
    // then Failed with the first one's error.
    std::vector<FileOpOutcome> notCopied;
};

// Copies a file, link or folder (with its content) to the full path `target`.
// A sub-folder that cannot be read leaves no folder behind in the copy.
FileOpOutcome CopyItem(const std::string& source, const std::string& target, const AskReplace& ask);
// Moves it there.
FileOpOutcome MoveItem(const std::string& source, const std::string& target, const AskReplace& ask);
// The same into a folder, under the source's own name.
FileOpOutcome CopyIntoFolder(const std::string& source, const std::string& folder, const AskReplace& ask);
FileOpOutcome MoveIntoFolder(const std::string& source, const std::string& folder, const AskReplace& ask);

// The name a paste gives `source` in `folder`: its own name while free, else
// "stem (n).ext" with the first free n from 2.
std::string FreePasteTarget(const std::string& folder, const std::string& source);

// Moves an item to the user's Trash (freedesktop, through GIO). Done or
// Failed (error: errno where known, else EIO); Missing when it does not exist.
FileOpOutcome TrashItem(const std::string& path);

// True when `path` is an entry of the folder `folder` (the same folder,
// however either is spelt).
bool LiesDirectlyIn(const std::string& path, const std::string& folder);
// True when moving `source` into `folder` would put a folder into itself or
// one of its sub-folders (refused by MoveIntoFolder).
bool MovesIntoItself(const std::string& source, const std::string& folder);

// A copied file is written under a hidden staging name beside its target
// (".<name>.qv-part-<pid>-<n>") and renamed into place when complete.
bool IsCopyStagingName(const std::string& name);
// Removes the staging files that copies killed mid-way left in `folder`;
// those of copies still running stay.
void RemoveCopyDebris(const std::string& folder);

// A file-system path (absolute, no NUL) that exists, following no link.
bool ItemExists(const std::string& path);
