/*
 * Unit tests for BuildArguments, which appends an encoder command line to argv, and for
 * GetOutputFileName and IsSeparatorFormat. They check each format row's options on the first
 * attempt and on the retry. They also check the video bitrate rules, including "x" multipliers of
 * the source bitrate, which is taken from a callback.
 */
#include "conversion/argument_list.h"

#include <gtest/gtest.h>

#include "conversion/format_table.h"

namespace {

using Args = std::vector<std::string>;

const std::string kFolder = "/opt/quorvane/";
const std::string kSource = "/in/clip.flv";
const std::string kTarget = "/out/clip.mp4";

// Builds one attempt with a fixed video bitrate "600", so only the row's
// options stand between the source and "-b:v".
Args FormatOptions(int nFormat, bool bRetry) {
    // The caller seeds argv with the program folder; BuildArguments appends after it.
    Args argv = {kFolder};
    BuildArguments(argv, "", "", "", "", "600", nFormat, kSource, kTarget, bRetry, nullptr);
    // folder, -y, -i, source | options | -b:v, 600k, target
    EXPECT_GE(argv.size(), 7u);
    // Drops the first four entries and the last three, leaving only the row options. For example,
    // row 3 yields {"-ac", "2"}.
    return Args(argv.begin() + 4, argv.end() - 3);
}

// Both paths are quoted, and the audio bitrate "128" becomes "-b:a", "128k" after the video pair.
TEST(ArgumentList, WorkedExample) {
    Args argv = {kFolder};
    BuildArguments(argv, "", "", "", "128", "600", 4, "/in/clip.flv", "/out/clip.mp4", false,
                   nullptr);
    EXPECT_EQ(argv, (Args{kFolder, "-y", "-i", "\"/in/clip.flv\"", "-vcodec", "mpeg4", "-ac", "2",
                          "-b:v", "600k", "-b:a", "128k", "\"/out/clip.mp4\""}));
}

// The expected order is row options, then -b:v, -s, -r, -ar, -b:a, and the target last.
TEST(ArgumentList, AllSettingsInOrder) {
    Args argv = {kFolder};
    BuildArguments(argv, "640x480", "25", "44100", "128", "1200", 3, kSource, "/out/clip.avi", false,
                   nullptr);
    EXPECT_EQ(argv, (Args{kFolder, "-y", "-i", "\"/in/clip.flv\"", "-ac", "2", "-b:v", "1200k",
                          "-s", "640x480", "-r", "25", "-ar", "44100", "-b:a", "128k",
                          "\"/out/clip.avi\""}));
}

TEST(ArgumentList, EveryRowBothAttempts) {
    const Args mp4 = {"-vcodec", "mpeg4", "-ac", "2"};
    const Args copy = {"-vcodec", "copy", "-acodec", "copy"};
    const Args none = {};
    struct Row {
        int index;
        const char* ext;
        Args first;
        Args retry;
    };
    // Rows 9, 10, 11, 12 and 16 differ between the attempts: the first attempt copies streams, or
    // only sets a format, while the retry re-encodes. The last two rows, -1 and kFormatCount, lie
    // outside the table.
    const std::vector<Row> rows = {
        {0, "", none, none},
        {1, ".mp4", none, none},
        {2, ".3gp", {"-vcodec", "mpeg4", "-acodec", "aac", "-strict", "experimental", "-ac", "1"},
         {"-vcodec", "mpeg4", "-acodec", "aac", "-strict", "experimental", "-ac", "1"}},
        {3, ".avi", {"-ac", "2"}, {"-ac", "2"}},
        {4, ".mp4", mp4, mp4},
        {5, ".mp4", mp4, mp4},
        {6, ".mpg", {"-vcodec", "mpeg1video", "-acodec", "mp2", "-ac", "2"},
         {"-vcodec", "mpeg1video", "-acodec", "mp2", "-ac", "2"}},
        {7, ".wmv", {"-vcodec", "wmv2", "-acodec", "wmav2", "-ac", "2", "-f", "asf"},
         {"-vcodec", "wmv2", "-acodec", "wmav2", "-ac", "2", "-f", "asf"}},
        {8, ".mp4", none, none},
        {9, ".mp4", copy, {"-vcodec", "mpeg4"}},
        {10, ".flv", copy, {"-vcodec", "flv"}},
        {11, ".mov", copy, {"-vcodec", "mpeg4"}},
        {12, ".mp4", copy, {"-vcodec", "mpeg4"}},
        {13, ".mp4", none, none},
        {14, ".mp3", {"-acodec", "libmp3lame", "-ac", "2"}, {"-acodec", "libmp3lame", "-ac", "2"}},
        {15, ".mp4", none, none},
        {16, ".mp4", {"-f", "psp"}, {"-vcodec", "mpeg4", "-f", "psp"}},
        {17, ".mp4", none, none},
        {18, ".mov", {"-vcodec", "mpeg4", "-ac", "2", "-f", "mov"},
         {"-vcodec", "mpeg4", "-ac", "2", "-f", "mov"}},
        {19, ".mov", {"-vcodec", "mpeg4", "-ac", "2", "-f", "mov"},
         {"-vcodec", "mpeg4", "-ac", "2", "-f", "mov"}},
        {20, ".mp4", none, none},
        {21, ".mp4", mp4, mp4}, {22, ".mp4", mp4, mp4}, {23, ".mp4", mp4, mp4},
        {24, ".mp4", mp4, mp4}, {25, ".mp4", mp4, mp4}, {26, ".mp4", mp4, mp4},
        {27, ".mp4", mp4, mp4},
        {28, ".mp4", none, none},
        {29, ".mp4", mp4, mp4}, {30, ".mp4", mp4, mp4}, {31, ".mp4", mp4, mp4},
        {32, ".mp4", none, none},
        {33, ".mp4", mp4, mp4}, {34, ".mp4", mp4, mp4},
        {-1, ".mp4", none, none},
        {35, ".mp4", none, none},
    };
    // That is one row for each of the kFormatCount formats, plus the two out-of-range indices.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kFormatCount) + 2);
    for (const Row& row : rows) {
        SCOPED_TRACE("row " + std::to_string(row.index));
        EXPECT_EQ(FormatOptions(row.index, false), row.first);
        EXPECT_EQ(FormatOptions(row.index, true), row.retry);
        std::string name = GetOutputFileName(row.index, "clip.flv");
        // Only row 0 keeps the source name. Every other row, including the out-of-range ones,
        // swaps in its extension.
        EXPECT_EQ(name, row.index == 0 ? "clip.flv" : std::string("clip") + row.ext);
        // A row counts as a separator only when it is in range and its table text is "-".
        EXPECT_EQ(IsSeparatorFormat(row.index), std::string(GetConversionFormat(row.index).text) == "-" &&
                                                     row.index >= 0 && row.index < kFormatCount);
    }
}

TEST(ArgumentList, OutputNames) {
    EXPECT_EQ(GetOutputFileName(4, "a.b.flv"), "a.b.mp4");
    EXPECT_EQ(GetOutputFileName(4, "noext"), "noext.mp4");
    // Only the text after the last dot is replaced, whatever its case.
    EXPECT_EQ(GetOutputFileName(14, "song.final.MOV"), "song.final.mp3");
    EXPECT_EQ(GetOutputFileName(0, "a.b.flv"), "a.b.flv");
    EXPECT_EQ(GetOutputFileName(-1, "a.flv"), "a.mp4");
}

TEST(ArgumentList, VideoBitrateRules) {
    struct Case {
        const char* value;
        int nFormat;
        int sourceBitrate;
        Args expected;  // the "-b:v" pair, or nothing
        bool queried;
    };
    // The tests expect "x15" to take 801 × 1.5 = 1201.5 down to "1201k", and -1 × 1.5 to give
    // "-1k". An upper-case "X15" passes through literally without a query. "x17" queries the
    // source but adds no pair. Rows 9 and 12 get no pair and no query when the value is empty.
    const std::vector<Case> cases = {
        {"", 4, 800, {"-b:v", "800k"}, true},
        {"", -1, 800, {"-b:v", "800k"}, true},
        {"", 8, 800, {"-b:v", "800k"}, true},
        {"", 9, 800, {}, false},
        {"", 12, 800, {}, false},
        {"600", 10, 800, {"-b:v", "600k"}, false},
        {"x15", 4, 801, {"-b:v", "1201k"}, true},
        {"x20", 4, 801, {"-b:v", "1602k"}, true},
        {"X15", 4, 801, {"-b:v", "X15k"}, false},
        {"x17", 4, 801, {}, true},
        {"", 4, -1, {"-b:v", "-1k"}, true},
        {"x15", 4, -1, {"-b:v", "-1k"}, true},
        {"x20", 4, -1, {"-b:v", "-2k"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("value '") + c.value + "' row " + std::to_string(c.nFormat));
        bool queried = false;
        std::string queriedPath;
        Args argv = {kFolder};
        BuildArguments(argv, "", "", "", "", c.value, c.nFormat, kSource, kTarget, false,
                       [&](const std::string& path) {
                           queried = true;
                           queriedPath = path;
                           return c.sourceBitrate;
                       });
        // The expected pair sits immediately before the target, which is the final element.
        Args tail(argv.end() - 1 - static_cast<long>(c.expected.size()), argv.end() - 1);
        EXPECT_EQ(tail, c.expected);
        EXPECT_EQ(queried, c.queried);
        if (queried) {
            EXPECT_EQ(queriedPath, kSource);
        }
        if (c.expected.empty()) {
            // With no pair expected, the entry two before the target must not be a leftover
            // "-b:v".
            EXPECT_NE(argv[argv.size() - 3], "-b:v");
        }
    }
}

// The callback is null here, so the test also shows that an empty bitrate on this retry neither
// queries nor adds -b:v.
TEST(ArgumentList, SuperFastRetryWithoutBitrateReencodesAlone) {
    Args argv = {kFolder};
    BuildArguments(argv, "", "", "", "", "", 12, "/in/a.mov", "/out/a.mp4", true, nullptr);
    EXPECT_EQ(argv, (Args{kFolder, "-y", "-i", "\"/in/a.mov\"", "-vcodec", "mpeg4",
                          "\"/out/a.mp4\""}));
}

}  // namespace
