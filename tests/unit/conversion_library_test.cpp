// The real conversion library on clips made here with ffmpeg.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "conversion/argument_list.h"
#include "platform/library_loader.h"
#include "platform/process.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

using StartFn = int (*)(int, char**);
using StopFn = void (*)();
using ErrorFn = void (*)(char*);
using ProgressFn = int (*)();
using BitrateFn = int (*)(const char*);

// Runs a system tool and returns its standard output; fails the test when it
// does not exit with 0.
std::string RunTool(const std::string& tool, const std::vector<std::string>& args) {
    // Both streams go to pipes so the tool's error text can be attached to a failed check. The
    // output is read to the end before Wait, so a child that fills a pipe is not left blocked.
    SpawnOptions options;
    options.stdoutTo = OutputTo::Pipe;
    options.stderrTo = OutputTo::Pipe;
    ChildProcess child = SpawnProcess(FindSystemTool(tool), args, options);
    std::string out, err;
    child.ReadOutput(&out, &err);
    child.Wait();
    // EXPECT rather than ASSERT: a failing tool marks the test failed, but the caller still gets
    // whatever was printed.
    EXPECT_EQ(child.ExitCode(), 0) << tool << ": " << err;
    return out;
}

// A clip from lavfi sources: `seconds` of test picture and tone.
void MakeClip(const std::string& path, const std::string& video, const std::string& audio,
              int seconds, const std::string& size = "160x120", int rate = 25) {
    // Two lavfi inputs, a test picture and a sine tone, each `seconds` long, are encoded with the
    // given codecs. -shortest ends the file with the shorter stream and -y overwrites. With the
    // defaults and seconds = 1, the picture source reads testsrc=size=160x120:rate=25:duration=1.
    std::string d = std::to_string(seconds);
    RunTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                       "testsrc=size=" + size + ":rate=" + std::to_string(rate) + ":duration=" + d,
                       "-f", "lavfi", "-i", "sine=sample_rate=44100:duration=" + d, "-c:v", video,
                       "-c:a", audio, "-shortest", path});
}

// Format name and "type=codec" of every stream, e.g. {"format", "mpeg"},
// {"video", "mpeg1video"}, {"audio", "mp2"}, {"width", "160"}.
std::map<std::string, std::string> Probe(const std::string& path) {
    // With default=nw=1, ffprobe prints bare key=value lines, stream after stream, and each
    // stream's codec_name comes before its codec_type. So the name waits in `codec` until the type
    // arrives: codec_name=h264 then codec_type=video gives info["video"] = "h264". Other keys keep
    // their own name, so a later stream's value replaces an earlier one's.
    std::string out = RunTool("ffprobe", {"-v", "error", "-show_entries",
                                          "format=format_name:stream=codec_type,codec_name,width,"
                                          "height,channels,r_frame_rate",
                                          "-of", "default=nw=1", path});
    std::map<std::string, std::string> info;
    std::istringstream lines(out);
    std::string line, codec;
    while (std::getline(lines, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "format_name")
            info["format"] = value;
        else if (key == "codec_name")
            codec = value;
        else if (key == "codec_type")
            info[value] = codec;
        else if (value != "N/A" && value != "0/0")  // audio streams have no frame rate
            info[key] = value;
    }
    return info;
}

// The clips and the loaded library are made once and shared by the whole suite. Each test gets a
// fresh `out` folder, which several tests require to hold nothing but their own results at the
// end.
class ConversionLibrary : public ::testing::Test {
protected:
    // Makes one second each of h264/aac, flv1/mp3, h264 with PCM audio and h264 at 12 fps. It also
    // makes ten seconds of 320x240 mpeg4/aac, so the progress and stop tests have a run long
    // enough to sample. A failed library load ends set-up with the loader's message.
    static void SetUpTestSuite() {
        clips = new TempDir;
        MakeClip(Clip("h264.mp4"), "libx264", "aac", 1);
        MakeClip(Clip("flv1.flv"), "flv", "libmp3lame", 1);
        MakeClip(Clip("pcm.mov"), "libx264", "pcm_s16le", 1);
        MakeClip(Clip("12fps.mp4"), "libx264", "aac", 1, "160x120", 12);
        MakeClip(Clip("long.mp4"), "mpeg4", "aac", 10, "320x240");

        // Allocated before Load, so TearDownTestSuite can delete it whether or not loading
        // succeeds.
        library = new LoadedLibrary;
        std::string error;
        ASSERT_TRUE(library->Load(testsupport::BuildDir() + "/Wexmorl.so", &error))
            << error;
    }
    static void TearDownTestSuite() {
        delete library;
        delete clips;
    }
    static std::string Clip(const std::string& name) { return clips->file(name); }

