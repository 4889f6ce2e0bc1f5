#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "capture/video_download.h"

// A download running on a thread of its own from the moment this is made, so
// that it need not wait for anything that shows it (a window's toolkit takes
// a good part of a second to start). What it has done so far is read from any
// thread; one watcher, set at any time, hears of every change of the file
// being written and of the end.
class DownloadWorker {
public:
    // The job's progress callback is the worker's own.
    explicit DownloadWorker(VideoDownloadJob job);
    // Waits for the download's end: set the job's cancel flag first to end it
    // sooner.
    ~DownloadWorker();
    DownloadWorker(const DownloadWorker&) = delete;
    DownloadWorker& operator=(const DownloadWorker&) = delete;

    const VideoDownloadJob& Job() const { return m_job; }
    std::uint64_t Received() const { return m_got; }
    std::uint64_t Total() const { return m_total; }
    // The path the file is being written as; empty before the transfer starts.
    std::string Path() const;
    // When the transfer to that path began.
    std::chrono::steady_clock::time_point PathSince() const;
    // The outcome, once the download has ended.
    std::optional<VideoDownloadResult> Result() const;
    // Waits for the end for at most `timeout`; true when it has ended.
    bool WaitFor(std::chrono::milliseconds timeout) const;

    // `onChange` is called, on the worker's thread, when the path changes and
    // when the download ends; and once at once, on the caller's thread, when
    // either has already happened. An empty function stops the calls: once
    // Watch returns, the former watcher is not running and is not called
    // again. A watcher may read the state but not call Watch.
    void Watch(std::function<void()> onChange);

private:
    void Notify();

    VideoDownloadJob m_job;
    std::atomic<std::uint64_t> m_got{0};
    std::atomic<std::uint64_t> m_total{0};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_ended;
    std::mutex m_watchMutex;  // held while the watcher is replaced or runs
    std::string m_path;
    std::chrono::steady_clock::time_point m_pathSince;
    std::optional<VideoDownloadResult> m_result;
    std::function<void()> m_onChange;
    std::thread m_thread;
};
