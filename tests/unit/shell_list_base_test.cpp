/*
 * Tests the shell list over a real temporary folder. CXTPShellListBase applies the file filter.
 * CShellListModel, derived from it, also hides stream folders under a filter and the . and ..
 * entries. It fills rows from an IdList parsed by ShellNamespace, sorts them by column and formats
 * each column's text. The sort chosen survives a new population. Virtual folders go through
 * OnShellNotifyCore, which reports whether a folder was shown or the Internet item was chosen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "explorer/shell_list_model.h"
#include "support/temp_dir.h"

using testsupport::TempDir;

namespace {
// The last set marks an item that is both a folder and a stream, as the pack.zip cases use it.
constexpr uint32_t kFile = sfgao::FILESYSTEM;
constexpr uint32_t kFolder = sfgao::FILESYSTEM | sfgao::FOLDER;
constexpr uint32_t kArchive = sfgao::FOLDER | sfgao::STREAM;

std::vector<std::string> Names(const CXTPShellListBase& list) {
    std::vector<std::string> out;
    for (const auto& r : list.Rows()) out.push_back(r.item.name);
    return out;
}
// The parse result is dereferenced unchecked, so the temporary folder must parse.
IdList FolderOf(const TempDir& dir) { return *ShellNamespace::Get().Parse(dir.path().string()); }
}  // namespace

// The filter is a case-sensitive substring test of the extension. *.MP4 keeps a.MP4 but hides
// a.mp4, and *.mp4 keeps a.mp because .mp occurs in it. A name without an extension passes only
// when the filter holds *. as an entry.
TEST(ShellListFilter, ExtensionMustOccurCaseSensitivelyInTheFilterText) {
    CXTPShellListBase base;
    CShellListModel list;
    struct Case { const char* filter; const char* name; uint32_t attrs; bool baseHides; bool listHides; } cases[] = {
        {"", "/a/x.mkv", kFile, false, false},
        {"*.3gp;*.MP4", "/a/a.mp4", kFile, true, true},
        {"*.3gp;*.MP4", "/a/a.MP4", kFile, false, false},
        {"*.mp4", "/a/a.mp", kFile, false, false},  // a plain substring search
        {"*.mp4", "/a/README", kFile, true, true},
        {"*.mp4;*.;", "/a/README", kFile, false, false},
        {"*.mp4", "/a/sub", kFolder, false, false},
        {"*.mp4", "/a/pack.zip", kArchive, false, true},
        {"", "/a/pack.zip", kArchive, false, false},
        {"", "/a/..", kFolder, false, true},
        {"", "/a/.", kFolder, false, true},
    };
    for (const auto& c : cases) {
        base.SetFileFilter(c.filter);
        list.SetFileFilter(c.filter);
        EXPECT_EQ(base.IsFilteredOut(c.name, c.attrs), c.baseHides) << c.filter << " " << c.name;
        EXPECT_EQ(list.IsFilteredOut(c.name, c.attrs), c.listHides) << c.filter << " " << c.name;
    }
}

TEST(ShellList, PopulatesSortsWithFoldersFirstAndFilters) {
    TempDir dir;
    dir.write("b.mp4", std::string(3000, 'x'));
    dir.write("A.txt", "1");
    dir.write("c.MP4", "");
    dir.write(".hidden.mp4", "");
    mkdir(dir.file("zeta").c_str(), 0700);
    mkdir(dir.file("Alpha").c_str(), 0700);
    // b.mp4 gets the oldest modification time, so sorting column 3 ascending puts it first among
    // the files.
    struct utimbuf old {1000000000, 1000000000};
    utime(dir.file("b.mp4").c_str(), &old);

    CShellListModel list;
    ASSERT_TRUE(list.PopulateFolder(FolderOf(dir)));
    // Folders come first, then files by name. .hidden.mp4 is missing because the default enum
    // flags leave hidden items out.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "zeta", "A.txt", "b.mp4", "c.MP4"}));
    const ShellRow& b = list.Rows()[3];
    EXPECT_EQ(list.SizeText(list.Rows()[0]), "");
    // 3000 bytes shows as 3 KB, and a folder shows no size.
    EXPECT_EQ(list.SizeText(b), "3 KB");
    EXPECT_FALSE(list.ModifiedText(b).empty());
    EXPECT_EQ(list.TypeText(list.Rows()[0]), "Folder");
    EXPECT_EQ(list.GetItemPath(3), dir.file("b.mp4"));
    // Index 5 is one past the last row and -1 is below the first, so both give an empty result.
    EXPECT_FALSE(list.GetItemPath(5));
    EXPECT_FALSE(list.GetItemPath(-1));

    // Column 1 orders the files by size (c.MP4 0 bytes, A.txt 1, b.mp4 3000), with the folders
    // still ahead.
    list.SortByColumn(1, true);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "zeta", "c.MP4", "A.txt", "b.mp4"}));
    list.SortByColumn(3, true);
    EXPECT_EQ(Names(list)[2], "b.mp4");
    // Descending name order reverses the folder group too, so the folders come last.
    list.SortByColumn(0, false);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c.MP4", "b.mp4", "A.txt", "zeta", "Alpha"}));

    // The order survives a new population; the filter keeps folders.
    list.SetFileFilter("*.mp4");
    // The descending name sort is kept. *.mp4 hides A.txt and c.MP4, and INCLUDEHIDDEN adds
    // .hidden.mp4 after b.mp4.
    list.SetEnumFlags(shcontf::FOLDERS | shcontf::NONFOLDERS | shcontf::INCLUDEHIDDEN);
    ASSERT_TRUE(list.PopulateFolder(FolderOf(dir)));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b.mp4", ".hidden.mp4", "zeta", "Alpha"}));
    // The hidden row is shown in the cut state, and the visible one is not.
    EXPECT_TRUE(list.GetShellItemState(list.Rows()[1].attributes).cut);
    EXPECT_FALSE(list.GetShellItemState(list.Rows()[0].attributes).cut);
}

TEST(ShellList, CountsWhatTheListWouldShowAndFailsCleanly) {
    TempDir dir;
    dir.write("sub/a.mp4", "");
    dir.write("sub/b.txt", "");
    mkdir(dir.file("sub/inner").c_str(), 0700);
    CShellListModel list;
    ASSERT_TRUE(list.PopulateFolder(FolderOf(dir)));
    ASSERT_EQ(list.Rows().size(), 1u);
    // The count follows the list's own rules: a.mp4, b.txt and inner make 3. Once *.mp4 hides
    // b.txt the count is 2, because the folder inner still counts.
    EXPECT_EQ(list.CountFolderItems(list.Rows()[0]), 3);
    list.SetFileFilter("*.mp4");
    EXPECT_EQ(list.CountFolderItems(list.Rows()[0]), 2);

    // A folder that cannot be read gives no rows and false.
    EXPECT_FALSE(list.PopulateFolder(Join(FolderOf(dir), {ShellItem::Kind::Entry, "missing", ""})));
    // The failed population also clears the rows that were there before.
    EXPECT_TRUE(list.Rows().empty());
}

TEST(ShellList, VirtualFoldersListTheirItemsAndTheInternetAsksForTheBrowser) {
    CShellListModel list;
    const IdList desktop;
    // The empty IdList shows the Desktop.
    EXPECT_EQ(list.OnShellNotifyCore(shellnotify::SHOW_FOLDER, &desktop, nullptr), shellnotify::FOLDER_SHOWN);
    const auto& rows = list.Rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(list.NameText(rows[0]), "Computer");  // folders sort by name; Internet is no folder
    const IdList internet{{ShellItem::Kind::Internet, "", ""}};
    EXPECT_EQ(list.OnShellNotifyCore(shellnotify::SHOW_FOLDER, &internet, nullptr), shellnotify::INTERNET_CHOSEN);
    // The Desktop stays shown, and the watcher watches nothing there.
    EXPECT_TRUE(list.GetShownFolder().empty());
    ASSERT_NE(list.GetWatcher(), nullptr);
    // The watcher exists, but its path is empty.
    EXPECT_EQ(list.GetWatcher()->GetPath(), "");
}
