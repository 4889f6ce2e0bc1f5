#pragma once
// Watches one folder (not its sub-folders) on a thread of its own and
// reports its changes with the shell-notification codes: 7 then 8 when a
// file was added, removed, renamed or written, 8 alone when only sub-folders
// were. Changes that come close together are reported once, and reports are
// at least kMinInterval apart however fast the folder changes.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class CXTPDirWatcher {
public:
    static constexpr int kFileChanged = 7;
    static constexpr int kFolderChanged = 8;
    static constexpr std::chrono::milliseconds kQuiet{60};
    static constexpr std::chrono::milliseconds kMaxDelay{400};
    static constexpr std::chrono::milliseconds kMinInterval{250};

    // report runs on the watcher's thread, with the watched path.
    using Report = std::function<void(int code, const std::string& path)>;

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
