// The downloader's progress window against a local server: the bar reaches
// the end, Cancel stops cleanly, and a failure stays in the window.
#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "capture/downloader_exit.h"
#include "capture/ui/download_progress_frame.h"
#include "platform/process.h"
#include "support/gui_support.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

class DownloadProgress : public ::testing::Test {
protected:
    // Makes the downloader reach the loopback server directly, even when the environment names a
    // proxy.
    void SetUp() override { setenv("no_proxy", "127.0.0.1", 1); }

    // Opens the window on `path` of the server, saving as "clip".
    CDownloadProgressFrame* Open(const std::string& path, long stallSeconds = kHttpLowSpeedSeconds) {
        // Each call builds a fresh job. Its cancel flag is the fixture's, which is the same flag
        // the frame is given, so a test can see or reset what Cancel sets.
        VideoDownloadJob job;
        job.url = server.url(path);
        job.folder = folder();
        job.stem = "clip";
        job.stallSeconds = stallSeconds;
        job.cancel = &cancel;
        auto* frame = new CDownloadProgressFrame(std::make_unique<DownloadWorker>(job), &cancel,
                                                 [this](int code) { ended = code; });
        frame->Show();
        // Waits until the window is mapped, so later checks and simulated input act on a visible
        // window.
        PumpUntil([&] { return frame->IsShownOnScreen(); });
        return frame;
    }
    // A 100 MB video at `path` that arrives slowly, until the server stops.
    void ServeSlowVideo(const std::string& path) {
        server.on(path, [this](const httplib::Request&, httplib::Response& res) {
            // Declares 100 << 20 = 104857600 bytes but sends 64 KiB (64 << 10) per call. That
            // makes 1600 blocks, each after a wait of up to 20 ms, so the full file takes at least
            // 32 s and a test always finds the transfer under way.
            res.set_content_provider(100 << 20, "video/mp4", [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                // Returning false ends the response once the server reports stopping, so teardown
                // is not held up by an open transfer.
                if (server.waitForStop(20ms)) return false;
                const std::string block(64 << 10, 'x');
                return sink.write(block.data(), block.size());
            });
        });
    }
    // The trailing slash lets tests form expected paths as folder() + "clip.mp4".
    std::string folder() const { return target.path().string() + "/"; }
    // Lists every entry in the target folder, so tests can see a finished file, a leftover part
    // file, or nothing.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(target.path())) names.push_back(e.path().filename());
        return names;
    }

    LoopbackServer server;
    TempDir target;
    std::atomic<bool> cancel{false};
    // Empty until the frame's end callback passes its exit code. Tests use it to tell that the
    // window has ended, not just that the transfer finished.
    std::optional<int> ended;
};

TEST_F(DownloadProgress, ReachesTheEndThenClosesByItself) {
    ASSERT_TRUE(StartWindowManager());
    const std::string video(3 << 20, 'v');
    server.serve("/clip.mp4", video, 200, {{"Content-Type", "video/mp4"}});
    CDownloadProgressFrame* frame = Open("/clip.mp4");
    // The transfer finishing comes first; the window's own ending is checked separately below.
    ASSERT_TRUE(PumpUntil([&] { return frame->IsFinished(); }));
    EXPECT_EQ(frame->ExitCode(), kDownloadOk);
    EXPECT_EQ(frame->m_wndGauge->GetValue(), frame->m_wndGauge->GetRange());
    EXPECT_EQ(frame->m_wndFile->GetLabel(), folder() + "clip.mp4");
    EXPECT_EQ(ReadFile(folder() + "clip.mp4"), video);
    // Nothing closes the window here, so the exit code arriving within 5 s shows that a successful
    // window closes by itself.
    ASSERT_TRUE(PumpUntil([&] { return ended.has_value(); }, 5s));
    EXPECT_EQ(*ended, kDownloadOk);
    // Only the final name remains: the part file used during the transfer is gone.
    EXPECT_EQ(Files(), std::vector<std::string>{"clip.mp4"});
}

TEST_F(DownloadProgress, AWindowOpenedAfterTheDownloadEndedShowsItsResultAndEnds) {
    // The program starts the transfer before its window's toolkit: a small
    // file is saved before the window exists.
    const std::string video(200000, 'v');
    server.serve("/clip.mp4", video, 200, {{"Content-Type", "video/mp4"}});
    VideoDownloadJob job;
    job.url = server.url("/clip.mp4");
    job.folder = folder();
    job.stem = "clip";
    job.cancel = &cancel;
    auto worker = std::make_unique<DownloadWorker>(job);
    // The worker has already saved the file before the frame exists, so the frame must show a
    // finished result it never watched arrive.
    ASSERT_TRUE(worker->WaitFor(10s));
    auto* frame = new CDownloadProgressFrame(std::move(worker), &cancel, [this](int code) { ended = code; });
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsFinished(); }));
    EXPECT_EQ(frame->m_wndStatus->GetLabel(), "Saved.");
    EXPECT_EQ(frame->m_wndGauge->GetValue(), frame->m_wndGauge->GetRange());
    EXPECT_EQ(frame->m_wndFile->GetLabel(), folder() + "clip.mp4");
    ASSERT_TRUE(PumpUntil([&] { return ended.has_value(); }, 5s));
    EXPECT_EQ(*ended, kDownloadOk);
    EXPECT_EQ(ReadFile(folder() + "clip.mp4"), video);
}

