/*
 * Covers update feed parsing: finding the newest release date inside the updates element, fetching
 * that release again, reading its details and file list, capping how much of the feed is read, and
 * comparing installed with offered versions. The cases pin rules that are easy to break, such as
 * the reported version being the last release's rather than the newest one's.
 */
#include <gtest/gtest.h>

#include "updater/update_feed.h"
#include "updater/xml_tag_reader.h"

namespace {

// Builds one release element; more adds extra tags inside it.
std::string Release(const std::string& date, const std::string& version, const std::string& more = "") {
    return "<release><date>" + date + "</date><version>" + version + "</version>" + more + "</release>";
}

// Dates are trimmed of blanks and line ends and compared without case, and among equal dates the
// first release is the one chosen. Without an updates element, nothing is found and every field is
// empty.
TEST(UpdateFeed, NewestDateWinsButVersionIsTheLastReleases) {
    struct Case {
        const char* what;
        std::string feed;
        std::string newestDate, version, chosenVersion;
    };
    const Case cases[] = {
        {"newest last", "<updates>" + Release("2012.01.01", "2012.01.01") + Release("2013.02.02", "2013.02.02") + "</updates>",
         "2013.02.02", "2013.02.02", "2013.02.02"},
        {"newest first: compared version is the oldest's", "<updates>" + Release("2013.02.02", "2013.02.02") + Release("2012.01.01", "2012.01.01") + "</updates>",
         "2013.02.02", "2012.01.01", "2013.02.02"},
        {"blanks around dates: first of equals chosen", "<updates>" + Release(" 2013.02.02 ", "A") + Release("2013.02.02\r\n", "B") + "</updates>",
         "2013.02.02", "B", "A"},
        {"dates compared without case", "<updates>" + Release("abc", "1") + Release("ABD", "2") + "</updates>",
         "ABD", "2", "2"},
        {"CR-LF inside", "<updates>\r\n" + Release("\r\n2014.01.01\r\n", "\r\n2014.01.01\r\n") + "\r\n</updates>\r\n",
         "2014.01.01", "2014.01.01", "2014.01.01"},
        {"no updates element", Release("2013.02.02", "9"), "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LatestRelease latest = FindLatestRelease(c.feed);
        EXPECT_EQ(latest.newestDate, c.newestDate);
        EXPECT_EQ(latest.version, c.version);
        // The release picked by date may differ from the one whose version FindLatestRelease
        // reported, so its details are read again here.
        const std::string release = FindReleaseByDate(latest.updates, latest.newestDate);
        EXPECT_EQ(ReadReleaseDetails(release).version, c.chosenVersion);
    }
}

// The padding pushes the second release and the closing updates tag past 20000 bytes. The cut feed
// therefore has no closing tag, and not even the first release is found.
TEST(UpdateFeed, OnlyTheFirst20000BytesAreRead) {
    const std::string head = "<updates>" + Release("2013.02.02", "2013.02.02");
    std::string feed = head + std::string(20000 - head.size(), ' ') + Release("2099.01.01", "2099") + "</updates>";
    // Cut before the closing tag: nothing is found at all.
    EXPECT_EQ(FindLatestRelease(FeedPrefix(feed)).version, "");
    EXPECT_EQ(FeedPrefix(feed).size(), 20000u);
    // FeedPrefix also stops at an embedded NUL byte.
    EXPECT_EQ(FeedPrefix(std::string("ab\0cd", 5)), "ab");
}

// Files are read as url0, url1 and so on until one address is missing, so url4 after the gap is
// dropped. Addresses are trimmed, and a size takes its leading number or 0 when there is none:
// 12kb gives 12 and lots gives 0. A 64-character hash is stored in lowercase, and a short one is
// left empty.
TEST(UpdateFeed, FilesEndAtTheFirstMissingAddressAndSizesReadLikeLd) {
    const std::string release =
        "<url0> http://h/a </url0><size0>12kb</size0>"
        "<sha256_0>" + std::string(64, 'A') + "</sha256_0>"
        "<url1>http://h/b</url1><size1>lots</size1><sha256_1>short</sha256_1>"
        "<url2>http://h/c</url2>"
        "<url4>http://h/e</url4>";
    const auto files = CollectUpdateFiles(release);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].url, "http://h/a");
    EXPECT_EQ(files[0].size, 12);
    EXPECT_EQ(files[0].sha256, std::string(64, 'a'));
    EXPECT_EQ(files[1].size, 0);
    EXPECT_EQ(files[1].sha256, "");  // not a SHA-256
    EXPECT_EQ(files[2].size, 0);

    // Without url0 the list is empty, even though url1 is present.
    EXPECT_TRUE(CollectUpdateFiles("<size0>5</size0><url1>x</url1>").empty());  // url0 missing

    std::string many;
    for (int i = 0; i < 250; ++i) many += "<url" + std::to_string(i) + ">u</url" + std::to_string(i) + ">";
    // Of 250 addresses, at most 200 are collected.
    EXPECT_EQ(CollectUpdateFiles(many).size(), 200u);
}

// Versions compare part by part as numbers: a replayed older feed whose
// version is written without zero padding is no downgrade.
TEST(UpdateFeed, VersionsComparePartByPartAsNumbers) {
    struct Case { const char* installed; const char* offered; bool older; };
    // The first value is the installed version, and older means the offered one is newer. Parts
    // compare as numbers, so 9 is below 12 and 09 equals 9. A missing part counts as 0, and an
    // empty or blank offer is never newer. Digit runs too long for any integer still compare by
    // value, and letters after the digits compare by character code.
    const Case cases[] = {
        {"2026.12.12", "2026.9.30", false},  // an older release, unpadded
        {"2026.9.30", "2026.12.12", true},
        {"2026.09.30", "2026.9.30", false},  // the same version, padded or not
        {"2026.9.30", "2026.09.30", false},
        {"2026.12.12", "2026.12.12", false},
        {"2026.12", "2026.12.05", true},     // a missing part counts as 0
        {"2026.12", "2026.12.0", false},
        {"2026.12.05", "2026.12", false},
        {"2026.12.12", "", false},           // no version: nothing offered
        {"2026.12.12", "  ", false},
        {"0000.00.00", "2012.01.01", true},  // no version.info installed
        {"2026.1.1", "2027", true},
        {"2026.12.12", "99999999999999999999999.1", true},  // longer than any integer
        {"2026.1.1a", "2026.1.1b", true},    // text after the digits, ordinally
        {"2026.1.1b", "2026.1.1a", false},
        {"2026.1.9", "2026.1.10", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionIsOlder(c.installed, c.offered), c.older) << c.installed << " vs " << c.offered;
}

// Each tag's text is trimmed, and an absent tag such as extraDesc reads as empty. critical stays
// text, sign included.
TEST(UpdateFeed, ReleaseDetailsAreTrimmedAndMissingOnesEmpty) {
    const UpdateInfo info = ReadReleaseDetails(
        "<name> Quorvane 2 </name><desc>https://x/</desc><critical>-2</critical><version>2</version>");
    EXPECT_EQ(info.name, "Quorvane 2");
    EXPECT_EQ(info.desc, "https://x/");
    EXPECT_EQ(info.critical, "-2");
    EXPECT_EQ(info.extraDesc, "");
}

}  // namespace