    template <class Fn>
    static Fn Entry(const char* name) {
        // Resolved anew on every call; a missing symbol is reported with its name.
        Fn fn = library->Function<Fn>(name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }

    // StartConversion with an argument list as the program passes it.
    static int Start(const std::vector<std::string>& args) {
        // Builds a main-style argv from pointers into the strings of `args`, ending with a null
        // that argc does not count. The const_cast only fits the char** signature.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        return Entry<StartFn>("StartConversion")(static_cast<int>(args.size()), argv.data());
    }
    static std::string ErrorText() {
        // Zero-filled, so the result reads as an empty string if the library writes nothing into
        // it.
        char buffer[1024] = {};
        Entry<ErrorFn>("GetErrorText")(buffer);
        return buffer;
    }
    static int Bitrate(const std::string& path) {
        return Entry<BitrateFn>("GetVideoBitrate")(path.c_str());
    }

    // The argument list of one attempt, the video bitrate taken from the source.
    static std::vector<std::string> Arguments(int nFormat, const std::string& source,
                                              const std::string& target, bool retry,
                                              const std::string& size = "") {
        // The list begins with the build folder and a trailing slash, and BuildArguments appends
        // the rest for row `nFormat`. Bitrate is handed over as the callback, so the video bitrate
        // is read from the source through the library's own GetVideoBitrate.
        std::vector<std::string> argv = {testsupport::BuildDir() + "/"};
        BuildArguments(argv, size, "", "", "", "", nFormat, source, target, retry, &Bitrate);
        return argv;
    }

    // Names in the output folder: nothing may be left behind but the results.
    std::vector<std::string> OutputFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out.path())) names.push_back(e.path().filename());
        return names;
    }

    static TempDir* clips;
    static LoadedLibrary* library;
    TempDir out;
};

TempDir* ConversionLibrary::clips = nullptr;
LoadedLibrary* ConversionLibrary::library = nullptr;

// Converts the same h264/aac source through every listed row and checks the container and codecs
// by ffprobe's names. Each result is removed after its check, so an empty folder at the end shows
// that no row left other files behind.
TEST_F(ConversionLibrary, EveryRowFromAFittingSource) {
    struct Row {
        std::vector<int> indexes;
        const char* format;  // ffprobe's format name
        const char* video;   // codec, or "" for none
        const char* audio;
    };
    const std::vector<Row> rows = {
        {{2}, "mov,mp4,m4a,3gp,3g2,mj2", "mpeg4", "aac"},
        {{3}, "avi", "mpeg4", "mp3"},
        {{4, 5, 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 33, 34},
         "mov,mp4,m4a,3gp,3g2,mj2", "mpeg4", "aac"},
        {{16}, "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac"},  // the psp muxer's own choice
        {{6}, "mpeg", "mpeg1video", "mp2"},
        {{7}, "asf", "wmv2", "wmav2"},
        {{10}, "flv", "h264", "aac"},
        {{11}, "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac"},
        {{14}, "mp3", "", "mp3"},
        {{18, 19}, "mov,mp4,m4a,3gp,3g2,mj2", "mpeg4", "aac"},
    };
    for (const Row& row : rows) {
        for (int index : row.indexes) {
            SCOPED_TRACE("row " + std::to_string(index));
            std::string target = out.file(GetOutputFileName(index, "h264.mp4"));
            ASSERT_EQ(Start(Arguments(index, Clip("h264.mp4"), target, false)), 0) << ErrorText();
            auto info = Probe(target);
            EXPECT_EQ(info["format"], row.format);
            EXPECT_EQ(info["video"], row.video);
            EXPECT_EQ(info["audio"], row.audio);
            // Only rows 2 and 4 have their channel count checked: from the same source, row 2 must
            // give one channel and row 4 two.
            if (index == 2 || index == 4) {
                EXPECT_EQ(info["channels"], index == 2 ? "1" : "2");
            }
            fs::remove(target);
        }
    }
    EXPECT_TRUE(OutputFiles().empty());
}

