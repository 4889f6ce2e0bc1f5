#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "capture/page_info.h"

class wxEvtHandler;

// The page fetches of one window, each on a worker of its own.
//
// - Only the newest fetch speaks: a result comes back only while no later
//   fetch was started (Start) and no later action took the caption (Supersede),
//   so a slow page can never rename what the user pasted after it.
// - Results reach the window on its own thread, and only while the window
//   exists: Stop (or the destructor) cuts the workers off, cancels their
//   transfers and waits briefly for them, so no worker calls into a window or
//   an application that is gone.
class CPageFetches {
public:
    // `newest` is false for a result that a later fetch or action replaced;
    // it comes back all the same (a caller may have a busy cursor to end).
    using Done = std::function<void(PageInfo info, bool newest)>;

    explicit CPageFetches(wxEvtHandler* window);
    ~CPageFetches();
    CPageFetches(const CPageFetches&) = delete;
    CPageFetches& operator=(const CPageFetches&) = delete;

    // Fetches `url` (FetchPageInfo) on a worker; a downloaded icon is made
    // the cached icon there too. `done` runs on the window's thread.
    // Returns the fetch's number.
    std::uint64_t Start(const std::string& url, Done done, bool belowNormalPriority);
    // A later action owns the caption now: every running fetch is old.
    std::uint64_t Supersede();
    // Cancels the transfer of every running fetch (their results are dropped).
    void CancelRunning();

    // Ends every fetch and drops their results for good; waits up to a
    // moment for the workers to end. Window's thread.
    void Stop();

private:
    struct State;
    std::shared_ptr<State> m_state;
};
