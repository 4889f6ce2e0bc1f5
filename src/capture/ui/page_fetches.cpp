#include "capture/ui/page_fetches.h"

#include <sys/resource.h>
#include <unistd.h>

#include <wx/event.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "capture/ui/favicon_icon.h"

namespace {

// How long closing waits for workers to end; a cancelled transfer ends
// within about 100 ms.
constexpr auto kStopWait = std::chrono::seconds(3);

}  // namespace

struct CPageFetches::State {
    std::mutex lock;
    std::condition_variable ended;
    wxEvtHandler* window = nullptr;  // null once stopped
    std::uint64_t newest = 0;        // the number of the fetch that may speak
    std::uint64_t last = 0;          // the last number given out
    int workers = 0;
    std::map<std::uint64_t, std::shared_ptr<std::atomic<bool>>> cancels;  // of running fetches

    // Runs `work` on a worker, then `done` on the window's thread unless the
    // window is gone by then. Called with the lock not held.
    static void Run(const std::shared_ptr<State>& state, std::function<void()> work,
                    std::function<void()> done, bool belowNormalPriority) {
        {
            std::lock_guard<std::mutex> hold(state->lock);
            if (!state->window) return;
            ++state->workers;
        }
        std::thread([state, work = std::move(work), done = std::move(done), belowNormalPriority] {
            if (belowNormalPriority) ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 5);
            work();
            std::lock_guard<std::mutex> hold(state->lock);
            // Under the lock: Stop cannot pass between the test and the post.
            if (state->window) state->window->CallAfter(done);
            --state->workers;
            state->ended.notify_all();
        }).detach();
    }
};

CPageFetches::CPageFetches(wxEvtHandler* window) : m_state(std::make_shared<State>()) { m_state->window = window; }

CPageFetches::~CPageFetches() { Stop(); }

std::uint64_t CPageFetches::Start(const std::string& url, Done done, bool belowNormalPriority) {
    const auto cancel = std::make_shared<std::atomic<bool>>(false);
    std::uint64_t number;
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        number = m_state->newest = ++m_state->last;
        m_state->cancels[number] = cancel;
    }
    auto info = std::make_shared<PageInfo>();
    const std::weak_ptr<State> weak = m_state;
    State::Run(
        m_state,
        [url, cancel, info] {
            *info = FetchPageInfo(url, cancel.get());
            // The picture is decoded here, off the window's thread.
            if (!info->iconPicture.empty() && !cancel->load()) {
                std::string problem;
                const std::string path = FaviconFolder() + info->iconFile;
                if (StoreFaviconIcon(info->iconPicture, path, &problem)) info->iconPath = path;
                else std::fprintf(stderr, "Quorvane: the icon of %s is not used: %s\n", url.c_str(), problem.c_str());
            }
            info->iconPicture.clear();
        },
        [weak, number, info, done = std::move(done)] {
            const auto state = weak.lock();
            if (!state) return;
            bool newest;
            {
                std::lock_guard<std::mutex> hold(state->lock);
                state->cancels.erase(number);
                newest = state->window && state->newest == number;
            }
            done(std::move(*info), newest);
        },
        belowNormalPriority);
    return number;
}

std::uint64_t CPageFetches::Supersede() {
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->newest = ++m_state->last;
}

void CPageFetches::CancelRunning() {
    std::lock_guard<std::mutex> hold(m_state->lock);
    for (auto& [number, cancel] : m_state->cancels) cancel->store(true);
}

void CPageFetches::Stop() {
    std::unique_lock<std::mutex> hold(m_state->lock);
    m_state->window = nullptr;
    for (auto& [number, cancel] : m_state->cancels) cancel->store(true);
    m_state->ended.wait_for(hold, kStopWait, [&] { return m_state->workers == 0; });
}
