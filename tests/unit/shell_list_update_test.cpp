// The list kept up to date by its folder watcher holds what a fresh read of
// the folder holds, in the same order, for every sort and a filter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "explorer/folder_reader.h"
#include "explorer/shell_list_model.h"
#include "explorer/shell_list_update.h"
#include "support/temp_dir.h"

using namespace std::chrono_literals;
using testsupport::TempDir;

namespace {

// A list whose watcher reports are applied by the test's thread, as the
// window applies them on the user-interface thread.
class WatchedList : public CShellListModel {
public:
    // The watcher is stopped in this body, while m_mutex and m_reports still exist. The base
    // destructor runs only after these members are destroyed.
    ~WatchedList() override { StopWatcher(); }
    // Applies the reports that came; true when there were any.
    bool ApplyReports() {
        // The queue is swapped out under the lock and applied after the lock is released, so
        // posting is never blocked while the rows are updated.
        std::deque<std::pair<int, std::shared_ptr<const FolderDelta>>> got;
        {
            std::lock_guard l(m_mutex);
            got.swap(m_reports);
        }
        // The shared_ptr held in got keeps each FolderDelta alive until OnShellNotifyCore returns.
        for (const auto& [code, delta] : got) OnShellNotifyCore(code, nullptr, nullptr, delta.get());
        return !got.empty();
    }

protected:
    // This only queues the report, so the rows stay as they are until ApplyReports runs on the
    // test's thread.
    void PostWatcherReport(int code, std::shared_ptr<const FolderDelta> delta) override {
        std::lock_guard l(m_mutex);
        m_reports.emplace_back(code, std::move(delta));
    }

private:
    std::mutex m_mutex;
    std::deque<std::pair<int, std::shared_ptr<const FolderDelta>>> m_reports;
};

// Covers every field the comparison relies on: name, attributes, found flag, size and modification
// time.
std::string Describe(const ShellRow& r) {
    return r.item.name + " " + std::to_string(r.attributes) + " " + std::to_string(r.found) + " " +
           std::to_string(r.size) + " " + std::to_string(r.modified);
}

std::vector<std::string> Describe(const CXTPShellListBase& list) {
    std::vector<std::string> out;
    for (const auto& r : list.Rows()) out.push_back(Describe(r));
    return out;
}

// Sets the access and modification times to the same value.
void SetTime(const std::string& path, time_t t) {
    struct utimbuf times {t, t};
    utime(path.c_str(), &times);
}

}  // namespace