TEST_F(DownloadProgress, AMinimisedWindowEndsAsSoonAsTheFileIsSaved) {
    ASSERT_TRUE(StartWindowManager());
    // 1 MiB that is held back after its first block until the window is minimised.
    std::atomic<bool> release{false};
    server.on("/held.mp4", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1 << 20, "video/mp4", [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // Every block after the first waits for release, so exactly one 64 KiB block of the 16
            // arrives before the window is minimised.
            while (offset > 0 && !release)
                if (server.waitForStop(10ms)) return false;
            const std::string block(64 << 10, 'h');
            return sink.write(block.data(), block.size());
        });
    });
    CDownloadProgressFrame* frame = Open("/held.mp4");
    frame->Iconize();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsIconized(); }, 5s));
    release = true;
    // Once released, the remaining blocks arrive. The end code must already be set when IsFinished
    // turns true, with no pause in between.
    ASSERT_TRUE(PumpUntil([&] { return frame->IsFinished(); }, 10s));
    // Nobody can read the result: no pause before the end.
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, kDownloadOk);
    EXPECT_EQ(Files(), std::vector<std::string>{"clip.mp4"});
}

TEST_F(DownloadProgress, CancelStopsAndLeavesNoFile) {
    ASSERT_TRUE(StartWindowManager());
    ServeSlowVideo("/slow.mp4");
    CDownloadProgressFrame* frame = Open("/slow.mp4");
    // Under way: bytes shown, then the rate once it is measured, and a part
    // file written.
    ASSERT_TRUE(PumpUntil([&] { return frame->m_wndGauge->GetValue() > 0; }));
    // The status line shows the 104857600 declared bytes as "100.0 MiB"; the trailing ", " appears
    // only once a rate follows.
    EXPECT_TRUE(PumpUntil([&] { return frame->m_wndStatus->GetLabel().Find(" of 100.0 MiB, ") != wxNOT_FOUND; }, 3s))
        << frame->m_wndStatus->GetLabel();
    ASSERT_EQ(Files().size(), 1u);
    // rfind with position 0 is a prefix test: the one file is the part file, whatever suffix
    // follows ".part".
    EXPECT_EQ(Files()[0].rfind("clip.mp4.part", 0), 0u) << Files()[0];

    // Simulated input goes to the active window, so the click waits for the frame to be active.
    ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }, 3s));
    wxUIActionSimulator sim;
    const wxRect button = frame->m_btnCancel->GetScreenRect();
    // Aims at the centre of the Cancel button in screen coordinates.
    sim.MouseMove(button.GetLeft() + button.GetWidth() / 2, button.GetTop() + button.GetHeight() / 2);
    // Lets the pointer move register before the click.
    PumpFor(100ms);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return ended.has_value(); }, 5s));
    EXPECT_EQ(*ended, kDownloadCancelled);
    // A cancelled transfer removes its part file.
    EXPECT_TRUE(Files().empty());
}

TEST_F(DownloadProgress, EscCancelsATransferAndClosesAResult) {
    ASSERT_TRUE(StartWindowManager());
    ServeSlowVideo("/slow.mp4");
    server.serve("/gone.mp4", "no", 404);
    const struct {
        const char* path;
        int exitCode;
    } cases[] = {{"/slow.mp4", kDownloadCancelled}, {"/gone.mp4", kDownloadNetworkFailure}};
    for (const auto& c : cases) {
        // The fixture is shared across loop iterations, so the end code and the cancel flag are
        // cleared for each case.
        ended.reset();
        cancel = false;
        CDownloadProgressFrame* frame = Open(c.path);
        // Under way, or showing its reason.
        const bool reached = c.exitCode == kDownloadCancelled ? PumpUntil([&] { return !Files().empty(); })
                                                                : PumpUntil([&] { return frame->IsFinished(); });
        // For the slow video the wait is for the part file to appear, so Esc meets a running
        // transfer. For the 404 the wait is for the finished failure, so Esc meets a shown result.
        ASSERT_TRUE(reached) << c.path;
        ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }, 3s)) << c.path;
        wxUIActionSimulator sim;
        // The same key cancels a transfer (code cancelled) or closes a finished failure (code
        // network failure).
        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(PumpUntil([&] { return ended.has_value(); }, 5s)) << c.path;
        EXPECT_EQ(*ended, c.exitCode) << c.path;
        EXPECT_TRUE(Files().empty()) << c.path;
    }
}

