#include "capture/page_info.h"

#include <gtest/gtest.h>

#include <fstream>

#include "capture/capture_text.h"
#include "capture/download_handoff.h"
#include "platform/paths.h"
#include "support/loopback_server.h"
#include "support/picture_bytes.h"
#include "support/temp_dir.h"

using testsupport::FreshHome;
using testsupport::LoopbackServer;
using testsupport::ReadFile;
using testsupport::ScopedEnv;

TEST(PageTitle, RulesApplyInOrder) {
    const struct {
        const char* html;
        const char* title;
    } cases[] = {
        {"<title>  Hello    big  world </title>", "Hello big world"},
        {"<title>Part 1: Start</title>", "Part 1: Start"},
        {"<title>Tom &amp; Jerry</title>", "Tom & Jerry"},
        {"<title>&quot;word&quot;</title>", "'word'"},
        {"<title>&#34;a&#34; &#39;b&#39;</title>", "\"a\" 'b'"},
        {"<TITLE>Upper</TITLE>", "Upper"},
        {"<Title>Mixed</Title>", ""},
        {"<html>no title here</html>", ""},
        {"<title>\xE6\x97\xA5\xE6\x9C\xAC</title>", "\xE6\x97\xA5\xE6\x9C\xAC"},
    };
    for (const auto& c : cases) EXPECT_EQ(TitleFromHtml(c.html), c.title) << c.html;
}

// A page title as the caption shows it and as the downloaded file is named.
TEST(PageTitle, CharacterReferencesAreDecodedOnceBeforeTheTitleBecomesAName) {
    const struct {
        const char* title;    // between <title> and </title>
        const char* caption;  // the title as shown
        const char* name;     // the file name made from it
    } cases[] = {
        {"Clip #1 &lt;HD&gt; / part: 2", "Clip #1 <HD> / part: 2", "Clip #1 <HD> _ part 2"},
        {"Don&#39;t miss &quot;The Show&quot; &eacute;pisode&nbsp;3 &#x2014; finale",
         "Don't miss 'The Show' \u00E9pisode 3 \u2014 finale", "Don't miss 'The Show' \u00E9pisode 3 \u2014 finale"},
        // decimal and hexadecimal, either case of x; the whole named table
        {"&#233;t&#xE9; &#X263A; &hearts;&NotEqualTilde;", "\u00E9t\u00E9 \u263A \u2665\u2242\u0338",
         "\u00E9t\u00E9 \u263A \u2665\u2242\u0338"},
        // decoded once: an escaped reference stays a reference
        {"Tom &amp;amp; Jerry &amp;lt;3", "Tom &amp; Jerry &lt;3", "Tom &amp; Jerry &lt;3"},
        // no references: kept as written
        {"AT&T &bogus; 5 &lt 6 & 7", "AT&T &bogus; 5 < 6 & 7", "AT&T &bogus; 5 < 6 & 7"},
        {"&#xZZ; &#; &#x;", "&#xZZ; &#; &#x;", "&#xZZ; &#; &#x;"},
        // code points no character may have
        {"a&#0;b&#x110000;c&#xD800;d", "a\uFFFDb\uFFFDc\uFFFDd", "a\uFFFDb\uFFFDc\uFFFDd"},
        // no-break spaces are blanks, trimmed and run together like others
        {"&nbsp;&nbsp;wide&nbsp;&nbsp;&nbsp; gap&#160;", "wide gap", "wide gap"},
        // characters a name may not hold, written as references
        {"&sol;etc&#47;passwd&colon;x&#10;y", "/etc/passwd:x y", "_etc_passwdx y"},
        {"&#46;&#46;&#x2F;up", "../up", "_up"},
        // marks that would show the name reversed, as text or as references
        {"Funny cat \u202E4pm.exe", "Funny cat 4pm.exe", "Funny cat 4pm.exe"},
        {"Funny cat &#x202E;4pm.exe&#8207;&#x61C;&zwj;", "Funny cat 4pm.exe", "Funny cat 4pm.exe"},
        // characters that show nothing, as text or as references
        {"a\u00ADb\u180Ec\u3164d\u115F\u1160e\uFFA0f", "abcdef", "abcdef"},
        {"x&shy;y&#x2061;z&#x2062;&#x2063;&#x2064;w", "xyzw", "xyzw"},
        {"tag\U000E0001\U000E0041\U000E007Fged", "tagged", "tagged"},
        // one line: line breaks and tabs are blanks, other controls go
        {"one\ntwo\r\nthree\tfour", "one two three four", "one two three four"},
        {"next\u0085line\u0085end", "next line end", "next line end"},
        {"bell\x07" "del\x7F" "c1\u0080\u009Fgone", "belldelc1gone", "belldelc1gone"},
    };
    for (const auto& c : cases) {
        const std::string title = TitleFromHtml(std::string("<title>") + c.title + "</title>");
        EXPECT_EQ(title, c.caption) << c.title;
        EXPECT_EQ(MakeSafeFileName(FileNameFromCaption(title + " - Quorvane", "Quorvane")), c.name) << c.title;
    }
}