// Row 4 with a size of 320x240 must scale the 160x120 source to exactly that size.
TEST_F(ConversionLibrary, SizeIsApplied) {
    std::string target = out.file("sized.mp4");
    ASSERT_EQ(Start(Arguments(4, Clip("h264.mp4"), target, false, "320x240")), 0) << ErrorText();
    auto info = Probe(target);
    EXPECT_EQ(info["width"], "320");
    EXPECT_EQ(info["height"], "240");
}

// On an flv1 source (row 9) and a PCM-audio source (row 12), the attempt without retry must fail,
// set an error text and leave no file. The retry into the same target must then succeed with mpeg4
// video and aac audio.
TEST_F(ConversionLibrary, SuperFastCopyFailsAndTheRetrySucceeds) {
    struct Case {
        int nFormat;
        const char* source;
        const char* target;
        const char* retryVideo;
    };
    for (const Case& c : std::vector<Case>{{9, "flv1.flv", "flv1.mp4", "mpeg4"},
                                          {12, "pcm.mov", "pcm.mp4", "mpeg4"}}) {
        SCOPED_TRACE(c.source);
        std::string target = out.file(c.target);
        EXPECT_NE(Start(Arguments(c.nFormat, Clip(c.source), target, false)), 0);
        EXPECT_FALSE(ErrorText().empty());
        EXPECT_TRUE(OutputFiles().empty());
        ASSERT_EQ(Start(Arguments(c.nFormat, Clip(c.source), target, true)), 0) << ErrorText();
        auto info = Probe(target);
        EXPECT_EQ(info["video"], c.retryVideo);
        EXPECT_EQ(info["audio"], "aac");
        fs::remove(target);
    }
}

// With retry set, row 10 gives flv1 video, where the first attempt in the table above gives h264.
TEST_F(ConversionLibrary, FlvRetryUsesTheFlvCodec) {
    std::string target = out.file("again.flv");
    ASSERT_EQ(Start(Arguments(10, Clip("h264.mp4"), target, true)), 0) << ErrorText();
    EXPECT_EQ(Probe(target)["video"], "flv1");
}

// Row 6, given a 12 fps source, must write MPEG-1 video at 24000/1001 frames per second.
TEST_F(ConversionLibrary, MpegFromATwelveFpsSource) {
    std::string target = out.file("12fps.mpg");
    ASSERT_EQ(Start(Arguments(6, Clip("12fps.mp4"), target, false)), 0) << ErrorText();
    auto info = Probe(target);
    EXPECT_EQ(info["video"], "mpeg1video");
    EXPECT_EQ(info["r_frame_rate"], "24000/1001");
}

