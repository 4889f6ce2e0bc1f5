#include "capture/visited_site_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "capture/xml_tag_text.h"
#include "platform/data_file.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

using testsupport::FreshHome;
using testsupport::ReadFile;

namespace {

std::string VisitedPath() { return GetConfigFolder() + kVisitedSitesFile; }

void WriteVisited(const std::string& content) {
    EnsureFolder(GetConfigFolder());
    std::ofstream(VisitedPath(), std::ios::binary) << content;
}

std::string SiteXml(const std::string& url, const std::string& desc) {
    return "<site><url>" + url + "</url><desc>" + desc + "</desc><icon></icon></site>";
}

}  // namespace

TEST(GetXmlTagText, ReadsSuccessiveElementsAndStopsAtTheEnd) {
    const std::string text = "<a>x</a><a>y</a>";
    int pos = 0;
    EXPECT_EQ(GetXmlTagText(text, "a", pos), "x");
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(GetXmlTagText(text, "a", pos), "y");
    EXPECT_EQ(pos, 16);
    EXPECT_EQ(GetXmlTagText(text, "a", pos), "");
    EXPECT_EQ(pos, 16);
    EXPECT_EQ(GetXmlTagText("<A>x</A>", "a"), "");  // tags are case-sensitive
}

TEST(GetXmlTagText, ClosingTagBeforeOpeningOrBadPositionGivesNothing) {
    int pos = 0;
    EXPECT_EQ(GetXmlTagText("</a><a>x", "a", pos), "");
    EXPECT_EQ(pos, 0);
    for (int bad : {-1, 100}) {
        pos = bad;
        EXPECT_EQ(GetXmlTagText("<a>x</a>", "a", pos), "");
        EXPECT_EQ(pos, bad);
    }
}

TEST(VisitedSiteList, AddOrUpdateKeepsPositionsAndLimits) {
    CVisitedSiteList list;
    list.AddOrUpdate("abcd", "short", nullptr, "");  // under 5 characters
    EXPECT_EQ(list.GetCount(), 0);

    list.AddOrUpdate("http://a.example/", "A", nullptr, "a.ico");
    list.AddOrUpdate("http://b.example/", "B", nullptr, "");
    list.AddOrUpdate("http://a.example/", "A2", std::make_shared<int>(1), "");
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->m_strUrl, "http://b.example/");
    EXPECT_EQ(list.GetAt(1)->m_strTitle, "A2");           // updated in place
    EXPECT_EQ(list.GetAt(1)->m_hIcon, nullptr);           // no icon file: no icon
    EXPECT_EQ(list.GetAt(2), nullptr);

    list.AddOrUpdate("https://user:secret@c.example/v?x=1", "C", nullptr, "");
    EXPECT_EQ(list.GetAt(0)->m_strUrl, "https://c.example/v?x=1");
}

TEST(VisitedSiteList, FullListEvictsTheOldestAndUpdatesEveryPosition) {
    CVisitedSiteList list;
    for (int i = 0; i < kMaxVisitedSites; ++i) list.AddOrUpdate("http://s" + std::to_string(i), "t", nullptr, "");
    ASSERT_EQ(list.GetCount(), kMaxVisitedSites);
    // Position 148 is updated in place like any other.
    const std::string at148 = list.GetAt(148)->m_strUrl;
    list.AddOrUpdate(at148, "new", nullptr, "");
    EXPECT_EQ(list.GetAt(148)->m_strTitle, "new");
    EXPECT_EQ(list.GetCount(), kMaxVisitedSites);

    list.AddOrUpdate("http://newest", "n", nullptr, "");
    EXPECT_EQ(list.GetCount(), kMaxVisitedSites);
    EXPECT_EQ(list.GetAt(0)->m_strUrl, "http://newest");
    EXPECT_EQ(list.FindIndex("http://s0"), -1);  // the oldest went
}