TEST(ShellListUpdate, WatchedListsEqualAFreshReadAfterEachChange) {
    TempDir dir;
    for (int i = 0; i < 40; ++i) {
        // Every third file is a .txt, so the *.mp4 list holds only part of them.
        const std::string name = "clip" + std::to_string(i) + (i % 3 ? ".mp4" : ".txt");
        dir.write(name, std::string(static_cast<size_t>((i * 7919) % 5000), 'x'));
        // For i=1 this gives 7919 % 5000 = 2919 bytes and a time 37 % 11 * 100 = 400 s after the
        // base. With only 11 times possible, many files share a time, and ties must order the same
        // in both lists.
        SetTime(dir.file(name), 1600000000 + (i * 37) % 11 * 100);
    }
    mkdir(dir.file("Folder").c_str(), 0700);
    dir.write(".hidden", "h");
    // The parse result is dereferenced unchecked, so the temporary folder must parse.
    const IdList folder = *ShellNamespace::Get().Parse(dir.path().string());

    // Every column both ways, and a filter.
    struct Setup { int column; bool ascending; const char* filter; };
    // Columns 0 to 3, each both ways, plus a name sort under *.mp4, give nine lists that all watch
    // the same folder.
    const std::vector<Setup> setups = {{0, true, ""},  {0, false, ""}, {1, true, ""},  {1, false, ""},
                                       {2, true, ""},  {2, false, ""}, {3, true, ""},  {3, false, ""},
                                       {0, true, "*.mp4"}};
    std::vector<std::unique_ptr<WatchedList>> lists;
    for (const Setup& s : setups) {
        auto list = std::make_unique<WatchedList>();
        // The filter is set before the population and the sort after it. The fresh list below
        // repeats this same order.
        list->SetFileFilter(s.filter);
        ASSERT_TRUE(list->PopulateFolder(folder));
        list->SortByColumn(s.column, s.ascending);
        lists.push_back(std::move(list));
    }
    std::this_thread::sleep_for(100ms);

    struct Case { const char* what; std::function<void()> change; } cases[] = {
        {"add", [&] { dir.write("added.mp4", "new"); }},
        {"remove", [&] { unlink(dir.file("clip5.mp4").c_str()); }},
        {"rename", [&] { rename(dir.file("clip7.mp4").c_str(), dir.file("a-renamed.txt").c_str()); }},
        {"rename over another", [&] { rename(dir.file("clip8.mp4").c_str(), dir.file("clip10.mp4").c_str()); }},
        {"grow", [&] { std::ofstream(dir.file("clip1.mp4"), std::ios::app) << std::string(9000, 'y'); }},
        {"new time", [&] { SetTime(dir.file("clip2.mp4"), 1700000000); }},
        {"folder added and removed", [&] {
             // A folder appears and another disappears in one change, so the folder group both
             // gains and loses a row.
             mkdir(dir.file("New Folder").c_str(), 0700);
             rmdir(dir.file("Folder").c_str());
         }},
        {"file becomes folder", [&] {
             // The same name turns from a file into a folder, so its row must change its
             // attributes and move into the folder group.
             unlink(dir.file("clip4.mp4").c_str());
             mkdir(dir.file("clip4.mp4").c_str(), 0700);
         }},
        {"many at once", [&] {
             // Removals, additions, a changed hidden file and two symbolic links, one of them
             // dangling, all arrive in one burst.
             for (int i = 11; i < 25; ++i) unlink(dir.file("clip" + std::to_string(i) + ".mp4").c_str());
             for (int i = 0; i < 30; ++i) dir.write("many" + std::to_string(i) + ".mp4", std::string(i, 'm'));
             dir.write(".hidden", "grown");
             symlink("clip1.mp4", dir.file("link.mp4").c_str());
             symlink("nowhere", dir.file("broken.mp4").c_str());
         }},
        {"10,000 at once", [&] {
             // Half the new names end in .mp4 and half in .avi, so the filtered list takes only
             // half of them.
             for (int i = 0; i < 10000; ++i) dir.write("bulk" + std::to_string(i) + (i % 2 ? ".mp4" : ".avi"), "");
         }},
        {"10,000 gone at once", [&] {
             // Removes the same ten thousand names again.
             for (int i = 0; i < 10000; i += 1) unlink(dir.file("bulk" + std::to_string(i) + (i % 2 ? ".mp4" : ".avi")).c_str());
         }},
    };
    for (const Case& c : cases) {
        c.change();
        // Until the watchers have been quiet for a while.
        auto quietSince = std::chrono::steady_clock::now();
        const auto deadline = quietSince + 20s;
        // Waits until 700 ms pass with no list applying a report, and gives up after 20 s. Any
        // applied report restarts the quiet period.
        while (std::chrono::steady_clock::now() - quietSince < 700ms && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
            for (auto& list : lists)
                if (list->ApplyReports()) quietSince = std::chrono::steady_clock::now();
        }
        for (size_t i = 0; i < lists.size(); ++i) {
            // Each fresh list is built like its watched twin: filter, populate, then sort.
            CShellListModel fresh;
            fresh.SetFileFilter(setups[i].filter);
            ASSERT_TRUE(fresh.PopulateFolder(folder));
            fresh.SortByColumn(setups[i].column, setups[i].ascending);
            EXPECT_EQ(Describe(*lists[i]), Describe(fresh))
                << c.what << ", column " << setups[i].column << (setups[i].ascending ? " up" : " down") << " "
                << setups[i].filter;
        }
    }
}

TEST(ShellListUpdate, ADeltaOfAnotherFolderOrAFailedReadChangesNothing) {
    TempDir a, b;
    a.write("one", "1");
    CShellListModel list;
    ASSERT_TRUE(list.PopulateFolder(*ShellNamespace::Get().Parse(a.path().string())));
    const auto before = Describe(list);
    ShellRow extra;
    extra.item = {ShellItem::Kind::Entry, "two", ""};
    extra.found = true;
    // The fields as used here are the folder path, whether the read succeeded, a flag left false,
    // the changed names and the fresh rows for those names.
    FolderDelta other{b.path().string(), true, false, {"two"}, {extra}};
    // A delta for folder b leaves a list showing a unchanged.
    list.ApplyFolderDelta(other);
    FolderDelta failed{a.path().string(), false, false, {"two"}, {extra}};
    // A delta whose read failed is dropped, even for the list's own folder.
    list.ApplyFolderDelta(failed);
    EXPECT_EQ(Describe(list), before);
    // one is named without a fresh row, so it is removed, and two is added from its row.
    FolderDelta mine{a.path().string(), true, false, {"one", "two"}, {extra}};
    list.ApplyFolderDelta(mine);
    EXPECT_EQ(list.Rows().size(), 1u);
    EXPECT_EQ(list.Rows()[0].item.name, "two");
}

