#include "explorer/info_field.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

const std::string kExampleLine =
    "File: D:/Clips/My_trip.mp4|duration: 00:02:31.04|avg.bitrate: 1520 kb/s|"
    "Video: h264, yuv420p, 1280x720, 29.97 fps|Audio: aac, 44100 Hz, stereo|";

TEST(GetInfoField, CutsFieldsByKeyAndSeparators) {
    const std::string info = InfoTextFromLine(kExampleLine);
    struct Case {
        const char* key;
        int skip;
        const char* value;
    } cases[] = {
        {"duration:", 0, "00:02:31.04"},
        {"Video:", 0, "h264"},
        {"Video:", 2, "1280x720"},
        {"Audio:", 2, "stereo"},
        {"avg.bitrate:", 0, "1520 kb/s"},
        {"video:", 0, ""},        // keys are case-sensitive
        {"Missing:", 0, ""},
        {"Audio:", 9, ""},        // skipped past the last separator
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetInfoField(info, c.key, c.skip), c.value) << c.key << " " << c.skip;
    // A value without a separator after it is empty; the first occurrence wins.
    EXPECT_EQ(GetInfoField("Video: h264", "Video:", 0), "");
    EXPECT_EQ(GetInfoField("a: 1, a: 2, ", "a:", 0), "1");
}

TEST(ParseMediaInfo, FillsTheFieldTable) {
    const MediaInfoFields f = ParseMediaInfo(InfoTextFromLine(kExampleLine));
    EXPECT_EQ(f.title, "My trip");
    EXPECT_EQ(f.length, "00:02:31.04");
    EXPECT_EQ(f.width, "1280");
    EXPECT_EQ(f.height, "720");
    EXPECT_EQ(f.frameRate, "29.97 frames/second");
    EXPECT_EQ(f.video, "h264");
    EXPECT_EQ(f.bitrate, "1520 kbps");
    EXPECT_EQ(f.audio, "aac, 44100 Hz, stereo");
}

TEST(ParseMediaInfo, MissingAndOddFields) {
    // Height keeps what follows it; no " fps", no audio, no file.
    MediaInfoFields f = ParseMediaInfo(InfoTextFromLine("Video: h264, yuv420p, 720x576 [SAR 16:15]|"));
    EXPECT_EQ(f.width, "720");
    EXPECT_EQ(f.height, "576 [SAR 16:15]");
    EXPECT_EQ(f.frameRate, " frames/second");
    EXPECT_EQ(f.audio, ", , ");
    EXPECT_EQ(f.title, "");
    // No "x" in the size: everything is the height.
    f = ParseMediaInfo("Video: a, b, 640, ");
    EXPECT_EQ(f.width, "");
    EXPECT_EQ(f.height, "640");
    // The title: underscores become blanks, blanks trimmed.
    f = ParseMediaInfo("File: /v/_a_b_.webm, ");
    EXPECT_EQ(f.title, "a b");
}

TEST(ReadInfoFile, StampsLoseLineEndsAndLongLinesSpill) {
    testsupport::TempDir dir;
    InfoFile nfo;
    ASSERT_TRUE(ReadInfoFile(dir.write("a.nfo", "line|\r\n00:01:23\r\n00:02:00\n"), nfo));
    EXPECT_EQ(nfo.line1, "line|\r\n");
    EXPECT_EQ(nfo.stamps[0], "00:01:23");
    EXPECT_EQ(nfo.stamps[1], "00:02:00");
    EXPECT_EQ(nfo.stamps[2], "");

    // 999 characters with the line end fit; one more spills into the stamps.
    ASSERT_TRUE(ReadInfoFile(dir.write("b.nfo", std::string(998, 'x') + "\nA\n"), nfo));
    EXPECT_EQ(nfo.stamps[0], "A");
    ASSERT_TRUE(ReadInfoFile(dir.write("c.nfo", std::string(999, 'x') + "\nA\n"), nfo));
    EXPECT_EQ(nfo.stamps[0], "");
    EXPECT_EQ(nfo.stamps[1], "A");

    EXPECT_FALSE(ReadInfoFile(dir.file("none.nfo"), nfo));
}

}  // namespace
