#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "app/credits_roll.h"

// A thread that runs a drawing step until it is told to stop. It never
// touches a window: what it draws goes to a sink, and the user-interface
// thread shows it.
class CGDIThread {
public:
    virtual ~CGDIThread();

    bool Start();
    // Signals the stop and waits for the thread to end; a stop waits at most
    // one step (a pause inside a step ends at once). Safe to call twice.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

    std::chrono::milliseconds m_nFrameDelay{25};
    int m_nScrollStep = 1;

protected:
    virtual void DrawStep() = 0;
    // Sleeps for d or until the stop is signalled; false when stopped.
    bool SleepFor(std::chrono::steady_clock::duration d);
    bool StopRequested();

private:
    void InitInstance();

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStop = false;
};

// The scrolling credits: one frame per step, the roll moving up one pixel a
// frame (40 pixels a second), starting 180 pixels into the roll, with a pause
// of one second after the first frame. At a pixelScale of 2 the background
// and the roll are given at twice the view's size, and the roll starts and
// moves twice as many of their pixels, so it keeps its pace on the screen.
class CCreditsThread : public CGDIThread {
public:
    using FrameSink = std::function<void(const RgbImage& frame)>;

    // background: the face under the view; roll: the whole roll drawn white
    // on its own width (the view's width); both at pixelScale.
    CCreditsThread(RgbImage background, RgbImage roll, FrameSink sink, int pixelScale = 1);
    ~CCreditsThread() override;

    int m_nScrollPos = 180;
    bool m_bFirstFrame = true;
    std::chrono::milliseconds m_firstFramePause{1000};

protected:
    void DrawStep() override { DrawNextFrame(); }

private:
    void DrawNextFrame();

    RgbImage m_background, m_overlay, m_roll, m_frame;
    FrameSink m_sink;
};