TEST(VisitedSiteList, RoundTripKeepsHostileTitlesAndCutsLongOnes) {
    FreshHome home;
    std::string longTitle;
    while (longTitle.size() < 3000) longTitle += "\xC3\xA9";  // 2-byte characters
    const std::vector<std::string> titles = {"A & B", "<b>", "x</site>y", "日本語", "tab\there", longTitle};
    CVisitedSiteList list;
    for (std::size_t i = 0; i < titles.size(); ++i)
        list.AddOrUpdate("http://site" + std::to_string(i) + ".example/", titles[i], nullptr, "i" + std::to_string(i) + ".ico");
    ASSERT_TRUE(list.SaveToFile(kVisitedSitesFile));
    struct stat st {};
    ASSERT_EQ(::stat(VisitedPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    CVisitedSiteList back;
    back.LoadFromFile(kVisitedSitesFile);
    ASSERT_EQ(back.GetCount(), static_cast<int>(titles.size()));
    for (std::size_t i = 0; i + 1 < titles.size(); ++i) {
        const CVisitedSite* site = back.GetAt(static_cast<int>(titles.size() - 1 - i));
        EXPECT_EQ(site->m_strTitle, titles[i]);
        EXPECT_EQ(site->m_strIconFile, "i" + std::to_string(i) + ".ico");
    }
    EXPECT_EQ(back.GetAt(0)->m_strTitle.size(), 1998u);  // 1999 bytes would split a character
    EXPECT_EQ(back.GetAt(0)->m_strTitle, longTitle.substr(0, 1998));
}

TEST(VisitedSiteList, ReadsTheNewest149AndTheSitesBeforeDamage) {
    FreshHome home;
    std::string xml = "<?xml version=\"1.0\"?>\n<lastvisited>\n";
    for (int i = 0; i < 200; ++i) xml += SiteXml("http://s" + std::to_string(i), "t" + std::to_string(i)) + "\n";
    WriteVisited(xml + "</lastvisited>\n");
    CVisitedSiteList list;
    list.LoadFromFile(kVisitedSitesFile);
    ASSERT_EQ(list.GetCount(), kMaxSitesFromFile);
    EXPECT_EQ(list.GetAt(0)->m_strUrl, "http://s0");
    EXPECT_EQ(list.GetAt(148)->m_strUrl, "http://s148");

    // Damage in the middle: the sites before it are kept.
    WriteVisited("<lastvisited>" + SiteXml("http://one", "1") + "<site><url>http://two</url>");
    list.LoadFromFile(kVisitedSitesFile);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->m_strUrl, "http://one");
}

TEST(VisitedSiteList, AnUnreadableFileIsSetAsideAndTheNextRunsSaveAgain) {
    const std::string damaged[] = {
        "<?xml version=\"1.0\"?>\n<lastvis",  // cut short while it was written by another program
        "\x01\x02 not xml",
    };
    for (const std::string& content : damaged) {
        FreshHome home;
        TakeSetAsideMessages();
        WriteVisited(content);
        // Three runs of the program, each visiting a site and saving at its close.
        for (int run = 0; run < 3; ++run) {
            CVisitedSiteList list;
            list.LoadFromFile(kVisitedSitesFile);
            EXPECT_FALSE(list.LoadFailed()) << content;
            EXPECT_EQ(list.GetCount(), run) << content;
            list.AddOrUpdate("http://site" + std::to_string(run) + ".example/", "t", nullptr, "");
            EXPECT_TRUE(list.SaveToFile(kVisitedSitesFile)) << content << " run " << run;
        }
        EXPECT_EQ(ReadFile(VisitedPath() + ".bad"), content);
        const auto messages = TakeSetAsideMessages();
        ASSERT_EQ(messages.size(), 1u) << content;
        EXPECT_NE(messages[0].find(VisitedPath() + ".bad"), std::string::npos) << messages[0];

        // Damage that appears while the program runs is set aside by the save,
        // beside the first one, and the list in memory is written whole.
        CVisitedSiteList list;
        list.LoadFromFile(kVisitedSitesFile);
        WriteVisited(content);
        list.AddOrUpdate("http://later.example/", "t", nullptr, "");
        EXPECT_TRUE(list.SaveToFile(kVisitedSitesFile));
        EXPECT_EQ(ReadFile(VisitedPath() + ".bad.1"), content);
        CVisitedSiteList next;
        next.LoadFromFile(kVisitedSitesFile);
        ASSERT_EQ(next.GetCount(), 4);
        EXPECT_EQ(next.GetAt(0)->m_strUrl, "http://later.example/");
        EXPECT_EQ(next.GetAt(3)->m_strUrl, "http://site0.example/");
    }
}

TEST(VisitedSiteList, EmptyListIsWrittenOnlyAfterAnExplicitRemove) {
    FreshHome home;
    WriteVisited("<lastvisited>" + SiteXml("http://one", "1") + "</lastvisited>");
    const std::string before = ReadFile(VisitedPath());

    CVisitedSiteList fresh;  // never loaded, nothing removed: the file stays
    EXPECT_FALSE(fresh.SaveToFile(kVisitedSitesFile));
    EXPECT_EQ(ReadFile(VisitedPath()), before);

    CVisitedSiteList list;
    list.LoadFromFile(kVisitedSitesFile);
    EXPECT_EQ(list.RemoveByUrl("http://nope"), -1);
    EXPECT_EQ(list.RemoveByUrl("http://one"), 0);
    EXPECT_TRUE(list.SaveToFile(kVisitedSitesFile));
    list.LoadFromFile(kVisitedSitesFile);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.LoadFailed());

    list.AddOrUpdate("http://two.example/", "2", nullptr, "");
    list.ClearHistory();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(::access(VisitedPath().c_str(), F_OK), -1);
}
