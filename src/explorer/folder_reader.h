#pragma once
// Reads a file-system folder's entries as list rows: names, kinds, sizes and
// times. Plain file-system calls only, so that any thread may read while the
// user-interface thread shows the previous rows.
#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "explorer/shell_list_base.h"

// A pipe, socket or device: an entry that has no size a user can use, so
// none is shown for it (as the desktop's file managers do).
bool IsSizelessEntry(mode_t mode);

struct FolderEntries {
    bool ok = false;             // the folder could be opened
    std::vector<ShellRow> rows;  // attributes unmasked, no filter applied
};

// Every entry of `path` that the enumeration flags (shcontf) let through.
// Reading a folder whole first removes what copies killed mid-way left in it
// (RemoveCopyDebris), so a folder that is shown holds no such debris.
FolderEntries ReadFolderEntries(const std::string& path, unsigned enumFlags);
// The entries of `path` among `names` that exist now and pass the flags; a
// name that is gone has no row.
FolderEntries ReadFolderEntries(const std::string& path, unsigned enumFlags, const std::vector<std::string>& names);

// Reads folders on a thread of its own, one request at a time; a request
// that a newer one overtook while it waited is dropped. `done` runs on that
// thread with the request's number and what was read.
class CFolderReadWorker {
public:
    using Done = std::function<void(unsigned number, std::shared_ptr<FolderEntries> entries)>;

    explicit CFolderReadWorker(Done done);
    ~CFolderReadWorker();
    CFolderReadWorker(const CFolderReadWorker&) = delete;
    CFolderReadWorker& operator=(const CFolderReadWorker&) = delete;

    void Request(unsigned number, const std::string& path, unsigned enumFlags);
    // Ends the thread after the read under way, and waits for it.
    void Stop();

private:
    void Run();

    Done m_done;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_have = false;
    unsigned m_number = 0;
    std::string m_path;
    unsigned m_flags = 0;
    std::thread m_thread;
};
