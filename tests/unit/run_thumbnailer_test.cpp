/*
 * Drives RunThumbnailer against the exit_or_hang stub to check that a child's exit code is passed
 * back, that a program that cannot start gives 2, and that a child that never ends yields
 * kThumbnailerTimedOut, whether ended by the time limit or by the cancel callback.
 */
#include "explorer/run_thumbnailer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/paths.h"

namespace {

using namespace std::chrono_literals;

// The test executables sit in the build folder, the stubs in its test-stubs/.
std::string Stub() { return GetProgramFolder() + "test-stubs/exit_or_hang"; }

TEST(RunThumbnailer, ExitCodesAndStartFailures) {
    EXPECT_EQ(RunThumbnailer(Stub(), "0", "/v/a.mp4", 10s), 0);
    EXPECT_EQ(RunThumbnailer(Stub(), "1", "/v/a.mp4", 10s), 1);
    // A missing executable gives the system's "file not found", 2.
    EXPECT_EQ(RunThumbnailer(Stub() + "-missing", "Quorvane", "/v/a.mp4", 10s), 2);
}

TEST(RunThumbnailer, ChildThatNeverEndsIsEndedAtItsLimit) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunThumbnailer(Stub(), "hang", "/v/a.mp4", 600ms), kThumbnailerTimedOut);
    // The 5 s bound leaves a wide margin above the 600 ms limit, while still catching a call that
    // waits for the child to end on its own.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

    std::atomic<bool> cancel{false};
    std::thread closer([&] {
        std::this_thread::sleep_for(200ms);
        cancel = true;
    });
    start = std::chrono::steady_clock::now();
    // With a 60 s limit, a return within 5 s can only come from the callback, which turns true
    // after 200 ms.
    EXPECT_EQ(RunThumbnailer(Stub(), "hang", "/v/a.mp4", 60s, [&] { return cancel.load(); }), kThumbnailerTimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    closer.join();
}

}  // namespace
