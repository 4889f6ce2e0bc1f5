/*
 * Runs a virtual drawing step in a loop on its own thread until stopped; for the credits, each
 * step draws one frame and hands it to a sink. Stop and SleepFor share one mutex-guarded flag and
 * condition variable.
 */
#include "app/credits_thread.h"

#include <algorithm>

CGDIThread::~CGDIThread() { Stop(); }

bool CGDIThread::Start() {
    // Start fails while a thread is running. The flag is cleared first, so an earlier Stop does
    // not end the new thread at once.
    if (m_thread.joinable()) return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = false;
    }
    try {
        m_thread = std::thread([this] { InitInstance(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CGDIThread::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    // After a join the thread is not joinable, so a second Stop only sets the flag.
    if (m_thread.joinable()) m_thread.join();
}

bool CGDIThread::StopRequested() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bStop;
}

bool CGDIThread::SleepFor(std::chrono::steady_clock::duration d) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // wait_for yields true when the flag is set, hence the negation.
    return !m_wake.wait_for(lock, d, [this] { return m_bStop; });
}

void CGDIThread::InitInstance() {
    while (!StopRequested()) DrawStep();
}

CCreditsThread::CCreditsThread(RgbImage background, RgbImage roll, FrameSink sink, int pixelScale)
    : m_background(std::move(background)),
      m_roll(std::move(roll)),
      m_sink(std::move(sink)) {
    const int scale = std::max(1, pixelScale);
    // The overlay is built at view size from the scaled background and then enlarged by scale. The
    // start position and step are scaled the same way, so 180 becomes 360 at scale 2.
    m_overlay = MakeOverlay(m_background.width / scale, m_background.height / scale, scale);
    m_nScrollPos *= scale;
    m_nScrollStep *= scale;
}

// Stops here too: the thread must end before the members it reads go.
CCreditsThread::~CCreditsThread() { Stop(); }

void CCreditsThread::DrawNextFrame() {
    const auto start = std::chrono::steady_clock::now();
    ComposeFrame(m_background, m_overlay, m_roll, m_nScrollPos, m_frame);
    // The sink runs on this thread and gets m_frame by reference, which the next step overwrites.
    if (m_sink) m_sink(m_frame);
    m_nScrollPos = NextScrollPos(m_nScrollPos, m_nScrollStep, m_roll.height);
    const auto spent = std::chrono::steady_clock::now() - start;
    // Sleeps for what is left of the delay, for example 20 ms after a 5 ms frame. A stop during
    // that sleep also skips the first-frame pause.
    if (spent < m_nFrameDelay && !SleepFor(m_nFrameDelay - spent)) return;
    if (m_bFirstFrame) {
        m_bFirstFrame = false;
        SleepFor(m_firstFramePause);
    }
}
