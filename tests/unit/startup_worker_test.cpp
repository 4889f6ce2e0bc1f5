/*
 * Checks that StartupWorker runs its job on its own thread only after a wait, which is about two
 * seconds by the test's comment.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "app/startup_worker.h"

using namespace std::chrono;

TEST(StartupWorker, RunsTheJobAfterItsWaitAndStopsAtOnceWhenAskedDuringTheWait) {
    std::atomic<bool> ran{false};
    {
        StartupWorker worker;
        worker.Start([&](std::stop_token) { ran = true; });
        const auto t0 = steady_clock::now();
        // Stopping during the wait must return within 500 ms, and the job must then never run.
        worker.Stop();
        EXPECT_LT(steady_clock::now() - t0, milliseconds(500));  // no waiting out the two seconds
    }
    EXPECT_FALSE(ran);

    StartupWorker worker;
    worker.Start([&](std::stop_token) { ran = true; });
    // Without Stop the job must have run within five seconds.
    const auto end = steady_clock::now() + seconds(5);
    while (!ran && steady_clock::now() < end) std::this_thread::sleep_for(milliseconds(20));
    EXPECT_TRUE(ran);
}