TEST_F(DownloadProgress, AStalledTransferShowsWhatArrivedAndWaitsForTheServer) {
    // 100,000 bytes of a 3.3 MiB video, then nothing.
    server.on("/stalls.mp4", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(3460300, "video/mp4", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // Five blocks of 20000 bytes, at offsets 0 through 80000, send exactly 100000 bytes.
            // The call at offset 100000 then blocks until the server stops.
            if (offset < 100000) {
                const std::string block(20000, 's');
                return sink.write(block.data(), block.size());
            }
            server.waitForStop(60s);
            return false;
        });
    });
    CDownloadProgressFrame* frame = Open("/stalls.mp4");
    auto status = [&] { return frame->m_wndStatus->GetLabel().utf8_string(); };
    // 100000 bytes is 97.66 KiB, shown as "97.7 KiB". 3460300 declared bytes is 3.30 MiB, shown as
    // "3.3 MiB".
    ASSERT_TRUE(PumpUntil([&] { return status().rfind("97.7 KiB of 3.3 MiB, ", 0) == 0; }, 5s)) << status();
    // The rate falls with every refresh (at least one a second) until the
    // line says the download waits.
    double last = 1e18;
    // At most four one-second refreshes. The loop stops early once the line switches to waiting.
    for (int second = 0; second < 4 && status().find("waiting for the server") == std::string::npos; ++second) {
        PumpFor(1s);
        const std::string line = status();
        ASSERT_EQ(line.rfind("97.7 KiB of 3.3 MiB, ", 0), 0u) << line;
        // atof reads the number that leads the text after the fixed prefix and ignores the unit
        // after it.
        const double rate = std::atof(line.c_str() + std::strlen("97.7 KiB of 3.3 MiB, "));
        EXPECT_LT(rate, last) << line;
        last = rate;
    }
    EXPECT_NE(status().find(", waiting for the server"), std::string::npos) << status();
    // While stalled, no time-left estimate is shown.
    EXPECT_EQ(status().find(" left"), std::string::npos) << status();
    // A stall under the default stall time is shown as waiting, not ended as a failure.
    EXPECT_FALSE(frame->IsFinished());
    frame->Close();
    ASSERT_TRUE(PumpUntil([&] { return ended.has_value(); }, 5s));
    // Closing during the stall removes the part file.
    EXPECT_TRUE(Files().empty());
}

TEST_F(DownloadProgress, AFailureStaysInTheWindowUntilClosed) {
    server.serve("/gone.mp4", "no", 404);
    // 1000 bytes of a 100000-byte video, then nothing (a 2 s stall window).
    server.on("/stuck.mp4", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100000, "video/mp4", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // Only the first call sends anything: 1000 of the 100000 declared bytes. With a stall
            // time of 2 s, the download then fails as a stalled server.
            if (offset == 0) return sink.write(std::string(1000, 's').data(), 1000);
            server.waitForStop(60s);
            return false;
        });
    });
    const struct {
        const char* path;
        const char* says;
    } cases[] = {{"/gone.mp4", "404"}, {"/stuck.mp4", "the server stopped"}};  // the label wraps
    for (const auto& c : cases) {
        ended.reset();
        CDownloadProgressFrame* frame = Open(c.path, 2);
        // 15 s gives room for the 2 s stall to be detected.
        ASSERT_TRUE(PumpUntil([&] { return frame->IsFinished(); }, 15s)) << c.path;
        EXPECT_EQ(frame->ExitCode(), kDownloadNetworkFailure);
        EXPECT_NE(frame->m_wndStatus->GetLabel().Find(c.says), wxNOT_FOUND) << frame->m_wndStatus->GetLabel();
        // Once the transfer has failed, the Cancel button becomes Close.
        EXPECT_EQ(frame->m_btnCancel->GetLabel(), "Close");
        // Two seconds with no end code show that a failure keeps its window open instead of
        // closing by itself.
        PumpFor(2s);
        EXPECT_FALSE(ended.has_value());
        frame->Close();
        ASSERT_TRUE(PumpUntil([&] { return ended.has_value(); }));
        EXPECT_EQ(*ended, kDownloadNetworkFailure);
        EXPECT_TRUE(Files().empty()) << c.path;
    }
}

TEST_F(DownloadProgress, TheProgramOpensItsWindowAndEndsWithItsExitCode) {
    server.serve("/clip.webm", std::string(200000, 'w'), 200, {{"Content-Type", "video/webm"}});
    SpawnOptions options;
    // The child gets its own environment, so it needs no_proxy as well to reach the loopback
    // server.
    options.environment = {{"no_proxy", "127.0.0.1"}};
    ChildProcess child =
        SpawnProcess(BuildDir() + "/Tarskdownloader", {"-pt", "3ns:" + server.url("/clip.webm"), folder() + "clip"}, options);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.Wait(std::chrono::seconds(20)));
    EXPECT_EQ(child.ExitCode(), kDownloadOk);
    // Given the target "clip" with no extension, the program saves the file as clip.webm. The
    // process exit code carries the download result.
    EXPECT_EQ(Files(), std::vector<std::string>{"clip.webm"});
}

}  // namespace
