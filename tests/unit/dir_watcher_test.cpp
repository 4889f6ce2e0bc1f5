/*
 * Checks CXTPDirWatcher, which watches one folder and calls a report callback with a code, the
 * folder's path and a FolderChanges. In these tests each file change brings a 7 that names the
 * files and then an 8; a new sub-folder brings an 8 that names it; a removed or moved-away folder
 * brings one 8 marked gone. The Recorder collects reports under a mutex. Each test changes the
 * file system and then sleeps for a settle time before it takes what arrived, because reports come
 * late and are spaced out by the watcher's minimum interval.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <utility>
#include <thread>

#include "explorer/dir_watcher.h"
#include "support/temp_dir.h"

using namespace std::chrono_literals;
using testsupport::TempDir;

namespace {
using Named = std::vector<std::pair<int, std::set<std::string>>>;
// The callback may run on the watcher's own thread, so the mutex guards both lists, and a Take
// never sees a report that is half recorded.
struct Recorder {
    std::mutex m;
    std::vector<std::pair<int, std::string>> reports;
    Named named;  // the names of each report
    // The callback keeps this, so the Recorder must outlive the watcher; every test declares rec
    // before w, so w is destroyed first.
    CXTPDirWatcher::Report Fn() {
        return [this](int code, const std::string& path, const FolderChanges& changes) {
            std::lock_guard l(m);
            reports.emplace_back(code, path);
            // gone is tested before all, so a vanished folder always records as {"(gone)"} even if
            // all is also set.
            named.emplace_back(code, changes.gone  ? std::set<std::string>{"(gone)"}
                                     : changes.all ? std::set<std::string>{"*"}
                                                   : changes.names);
        };
    }
    // Take sleeps before it locks, so reports held back by the minimum interval can still arrive,
    // and it clears both lists so the next call sees only new events.
    std::vector<std::pair<int, std::string>> Take(std::chrono::milliseconds settle = 900ms) {
        std::this_thread::sleep_for(settle);
        std::lock_guard l(m);
        auto out = reports;
        reports.clear();
        named.clear();
        return out;
    }
    // std::exchange hands back the names and leaves named empty in one step under the lock.
    Named TakeNamed(std::chrono::milliseconds settle = 900ms) {
        std::this_thread::sleep_for(settle);
        std::lock_guard l(m);
        reports.clear();
        return std::exchange(named, {});
    }
};
using Reports = std::vector<std::pair<int, std::string>>;
}  // namespace

TEST(DirWatcher, FileChangeGivesSevenThenEightAndSubFolderGivesEight) {
    TempDir dir;
    const std::string path = dir.path().string();
    Recorder rec;
    CXTPDirWatcher w(rec.Fn());
    ASSERT_TRUE(w.SetFolder(path));
    // The short sleep lets the watcher start watching before the first change, or that change
    // could be missed.
    std::this_thread::sleep_for(50ms);

    dir.write("clip.mp4", "data");
    EXPECT_EQ(rec.Take(), (Reports{{7, path}, {8, path}}));
    mkdir(dir.file("sub").c_str(), 0700);
    EXPECT_EQ(rec.Take(), (Reports{{8, path}}));
    // Inside a sub-folder is not this folder's business.
    dir.write("sub/inner.mp4", "x");
    EXPECT_EQ(rec.Take(), Reports{});
}

TEST(DirWatcher, ReportsNameTheFilesWithSevenAndTheSubFoldersWithEight) {
    TempDir dir;
    dir.write("old.mp4", "data");
    Recorder rec;
    CXTPDirWatcher w(rec.Fn());
    ASSERT_TRUE(w.SetFolder(dir.path().string()));
    std::this_thread::sleep_for(50ms);

    rename(dir.file("old.mp4").c_str(), dir.file("new.mp4").c_str());
    dir.write("more.txt", "x");
    mkdir(dir.file("sub").c_str(), 0700);
    // A rename names both its old and its new name, and all three file names come in a single 7;
    // sets make the order within a report irrelevant.
    EXPECT_EQ(rec.TakeNamed(), (Named{{7, {"more.txt", "new.mp4", "old.mp4"}}, {8, {"sub"}}}));
    // A file that only grows is named too; the 8 after it names nothing.
    std::ofstream(dir.file("new.mp4"), std::ios::app) << "more";
    EXPECT_EQ(rec.TakeNamed(), (Named{{7, {"new.mp4"}}, {8, {}}}));
}

// A converter writes its output unnamed (O_TMPFILE) and links it in at the
// end: the writes report nothing, the link reports the file by its name.
TEST(DirWatcher, AnUnnamedFileIsReportedOnlyOnceItIsLinkedIn) {
    TempDir dir;
    dir.write("#12", "a file named like an unnamed one");
    Recorder rec;
    CXTPDirWatcher w(rec.Fn());
    ASSERT_TRUE(w.SetFolder(dir.path().string()));
    std::this_thread::sleep_for(50ms);

    // With a directory path, O_TMPFILE makes a file in that folder that has no name, so none of
    // the twenty writes below may report anything.
    const int fd = open(dir.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(write(fd, "data", 4), 4);
    EXPECT_EQ(rec.TakeNamed(), Named{});
    // The real file named "#12" must still be reported by that name when it grows, so the watcher
    // cannot simply drop every event under such a name.
    std::ofstream(dir.file("#12"), std::ios::app) << "more";
    EXPECT_EQ(rec.TakeNamed(), (Named{{7, {"#12"}}, {8, {}}}));
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // Linking through /proc/self/fd with AT_SYMLINK_FOLLOW gives the unnamed file the name
    // out.mp4; only this step should bring a report.
    ASSERT_EQ(linkat(AT_FDCWD, self.c_str(), AT_FDCWD, dir.file("out.mp4").c_str(), AT_SYMLINK_FOLLOW), 0);
    close(fd);
    EXPECT_EQ(rec.TakeNamed(), (Named{{7, {"out.mp4"}}, {8, {}}}));
}

TEST(DirWatcher, ManyWritesGiveABoundedNumberOfReports) {
    TempDir dir;
    Recorder rec;
    CXTPDirWatcher w(rec.Fn());
    ASSERT_TRUE(w.SetFolder(dir.path().string()));
    std::this_thread::sleep_for(50ms);
    const auto start = std::chrono::steady_clock::now();
    std::ofstream out(dir.file("big.bin"));
    // Each flush is a separate write, so there are about a thousand change events to throttle.
    for (int i = 0; i < 1000; ++i) {
        out << std::string(4096, 'x');
        out.flush();
    }
    out.close();
    const auto took = std::chrono::steady_clock::now() - start;
    const auto reports = rec.Take();
    // At most one pair per minimum interval, plus the last one.
    const auto bound = 2 * (took / CXTPDirWatcher::kMinInterval + 2);
    EXPECT_GE(reports.size(), 2u);
    EXPECT_LE(reports.size(), static_cast<size_t>(bound));
    // However many reports were sent, the burst must end on an 8.
    EXPECT_EQ(reports.back().first, 8);
}

TEST(DirWatcher, RetargetClearAndDeletedFolder) {
    TempDir a, b;
    Recorder rec;
    CXTPDirWatcher w(rec.Fn());
    ASSERT_TRUE(w.SetFolder(a.path().string()));
    // A missing path and a regular file (write returns its path) are both refused, and a refused
    // call keeps the folder that was set before, as GetPath then shows.
    EXPECT_FALSE(w.SetFolder(a.file("missing")));
    EXPECT_FALSE(w.SetFolder(a.write("file", "")));
    EXPECT_EQ(w.GetPath(), a.path().string());
    // The shorter settle throws away whatever the file written into a reported.
    rec.Take(400ms);

    ASSERT_TRUE(w.SetFolder(b.path().string()));
    std::this_thread::sleep_for(50ms);
    // After the watcher moves to b, a write in a must bring nothing, so only b's pair is expected.
    a.write("in-a", "");
    b.write("in-b", "");
    EXPECT_EQ(rec.Take(), (Reports{{7, b.path().string()}, {8, b.path().string()}}));

    w.ClearFolder();
    std::this_thread::sleep_for(50ms);
    b.write("again", "");
    EXPECT_EQ(rec.Take(), Reports{});

    // A deleted folder, with what it held, is reported gone once, and then
    // nothing more; a new folder resumes the reports there.
    a.write("gone/one", "");
    a.write("gone/sub/two", "");
    ASSERT_TRUE(w.SetFolder(a.file("gone")));
    std::this_thread::sleep_for(50ms);
    std::filesystem::remove_all(a.file("gone"));
    // The files inside the removed folder bring no 7 of their own; the whole loss is a single gone
    // report.
    EXPECT_EQ(rec.TakeNamed(), (Named{{8, {"(gone)"}}}));
    // Moved away: the same.
    a.write("moved/one", "");
    ASSERT_TRUE(w.SetFolder(a.file("moved")));
    std::this_thread::sleep_for(50ms);
    std::filesystem::rename(a.file("moved"), a.file("elsewhere"));
    EXPECT_EQ(rec.TakeNamed(), (Named{{8, {"(gone)"}}}));
    mkdir(a.file("gone").c_str(), 0700);
    a.write("gone/x", "");
    // After a gone report, a folder made anew at the same path is not watched until SetFolder is
    // called again.
    EXPECT_EQ(rec.Take(), Reports{});
    ASSERT_TRUE(w.SetFolder(a.file("gone")));
    std::this_thread::sleep_for(50ms);
    a.write("gone/y", "");
    // Two reports: the 7 and 8 pair for gone/y.
    EXPECT_EQ(rec.Take().size(), 2u);
}

TEST(DirWatcher, StopJoinsQuickly) {
    TempDir dir;
    Recorder rec;
    auto w = std::make_unique<CXTPDirWatcher>(rec.Fn());
    ASSERT_TRUE(w->SetFolder(dir.path().string()));
    dir.write("pending", "");  // a report still due must not hold the stop
    const auto start = std::chrono::steady_clock::now();
    // Destroying the watcher must stop and join it within 200 ms, although a report is still due
    // for the write just made.
    w.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);
}

// A link's row shows its target: a target in another folder that grows, is
// renamed away, made anew or removed names the link; so does a target beside
// the link; a link made later is followed too, and a removed one no more.
TEST(DirWatcher, AChangedLinkTargetNamesTheLink) {
    TempDir dir, other;
    other.write("clip.mp4", "data");
    dir.write("beside.mp4", "b");
    ASSERT_EQ(symlink(other.file("clip.mp4").c_str(), dir.file("clip.lnk").c_str()), 0);
    ASSERT_EQ(symlink("beside.mp4", dir.file("beside.lnk").c_str()), 0);
    Recorder rec;
    CXTPDirWatcher w(rec.Fn());
    ASSERT_TRUE(w.SetFolder(dir.path().string()));
    std::this_thread::sleep_for(300ms);

    // Joins the names of every 7 in the settled reports and ignores the 8s.
    const auto sevens = [&] {
        std::set<std::string> names;
        for (const auto& [code, n] : rec.TakeNamed())
            if (code == 7) names.insert(n.begin(), n.end());
        return names;
    };
    std::ofstream(other.file("clip.mp4"), std::ios::app) << "grown";
    EXPECT_EQ(sevens(), std::set<std::string>{"clip.lnk"}) << "grown";
    rename(other.file("clip.mp4").c_str(), other.file("renamed.mp4").c_str());
    EXPECT_EQ(sevens(), std::set<std::string>{"clip.lnk"}) << "renamed";
    other.write("clip.mp4", "anew");
    EXPECT_EQ(sevens(), std::set<std::string>{"clip.lnk"}) << "made anew";
    unlink(other.file("clip.mp4").c_str());
    EXPECT_EQ(sevens(), std::set<std::string>{"clip.lnk"}) << "removed";
    other.write("unrelated.mp4", "x");
    // A file in the target's folder that no link points at must not put any name into a 7.
    EXPECT_EQ(sevens(), std::set<std::string>{}) << "another file of the target's folder";

    std::ofstream(dir.file("beside.mp4"), std::ios::app) << "grown";
    // The target of beside.lnk lies in the watched folder itself, so its growth names both the
    // file and the link to it.
    EXPECT_EQ(sevens(), (std::set<std::string>{"beside.lnk", "beside.mp4"})) << "beside";

    ASSERT_EQ(symlink(other.file("renamed.mp4").c_str(), dir.file("later.lnk").c_str()), 0);
    // Making the link is itself a new entry in the folder, so its own name appears.
    EXPECT_EQ(sevens(), std::set<std::string>{"later.lnk"});
    std::ofstream(other.file("renamed.mp4"), std::ios::app) << "grown";
    EXPECT_EQ(sevens(), std::set<std::string>{"later.lnk"}) << "a link made after the folder was set";
    unlink(dir.file("later.lnk").c_str());
    // Removing the link names it once; after that, growth of its target names nothing.
    EXPECT_EQ(sevens(), std::set<std::string>{"later.lnk"});
    std::ofstream(other.file("renamed.mp4"), std::ios::app) << "grown";
    EXPECT_EQ(sevens(), std::set<std::string>{}) << "a removed link";
}
