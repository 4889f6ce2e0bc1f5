/*
 * Runs DownloadVideo on its own thread and publishes its progress. Byte counts are atomics read
 * without a lock; path, start time and result sit under m_mutex. A separate m_watchMutex orders
 * watcher calls against Watch, so a watcher can be swapped or cleared while the thread runs.
 */
#include "capture/download_worker.h"

DownloadWorker::DownloadWorker(VideoDownloadJob job) : m_job(std::move(job)) {
    // The thread runs a copy whose progress callback is replaced; Job returns the job as given.
    VideoDownloadJob run = m_job;
    run.onProgress = [this](const std::string& path, std::uint64_t got, std::uint64_t total) {
        // Called for every block: only a new path takes the lock.
        m_total = total;
        m_got = got;
        bool changed = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (path != m_path) {
                m_path = path;
                m_pathSince = std::chrono::steady_clock::now();
                changed = true;
            }
        }
        // Notify runs only after m_mutex is released, so a watcher can call Path or Result, which
        // lock it, without deadlocking.
        if (changed) Notify();
    };
    m_thread = std::thread([this, run = std::move(run)] {
        VideoDownloadResult result = DownloadVideo(run);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The result is set under the lock that WaitFor's predicate reads, so a waiter cannot
            // miss the notify_all.
            m_result = std::move(result);
        }
        m_ended.notify_all();
        Notify();
    });
}

DownloadWorker::~DownloadWorker() {
    // Clearing the watcher first waits out any running call, so the thread's final Notify reaches
    // no watcher of a caller that is going away.
    Watch(nullptr);
    m_thread.join();
}

std::string DownloadWorker::Path() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

std::chrono::steady_clock::time_point DownloadWorker::PathSince() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pathSince;
}

std::optional<VideoDownloadResult> DownloadWorker::Result() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_result;
}

bool DownloadWorker::WaitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_ended.wait_for(lock, timeout, [this] { return m_result.has_value(); });
}

void DownloadWorker::Watch(std::function<void()> onChange) {
    std::lock_guard<std::mutex> watching(m_watchMutex);
    m_onChange = std::move(onChange);
    bool happened = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        happened = !m_path.empty() || m_result;
    }
    if (m_onChange && happened) m_onChange();
}

void DownloadWorker::Notify() {
    // Held while the watcher runs, so that once Watch has replaced it the
    // former watcher is neither running nor called again.
    std::lock_guard<std::mutex> watching(m_watchMutex);
    if (m_onChange) m_onChange();
}
