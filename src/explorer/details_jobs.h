#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "explorer/details_request.h"

// The key of the pane's last rebuild; touched only by jobs inside the section.
extern std::string g_strLastDetailsKey;

// What a job needs from the outside; every member has a working default
// except rebuild.
struct DetailsJobHooks {
    // Rebuilds (and redraws) the pane for the request. May throw: the job goes on.
    std::function<void(DETAILSREQUEST&)> rebuild;
    // The path now selected (default: GetCurrentPath(), explorer/current_path.h);
    // a request made for another selection is no longer rebuilt.
    std::function<std::string()> currentPath;
    // The conversion mode (default: g_bConvertAndCopy).
    std::function<bool()> convertAndCopy;
    // The pause after a rebuild (default: 250 ms, cut short by Stop()).
    std::function<void(std::chrono::milliseconds)> pause;
};

// The part of the details pane that runs its jobs one at a time, in the order
// they arrive, and folds bursts of requests into one rebuild. A job whose
// selection has moved on ends: the newer selection makes its own request, and
// the pane never shows one item's facts for another.
class CDetailsJobs {
public:
    explicit CDetailsJobs(DetailsJobHooks hooks);
    ~CDetailsJobs();
    CDetailsJobs(const CDetailsJobs&) = delete;
    CDetailsJobs& operator=(const CDetailsJobs&) = delete;

    // Starts the job of a request on a thread of its own (below normal
    // priority). False once Stop() was called or when no thread could be
    // started; the request and its icon are then freed.
    bool Start(std::unique_ptr<DETAILSREQUEST> request);

    // The whole job; Start runs it on its thread. Public for tests.
    void Run(std::unique_ptr<DETAILSREQUEST> request);

    // At close: no more rebuilds, pauses end at once, and Stopping() tells
    // long waits (the thumbnail executable, the user-interface thread) to
    // give up. Then waits up to `limit` for the running jobs to end; true
    // when none is left.
    bool Stop(std::chrono::milliseconds limit = std::chrono::seconds(5));
    bool Stopping() const { return m_stopping.load(); }

    // Jobs started and not yet ended.
    int Pending() const { return m_nPendingRequests.load(); }

private:
    // Run for a job already counted in m_nPendingRequests.
    void RunCounted(std::unique_ptr<DETAILSREQUEST> request);
    void Enter();
    void Leave();
    void Pause(std::chrono::milliseconds d);

    DetailsJobHooks m_hooks;
    std::atomic<int> m_nPendingRequests{0};
    std::atomic<bool> m_stopping{false};
    // m_csDetails: a first-come first-served section (tickets), so the job of
    // the newest request is the last to get it.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    unsigned long m_nextTicket = 0, m_serving = 0;
};

// While set, details requests are dropped (a drop's conversion, a full refresh).
extern std::atomic<bool> g_bDetailsBusy;