// A sampler polls GetProgress every 20 ms while the ten-second clip converts on this thread.
// Readings of 100 are dropped until the first one below 100, and every reading after that is kept.
// The kept readings must never fall and must include one strictly between 0 and 100, and the value
// after the run must be 100.
TEST_F(ConversionLibrary, ProgressRisesAndEndsAt100) {
    auto getProgress = Entry<ProgressFn>("GetProgress");
    std::atomic<bool> done{false};
    std::vector<int> seen;
    std::thread sampler([&] {
        while (!done) {
            // The last run's 100 stays until this run has started.
            const int p = getProgress();
            if (!seen.empty() || p < 100) seen.push_back(p);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    int r = Start(Arguments(4, Clip("long.mp4"), out.file("long.mp4"), false));
    done = true;
    // Joining before `seen` is read makes the sampler's writes visible here.
    sampler.join();
    ASSERT_EQ(r, 0) << ErrorText();
    EXPECT_EQ(getProgress(), 100);
    ASSERT_FALSE(seen.empty());
    bool between = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
        if (seen[i] > 0 && seen[i] < 100) between = true;
    }
    EXPECT_TRUE(between);
}

// Start runs on a worker, and -100 in `result` means it has not returned yet. Scaling the
// ten-second source up to 1280x720 makes the run last long enough to be stopped midway.
TEST_F(ConversionLibrary, StopEndsTheRunAndLeavesNothing) {
    std::string target = out.file("stopped.mp4");
    std::atomic<int> result{-100};
    std::thread worker([&] {
        result = Start(Arguments(4, Clip("long.mp4"), target, false, "1280x720"));
    });
    auto getProgress = Entry<ProgressFn>("GetProgress");
    // Wait until the run is under way (the last run left 100 behind).
    for (int i = 0; i < 3000 && result == -100; ++i) {
        int p = getProgress();
        if (p > 0 && p < 100) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Read before StopConversion, so the checks below show the run was really in progress, neither
    // finished nor unstarted, when it was stopped.
    int atStop = getProgress();
    Entry<StopFn>("StopConversion")();
    worker.join();
    EXPECT_GT(atStop, 0);
    EXPECT_LT(atStop, 100);
    EXPECT_NE(result, 0);
    EXPECT_EQ(ErrorText(), "Conversion stopped");
    EXPECT_TRUE(OutputFiles().empty());
}

// Three inputs must each be refused with an error text and no target: an http address on the
// loopback interface, an HLS playlist and an ffconcat list. The last two are named .mp4 and point
// at a real clip. The two files counted at the end are those lists themselves.
TEST_F(ConversionLibrary, RefusesInputsThatAreNotLocalMediaFiles) {
    // A playlist and a concat list named ".mp4" that point at a real clip.
    std::string playlist = out.write("list.mp4",
                                     "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n"
                                     "#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:1.0,\n" +
                                         Clip("h264.mp4") + "\n#EXT-X-ENDLIST\n");
    std::string concat = out.write("concat.mp4", "ffconcat version 1.0\nfile '" + Clip("h264.mp4") + "'\n");
    for (const std::string& source : {std::string("http://127.0.0.1:9/clip.mp4"), playlist, concat}) {
        SCOPED_TRACE(source);
        std::string target = out.file("result.avi");
        EXPECT_NE(Start(Arguments(3, source, target, false)), 0);
        EXPECT_FALSE(ErrorText().empty());
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(OutputFiles().size(), 2u);
}

// The folder and file names hold spaces, a semicolon, a pipe, both quote marks and $(x), all of
// which a shell would interpret. The conversion must still succeed and write mpeg4 video at that
// exact path.
TEST_F(ConversionLibrary, PathsWithOddCharacters) {
    const std::string odd = "a b;c|d'e\"f $(x)";
    fs::create_directories(out.path() / odd);
    std::string source = (out.path() / odd / (odd + ".mp4")).string();
    fs::copy_file(Clip("h264.mp4"), source);
    std::string target = (out.path() / odd / (odd + ".avi")).string();
    ASSERT_EQ(Start(Arguments(3, source, target, false)), 0) << ErrorText();
    EXPECT_EQ(Probe(target)["video"], "mpeg4");
}

// An existing target is refused with "File already exists" and its content is kept. Then row 0,
// with the source as its own target, must fail without changing the source's size. The two files
// left are taken.mp4 and self.mp4.
TEST_F(ConversionLibrary, NeverReplacesAnExistingFile) {
    std::string target = out.write("taken.mp4", "keep me");
    EXPECT_NE(Start(Arguments(4, Clip("h264.mp4"), target, false)), 0);
    EXPECT_EQ(ErrorText(), "File already exists");
    EXPECT_EQ(ReadFile(target), "keep me");

    // Row 0 into the source's own folder: the target is the source.
    std::string source = out.file("self.mp4");
    fs::copy_file(Clip("h264.mp4"), source);
    const auto before = fs::file_size(source);
    EXPECT_NE(Start(Arguments(0, source, source, false)), 0);
    EXPECT_EQ(fs::file_size(source), before);
    EXPECT_EQ(OutputFiles().size(), 2u);
}

// GetVideoBitrate must be positive for both video clips. It must be -1 for a file that does not
// exist and for an mp3 without video, which row 14 makes first.
TEST_F(ConversionLibrary, VideoBitrate) {
    EXPECT_GT(Bitrate(Clip("h264.mp4")), 0);
    EXPECT_GT(Bitrate(Clip("flv1.flv")), 0);
    std::string audioOnly = out.file("tone.mp3");
    ASSERT_EQ(Start(Arguments(14, Clip("h264.mp4"), audioOnly, false)), 0) << ErrorText();
    EXPECT_EQ(Bitrate(audioOnly), -1);
    EXPECT_EQ(Bitrate(out.file("missing.mp4")), -1);
}

}  // namespace

namespace {

// The children of a process (of all its threads).
std::vector<pid_t> ChildrenOf(pid_t pid) {
    // Each thread has its own children file listing the processes it started, so every task is
    // read, because the conversion runs on a worker thread rather than the main one. The
    // error_code makes a vanished process give an empty list instead of an exception.
    std::vector<pid_t> children;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::istringstream list(ReadFile(task.path().string() + "/children"));
        for (pid_t child; list >> child;) children.push_back(child);
    }
    return children;
}

// Running: it exists and is no zombie.
bool IsRunning(pid_t pid) {
    // The state letter follows the ')' that closes the command name, and rfind takes the last one
    // because the name may itself contain ')'. For "123 (ffmpeg) Z ..." the character two past it
    // is 'Z', a zombie, counted as not running. An empty read also gives false.
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

}  // namespace

// The program dies (killed) in the middle of a conversion: its ffmpeg ends
// with it, and nothing of the unfinished output is left in the folder.
TEST_F(ConversionLibrary, KillingTheProgramEndsFfmpegAndLeavesNothing) {
    // The forked host runs Start on a thread and is killed with SIGKILL half a second after its
    // ffmpeg child appears, so the library gets no chance to clean up. ffmpeg must then end within
    // about 3 s, and no output file may remain.
    const auto args = Arguments(4, Clip("long.mp4"), out.file("killed.mp4"), false, "1280x720");
    const pid_t host = fork();  // stands for the program, converting on a worker thread
    if (host == 0) {
        // _exit skips the test framework's exit handling in the forked copy.
        std::thread([&] { Start(args); }).join();
        _exit(0);
    }
    ASSERT_GT(host, 0);
    pid_t ffmpeg = -1;
    // Waits up to 1000 × 10 ms for a child whose executable file is named ffmpeg.
    for (int i = 0; i < 1000 && ffmpeg < 0; ++i) {
        for (pid_t child : ChildrenOf(host))
            if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe").filename() == "ffmpeg") ffmpeg = child;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(ffmpeg, 0) << "no ffmpeg started";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // it is writing now
    kill(host, SIGKILL);
    int status = 0;
    waitpid(host, &status, 0);

    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        ended = !IsRunning(ffmpeg);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended) << "ffmpeg " << ffmpeg << " outlived the program";
    // A leftover ffmpeg is killed so it does not outlive the test.
    if (!ended) kill(ffmpeg, SIGKILL);
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{});
}

// Each failure must give its fixed plain message and leave no target: row 14 on a source with only
// video, row 4 on a text file named .mp4, and row 3 writing into a read-only folder. The last case
// runs as the unprivileged user. Its callback returns 0 only when Start fails with the matching
// text, 1 if Start succeeded and 2 for another text.
TEST_F(ConversionLibrary, CommonFailuresAreSaidInPlainWords) {
    // A folder the unprivileged user owns, with a source it can read and a
    // target folder it cannot write (checked as that user: root writes anywhere).
    TempDir mine;
    testsupport::GiveToUnprivileged(mine.path().string());
    RunTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1",
                       "-c:v", "mpeg4", mine.file("silent.avi")});
    const std::string broken = mine.write("broken.mp4", "not a video at all");
    const std::string readable = mine.write("h264.mp4", ReadFile(Clip("h264.mp4")));
    fs::create_directories(mine.file("locked"));
    testsupport::GiveToUnprivileged(mine.file("locked"));
    ::chmod(mine.file("locked").c_str(), 0555);

    const struct {
        int nFormat;
        std::string source, target;
        bool unprivileged;
        const char* says;
    } cases[] = {
        {14, mine.file("silent.avi"), out.file("silent.mp3"), false, "The source has no audio track"},
        {4, broken, out.file("broken.mp4"), false, "The source is damaged or is not a media file"},
        {3, readable, mine.file("locked/h264.avi"), true, "The folder cannot be written"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> args = Arguments(c.nFormat, c.source, c.target, true);
        if (c.unprivileged) {
            EXPECT_EQ(testsupport::RunUnprivileged([&] {
                          if (Start(args) == 0) return 1;
                          return ErrorText() == c.says ? 0 : 2;
                      }),
                      0)
                << c.says;
        } else {
            EXPECT_NE(Start(args), 0) << c.says;
            EXPECT_EQ(ErrorText(), c.says);
        }
        EXPECT_FALSE(fs::exists(c.target)) << c.target;
    }
}
