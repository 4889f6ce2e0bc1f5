/*
 * Tests the thumbnail cache rules. Purging deletes files modified on an earlier local day than
 * now, a strip counts as fresh only when modified today, and strip and info files are named after
 * a video's stem, cut to fit a file name. Times are set on real files with utimes, so the checks
 * use actual modification times.
 */
#include "explorer/thumbnail_cache.h"
#include "explorer/thumbnail_names.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The local time of year/day-of-year (0-based), noon.
std::time_t LocalDay(int year, int yday) {
    // mktime normalises a tm_mday past the end of January, so 1 plus yday lands yday days after 1
    // January. Noon keeps a one-hour daylight-saving shift from moving the time to another day,
    // and tm_isdst -1 lets mktime decide.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = 0;
    t.tm_mday = 1 + yday;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

void Touch(const std::string& path, std::time_t when) {
    // Both the access time and the modification time are set to when.
    struct timeval tv[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimes(path.c_str(), tv), 0);
}

// Days are compared by year and day of year. A later year with an earlier day is deleted, while a
// later year with a later day is kept. A file in a subfolder survives even though it is very old.
TEST(PurgeThumbnailCache, DeletesFilesOfEarlierDaysOnly) {
    testsupport::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    const std::time_t now = LocalDay(2026, 200);
    struct Entry {
        const char* name;
        std::time_t modified;
        bool kept;
    } entries[] = {
        {"yesterday_s.bmp", LocalDay(2026, 199), false},
        {"today_s.bmp", LocalDay(2026, 200) - 3600, true},
        {"lastyear_s.nfo", LocalDay(2025, 200), false},
        {"later_year_earlier_day_s.bmp", LocalDay(2027, 150), false},
        {"later_year_later_day_s.bmp", LocalDay(2027, 250), true},
    };
    for (const auto& e : entries) Touch(dir.write(e.name, "x"), e.modified);
    fs::create_directory(dir.file("sub"));
    Touch(dir.write("sub/old_s.bmp", "x"), LocalDay(2020, 1));
    Touch(dir.file("sub"), LocalDay(2020, 1));

    PurgeThumbnailCache(folder, now);

    for (const auto& e : entries) EXPECT_EQ(fs::exists(dir.file(e.name)), e.kept) << e.name;
    EXPECT_TRUE(fs::exists(dir.file("sub/old_s.bmp")));
    PurgeThumbnailCache(dir.file("missing/"), now);  // no folder: nothing happens
}

// A strip is fresh only when it was modified on the same local day as now. The day before, the
// same day a year earlier, and a missing file all fail.
TEST(StripFreshness, TodayOnly) {
    testsupport::TempDir dir;
    const std::time_t now = LocalDay(2026, 100);
    const std::string strip = dir.write("clip_s.bmp", "x");
    Touch(strip, now - 60);
    EXPECT_TRUE(IsStripFresh(strip, now));
    Touch(strip, LocalDay(2025, 100));
    EXPECT_FALSE(IsStripFresh(strip, now));
    Touch(strip, LocalDay(2026, 99));
    EXPECT_FALSE(IsStripFresh(strip, now));
    EXPECT_FALSE(IsStripFresh(dir.file("none_s.bmp"), now));
}

// Only the stem of the last path component is used: the folder and the extension are dropped and
// the case is kept. So two videos with one stem in different folders or formats share an info
// path.
TEST(StripPaths, NamedAfterTheStem) {
    EXPECT_EQ(StripPathFor("/t/", "/a/b/My.clip.MP4"), "/t/My.clip_s.bmp");
    EXPECT_EQ(InfoPathFor("/t/", "/x/clip.mp4"), InfoPathFor("/t/", "/y/clip.webm"));
}

// A video name of up to 255 bytes leaves a stem too long for "_s.bmp" and
// the temporary ending: it is cut on a character boundary and told apart from
// others cut alike by a hash of the whole stem.
TEST(StripPaths, ALongStemIsCutToFitAFileNameWithItsTemporaryEnding) {
    // 242 bytes plus the 13 of "_s.bmp.XXXXXX" is exactly 255, so fits is the longest stem kept
    // whole.
    const std::string fits(242, 'a'), longA = std::string(249, 'a') + "-one", longB = std::string(249, 'a') + "-two";
    std::string accents;
    while (accents.size() < 250) accents += "\xC3\xA9";  // é
    EXPECT_EQ(StripFileStem(fits), fits);
    EXPECT_EQ(StripFileStem("clip"), "clip");
    // Every cut stem has a '~' and eight more characters at its end. The part before them must be
    // a prefix of the original that ends at the start of a character, not on a UTF-8 continuation
    // byte, whose top bits are 10.
    for (const std::string& stem : {longA, longB, accents, std::string(300, 'b')}) {
        const std::string cut = StripFileStem(stem);
        EXPECT_LE(cut.size() + std::string("_s.bmp.XXXXXX").size(), 255u) << stem;
        EXPECT_EQ(cut, StripFileStem(stem));
        EXPECT_EQ(cut[cut.size() - 9], '~');
        // Only whole characters are kept.
        const std::size_t kept = cut.size() - 9;
        EXPECT_EQ(stem.compare(0, kept, cut, 0, kept), 0);
        EXPECT_NE(static_cast<unsigned char>(stem[kept]) & 0xC0, 0x80u);
    }
    // The two long stems differ only past the cut point, so the differing ending must come from
    // the hash.
    EXPECT_NE(StripFileStem(longA), StripFileStem(longB));
    const std::string video = "/v/" + longA + ".mp4";
    // Building strip and info paths applies the same cut as StripFileStem.
    EXPECT_EQ(StripPathFor("/t/", video), "/t/" + StripFileStem(longA) + "_s.bmp");
    EXPECT_EQ(InfoPathFor("/t/", video), "/t/" + StripFileStem(longA) + "_s.nfo");
}

}  // namespace