TEST(ShellListUpdate, TheRowsThatShowSomethingElseAreTheSpanReturned) {
    const auto row = [](const char* name, uint64_t size = 0) {
        ShellRow r;
        r.item = {ShellItem::Kind::Entry, name, ""};
        r.size = size;
        return r;
    };
    const RowLess byName = [](const ShellRow& a, const ShellRow& b) { return a.item.name < b.item.name; };
    // Each case starts from rows a to e sorted by name. first and last give the inclusive index
    // range of rows that now show something different.
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<ShellRow> fresh;
        std::vector<std::string> after;
        size_t first, last;  // first > last: nothing
    } cases[] = {
        {"grow in place", {"c"}, {row("c", 9)}, {"a", "b", "c", "d", "e"}, 2, 2},
        {"remove", {"b"}, {}, {"a", "c", "d", "e"}, 1, 4},
        {"add", {"bb"}, {row("bb")}, {"a", "b", "bb", "c", "d", "e"}, 2, 5},
        {"add at the end", {"f"}, {row("f")}, {"a", "b", "c", "d", "e", "f"}, 5, 5},
        {"rename downwards", {"b", "f"}, {row("f")}, {"a", "c", "d", "e", "f"}, 1, 4},
        {"rename upwards", {"d", "0"}, {row("0")}, {"0", "a", "b", "c", "e"}, 0, 3},
        {"several", {"a", "x", "y"}, {row("y"), row("x")}, {"b", "c", "d", "e", "x", "y"}, 0, 5},
        {"gone before it came", {"zz"}, {}, {"a", "b", "c", "d", "e"}, 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<ShellRow> rows = {row("a"), row("b"), row("c"), row("d"), row("e")};
        // Removing b shifts c, d and e up, so the span runs from 1 to the old last index 4. Adding
        // bb at 2 pushes the rows after it down to 5. zz neither existed nor has a fresh row, so
        // nothing changes.
        const RowSpan span = ApplyRowChanges(rows, c.names, c.fresh, byName);
        std::vector<std::string> after;
        for (const auto& r : rows) after.push_back(r.item.name);
        EXPECT_EQ(after, c.after) << c.what;
        // An empty span appears in the table as first > last.
        EXPECT_EQ(span.empty(), c.first > c.last) << c.what;
        if (!span.empty()) {
            EXPECT_EQ(std::pair(span.first, span.last), std::pair(c.first, c.last)) << c.what;
        }
    }
}

TEST(ShellListUpdate, ChangesDuringAFolderReadWaitForItsRowsAndAStaleReadIsDropped) {
    TempDir dir;
    dir.write("a.mp4", "a");
    dir.write("b.mp4", "b");
    const IdList folder = *ShellNamespace::Get().Parse(dir.path().string());
    const std::string path = dir.path().string();
    CShellListModel list;
    // The call clears the rows, records the folder path and returns a nonzero ticket. Only the
    // most recent ticket is accepted by FinishFolderRead.
    const unsigned first = list.BeginFolderRead(folder);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(list.GetFolderPath(), path);

    // Read on a worker; meanwhile b.mp4 goes and c.mp4 comes, and the
    // watcher's delta arrives before the rows.
    const unsigned second = list.BeginFolderRead(folder);
    // The full read is taken before the change, so its rows still hold b.mp4 and lack c.mp4.
    FolderEntries read = ReadFolderEntries(path, list.GetEnumFlags());
    unlink(dir.file("b.mp4").c_str());
    dir.write("c.mp4", "c");
    const std::vector<std::string> changed = {"b.mp4", "c.mp4"};
    // The delta's rows come from reading only the two changed names. With a read pending, they are
    // held back instead of shown.
    list.ApplyFolderDelta({path, true, false, changed, ReadFolderEntries(path, list.GetEnumFlags(), changed).rows});
    EXPECT_TRUE(list.Rows().empty());

    // The first ticket has been overtaken, so its rows are dropped even though it reports success.
    list.FinishFolderRead(first, true, read.rows);  // overtaken by the second read
    EXPECT_TRUE(list.Rows().empty());
    // The held delta is applied on top of the older read, removing b.mp4 and adding c.mp4 to give
    // a.mp4, c.mp4.
    list.FinishFolderRead(second, read.ok, read.rows);
    std::vector<std::string> names;
    for (const auto& r : list.Rows()) names.push_back(r.item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.mp4", "c.mp4"}));

    // A folder that cannot be opened is not begun.
    EXPECT_EQ(list.BeginFolderRead(Join(folder, {ShellItem::Kind::Entry, "c.mp4", ""})), 0u);
}