// A title of any length is cut once, at a character, and the caption and
// the file name made from it end alike.
TEST(PageTitle, ALongTitleIsCutOnceForTheCaptionAndTheName) {
    const struct {
        const char* what;
        std::string unit;  // repeated to well over the limit
    } cases[] = {{"ASCII", "a"}, {"two bytes", "\u00E9"}, {"three bytes", "\u65E5"}, {"four bytes", "\U0001F600"},
                 {"mixed", "ab\u00E9\U0001F600"}};
    for (const auto& c : cases) {
        std::string raw;
        while (raw.size() < (1u << 20)) raw += c.unit;
        const std::string title = TitleFromHtml("<title>" + raw + "</title>");
        EXPECT_LE(title.size(), kMaxTitleBytes) << c.what;
        EXPECT_GT(title.size(), kMaxTitleBytes - 4) << c.what;
        EXPECT_EQ(raw.compare(0, title.size(), title), 0) << c.what;  // whole characters from the start
        EXPECT_EQ(Utf8Lenient(title), title) << c.what;
        EXPECT_EQ(MakeSafeFileName(FileNameFromCaption(title + " - Quorvane", "Quorvane")), title) << c.what;
    }
    // A NUL no longer cuts the caption short of the name.
    const std::string withNul = TitleFromHtml(std::string("<title>before\0after</title>", 27));
    EXPECT_EQ(withNul, "beforeafter");
}

TEST(PageTitle, ExtractTextBetweenSearchesTheEndOneCharacterOn) {
    EXPECT_EQ(ExtractTextBetween("<t>abc</t>", "<t>", "</t>"), "abc");
    EXPECT_EQ(ExtractTextBetween("<t></t>x</t>", "<t>", "</t>"), "</t>x");
    EXPECT_EQ(ExtractTextBetween("<t></t>", "<t>", "</t>"), "");
    EXPECT_EQ(ExtractTextBetween("abc", "<t>", "</t>"), "");
}

TEST(Favicon, AddressAndCacheName) {
    const struct {
        const char* page;
        const char* favicon;
        const char* cacheName;
    } cases[] = {
        {"http://www.example.com/watch?v=1", "http://www.example.com/favicon.ico", "examplecom"},
        {"https://video.example.org/a/b", "https://video.example.org/favicon.ico", "httpsvideoexampleorg"},
        {"https://www.tube.example/x", "https://www.tube.example/favicon.ico", "tubeexample"},
        {"http://host", "http://hostfavicon.ico", "httphos"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FaviconAddress(c.page), c.favicon) << c.page;
        EXPECT_EQ(GetFaviconFileName(FaviconAddress(c.page)), c.cacheName) << c.page;
    }
    EXPECT_EQ(FaviconDownloadAddress("http://www.example.com/watch"), "http://www.example.com/favicon.ico");
    EXPECT_EQ(FaviconDownloadAddress("http://localhost/x"), "");
}

class PageInfoServer : public ::testing::Test {
protected:
    FreshHome home;
    ScopedEnv noProxy{"no_proxy", "127.0.0.1"};
    LoopbackServer server;
    LoopbackServer maker;
    ScopedEnv makerUrl{"QUORVANE_SERVER_URL", maker.baseUrl()};
};

