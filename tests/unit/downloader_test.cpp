#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <httplib.h>

#include "capture/downloader_exit.h"
#include "capture/video_finder.h"
#include "platform/process.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

using testsupport::LoopbackServer;
using testsupport::ReadFile;
using testsupport::TempDir;

TEST(VideoFinder, FindsVideosInOrderAndResolvesThem) {
    const std::string html =
        "<a href='/files/talk.MP4?x=1'>talk</a><a href='/page.html'>page</a>"
        "<video controls><source src=\"media/clip.webm\" type=video/webm></video>"
        "<meta property=\"og:video\" content=\"https://cdn.example/v.mp4?a=1&amp;b=2\">"
        "<video src=\"javascript:alert(1)\"></video><source src='file:///etc/passwd'>"
        "<meta name='og:video:url' content='https://cdn.example/v.mp4?a=1&amp;b=2'>";
    const auto found = FindVideoAddresses(html, "http://site.example/watch/1");
    const std::vector<std::string> expected = {"https://cdn.example/v.mp4?a=1&b=2",
                                               "http://site.example/watch/media/clip.webm",
                                               "http://site.example/files/talk.MP4?x=1"};
    EXPECT_EQ(found, expected);
}

class Downloader : public ::testing::Test {
protected:
    struct Run {
        int exitCode;
        std::string err;
    };

    Run Download(const std::string& url, const std::string& name, const std::string& path = "") {
        SpawnOptions options;
        options.stderrTo = OutputTo::Pipe;
        options.stdoutTo = OutputTo::Null;
        // No display: the progress and the errors go to standard error.
        options.environment = {{"PATH", path.empty() ? emptyBin.path().string() : path},
                               {"no_proxy", "127.0.0.1"},
                               {"DISPLAY", ""},
                               {"WAYLAND_DISPLAY", ""}};
        ChildProcess child = SpawnProcess(testsupport::BuildDir() + "/Tarskdownloader",
                                          {"-pt", "3ns:" + url, folder() + name}, options);
        EXPECT_TRUE(child.Started());
        std::string err;
        child.ReadOutput(nullptr, &err);
        child.Wait();
        return {child.ExitCode(), err};
    }

    std::string folder() const { return target.path().string() + "/"; }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(target.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    LoopbackServer server;
    TempDir target;
    TempDir emptyBin;
    const std::string video = std::string(300000, 'v');
};

TEST_F(Downloader, SavesDirectMediaWithoutOverwriting) {
    server.serve("/clip", video, 200, {{"Content-Type", "video/mp4"}});
    target.write("My Clip.mp4", "mine");
    const Run run = Download(server.url("/clip"), "My Clip");
    EXPECT_EQ(run.exitCode, kDownloadOk) << run.err;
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
    server.serve("/media/v.webm", video, 200, {{"Content-Type", "video/webm"}});
    for (const auto& p : pages) {
        server.serve("/watch", p.page, 200, {{"Content-Type", "text/html"}});
        const Run run = Download(server.url("/watch"), "page");
        EXPECT_EQ(run.exitCode, kDownloadOk) << p.page << run.err;
        EXPECT_EQ(ReadFile(folder() + "page.webm"), video) << p.page;
        std::filesystem::remove(folder() + "page.webm");
    }
}

TEST_F(Downloader, FailuresLeaveNoFileAndSayWhy) {
    server.serve("/gone", "no", 404);
    // Announced as a 100000-byte video, cut off after 1000 bytes.
    server.on("/cut", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100000, "video/mp4", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset >= 1000) return false;
            sink.write(std::string(1000, 'x').data(), 1000);
            return true;
        });
    });
    server.serve("/text", "<p>nothing to see</p>", 200, {{"Content-Type", "text/html"}});
    const struct {
        const char* path;
        int exitCode;
        const char* says;
    } cases[] = {
        {"/gone", kDownloadNetworkFailure, "404"},
        {"/cut", kDownloadNetworkFailure, "/cut"},
        {"/text", kDownloadNoVideo, "no video"},
    };
    for (const auto& c : cases) {
        const Run run = Download(server.url(c.path), "x");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.path;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(Files().empty()) << c.path;
    }
}

TEST_F(Downloader, RefusesBadArgumentsAndMakesTheNameSafe) {
    server.serve("/clip.mp4", video, 200, {{"Content-Type", "video/mp4"}});
    EXPECT_EQ(Download("file:///etc/passwd", "x").exitCode, kDownloadBadArguments);
    EXPECT_EQ(Download("ftp://host/x", "x").exitCode, kDownloadBadArguments);
    EXPECT_EQ(Download(server.url("/clip.mp4"), "-rf").exitCode, kDownloadOk);
    EXPECT_EQ(Files(), std::vector<std::string>{"rf.mp4"});
}

TEST_F(Downloader, HandsAPageWithoutVideoToYtDlp) {
    server.serve("/watch", "<p>script player</p>", 200, {{"Content-Type", "text/html"}});
    TempDir bin;
    const std::string log = bin.file("args.txt");
    // A stand-in yt-dlp: records its arguments and writes the file it is told to.
    bin.write("yt-dlp",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log + "'\n"
              "while [ $# -gt 0 ]; do [ \"$1\" = -o ] && out=\"$2\"; shift; done\n"
              "out=$(printf '%s' \"$out\" | sed 's/%(ext)s/mkv/; s/%%/%/g')\n"
              "printf 'VIDEO' > \"$out\"\n");
    ::chmod(bin.file("yt-dlp").c_str(), 0755);

    const Run run = Download(server.url("/watch"), "100% $(title)", bin.path().string() + ":/usr/bin:/bin");
    EXPECT_EQ(run.exitCode, kDownloadOk) << run.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"100% $(title).mkv"});
    EXPECT_EQ(ReadFile(folder() + "100% $(title).mkv"), "VIDEO");

    const std::string args = ReadFile(log);
    const std::string tail = "--\n" + server.url("/watch") + "\n";
    EXPECT_EQ(args.substr(args.size() - tail.size()), tail) << args;
    EXPECT_NE(args.find("-o\n" + folder() + ".Tarskdownloader-"), std::string::npos) << args;
    EXPECT_NE(args.find("/video.%(ext)s\n"), std::string::npos) << args;
}
