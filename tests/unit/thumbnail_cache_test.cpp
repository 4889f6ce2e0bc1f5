#include "explorer/thumbnail_cache.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The local time of year/day-of-year (0-based), noon.
std::time_t LocalDay(int year, int yday) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = 0;
    t.tm_mday = 1 + yday;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

void Touch(const std::string& path, std::time_t when) {
    struct timeval tv[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimes(path.c_str(), tv), 0);
}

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

TEST(StripPaths, NamedAfterTheStem) {
    EXPECT_EQ(StripPathFor("/t/", "/a/b/My.clip.MP4"), "/t/My.clip_s.bmp");
    EXPECT_EQ(InfoPathFor("/t/", "/x/clip.mp4"), InfoPathFor("/t/", "/y/clip.webm"));
}

}  // namespace
