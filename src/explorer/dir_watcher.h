#pragma once
// Watches one folder (not its sub-folders) on a thread of its own and
// reports its changes with the shell-notification codes: 7 then 8 when a
// file was added, removed, renamed or written, 8 alone when only sub-folders
// were. Changes that come close together are reported once, and reports are
// at least kMinInterval apart however fast the folder changes. Each report
// names the entries that changed: files with 7, sub-folders with 8. A
// symbolic link of the folder counts as changed when its target is written,
// renamed, removed or made anew, wherever the target lies. A folder that is
// removed or moved away is reported at once with 8 (`gone`); then nothing
// more until a folder is set again.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// The entries of the watched folder that changed since the last report.
struct FolderChanges {
    // Anything may have changed (the kernel dropped events, or too many
    // names came together): the folder must be read whole.
    bool all = false;
    std::set<std::string> names;
    // The folder itself was removed or moved away (reported once, with 8).
    bool gone = false;
};

class CXTPDirWatcher {
public:
    static constexpr int kFileChanged = 7;
    static constexpr int kFolderChanged = 8;
    static constexpr std::chrono::milliseconds kQuiet{60};
    static constexpr std::chrono::milliseconds kMaxDelay{400};
    static constexpr std::chrono::milliseconds kMinInterval{250};
    // More changed names than this in one report count as a change of all.
    static constexpr size_t kMaxNames = 50000;

    // report runs on the watcher's thread, with the watched path and the
    // entries concerned (for 8 after 7, the sub-folders: often none).
    using Report = std::function<void(int code, const std::string& path, const FolderChanges& changes)>;

    explicit CXTPDirWatcher(Report report);
    ~CXTPDirWatcher();
    CXTPDirWatcher(const CXTPDirWatcher&) = delete;
    CXTPDirWatcher& operator=(const CXTPDirWatcher&) = delete;

    // Watches an existing folder from now on; false, and nothing changes,
    // when the path is no folder.
    bool SetFolder(const std::string& path);
    // Watches nothing (a virtual folder is shown).
    void ClearFolder();
    std::string GetPath() const;
    // Ends the thread and waits for it.
    void Stop();

private:
    void Run();
    void Wake();

    Report m_report;
    mutable std::mutex m_mutex;
    std::string m_path;
    unsigned m_generation = 0;
    bool m_stop = false;
    int m_wakeFd = -1;
    std::thread m_thread;
};