TEST_F(PageInfoServer, FetchesTitleAndFaviconThenReusesTheCache) {
    server.serve("/watch", "<html><title>My Clip</title></html>", 200, {{"Content-Type", "text/html; charset=utf-8"}});
    const std::string icon = testsupport::SolidPng(32, 32, 0xff0000);
    server.serve("/favicon.ico", icon, 200, {{"Content-Type", "image/x-icon"}});
    const PageInfo info = FetchPageInfo(server.url("/watch"));
    EXPECT_FALSE(info.notWeb);
    EXPECT_EQ(info.title, "My Clip");
    EXPECT_EQ(info.iconFile, "http127001" + std::to_string(server.port()) + ".ico");
    EXPECT_EQ(info.iconPicture, icon);  // to be made the cached icon
    EXPECT_EQ(info.iconPath, "");
    EXPECT_EQ(server.lastRequest("/watch").header("Accept-Ranges"), "bytes");

    // The icon as it is shown is cached: the next fetch downloads nothing.
    std::ofstream(FaviconFolder() + info.iconFile, std::ios::binary) << testsupport::SolidPng(16, 16, 0xff0000);
    const PageInfo again = FetchPageInfo(server.url("/watch"));
    EXPECT_EQ(again.iconPath, FaviconFolder() + info.iconFile);
    EXPECT_EQ(again.iconPicture, "");
    EXPECT_EQ(server.hits("/favicon.ico"), 1);

    // A cached file that is no icon as shown (as older copies cached whole
    // pictures) is fetched again.
    std::ofstream(FaviconFolder() + info.iconFile, std::ios::binary) << icon;
    EXPECT_EQ(FetchPageInfo(server.url("/watch")).iconPicture, icon);
    EXPECT_EQ(server.hits("/favicon.ico"), 2);
}

// The maker's icon stands in for a site's icon that is missing or refused by
// its header; nothing of a refused picture is kept.
TEST_F(PageInfoServer, MissingOrRefusedFaviconFallsBackToTheMakersIcon) {
    const std::string noIcon = testsupport::SolidPng(16, 16, 0x0000ff);
    maker.serve("/images/noicon.ico", noIcon);
    const struct {
        const char* what;
        std::string favicon;  // empty: none
    } cases[] = {
        {"none", ""},
        {"not a picture", "ICON"},
        {"a picture larger than an icon may be", testsupport::SolidPng(257, 16, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer site;
        site.serve("/page", "<p>no title</p>", 200, {{"Content-Type", "text/html"}});
        if (!c.favicon.empty()) site.serve("/favicon.ico", c.favicon);
        const PageInfo info = FetchPageInfo(site.url("/page"));
        EXPECT_EQ(info.title, "");
        EXPECT_EQ(info.iconPicture, noIcon);
    }
}

TEST_F(PageInfoServer, OtherSchemesAreNotWebAddresses) {
    for (const char* url : {"ftp://x.example/", "www.example.com", "HTTP://x.example/"}) {
        const PageInfo info = FetchPageInfo(url);
        EXPECT_TRUE(info.notWeb) << url;
        EXPECT_EQ(info.iconFile, "") << url;
    }
}

TEST_F(PageInfoServer, FetchRefusesWhatItMustNotRead) {
    server.serve("/ok", "<title>T</title>", 200, {{"Content-Type", "text/html"}});
    server.redirect("/to-file", "file:///etc/passwd");
    server.truncated("/huge", 1ull << 30, "<title>x</title>");
    server.endless("/endless");
    server.serve("/binary", "<title>x</title>", 200, {{"Content-Type", "video/mp4"}});
    server.serve("/missing", "<title>x</title>", 404, {{"Content-Type", "text/html"}});
    for (int i = 0; i < 6; ++i) server.redirect("/r" + std::to_string(i), server.url("/r" + std::to_string(i + 1)));
    server.serve("/r6", "<title>far</title>", 200, {{"Content-Type", "text/html"}});
    server.redirect("/hop", "/ok");

    EXPECT_EQ(TitleFromHtml(FetchPageHtml(server.url("/hop"))), "T");   // relative redirect
    EXPECT_EQ(TitleFromHtml(FetchPageHtml(server.url("/r1"))), "far");  // five redirects
    for (const char* path : {"/to-file", "/huge", "/endless", "/binary", "/missing", "/r0"})
        EXPECT_EQ(FetchPageHtml(server.url(path)), "") << path;
}
