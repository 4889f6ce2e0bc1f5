/*
 * These tests cover four things: the scan that pulls video addresses out of HTML, the check that
 * tells a text document from media by its first bytes, the downloader binary run as a child
 * process against a loopback HTTP server, and the rate meter with its progress text. The
 * Downloader fixture starts the binary with a fixed environment, a fresh target folder and an
 * empty PATH folder. It collects standard error and the exit code, then lists the target folder so
 * each test can assert which files were created, kept or removed. Server routes are registered in
 * each test before any download starts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <thread>
#include <httplib.h>

#include "capture/download_progress_text.h"
#include "capture/downloader_exit.h"
#include "capture/video_finder.h"
#include "platform/process.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

using testsupport::LoopbackServer;
using testsupport::ReadFile;
using testsupport::TempDir;

// The expected order is not the order in the HTML. The two meta tags name one address once "&amp;"
// is decoded, so it appears a single time and comes first. The source element comes next, then the
// .MP4 link with its query kept. The /page.html link and the javascript: and file: addresses are
// left out.
TEST(VideoFinder, FindsVideosInOrderAndResolvesThem) {
    const std::string html =
        "<a href='/files/talk.MP4?x=1'>talk</a><a href='/page.html'>page</a>"
        "<video controls><source src=\"media/clip.webm\" type=video/webm></video>"
        "<meta property=\"og:video\" content=\"https://cdn.example/v.mp4?a=1&amp;b=2\">"
        "<video src=\"javascript:alert(1)\"></video><source src='file:///etc/passwd'>"
        "<meta name='og:video:url' content='https://cdn.example/v.mp4?a=1&amp;b=2'>";
    // The base ends in "1", so the relative "media/clip.webm" replaces that last segment and
    // becomes /watch/media/clip.webm. The root-relative "/files/..." resolves against the host
    // alone.
    const auto found = FindVideoAddresses(html, "http://site.example/watch/1");
    const std::vector<std::string> expected = {"https://cdn.example/v.mp4?a=1&b=2",
                                               "http://site.example/watch/media/clip.webm",
                                               "http://site.example/files/talk.MP4?x=1"};
    EXPECT_EQ(found, expected);
}

TEST(VideoFinder, KeepsEachAddressOnceInTheOrderMetAmongManyRepeats) {
    // 100,000 links: each of 1,000 addresses ten times over, then a video element.
    std::string html;
    // i % 1000 yields /v0.mp4 through /v999.mp4 in that order, so the first round already names
    // every address and later rounds are only repeats.
    for (int round = 0; round < 10; ++round)
        for (int i = 0; i < 10000; ++i) html += "<a href='/v" + std::to_string(i % 1000) + ".mp4'>";
    // The video element is placed after every link, yet found[0] must be this address, so video
    // elements rank ahead of anchors.
    html += "<video src='/first.webm'>";
    const auto found = FindVideoAddresses(html, "http://site.example/");
    // 1001 is the 1,000 distinct link addresses plus the one video.
    ASSERT_EQ(found.size(), 1001u);
    EXPECT_EQ(found[0], "http://site.example/first.webm");
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(found[i + 1], "http://site.example/v" + std::to_string(i) + ".mp4");
}

// The MP4 head is built with an explicit length of 12 so its leading zero bytes are kept rather
// than ending the literal. The last two cases show that an empty head, or one of only whitespace,
// does not count as text.
TEST(VideoFinder, TellsATextDocumentFromAMediaFile) {
    const struct {
        std::string head;
        bool text;
    } cases[] = {
        {"<?xml version=\"1.0\"?><MPD xmlns=", true},
        {"\xEF\xBB\xBF\r\n  <!DOCTYPE html><html>", true},
        {"#EXTM3U\n#EXT-X-VERSION:3", true},
        {std::string("\0\0\0\x20" "ftypisom", 12), false},  // MP4
        {"\x1A\x45\xDF\xA3\x9F\x42\x86", false},        // Matroska / WebM
        {"FLV\x01\x05", false},
        {"\x47\x40\x00\x10", false},  // MPEG transport stream
        {"ID3\x04\x00", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTextDocumentStart(c.head), c.text) << c.head;
}

// gtest builds a new fixture for each test, so every test gets its own server, target folder and
// empty PATH folder.
class Downloader : public ::testing::Test {
protected:
    struct Run {
        int exitCode;
        std::string err;
    };

    // Start returns without waiting, so callers can signal the child or run several side by side.
    // When path is empty, PATH is the empty folder and the program can find no outside tool. A
    // caller can pass path to expose one.
    ChildProcess Start(const std::string& url, const std::string& name, const std::string& path = "",
                       OutputTo errTo = OutputTo::Pipe) {
        SpawnOptions options;
        options.stderrTo = errTo;
        options.stdoutTo = OutputTo::Null;
        // No display: the progress and the errors go to standard error.
        options.environment = {{"PATH", path.empty() ? emptyBin.path().string() : path},
                               {"no_proxy", "127.0.0.1"},
                               {"DISPLAY", ""},
                               {"WAYLAND_DISPLAY", ""},
                               {"TARSKDOWNLOADER_STALL_SECONDS", "2"}};
        // The target is the folder plus a bare name with no extension. The tests expect the
        // program to add .mp4 or .webm itself.
        ChildProcess child = SpawnProcess(testsupport::BuildDir() + "/Tarskdownloader",
                                          {"-pt", "3ns:" + url, folder() + name}, options);
        // EXPECT rather than ASSERT because the function returns a value. A failed spawn is
        // reported and the test carries on.
        EXPECT_TRUE(child.Started());
        return child;
    }

    Run Download(const std::string& url, const std::string& name, const std::string& path = "") {
        ChildProcess child = Start(url, name, path);
        std::string err;
        // Standard error is read to its end before Wait, so a child that fills the pipe cannot
        // block while the test waits for it to exit.
        child.ReadOutput(nullptr, &err);
        child.Wait();
        return {child.ExitCode(), err};
    }

    // The trailing slash lets callers append a file name directly.
    std::string folder() const { return target.path().string() + "/"; }

    // The names are sorted so comparisons do not depend on directory order.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(target.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    LoopbackServer server;
    TempDir target;
    TempDir emptyBin;
    // 300,000 bytes of 'v', large enough to span many network reads.
    const std::string video = std::string(300000, 'v');
};

TEST_F(Downloader, SavesDirectMediaWithoutOverwriting) {
    server.serve("/clip", video, 200, {{"Content-Type", "video/mp4"}});
    // A file already at the target name must survive untouched, and the download must take the
    // next free name.
    target.write("My Clip.mp4", "mine");
    const Run run = Download(server.url("/clip"), "My Clip");
    EXPECT_EQ(run.exitCode, kDownloadOk) << run.err;
    // "My Clip (2).mp4" sorts first because a space (0x20) comes before '.' (0x2E).
    EXPECT_EQ(Files(), (std::vector<std::string>{"My Clip (2).mp4", "My Clip.mp4"}));
    EXPECT_EQ(ReadFile(folder() + "My Clip.mp4"), "mine");
    EXPECT_EQ(ReadFile(folder() + "My Clip (2).mp4"), video);
}

TEST_F(Downloader, FindsTheVideoOfAPage) {
    const struct {
        const char* page;
    } pages[] = {
        {"<meta property=\"og:video\" content=\"/media/v.webm\">"},
        {"<video><source src=\"/media/v.webm\" type=\"video/webm\"></video>"},
    };
    // Both pages point to the same /media/v.webm, so the saved extension comes from the found
    // video, not from the page.
    server.serve("/media/v.webm", video, 200, {{"Content-Type", "video/webm"}});
    for (const auto& p : pages) {
        server.serve("/watch", p.page, 200, {{"Content-Type", "text/html"}});
        const Run run = Download(server.url("/watch"), "page");
        EXPECT_EQ(run.exitCode, kDownloadOk) << p.page << run.err;
        EXPECT_EQ(ReadFile(folder() + "page.webm"), video) << p.page;
        // The result is removed so the next page saves as "page.webm" again instead of "page
        // (2).webm".
        std::filesystem::remove(folder() + "page.webm");
    }
}

TEST_F(Downloader, FailuresLeaveNoFileAndSayWhy) {
    server.serve("/gone", "no", 404);
    server.serve("/empty", "", 200, {{"Content-Type", "video/mp4"}});
    // Announced as a 100000-byte video; 1000 bytes, then nothing (the stall
    // window is 2 s in these runs).
    server.on("/stuck", [this](const httplib::Request&, httplib::Response& res) {
        // The response announces 100,000 bytes. The first call writes 1,000, and the next blocks
        // up to 60 s on waitForStop, so no more data arrives and the 2-second stall window must
        // end the download. Returning false ends the response when the server stops.
        res.set_content_provider(100000, "video/mp4", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset == 0) return sink.write(std::string(1000, 's').data(), 1000);
            server.waitForStop(std::chrono::seconds(60));
            return false;
        });
    });
    // Announced as a 100000-byte video, cut off after 1000 bytes.
    server.on("/cut", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100000, "video/mp4", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // Returning false at offset 1,000 closes the connection with 99,000 announced bytes
            // never sent.
            if (offset >= 1000) return false;
            sink.write(std::string(1000, 'x').data(), 1000);
            return true;
        });
    });
    server.serve("/text", "<p>nothing to see</p>", 200, {{"Content-Type", "text/html"}});
    // Pages whose only video is a streaming manifest or playlist, which is
    // not itself a video, however it is labelled.
    server.serve("/dash", "<video><source src=\"/dash/out.mpd\"></video>", 200, {{"Content-Type", "text/html"}});
    server.serve("/dash/out.mpd", "<?xml version=\"1.0\"?>\n<MPD></MPD>", 200,
                 {{"Content-Type", "application/dash+xml"}});
    server.serve("/hls", "<video src=\"/hls/index.mp4\"></video>", 200, {{"Content-Type", "text/html"}});
    // Labelled video/mp4 but starting with "#EXTM3U", so the body is judged by its content rather
    // than its label.
    server.serve("/hls/index.mp4", "#EXTM3U\n#EXT-X-ENDLIST\n", 200, {{"Content-Type", "video/mp4"}});
    const struct {
        const char* path;
        int exitCode;
        const char* says;
    } cases[] = {
        {"/gone", kDownloadNetworkFailure, "404"},
        {"/cut", kDownloadNetworkFailure, "/cut"},
        {"/empty", kDownloadNetworkFailure, "the server sent no data"},
        {"/stuck", kDownloadNetworkFailure, "the server stopped sending"},
        {"/text", kDownloadNoVideo, "no video"},
        {"/dash", kDownloadNoVideo, "not a video"},
        {"/hls", kDownloadNoVideo, "not a video"},
    };
    // Every failure must leave the folder empty, which is what lets each case reuse the name "x".
    for (const auto& c : cases) {
        const Run run = Download(server.url(c.path), "x");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.path;
        // For /cut the message must name the path that failed.
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Saved"), std::string::npos) << run.err;
        EXPECT_TRUE(Files().empty()) << c.path;
    }
}

TEST_F(Downloader, TriesOnlySoManyOfAPagesVideoAddressesAndSaysSo) {
    // 5,000 links to videos that are not there: a few are tried, and the
    // failure tells how many the page named.
    std::string page;
    // 5,000 links, /v0.mp4 through /v4999.mp4, none of them served.
    for (int i = 0; i < 5000; ++i) page += "<a href='/v" + std::to_string(i) + ".mp4'>v</a>";
    server.serve("/watch", page, 200, {{"Content-Type", "text/html"}});
    const Run run = Download(server.url("/watch"), "x");
    EXPECT_EQ(run.exitCode, kDownloadNetworkFailure) << run.err;
    EXPECT_NE(run.err.find("the page names 5000 video addresses; only the first 10 were tried"), std::string::npos)
        << run.err;
    // /v9.mp4 is the tenth address. It is tried at least once, while /v10.mp4 and beyond are never
    // requested, which proves the cap of 10.
    EXPECT_GE(server.hits("/v9.mp4"), 1);
    EXPECT_EQ(server.hits("/v10.mp4"), 0);
    EXPECT_EQ(server.hits("/v4999.mp4"), 0);
    EXPECT_TRUE(Files().empty());
}

TEST_F(Downloader, NeverTouchesAUsersPartFile) {
    // The user's own file under the name a staging file once had.
    const std::string mine = std::string("user data \0\xff", 13) + std::string(5000, 'u');
    target.write("Name.mp4.part", mine);
    server.serve("/clip", video, 200, {{"Content-Type", "video/mp4"}});
    server.on("/cut", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100000, "video/mp4", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset >= 1000) return false;
            return sink.write(std::string(1000, 'x').data(), 1000);
        });
    });

    // A failed download must not touch Name.mp4.part, so staging must use a different name.
    EXPECT_EQ(Download(server.url("/cut"), "Name").exitCode, kDownloadNetworkFailure);
    EXPECT_EQ(Files(), std::vector<std::string>{"Name.mp4.part"});
    EXPECT_EQ(ReadFile(folder() + "Name.mp4.part"), mine);

    // A later success lands as Name.mp4 beside the user's file and leaves it byte for byte the
    // same.
    const Run run = Download(server.url("/clip"), "Name");
    EXPECT_EQ(run.exitCode, kDownloadOk) << run.err;
    EXPECT_EQ(Files(), (std::vector<std::string>{"Name.mp4", "Name.mp4.part"}));
    EXPECT_EQ(ReadFile(folder() + "Name.mp4.part"), mine);
    EXPECT_EQ(ReadFile(folder() + "Name.mp4"), video);
}

TEST_F(Downloader, ConcurrentDownloadsOfOneTitleAllLand) {
    // The server answers only when all six are under way, so that every
    // staging file and every final move happen side by side.
    constexpr int kCopies = 6;
    std::mutex mutex;
    std::condition_variable allThere;
    int waiting = 0;
    server.on("/clip", [&](const httplib::Request& req, httplib::Response& res) {
        // Only GET requests wait for the others; any other method is answered at once.
        if (req.method == "GET") {
            std::unique_lock lock(mutex);
            ++waiting;
            // Each arrival wakes the earlier waiters so they recheck the count.
            allThere.notify_all();
            // The 10-second limit keeps a server thread from hanging forever if a child never
            // arrives.
            allThere.wait_for(lock, std::chrono::seconds(10), [&] { return waiting >= kCopies; });
        }
        res.set_content(video, "video/mp4");
    });
    std::vector<ChildProcess> children;
    // Standard error goes to Null because nobody reads it here.
    for (int i = 0; i < kCopies; ++i) children.push_back(Start(server.url("/clip"), "Same Title", "", OutputTo::Null));
    for (auto& child : children) {
        child.Wait();
        EXPECT_EQ(child.ExitCode(), kDownloadOk);
    }
    // Six different names, "(2)" through "(6)" plus the bare title, and each file holds the full
    // video.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Same Title (2).mp4", "Same Title (3).mp4", "Same Title (4).mp4",
                                                 "Same Title (5).mp4", "Same Title (6).mp4", "Same Title.mp4"}));
    for (const auto& name : Files()) EXPECT_EQ(ReadFile(folder() + name), video) << name;
}

TEST_F(Downloader, AnInterruptedDownloadLeavesNothingAtTheTarget) {
    // A 100 MB video that arrives slowly.
    server.on("/slow.mp4", [this](const httplib::Request&, httplib::Response& res) {
        // 100 << 20 is 104,857,600 bytes. Each call waits 20 ms and then writes 64 KiB, so at most
        // about 3.2 MiB/s arrives and the whole file takes at least 31 s, which is longer than
        // this test runs.
        res.set_content_provider(100 << 20, "video/mp4", [this](std::size_t, std::size_t, httplib::DataSink& sink) {
            // Once the server stops, the provider returns false so its thread ends at teardown.
            if (server.waitForStop(std::chrono::milliseconds(20))) return false;
            const std::string block(64 << 10, 'x');
            return sink.write(block.data(), block.size());
        });
    });
    for (const int sig : {SIGTERM, SIGKILL}) {
        ChildProcess child = Start(server.url("/slow.mp4"), "clip", "", OutputTo::Null);
        // Under way: its staging file is there and growing.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The loop polls every 20 ms for up to 10 s until the staging file appears.
        while (Files().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(Files().size(), 1u);
        // The 200 ms pause lets the staging file take on data before the signal.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        child.Signal(sig);
        child.Wait();
        // For both signals no final file may exist, whether or not the process could clean up.
        EXPECT_FALSE(std::filesystem::exists(folder() + "clip.mp4")) << sig;
        // A signal it can catch stops the transfer and removes the staging file.
        if (sig == SIGTERM) {
            EXPECT_EQ(child.ExitCode(), kDownloadCancelled);
            EXPECT_TRUE(Files().empty());
        }
        // SIGKILL can leave the staging file behind. Removing it lets the next iteration's wait
        // for a new file work.
        for (const auto& name : Files()) std::filesystem::remove(folder() + name);
    }
}

TEST_F(Downloader, RefusesBadArgumentsAndMakesTheNameSafe) {
    server.serve("/clip.mp4", video, 200, {{"Content-Type", "video/mp4"}});
    // Only network addresses are accepted, so file: and ftp: are refused as bad arguments before
    // any transfer.
    EXPECT_EQ(Download("file:///etc/passwd", "x").exitCode, kDownloadBadArguments);
    EXPECT_EQ(Download("ftp://host/x", "x").exitCode, kDownloadBadArguments);
    EXPECT_EQ(Download(server.url("/clip.mp4"), "-rf").exitCode, kDownloadOk);
    // The leading '-' of the name is dropped, so the file cannot be read as an option.
    EXPECT_EQ(Files(), std::vector<std::string>{"rf.mp4"});
}

TEST_F(Downloader, HandsAPageWithoutVideoToYtDlp) {
    // The page's one video address is a streaming manifest: no file to keep.
    server.serve("/watch", "<p>script player</p><video src=\"/stream.mpd\"></video>", 200,
                 {{"Content-Type", "text/html"}});
    server.serve("/stream.mpd", "<?xml version=\"1.0\"?>\n<MPD></MPD>", 200, {{"Content-Type", "application/dash+xml"}});
    // The script records one argument per line. It writes mkv unless --merge-output-format and
    // --remux-video name the same container. It replaces "%(ext)s" and turns "%%" into "%" in the
    // -o template, then stamps the file with an old modification time.
    TempDir bin;
    const std::string log = bin.file("args.txt");
    // A stand-in yt-dlp: records its arguments and writes the file it is
    // told to, as Matroska (what merged streams become by default) unless it
    // is asked to merge or remux into another container, dated as the
    // server dates it (as yt-dlp does by default).
    bin.write("yt-dlp",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log + "'\n"
              "ext=mkv; merge=; remux=\n"
              "while [ $# -gt 0 ]; do case \"$1\" in -o) out=\"$2\";; --merge-output-format) merge=\"$2\";;"
              " --remux-video) remux=\"$2\";; esac; shift; done\n"
              "[ -n \"$merge\" ] && [ -n \"$remux\" ] && [ \"$merge\" = \"$remux\" ] && ext=\"$merge\"\n"
              "out=$(printf '%s' \"$out\" | sed \"s/%(ext)s/$ext/; s/%%/%/g\")\n"
              "printf 'VIDEO' > \"$out\"\n"
              "touch -d '2001-02-03 04:05:06' \"$out\"\n");
    ::chmod(bin.file("yt-dlp").c_str(), 0755);

    // The script's folder comes first on PATH, and /usr/bin:/bin still supply sh, sed, touch and
    // printf. The '%' and "$(title)" in the name check that both reach the file name literally.
    const Run run = Download(server.url("/watch"), "100% $(title)", bin.path().string() + ":/usr/bin:/bin");
    EXPECT_EQ(run.exitCode, kDownloadOk) << run.err;
    // Whatever the site offers lands as MP4, a type the program lists.
    EXPECT_EQ(Files(), std::vector<std::string>{"100% $(title).mp4"});
    EXPECT_EQ(ReadFile(folder() + "100% $(title).mp4"), "VIDEO");
    // Dated when it was downloaded, as a file fetched directly is.
    const auto age = std::filesystem::file_time_type::clock::now() -
                     std::filesystem::last_write_time(folder() + "100% $(title).mp4");
    // The script sets an old time, so a file dated within five minutes of now shows the program
    // re-dates it.
    EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(5));

    const std::string args = ReadFile(log);
    // The arguments must end with "--" and then the page address, so the address can never be
    // taken as an option.
    const std::string tail = "--\n" + server.url("/watch") + "\n";
    EXPECT_EQ(args.substr(args.size() - tail.size()), tail) << args;
    // yt-dlp writes into a dot-prefixed working folder inside the target, as a file named video
    // with the tool's extension.
    EXPECT_NE(args.find("-o\n" + folder() + ".Tarskdownloader-"), std::string::npos) << args;
    EXPECT_NE(args.find("/video.%(ext)s\n"), std::string::npos) << args;
}

TEST_F(Downloader, AKilledDownloadsPartFileGoesWithTheNextDownloadIntoTheFolder) {
    // A 100 MB video that arrives slowly.
    server.on("/slow.mp4", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100 << 20, "video/mp4", [this](std::size_t, std::size_t, httplib::DataSink& sink) {
            if (server.waitForStop(std::chrono::milliseconds(20))) return false;
            const std::string block(64 << 10, 'x');
            return sink.write(block.data(), block.size());
        });
    });
    server.serve("/clip", video, 200, {{"Content-Type", "video/mp4"}});
    // The user's own files that look like ours, and a link to a staging name.
    target.write("notes.mp4.part", "mine");
    target.write("notes.mp4.part-12345", "mine");
    target.write("notes.mp4.part-ABCDEF12", "mine");
    std::filesystem::create_symlink(folder() + "notes.mp4.part", folder() + "link.mp4.part-0badf00d");
    const std::vector<std::string> users = Files();
    // staging lists, in sorted order, every file in the folder that the user did not put there.
    auto staging = [&] {
        std::vector<std::string> names;
        for (const auto& name : Files())
            if (std::find(users.begin(), users.end(), name) == users.end()) names.push_back(name);
        return names;
    };
    // waitForStaging polls for up to 10 s until count staging files exist.
    auto waitForStaging = [&](std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (staging().size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return staging();
    };

    // A download that runs on: its part file is held.
    ChildProcess running = Start(server.url("/slow.mp4"), "other", "", OutputTo::Null);
    const std::vector<std::string> held = waitForStaging(1);
    ASSERT_EQ(held.size(), 1u);
    // Staging names take the form "<name>.mp4.part-" followed by a suffix.
    EXPECT_EQ(held[0].rfind("other.mp4.part-", 0), 0u) << held[0];

    ChildProcess killed = Start(server.url("/slow.mp4"), "clip", "", OutputTo::Null);
    ASSERT_EQ(waitForStaging(2).size(), 2u);
    killed.Signal(SIGKILL);
    killed.Wait();
    // Sorted, "clip" comes before "other", so left[0] is the killed download's leftover.
    const std::vector<std::string> left = staging();  // a hard kill cannot clean up
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].rfind("clip.mp4.part-", 0), 0u) << left[0];

    const Run run = Download(server.url("/clip"), "next");
    EXPECT_EQ(run.exitCode, kDownloadOk) << run.err;
    // The next download removed the killed one's part file but kept the one still held by the
    // running download. "next.mp4" sorts before "other…".
    EXPECT_EQ(staging(), (std::vector<std::string>{"next.mp4", held[0]}));
    // symlink_status checks the link itself, so a removed link is caught even though its target
    // exists.
    for (const auto& name : users) EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder() + name))) << name;
    EXPECT_EQ(ReadFile(folder() + "notes.mp4.part-ABCDEF12"), "mine");

    running.Signal(SIGTERM);
    running.Wait();
    // The running download was never disturbed and still ends as cancelled on SIGTERM.
    EXPECT_EQ(running.ExitCode(), kDownloadCancelled);
}

TEST(DownloadRate, FallsWhenNothingArrivesAndThenWaitsForTheServer) {
    DownloadRateMeter meter;
    // 100,000 bytes in the first second of a 3.3 MiB video, then nothing.
    meter.Note(50000, 0.5);
    meter.Note(100000, 1.0);
    const double total = 3.3 * 1024 * 1024;
    // 100,000 bytes is 97.7 KiB and the rate is 100,000 B/s. 3.3 MiB is 3,460,300.8 bytes, so
    // 3,360,300.8 bytes remain, and at 100,000 B/s that is 33.6 s, shown as 33.
    EXPECT_EQ(DownloadProgressText(meter.Received(), total, meter.Rate(), meter.Waiting()),
              "97.7 KiB of 3.3 MiB, 97.7 KiB/s, 33 s left");
    double last = *meter.Rate();
    const struct {
        double at;
        const char* text;
    } stalled[] = {
        {2.0, "97.7 KiB of 3.3 MiB, 48.8 KiB/s, 67 s left"},
        {4.0, "97.7 KiB of 3.3 MiB, 24.4 KiB/s, waiting for the server"},
        {7.0, "97.7 KiB of 3.3 MiB, 0 B/s, waiting for the server"},
    };
    for (const auto& s : stalled) {
        // The loop adds notes every half second from max(1.5, at − 1) up to at, all with the same
        // byte count, so no new bytes arrive.
        for (double t = std::max(1.5, s.at - 1); t <= s.at; t += 0.5) meter.Note(100000, t);
        // The rate must fall strictly at each step, down to 0 B/s.
        EXPECT_LT(*meter.Rate(), last) << s.at;
        last = *meter.Rate();
        EXPECT_EQ(DownloadProgressText(meter.Received(), total, meter.Rate(), meter.Waiting()), s.text) << s.at;
    }
    // Bytes again: the time left comes back.
    meter.Note(200000, 7.5);
    EXPECT_FALSE(meter.Waiting());
}

// A rate is shown only once it is measured over half a second: not at the
// first notes of a download, nor from the bytes a new transfer already had
// when it was noticed (the page's next address), which once read as 14 TiB/s.
TEST(DownloadRate, NoRateOrTimeLeftUntilHalfASecondIsMeasured) {
    const double total = 500.0 * 1024 * 1024;
    // 11.7 MiB is 12,268,339.2 bytes, cut to 12,268,339 on conversion.
    const std::uint64_t noticed = 11.7 * 1024 * 1024;
    DownloadRateMeter start;
    // This meter starts from bytes the transfer already had, so they are not counted toward its
    // rate.
    DownloadRateMeter next(noticed);
    const struct {
        DownloadRateMeter& meter;
        std::uint64_t got;
        double at;
        const char* text;
    } notes[] = {
        {start, 1024 * 1024, 0.01, "1.0 MiB of 500.0 MiB"},
        {start, 5 * 1024 * 1024, 0.4, "5.0 MiB of 500.0 MiB"},
        {start, 10 * 1024 * 1024, 0.5, "10.0 MiB of 500.0 MiB, 20.0 MiB/s, 24 s left"},
        {next, noticed, 0.000001, "11.7 MiB of 500.0 MiB"},
        {next, noticed + 1024 * 1024, 0.3, "12.7 MiB of 500.0 MiB"},
        {next, noticed + 2 * 1024 * 1024, 1.0, "13.7 MiB of 500.0 MiB, 2.0 MiB/s, 243 s left"},
    };
    // Once half a second is measured the numbers follow. On the first meter, 10 MiB in 0.5 s is 20
    // MiB/s, and the 490 MiB left take 24.5 s, shown as 24. On the second, 2 MiB beyond the
    // starting count in 1 s is 2 MiB/s, and 486.3 MiB left gives 243.15 s, shown as 243.
    for (const auto& n : notes) {
        n.meter.Note(n.got, n.at);
        EXPECT_EQ(DownloadProgressText(n.meter.Received(), total, n.meter.Rate(), n.meter.Waiting()), n.text)
            << n.at;
    }
}

// The download window writes its numbers as the user's locale does.
TEST(DownloadRate, NumbersTakeTheLocalesDecimalSeparator) {
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"C", "288.0 KiB of 3.3 MiB, 97.7 KiB/s, 31 s left"},
        {"en_US.UTF-8", "288.0 KiB of 3.3 MiB, 97.7 KiB/s, 31 s left"},
        {"de_DE.UTF-8", "288,0 KiB of 3,3 MiB, 97,7 KiB/s, 31 s left"},
        {"fr_FR.UTF-8", "288,0 KiB of 3,3 MiB, 97,7 KiB/s, 31 s left"},
    };
    for (const auto& c : cases) {
        const LocaleData locale = LocaleData::ForLocale(c.locale);
        // 288 × 1024 bytes is 288.0 KiB, and 100,000 B/s is 97.7 KiB/s. The 3,165,388.8 bytes left
        // take 31.65 s, shown as 31.
        EXPECT_EQ(DownloadProgressText(288 * 1024, 3.3 * 1024 * 1024, 100000, false, locale), c.text) << c.locale;
    }
    // 1000 is under 1024, so it stays in bytes as a whole number, with no decimal part in which a
    // locale separator could appear.
    EXPECT_EQ(ByteCountText(1000, LocaleData::ForLocale("de_DE.UTF-8")), "1000 B");
}
