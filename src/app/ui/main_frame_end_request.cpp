// Ending at a request from outside (SIGTERM): another copy installing an
// update, or the desktop session's end. The program saves what a close saves,
// without the exit question, and ends.
#include <unistd.h>

#include <cstdio>

#include "app/ui/main_frame.h"
#include "platform/end_request.h"
#include "platform/profile_store.h"

namespace {
constexpr int kEndRequestPollMs = 100;
}  // namespace

void CMainFrame::WatchEndRequests() {
    CatchEndRequests();
    m_endRequestTimer.SetOwner(this);
    // The timer also runs inside a modal dialog's loop, so a copy with an
    // open dialog ends as well.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!EndRequested()) return;
        m_endRequestTimer.Stop();
        SaveSettings();  // the visited sites too
        AppProfile().Flush();
        std::fflush(nullptr);
        _exit(0);
    }, m_endRequestTimer.GetId());
    m_endRequestTimer.Start(kEndRequestPollMs);
}
