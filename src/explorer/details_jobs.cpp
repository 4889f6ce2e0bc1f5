#include "explorer/details_jobs.h"

#include "explorer/current_path.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "app/settings.h"
#include "explorer/details_rules.h"

std::string g_strLastDetailsKey;
std::atomic<bool> g_bDetailsBusy{false};

CDetailsJobs::CDetailsJobs(DetailsJobHooks hooks) : m_hooks(std::move(hooks)) {
    if (!m_hooks.currentPath) m_hooks.currentPath = GetCurrentPath;
    if (!m_hooks.convertAndCopy) m_hooks.convertAndCopy = [] { return g_bConvertAndCopy; };
}

CDetailsJobs::~CDetailsJobs() { Stop(); }

bool CDetailsJobs::Start(std::unique_ptr<DETAILSREQUEST> request) {
    if (m_stopping) return false;  // closing: no job may outlive the object
    // Counted before the thread runs: a Stop() right after this call waits
    // for the job instead of letting the object go under it.
    ++m_nPendingRequests;
    try {
        std::thread([this, r = std::move(request)]() mutable {
            // Below normal: a nice value of 5 for this thread only.
            setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
            RunCounted(std::move(r));
        }).detach();
        return true;
    } catch (...) {
        std::lock_guard lock(m_mutex);
        --m_nPendingRequests;
        m_cv.notify_all();
        return false;  // the lambda and with it the request are gone
    }
}

void CDetailsJobs::Enter() {
    std::unique_lock lock(m_mutex);
    const unsigned long ticket = m_nextTicket++;
    m_cv.wait(lock, [&] { return m_serving == ticket; });
}

void CDetailsJobs::Leave() {
    // Under the lock, so Stop() cannot see the count reach 0 and let the
    // object go while this job still touches it.
    std::lock_guard lock(m_mutex);
    --m_nPendingRequests;
    ++m_serving;
    m_cv.notify_all();
}

void CDetailsJobs::Pause(std::chrono::milliseconds d) {
    if (m_hooks.pause) return m_hooks.pause(d);
    std::unique_lock lock(m_mutex);
    m_cv.wait_for(lock, d, [&] { return m_stopping.load(); });
}

void CDetailsJobs::Run(std::unique_ptr<DETAILSREQUEST> request) {
    ++m_nPendingRequests;
    RunCounted(std::move(request));
}

void CDetailsJobs::RunCounted(std::unique_ptr<DETAILSREQUEST> request) {
    Enter();
    const int n = m_nPendingRequests.load();
    const std::string key = MakeDetailsKey(request->strPath, request->strName, m_hooks.convertAndCopy());
    const bool moved = m_hooks.currentPath() != request->strSelection;
    if (n > 1 || moved || key == g_strLastDetailsKey || m_stopping) {
        request->hIcon.reset();
    } else {
        g_strLastDetailsKey = key;
        try {
            m_hooks.rebuild(*request);
        } catch (...) {
        }
        Pause(std::chrono::milliseconds(250));
    }
    request.reset();
    Leave();
}

bool CDetailsJobs::Stop(std::chrono::milliseconds limit) {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_cv.notify_all();
    std::unique_lock lock(m_mutex);
    return m_cv.wait_for(lock, limit, [&] { return m_nPendingRequests.load() == 0; });
}
