// Ending at a request from outside (SIGTERM): another copy installing an
// update, or the desktop session's end. The program saves what a close saves,
// without the exit question, and ends.
#include <glib-unix.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "app/ui/main_frame.h"
#include "platform/profile_store.h"

void CMainFrame::WatchEndRequests() {
    // The main loop delivers the signal on this thread, also inside a modal
    // dialog's loop, so a copy with an open dialog ends as well; at rest
    // nothing wakes for it.
    m_endRequestSource = g_unix_signal_add(
        SIGTERM,
        [](gpointer frame) -> gboolean {
            auto* self = static_cast<CMainFrame*>(frame);
            self->m_endRequestSource = 0;
            self->SaveSettings();  // the visited sites too
            AppProfile().Flush();
            std::fflush(nullptr);
            _exit(0);
            return G_SOURCE_REMOVE;
        },
        this);
}

void CMainFrame::StopWatchingEndRequests() {
    if (m_endRequestSource) g_source_remove(m_endRequestSource);
    m_endRequestSource = 0;
}
