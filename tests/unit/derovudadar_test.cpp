// The thumbnail executable on clips made here with ffmpeg: what it writes must
// read back, through the pane's own field reader, as ffprobe sees the file.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "explorer/info_field.h"
#include "explorer/thumbnail_image.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

// An empty path is reported as a missing tool, naming the tool.
std::string Tool(const char* name) {
    const std::string path = FindSystemTool(name);
    EXPECT_FALSE(path.empty()) << name << " is not installed";
    return path;
}

// Returns the exit code, or -1 if the process did not start. Stdout is piped only when `out` is
// given and stderr is discarded. A non-empty dataHome sets XDG_DATA_HOME for the child, which
// keeps the thumbnails under each test's own home.
int RunTool(const std::string& program, const std::vector<std::string>& args,
            std::string* out = nullptr, const std::string& dataHome = {}) {
    SpawnOptions o;
    o.stdoutTo = out ? OutputTo::Pipe : OutputTo::Null;
    o.stderrTo = OutputTo::Null;
    if (!dataHome.empty()) o.environment = {{"XDG_DATA_HOME", dataHome}};
    ChildProcess child = SpawnProcess(program, args, o);
    if (!child.Started()) return -1;
    if (out) child.ReadOutput(out, nullptr);
    child.Wait();
    return child.ExitCode();
}

// The container and its first video and audio stream, as ffprobe reports them
// ("duration", "video.width", "audio.sample_rate", ...).
std::map<std::string, std::string> Probe(const std::string& clip) {
    std::map<std::string, std::string> facts;
    const std::pair<const char*, const char*> parts[] = {
        {"", "format=duration,bit_rate"},
        {"v:0", "stream=codec_name,width,height,avg_frame_rate"},
        {"a:0", "stream=codec_name,sample_rate"}};
    for (const auto& [select, entries] : parts) {
        std::vector<std::string> args = {"-v", "error", "-show_entries", entries, "-of", "default=nw=1"};
        if (*select) args.insert(args.end(), {"-select_streams", select});
        args.push_back(clip);
        std::string out;
        RunTool(Tool("ffprobe"), args, &out);
        const std::string prefix = !*select ? "" : select[0] == 'v' ? "video." : "audio.";
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (const size_t eq = line.find('='); eq != std::string::npos)
                facts[prefix + line.substr(0, eq)] = line.substr(eq + 1);
    }
    return facts;
}

// ffprobe's seconds as "HH:MM:SS.cc", its rational rate as "29.97" or "25".
std::string Hms(const std::string& seconds) {
    // Rounds to centiseconds first: "3.003000" gives 300, hence "00:00:03.00".
    const long long cs = std::llround(std::stod(seconds) * 100);
    char buf[32];
    snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%02lld", cs / 360000, cs / 6000 % 60,
             cs / 100 % 60, cs % 100);
    return buf;
}
std::string Rate(const std::string& rational) {
    // "30000/1001" is 29.97003, whose hundredths round to 2997, not a multiple of 100, so two
    // decimals give "29.97". "25/1" gives 2500 and prints "25".
    const size_t slash = rational.find('/');
    const double r = std::stod(rational.substr(0, slash)) / std::stod(rational.substr(slash + 1));
    char buf[32];
    snprintf(buf, sizeof buf, std::lround(r * 100) % 100 ? "%.2f" : "%.0f", r);
    return buf;
}

// A 24-bit bottom-up BMP as written by the executable.
RgbImage LoadBmp24(const std::string& path) {
    // Reads the little-endian header: data offset at 10, width at 18, height at 22 and bits per
    // pixel at 28. It returns an empty image for a short file, a wrong signature, another depth or
    // truncated pixels. Rows are padded to four bytes, so width 5 gives 15 bytes padded to 16. The
    // file's last row is the picture's top and each pixel is stored blue first, hence h - 1 - y
    // and 2 - c.
    const std::string d = ReadFile(path);
    RgbImage img;
    if (d.size() < 54 || d.compare(0, 2, "BM") != 0) return img;
    auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8 |
               uint32_t(uint8_t(d[o + 2])) << 16 | uint32_t(uint8_t(d[o + 3])) << 24;
    };
    const int w = int(u32(18)), h = int(u32(22));
    const size_t offset = u32(10), row = (size_t(w) * 3 + 3) & ~size_t(3);
    if (uint8_t(d[28]) != 24 || d.size() < offset + row * h) return img;
    img.width = w;
    img.height = h;
    img.rgb.resize(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img.rgb[(size_t(y) * w + x) * 3 + c] = d[offset + (h - 1 - y) * row + x * 3 + 2 - c];
    return img;
}

