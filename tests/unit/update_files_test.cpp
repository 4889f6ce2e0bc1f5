/*
 * Tests the updater's file handling: which downloaded names are refused, how bare names and
 * updater names are derived, the UTF-16LE list files written by UpdateListWriter and read back by
 * ReadUpdateList, and the pipe-separated history log. The log tests cover its 200-entry cap,
 * C-locale dates, appends that must not rewrite a file the program cannot read whole, and the
 * error reported when the file cannot be created.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "updater/update_history_log.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"

namespace {

using testsupport::ReadFile;
using testsupport::GiveToUnprivileged;
using testsupport::RunUnprivileged;
using testsupport::TempDir;

// Widens each byte to UTF-16LE by following it with a zero byte; bytes above 127 are not
// converted, so the non-ASCII character is spelled out separately.
std::string U16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) { out.push_back(c); out.push_back('\0'); }
    return out;
}

// Refused names include parent references, an empty name, backslash paths with .., config names in
// any case or with a suffix, version.info, a leading dot, a newline and a name of 300 bytes.
// Duplicates are caught without regard to case.
TEST(UpdateNames, HostileNamesAreRefused) {
    for (const std::string& bad : {std::string("../x"), std::string(".."), std::string(""),
                                  std::string("a\\..\\b"), std::string("HV_config.txt"),
                                  std::string("hv_CONFIG_copy.txt"), std::string("version.info"),
                                  std::string(".hidden"), std::string("a\nb"), std::string(300, 'n')})
        EXPECT_FALSE(UpdateNameProblem(bad).empty()) << bad;
    EXPECT_EQ(UpdateNameProblem("Halvergent"), "");
    EXPECT_FALSE(UpdateNamesProblem({"a.so", "b", "A.so"}).empty());  // a duplicate
    EXPECT_EQ(UpdateNamesProblem({"a.so", "b"}), "");
}

// BareNameFromUrl takes the last path component and drops the trailing underscores, and a URL
// ending in a slash gives an empty name. UpdaterNameFor ignores case and returns empty for a name
// it does not know.
TEST(UpdateNames, BareNamesAndTheUpdaterTable) {
    EXPECT_EQ(BareNameFromUrl("http://h/dir/file.bin__"), "file.bin");
    EXPECT_EQ(BareNameFromUrl("http://h/dir/"), "");
    EXPECT_EQ(UpdaterNameFor("halvergent"), "TarskupdatePravolet");
    EXPECT_EQ(UpdaterNameFor("BrimvexPro"), "TarskupdateBrimvexPro");
    EXPECT_EQ(UpdaterNameFor("quorvane"), "");
}

// The copy list holds bare names and the main list holds full paths under the folder, one per
// newline-ended line, in UTF-16LE with no byte order mark. The é becomes the bytes E9 00.
TEST(UpdateLists, ExactUtf16BytesWithoutByteOrderMark) {
    TempDir dir;
    const std::string folder = dir.path().string() + "/";
    UpdateListWriter lists;
    ASSERT_TRUE(lists.Open(folder));
    ASSERT_TRUE(lists.AddFile("Halvergent"));
    ASSERT_TRUE(lists.AddFile("lib\xC3\xA9.so"));  // a non-ASCII name
    ASSERT_TRUE(lists.AddFile(kUpdateVersionFile));
    lists.Close();
    const std::string e = std::string("\xE9\0", 2);
    EXPECT_EQ(ReadFile(folder + kUpdateListCopyFile),
              U16("Halvergent\n") + U16("lib") + e + U16(".so\n") + U16("version.info\n"));
    EXPECT_EQ(ReadFile(folder + kUpdateListFile),
              U16(folder + "Halvergent\n") + U16(folder + "lib") + e + U16(".so\n") +
                  U16(folder + "version.info\n"));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadUpdateList(folder + kUpdateListCopyFile, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"Halvergent", "lib\xC3\xA9.so", "version.info"}));
    // A character outside the basic plane must survive the round trip through a surrogate pair.
    EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");  // a surrogate pair
}

// Links planted at the list and manifest names must be replaced by regular files, while the file
// they point to keeps its content.
TEST(UpdateLists, APlantedLinkIsReplacedNotFollowed) {
    TempDir dir;
    const std::string folder = dir.path().string() + "/";
    const std::string victim = dir.write("victim.txt", "keep");
    ASSERT_EQ(::symlink(victim.c_str(), (folder + kUpdateListFile).c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (folder + "manifest").c_str()), 0);
    UpdateListWriter lists;
    ASSERT_TRUE(lists.Open(folder));
    ASSERT_TRUE(lists.AddFile("x"));
    lists.Close();
    ASSERT_TRUE(WriteUpdateManifest(folder + "manifest", {{"x", std::string(64, '0')}}));
    EXPECT_EQ(ReadFile(victim), "keep");
    struct stat st {};
    ASSERT_EQ(::lstat((folder + kUpdateListFile).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

// Fields are joined by '|', and a '|' inside the name is written as '/' so each line keeps four
// fields. Loading reads a 1500-byte name whole, and GetEntry returns nullptr outside 0 to count-1.
TEST(UpdateHistoryLog, LineBytesAndReading) {
    TempDir dir;
    const std::string path = dir.file("user.config.log");
    CUpdateHistoryLog log(path);
    log.Load();
    EXPECT_EQ(log.GetCount(), 0);  // no file
    ASSERT_TRUE(log.AppendEntry("Quorvane 2|beta", "", "Installed on:Monday, January 05, 2026 10:00:00",
                                "Status Successfully installed."));
    EXPECT_EQ(ReadFile(path),
              "Quorvane 2/beta||Installed on:Monday, January 05, 2026 10:00:00|Status Successfully installed.\n");
    const std::string longName(1500, 'n');
    ASSERT_TRUE(log.AppendEntry(longName, "d", "i", "s"));
    log.Load();
    ASSERT_EQ(log.GetCount(), 2);
    EXPECT_EQ(log.GetEntry(0)->strName, "Quorvane 2/beta");
    EXPECT_EQ(log.GetEntry(0)->strDescription, "");
    EXPECT_EQ(log.GetEntry(0)->strStatus, "Status Successfully installed.");
    EXPECT_EQ(log.GetEntry(1)->strName, longName);  // read whole
    EXPECT_EQ(log.GetEntry(1)->strStatus, "s");
    EXPECT_EQ(log.GetEntry(2), nullptr);
    EXPECT_EQ(log.GetEntry(-1), nullptr);
}

// Of 250 entries only the last 200, n50 to n249, are kept, and the CR of each CRLF ending is
// stripped.
TEST(UpdateHistoryLog, KeepsTheNewest200Entries) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 250; ++i) text += "n" + std::to_string(i) + "|d|i|s\r\n";
    CUpdateHistoryLog log(dir.write("h.log", text));
    log.Load();
    ASSERT_EQ(log.GetCount(), 200);
    EXPECT_EQ(log.GetEntry(0)->strName, "n50");
    EXPECT_EQ(log.GetEntry(199)->strName, "n249");
    EXPECT_EQ(log.GetEntry(199)->strStatus, "s");  // CR removed
}

// The date must use C-locale English names and a 24-hour clock whatever the process locale is. TZ
// is fixed to UTC so that time 0 is midnight.
TEST(UpdateHistoryLog, DateIsWrittenInTheCLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    // A locale with other day and month names must exist, or the test proves
    // nothing (scripts/setup installs locales-all).
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
    testsupport::ScopedEnv tz("TZ", "UTC");
    tzset();
    EXPECT_EQ(FormatInstallDate(0), "Thursday, January 01, 1970 00:00:00");
    std::setlocale(LC_ALL, saved.c_str());
}

// A history the program cannot read whole keeps every entry when a line is
// added: the line goes at its end, nothing is rewritten.
TEST(UpdateHistoryLog, AppendingKeepsWhatItCannotRead) {
    // In each case the loader would not read the file whole, yet AppendEntry must only add bytes
    // at its end. The cases are a link to a file elsewhere, a file over 64 MiB, and a write-only
    // file appended by an unprivileged process.
    const std::string old = "n1|d|i|s\nn2|d|i|s\n";
    const std::string added = "n3|d|i|s\n";
    struct Case {
        const char* what;
        std::function<std::string(TempDir&)> make;  // returns the history path
        bool unprivileged = false;
    };
    const Case cases[] = {
        {"a symbolic link to the user's file",
         [&](TempDir& d) {
             const std::string real = d.write("elsewhere/real.log", old);
             ::symlink(real.c_str(), d.file("user.config.log").c_str());
             return d.file("user.config.log");
         }},
        {"a file over 64 MiB",
         [&](TempDir& d) {
             const std::string path = d.file("user.config.log");
             // The file grows to 65 MiB of zero bytes, past 64 MiB, and then gets a newline so the
             // two old lines start on a line of their own.
             std::filesystem::resize_file(d.write("user.config.log", ""), 65u << 20);
             std::FILE* f = std::fopen(path.c_str(), "a");
             std::fputs(("\n" + old).c_str(), f);
             std::fclose(f);
             return path;
         }},
        {"a file the user may write but not read",
         [&](TempDir& d) {
             const std::string path = d.write("user.config.log", old);
             // Both the folder and the file are given to the unprivileged user, and mode 0200 lets
             // it write the file but not read it.
             GiveToUnprivileged(d.path().string());
             GiveToUnprivileged(path);
             ::chmod(path.c_str(), 0200);
             return path;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = c.make(dir);
        const auto sizeBefore = std::filesystem::file_size(path);
        auto append = [&] { return CUpdateHistoryLog(path).AppendEntry("n3", "d", "i", "s") ? 0 : 1; };
        // A result of 0 means AppendEntry returned true, whether it ran here or in the
        // unprivileged process.
        EXPECT_EQ(c.unprivileged ? RunUnprivileged(append) : append(), 0);
        ::chmod(path.c_str(), 0600);
        // Growth by exactly one line shows that nothing was rewritten or cut.
        EXPECT_EQ(std::filesystem::file_size(path), sizeBefore + added.size());
        CUpdateHistoryLog log(path);
        log.Load();
        EXPECT_EQ(log.GetCount(), 3);
        // Stops this case before GetEntry could return nullptr for a missing entry.
        if (log.GetCount() != 3) continue;
        EXPECT_EQ(log.GetEntry(0)->strName, "n1");
        EXPECT_EQ(log.GetEntry(2)->strName, "n3");
    }
}

// Appending creates the missing parent folders for a fresh profile. When a folder stands where the
// file belongs, AppendEntry fails and Error() names that path.
TEST(UpdateHistoryLog, FreshProfileGetsItsFolderAndAnUnwritableOneIsReported) {
    TempDir dir;
    CUpdateHistoryLog fresh(dir.file("data/Quorvane/Preferences/user.config.log"));
    ASSERT_TRUE(fresh.AppendEntry("n", "d", "i", "s")) << fresh.Error();
    fresh.Load();
    EXPECT_EQ(fresh.GetCount(), 1);

    std::filesystem::create_directory(dir.path() / "in-the-way");
    CUpdateHistoryLog blocked(dir.file("in-the-way"));  // a folder where the file belongs
    EXPECT_FALSE(blocked.AppendEntry("n", "d", "i", "s"));
    EXPECT_NE(blocked.Error().find("in-the-way"), std::string::npos) << blocked.Error();
}

}  // namespace
