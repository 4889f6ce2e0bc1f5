#include "platform/ui/pump_messages.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>

std::atomic<bool> g_bPumpingMessages{false};

void PumpPendingMessages() {
    if (!wxIsMainThread() || !wxTheApp) return;
    if (g_bPumpingMessages.exchange(true)) return;
    try {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        } else {
            // Before the main loop runs (during start-up) there is no active loop.
            wxEventLoop temporary;
            wxEventLoopActivator activate(&temporary);
            temporary.YieldFor(wxEVT_CATEGORY_ALL);
        }
    } catch (...) {
        // A failing handler ends this pump; the guard is still cleared.
    }
    g_bPumpingMessages.store(false);
}