// The seven source clips are made once for the suite; each test gets its own m_home, used as the
// executable's data home.
class Derovudadar : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        const std::string src = "testsrc2=size=192x108:rate=";
        const std::vector<std::pair<std::string, std::vector<std::string>>> clips = {
            {"h264.mp4", {"-f", "lavfi", "-i", src + "30000/1001:duration=3", "-f", "lavfi", "-i",
                          "sine=duration=3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                          "-shortest"}},
            {"vp9.webm", {"-f", "lavfi", "-i", src + "25:duration=3", "-f", "lavfi", "-i",
                          "sine=duration=3:sample_rate=48000", "-c:v", "libvpx-vp9", "-deadline",
                          "realtime", "-c:a", "libopus", "-shortest"}},
            {"mpeg4.avi", {"-f", "lavfi", "-i", src + "24:duration=3", "-f", "lavfi", "-i",
                           "sine=duration=3", "-c:v", "mpeg4", "-c:a", "libmp3lame", "-shortest"}},
            {"flv1.flv", {"-f", "lavfi", "-i", src + "25:duration=3", "-f", "lavfi", "-i",
                          "sine=duration=3:sample_rate=22050", "-c:v", "flv", "-c:a", "libmp3lame",
                          "-shortest"}},
            // The first fifth black, one keyframe only: the 15 % point falls in the dark.
            {"dark.mp4", {"-f", "lavfi", "-i",
                          "color=black:size=192x108:rate=25:duration=1[b];" + src +
                              "25:duration=4[t];[b][t]concat=n=2:v=1:a=0",
                          "-c:v", "libx264", "-g", "250", "-pix_fmt", "yuv420p"}},
            // 200 s with a keyframe every 20 s, as long-GOP downloads often are.
            {"longgop.mp4", {"-f", "lavfi", "-i", "testsrc2=size=96x54:rate=25:duration=200", "-c:v",
                             "libx264", "-preset", "ultrafast", "-g", "500", "-keyint_min", "500",
                             "-sc_threshold", "0", "-pix_fmt", "yuv420p"}},
            // One keyframe only: the three points still show three pictures.
            {"onekey.mp4", {"-f", "lavfi", "-i", src + "25:duration=4", "-c:v", "libx264", "-g",
                            "250", "-pix_fmt", "yuv420p"}},
        };
        // Each clip's command is quiet and overwriting, takes the clip's own arguments, then the
        // output path. A failed encode stops set-up with the clip's name.
        for (const auto& [name, args] : clips) {
            std::vector<std::string> a = {"-v", "error", "-y"};
            a.insert(a.end(), args.begin(), args.end());
            a.push_back(s_dir->file(name));
            ASSERT_EQ(RunTool(Tool("ffmpeg"), a), 0) << name;
        }
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    static std::string Clip(const char* name) { return s_dir->file(name); }
    // The first argument given to the executable appears as the folder name below the data home.
    std::string Thumbs() const { return m_home.file("Quorvane/Thumbnails/"); }
    int Make(const std::string& video) {
        return RunTool(OwnProgramPath(GetProgramFolder(), "Derovudadar"), {"Quorvane", video},
                       nullptr, m_home.path().string());
    }
    // Empty when the executable never created the folder.
    std::vector<std::string> ThumbFiles() const {
        std::vector<std::string> names;
        if (fs::exists(Thumbs()))
            for (const auto& e : fs::directory_iterator(Thumbs())) names.push_back(e.path().filename());
        return names;
    }

    static TempDir* s_dir;
    TempDir m_home;
};
TempDir* Derovudadar::s_dir = nullptr;

// For five clips, the first line of the written .nfo, parsed as the pane parses it, must agree
// with ffprobe. The title is the file stem and the bitrate is whole kbps, so 123456 b/s gives "123
// kbps". A clip without audio has empty audio fields. Every stamp must be eight characters, and
// none of the strip's three thirds may be blank, which dark.mp4 tests with its black first second.
TEST_F(Derovudadar, InformationMatchesProbeAndStripHasNoBlankThird) {
    for (const char* name : {"h264.mp4", "vp9.webm", "mpeg4.avi", "flv1.flv", "dark.mp4"}) {
        SCOPED_TRACE(name);
        const std::string clip = Clip(name);
        ASSERT_EQ(Make(clip), 0);
        const std::string stem = fs::path(name).stem();
        InfoFile nfo;
        ASSERT_TRUE(ReadInfoFile(Thumbs() + stem + "_s.nfo", nfo));
        const std::string info = InfoTextFromLine(nfo.line1);
        const MediaInfoFields f = ParseMediaInfo(info);
        auto p = Probe(clip);

        EXPECT_EQ(f.title, stem);
        EXPECT_EQ(f.length, Hms(p["duration"]));
        EXPECT_EQ(f.width, p["video.width"]);
        EXPECT_EQ(f.height, p["video.height"]);
        EXPECT_EQ(f.frameRate, Rate(p["video.avg_frame_rate"]) + " frames/second");
        EXPECT_EQ(f.video, p["video.codec_name"]);
        EXPECT_EQ(f.bitrate, std::to_string(std::stoll(p["bit_rate"]) / 1000) + " kbps");
        if (p.count("audio.codec_name")) {
            EXPECT_EQ(GetInfoField(info, "Audio:", 0), p["audio.codec_name"]);
            EXPECT_EQ(GetInfoField(info, "Audio:", 1), p["audio.sample_rate"] + " Hz");
        } else {
            EXPECT_EQ(f.audio, ", , ");
        }
        for (const std::string& stamp : nfo.stamps) EXPECT_EQ(stamp.size(), 8u) << stamp;

        const RgbImage strip = LoadBmp24(Thumbs() + stem + "_s.bmp");
        ASSERT_GT(strip.width, 0);
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(IsFrameBlank(strip, k)) << "third " << k;
    }
}

// Stamps are read as whole seconds. Each must be at most half a second past its point and later
// than one keyframe interval plus a second before it, so longgop's frame 0 must lie above 9 and at
// most at 30.5. Neighbouring stamps must differ, which onekey.mp4 passes only if it shows pictures
// other than its single keyframe.
TEST_F(Derovudadar, EachFrameIsTheKeyframeBeforeItsPointOrThePointItself) {
    struct Case {
        const char* clip;
        double points[3];  // 15, 50 and 85 % of the length
        double gop;        // seconds between keyframes
    } cases[] = {
        {"longgop.mp4", {30, 100, 170}, 20},
        {"onekey.mp4", {0.6, 2.0, 3.4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        ASSERT_EQ(Make(Clip(c.clip)), 0);
        InfoFile nfo;
        ASSERT_TRUE(ReadInfoFile(Thumbs() + fs::path(c.clip).stem().string() + "_s.nfo", nfo));
        for (int k = 0; k < 3; ++k) {
            int h = 0, m = 0, sec = 0;
            ASSERT_EQ(std::sscanf(nfo.stamps[k].c_str(), "%d:%d:%d", &h, &m, &sec), 3) << nfo.stamps[k];
            const double at = h * 3600 + m * 60 + sec;  // whole seconds
            EXPECT_LE(at, c.points[k] + 0.5) << "frame " << k << " shows " << nfo.stamps[k];
            EXPECT_GT(at, c.points[k] - c.gop - 1) << "frame " << k << " shows " << nfo.stamps[k];
            if (k > 0) {
                EXPECT_NE(nfo.stamps[k], nfo.stamps[k - 1]) << "frame " << k;
            }
        }
    }
}

// The path holds a pipe, commas, an "Audio:" field and a newline. The .nfo must still have exactly
// four newlines, and the audio fields stay empty because dark.mp4 has no audio. The title must
// begin "my trip", so the underscore reads back as a space.
TEST_F(Derovudadar, PathThatLooksLikeFieldsCannotBreakTheLine) {
    // No audio stream, so a stray "Audio:" in the path would be read as one.
    const std::string odd = s_dir->file("my_trip|x, Audio: mp3, 1 Hz, \nend.mp4");
    fs::copy_file(Clip("dark.mp4"), odd, fs::copy_options::overwrite_existing);
    ASSERT_EQ(Make(odd), 0);
    const std::string text = ReadFile(Thumbs() + "my_trip|x, Audio: mp3, 1 Hz, \nend_s.nfo");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    InfoFile nfo;
    ASSERT_TRUE(ReadInfoFile(Thumbs() + "my_trip|x, Audio: mp3, 1 Hz, \nend_s.nfo", nfo));
    const MediaInfoFields f = ParseMediaInfo(InfoTextFromLine(nfo.line1));
    EXPECT_EQ(f.audio, ", , ");
    EXPECT_EQ(f.width, "192");
    EXPECT_EQ(f.title.rfind("my trip", 0), 0u) << f.title;
    EXPECT_EQ(nfo.stamps[2].size(), 8u);
}

// There are five inputs: 4 KiB of one repeated byte plus text, an HLS playlist and an ffconcat
// list both named .mp4, a missing file, and a folder. Each must give an exit code other than 0 and
// 2 and leave no thumbnail file.
TEST_F(Derovudadar, RefusesWhatIsNoLocalMediaAndLeavesNothing) {
    const std::string garbage = m_home.write("in/junk.mp4", std::string(4096, '\x5a') + "garbage");
    const std::string playlist = m_home.write(
        "in/list.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3.0,\n" + Clip("h264.mp4") +
                           "\n#EXT-X-ENDLIST\n");
    const std::string concat =
        m_home.write("in/cat.mp4", "ffconcat version 1.0\nfile '" + Clip("h264.mp4") + "'\n");
    for (const std::string& input :
         {garbage, playlist, concat, m_home.file("in/missing.mp4"), m_home.file("in")}) {
        SCOPED_TRACE(input);
        const int code = Make(input);
        EXPECT_NE(code, 0);
        EXPECT_NE(code, 2);
        EXPECT_TRUE(ThumbFiles().empty());
    }
}

// A missing video argument and a first argument of "../x" are both refused with exit code 1, and
// nothing named x appears in the home.
TEST_F(Derovudadar, BadCommandLineIsRefused) {
    const std::string exe = OwnProgramPath(GetProgramFolder(), "Derovudadar");
    EXPECT_EQ(RunTool(exe, {"Quorvane"}, nullptr, m_home.path().string()), 1);
    EXPECT_EQ(RunTool(exe, {"../x", Clip("h264.mp4")}, nullptr, m_home.path().string()), 1);
    EXPECT_FALSE(fs::exists(m_home.file("x")));
}

}  // namespace
