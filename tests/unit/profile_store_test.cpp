/*
 * Exercises the profile store through its public calls: defaults when a file or key is missing,
 * exact round trips of strings, ints and binaries through a flush and a reopen, private file
 * modes, the default path, tolerance of damaged lines, and merging of flushes from several stores,
 * threads and processes. Cross-process cases start the profile_writer stub through Writer. They
 * coordinate with it by holding the sidecar ".lock" file with flock and, where asked, by reading a
 * "ready" line from its piped standard output. Failure cases cover a size limit hit during the
 * write, a folder that cannot be made, leftover temporaries of a killed writer, and oversized
 * files set aside under ".bad" names.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/data_file.h"
#include "platform/profile_store.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;

// posix_spawn is handed this process's own environment, so settings such as QV_STUB_DIR reach the
// stub too.
extern char** environ;

namespace {

// QV_STUB_DIR wins when it is set; otherwise the stub is taken from the test-stubs folder beside
// the running test executable, which is found through the /proc/self/exe link.
std::string Stub(const std::string& name) {
    if (const char* dir = std::getenv("QV_STUB_DIR")) return std::string(dir) + "/" + name;
    return (fs::read_symlink("/proc/self/exe").parent_path() / "test-stubs" / name).string();
}

// A running profile_writer; with a pipe on its standard output when asked.
struct Writer {
    pid_t pid = -1;
    // Read end of the stdout pipe, or -1 when no pipe was asked for; the destructor closes it.
    int out = -1;

    Writer(const std::vector<std::string>& args, bool pipeOut = false) {
        std::string program = Stub("profile_writer");
        std::vector<char*> argv{program.data()};
        // posix_spawn takes mutable char pointers, so the arguments are copied into strings that
        // outlive the call; argv[0] is the program path and the list ends with a null pointer.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        int fds[2] = {-1, -1};
        if (pipeOut) {
            // Both ends are close-on-exec so neither leaks into the child; the dup2 action gives
            // the child a stdout descriptor without that flag.
            EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
            posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
        }
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ), 0)
            << program;
        posix_spawn_file_actions_destroy(&fa);
        if (pipeOut) {
            // The parent drops its write end at once, so read sees end of file once the child
            // exits instead of blocking forever.
            close(fds[1]);
            out = fds[0];
        }
    }
    ~Writer() {
        if (out >= 0) close(out);
    }
    // Reads one byte at a time, so nothing past the newline is consumed; it stops at a newline,
    // end of file or error, and returns the text without the newline, e.g. "ready\n" gives
    // "ready".
    std::string ReadLine() {
        std::string line;
        char c;
        while (read(out, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    int Wait() {
        int status = 0;
        // A child killed by a signal, or a failed waitpid, gives -1; only a normal exit gives its
        // status.
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
};

// Appends n arguments of the form prefix, index, '=', prefix; with prefix "a" and n 2 that is
// "a0=a" and "a1=a".
void AddKeys(const std::string& prefix, int n, std::vector<std::string>& args) {
    for (int i = 0; i < n; ++i) args.push_back(prefix + std::to_string(i) + "=" + prefix);
}

}  // namespace

// The folder "none" does not exist: reads must give the defaults, a failed binary read must leave
// its output vector untouched, and a flush with no writes must succeed without creating the
// folder.
TEST(ProfileStore, MissingFileGivesDefaultsAndFlushCreatesNothing) {
    TempDir dir;
    CProfileStore store(dir.file("none/Quorvane.ini"));
    EXPECT_EQ(store.GetProfileInt("MainFrame", "Theme", 6), 6);
    EXPECT_EQ(store.GetProfileString("MainFrame", "sLeftPath", "dflt"), "dflt");
    std::vector<std::uint8_t> bin{9, 9};
    EXPECT_FALSE(store.GetProfileBinary("Settings", "Window Position", bin));
    EXPECT_EQ(bin, (std::vector<std::uint8_t>{9, 9}));
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(dir.path() / "none"));
}

TEST(ProfileStore, ValuesSurviveAFlushAndAReopenExactly) {
    TempDir dir;
    const std::string path = dir.file("a/b/Quorvane.ini");
    // Keys, values and the section name carry characters the file format gives meaning to ('=',
    // brackets, ';', '#', outer blanks, line breaks, backslashes, control bytes), so each must be
    // escaped on write and restored exactly on read.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"plain", "hello"},
        {"lines", "one\ntwo\r\nthree\n"},
        {"backslashes", "C:\\dir\\file\\"},
        {"escape-like", "\\n is not a newline, \\x41 not an A"},
        {"utf8", "Grüße, 日本語, ё"},
        {"edges", "  spaced = [x] ; # "},
        {"control", std::string("a\0b\x01\x7f\t", 6)},
        {"empty", ""},
        {"=odd [key]", "k"},
        {" padded key ", "k2"},
        {"[bracket", "k3"},
        {";semi", "k4"},
    };
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"neg", -1}, {"max", INT_MAX}, {"min", INT_MIN}, {"RibbonStyle", 32807}};
    std::vector<std::uint8_t> all;
    // A binary holding each byte value 0 to 255 once.
    for (int i = 0; i < 256; ++i) all.push_back(std::uint8_t(i));
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> bins = {
        {"none", {}}, {"one", {0xFF}}, {"two", {0, 1}}, {"all", all}};
    {
        CProfileStore store(path);
        for (auto& [k, v] : strings) store.WriteProfileString("Str]ange [section]", k, v);
        for (auto& [k, v] : ints) store.WriteProfileInt("MainFrame", k, v);
        for (auto& [k, v] : bins) store.WriteProfileBinary("Settings", k, v);
        ASSERT_TRUE(store.Flush());
    }
    CProfileStore again(path);
    for (auto& [k, v] : strings)
        EXPECT_EQ(again.GetProfileString("Str]ange [section]", k, "missing"), v) << k;
    for (auto& [k, v] : ints) EXPECT_EQ(again.GetProfileInt("MainFrame", k, 12345), v) << k;
    for (auto& [k, v] : bins) {
        // got starts non-empty, so reading the empty "none" binary must replace its contents, not
        // append to them.
        std::vector<std::uint8_t> got{42};
        EXPECT_TRUE(again.GetProfileBinary("Settings", k, got)) << k;
        EXPECT_EQ(got, v) << k;
    }
    // Keys and sections compare exactly.
    EXPECT_EQ(again.GetProfileInt("mainframe", "zero", 7), 7);
    EXPECT_EQ(again.GetProfileInt("MainFrame", "Zero", 7), 7);
}

// The file must be mode 0600 exactly, and each folder the store creates must lack every group and
// other permission bit.
TEST(ProfileStore, FileAndCreatedFoldersArePrivate) {
    TempDir dir;
    const std::string path = dir.file("cfg/Tarsk/Quorvane.ini");
    CProfileStore store(path);
    store.WriteProfileInt("MainFrame", "Theme", 2);
    ASSERT_TRUE(store.Flush());
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask 07777 also keeps the setuid, setgid and sticky bits, so any of them would fail the
    // check.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    for (const char* folder : {"cfg", "cfg/Tarsk"}) {
        ASSERT_EQ(stat(dir.file(folder).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u) << folder;
    }
}

TEST(ProfileStore, DefaultPathFollowsXdgConfigHome) {
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/conf/");
        // An absolute XDG_CONFIG_HOME is used, and its trailing '/' must not produce a double
        // slash.
        EXPECT_EQ(CProfileStore::DefaultPath(), "/xdg/conf/Tarsk/Quorvane/1.2/Quorvane.ini");
    }
    // An empty or relative XDG_CONFIG_HOME is ignored, and the path falls back to HOME plus
    // "/.config".
    for (const char* ignored : {"", "relative/conf"}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(CProfileStore::DefaultPath(),
                  "/home/someone/.config/Tarsk/Quorvane/1.2/Quorvane.ini")
            << ignored;
    }
}

// A hand-edited or damaged file: good lines are read, bad values give the
// default, and nothing the store cannot read is dropped when it rewrites.
TEST(ProfileStore, DamagedLinesGiveDefaultsAndAreKeptOnRewrite) {
    TempDir dir;
    // CRLF and LF line endings are mixed, and the text adds a comment, a line before any section,
    // non-numeric and oversized ints, an unknown backslash escape, a line without '=', two binary
    // values the store rejects, and a section name with a backslash.
    const std::string path = dir.write("Quorvane.ini",
                                       "\xEF\xBB\xBF; written by hand\r\n"
                                       "stray line before any section\n"
                                       "[MainFrame]\r\n"
                                       "Theme = 4 \r\n"
                                       "Word=abc\n"
                                       "Huge=99999999999\n"
                                       "AsDword=4294967295\n"
                                       "BadEscape=one\\qtwo\n"
                                       "no equals sign here\n"
                                       "[Settings]\n"
                                       "Window Position=!!notbase64\n"
                                       "Short=QUJD=\n"
                                       "[Bad\\section]\n"
                                       "Hidden=1\n");
    CProfileStore store(path);
    // The blanks around the value and the trailing CR are dropped, so "Theme = 4 \r" reads as 4.
    EXPECT_EQ(store.GetProfileInt("MainFrame", "Theme", 6), 4);
    EXPECT_EQ(store.GetProfileInt("MainFrame", "Word", 6), 6);
    // 99999999999 lies outside the 32-bit range, so the default is returned.
    EXPECT_EQ(store.GetProfileInt("MainFrame", "Huge", 6), 6);
    // 4294967295 is taken as an unsigned 32-bit value and read back as the int with the same bits,
    // -1.
    EXPECT_EQ(store.GetProfileInt("MainFrame", "AsDword", 6), -1);
    EXPECT_EQ(store.GetProfileString("MainFrame", "BadEscape", "d"), "d");
    std::vector<std::uint8_t> bin;
    EXPECT_FALSE(store.GetProfileBinary("Settings", "Window Position", bin));
    EXPECT_FALSE(store.GetProfileBinary("Settings", "Short", bin));

    // Only Theme is changed, so the rewrite must carry each unreadable line through as it was.
    store.WriteProfileInt("MainFrame", "Theme", 5);
    ASSERT_TRUE(store.Flush());
    const std::string text = ReadFile(path);
    for (const char* kept : {"; written by hand", "stray line before any section",
                             "BadEscape=one\\qtwo", "no equals sign here",
                             "Window Position=!!notbase64", "[Bad\\section]", "Hidden=1"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    EXPECT_EQ(CProfileStore(path).GetProfileInt("MainFrame", "Theme", 6), 5);
}

// Both stores start from the same absent file; each flush merges its own writes into what is on
// disk at that moment, rather than replacing the file with its copy.
TEST(ProfileStore, FlushMergesWithWhatAnotherStoreWrote) {
    TempDir dir;
    const std::string path = dir.file("Quorvane.ini");
    CProfileStore first(path), second(path);
    first.WriteProfileString("MainFrame", "sLeftPath", "/left");
    first.WriteProfileInt("MainFrame", "Theme", 1);
    second.WriteProfileString("MainFrame", "sRightPath", "/right");
    second.WriteProfileInt("MainFrame", "Theme", 2);
    ASSERT_TRUE(first.Flush());
    ASSERT_TRUE(second.Flush());
    // The second flush kept the first's key, and its own write of the shared
    // key is the last one.
    CProfileStore check(path);
    EXPECT_EQ(check.GetProfileString("MainFrame", "sLeftPath"), "/left");
    EXPECT_EQ(check.GetProfileString("MainFrame", "sRightPath"), "/right");
    EXPECT_EQ(check.GetProfileInt("MainFrame", "Theme", 0), 2);
    // A flush refreshes the copy in memory; one with nothing to write too.
    EXPECT_EQ(second.GetProfileString("MainFrame", "sLeftPath"), "/left");
    // first's memory still holds its own 1 until its next flush reads the file again.
    EXPECT_EQ(first.GetProfileInt("MainFrame", "Theme", 0), 1);
    ASSERT_TRUE(first.Flush());
    EXPECT_EQ(first.GetProfileInt("MainFrame", "Theme", 0), 2);
}

// Two stubs started back to back each write 40 distinct keys to a file neither has created yet;
// every key from both must survive, so the two saves cannot overwrite each other.
TEST(ProfileStore, TwoProcessesWritingAtOnceLoseNothing) {
    TempDir dir;
    const std::string path = dir.file("conf/Quorvane.ini");
    std::vector<std::string> argsA{path, "MainFrame"}, argsB{path, "MainFrame"};
    AddKeys("a", 40, argsA);
    AddKeys("b", 40, argsB);
    Writer a(argsA), b(argsB);
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);
    CProfileStore store(path);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(store.GetProfileString("MainFrame", "a" + std::to_string(i)), "a") << i;
        EXPECT_EQ(store.GetProfileString("MainFrame", "b" + std::to_string(i)), "b") << i;
    }
}

// The other process loaded the file before this one changed it; its flush
// waits for the lock and then re-reads, so this change survives.
TEST(ProfileStore, FlushRereadsTheFileUnderTheLock) {
    TempDir dir;
    const std::string path = dir.write("Quorvane.ini", "[MainFrame]\nA=1\n");
    // The lock file is the profile path plus ".lock"; holding LOCK_EX on it keeps the writer's
    // flush waiting.
    int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    Writer w({"--announce", path, "MainFrame", "B=2"}, true);
    // Waiting for "ready" orders the steps: the writer has already loaded the file with only A=1
    // before C=3 is added on disk.
    ASSERT_EQ(w.ReadLine(), "ready");
    dir.write("Quorvane.ini", "[MainFrame]\nA=1\nC=3\n");
    // Closing the only descriptor releases the flock and lets the waiting flush go on.
    close(lock);
    EXPECT_EQ(w.Wait(), 0);

    CProfileStore store(path);
    EXPECT_EQ(store.GetProfileInt("MainFrame", "A", 0), 1);
    EXPECT_EQ(store.GetProfileInt("MainFrame", "B", 0), 2);
    EXPECT_EQ(store.GetProfileInt("MainFrame", "C", 0), 3);
}

// A write that fails half-way (here: the file size limit hits while the new
// file is written) leaves the old file whole; a temporary file left by a
// crashed writer is never read, and the next process to open the profile
// removes it.
TEST(ProfileStore, FailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.file("Quorvane.ini");
    {
        CProfileStore store(path);
        // The 300-byte value makes any rewrite larger than the 200 bytes the stub is limited to,
        // so the stub's save fails and it exits with 1.
        store.WriteProfileString("MainFrame", "sLeftPath", std::string(300, 'x'));
        ASSERT_TRUE(store.Flush());
    }
    const std::string before = ReadFile(path);
    // A file named like a save's temporary, with cut-off content; no read may take sLeftPath from
    // it, and the writer's start must delete it.
    dir.write("Quorvane.ini.k3Jd9Q", "[MainFrame]\nsLeftPath=trunc");

    Writer w({"--max-file-size", "200", path, "MainFrame", "Theme=1"});
    EXPECT_EQ(w.Wait(), 1);
    EXPECT_EQ(ReadFile(path), before);
    size_t files = 0;
    // Every entry except the lock file is counted, so only the profile itself may remain: the
    // planted temporary and the failed save's own temporary must both be gone.
    for (auto& e : fs::directory_iterator(dir.path()))
        files += e.path().filename() != "Quorvane.ini.lock";
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";

    CProfileStore store(path);
    EXPECT_EQ(store.GetProfileString("MainFrame", "sLeftPath"), std::string(300, 'x'));
    store.WriteProfileInt("MainFrame", "Theme", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(CProfileStore(path).GetProfileInt("MainFrame", "Theme", 0), 1);
}

// A regular file sits where the profile's folder must go, so the first flush fails; the write must
// stay pending in memory and go out with the flush after the obstacle is removed.
TEST(ProfileStore, AFailedFlushKeepsTheWritesForTheNextOne) {
    TempDir dir;
    const std::string blocker = dir.write("file", "");
    CProfileStore store(blocker + "/Quorvane.ini");  // its folder cannot exist
    store.WriteProfileInt("MainFrame", "Theme", 3);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.GetProfileInt("MainFrame", "Theme", 6), 3);
    fs::remove(blocker);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(CProfileStore(blocker + "/Quorvane.ini").GetProfileInt("MainFrame", "Theme", 6), 3);
}

TEST(ProfileStore, AWorkerWritesWhileTheOtherThreadFlushes) {
    TempDir dir;
    const std::string path = dir.file("Quorvane.ini");
    CProfileStore store(path);
    // The worker writes 2000 times while this thread writes and flushes 20 times on the same
    // store; the final flush must hold the last value of each, "1999" and 19.
    std::thread worker([&store] {
        for (int i = 0; i < 2000; ++i)
            store.WriteProfileString("MainFrame", "LastAlertTime", std::to_string(i));
    });
    for (int i = 0; i < 20; ++i) {
        store.WriteProfileInt("MainFrame", "Theme", i);
        EXPECT_TRUE(store.Flush());
    }
    worker.join();
    ASSERT_TRUE(store.Flush());
    CProfileStore check(path);
    EXPECT_EQ(check.GetProfileString("MainFrame", "LastAlertTime"), "1999");
    EXPECT_EQ(check.GetProfileInt("MainFrame", "Theme", 0), 19);
}

// A copy that writes a value back unchanged leaves another copy's change of it
// alone; a real change, or a key the file lacks, is written.
TEST(ProfileStore, OnlyChangedValuesReplaceWhatIsOnDisk) {
    // The file starts with Startup=1 and Theme=6; other then saves 0 and 2 for them, and the
    // checks below show which of mine's writes replace those values.
    TempDir dir;
    const std::string path = dir.write("Quorvane.ini", "[MainFrame]\nStartup=1\nTheme=6\n");
    CProfileStore mine(path);
    EXPECT_EQ(mine.GetProfileInt("MainFrame", "Startup", 1), 1);
    EXPECT_EQ(mine.GetProfileInt("MainFrame", "Theme", 6), 6);
    // ConfirmExit comes back as the default because the file lacks it; the write of 1 below must
    // still reach the file.
    EXPECT_EQ(mine.GetProfileInt("MainFrame", "ConfirmExit", 1), 1);  // missing: the default

    CProfileStore other(path);
    other.WriteProfileInt("MainFrame", "Startup", 0);
    other.WriteProfileInt("MainFrame", "Theme", 2);
    ASSERT_TRUE(other.Flush());

    mine.WriteProfileInt("MainFrame", "Startup", 1);      // as read: unchanged
    mine.WriteProfileInt("MainFrame", "Theme", 4);        // changed
    mine.WriteProfileInt("MainFrame", "Theme", 6);        // ... and back
    mine.WriteProfileInt("MainFrame", "ConfirmExit", 1);  // unchanged, but not on disk
    mine.WriteProfileString("MainFrame", "sLeftPath", "/l");  // never read: a change
    ASSERT_TRUE(mine.Flush());
    // A later save of the same values changes nothing either.
    mine.WriteProfileInt("MainFrame", "Startup", 1);
    ASSERT_TRUE(mine.Flush());

    CProfileStore check(path);
    // Startup and Theme keep other's values, while ConfirmExit and sLeftPath come from mine.
    EXPECT_EQ(check.GetProfileInt("MainFrame", "Startup", 9), 0);
    EXPECT_EQ(check.GetProfileInt("MainFrame", "Theme", 9), 2);
    EXPECT_EQ(check.GetProfileInt("MainFrame", "ConfirmExit", 9), 1);
    EXPECT_EQ(check.GetProfileString("MainFrame", "sLeftPath"), "/l");

    // Once this copy really changes the value, its change wins.
    mine.WriteProfileInt("MainFrame", "Startup", 0);
    // Startup ends at 1 again, so mine has nothing to save; other's flush and then mine's leave
    // the 0 on disk.
    mine.WriteProfileInt("MainFrame", "Startup", 1);
    ASSERT_TRUE(other.Flush());
    ASSERT_TRUE(mine.Flush());
    EXPECT_EQ(CProfileStore(path).GetProfileInt("MainFrame", "Startup", 9), 0)
        << "back to the value it last saw is no change";
}

// A writer killed in the middle of its saves leaves "Quorvane.ini.XXXXXX"
// behind; the next start removes such files (and nothing else), unless
// another copy is saving at that moment.
TEST(ProfileStore, TemporariesOfAKilledSaveAreRemovedAtTheNextStart) {
    TempDir dir;
    const std::string path = dir.file("Quorvane.ini");
    // A temporary is a name of 19 characters: the 13-character "Quorvane.ini." prefix plus six
    // more, as in "Quorvane.ini.k3Jd9Q"; a folder with such a name matches too.
    auto temporaries = [&] {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            if (name.size() == 19 && name.rfind("Quorvane.ini.", 0) == 0 && name != "Quorvane.ini.lock")
                names.push_back(name);
        }
        return names;
    };
    // Every flush of the writer rewrites a file of 3 MB.
    dir.write("Quorvane.ini", "[MainFrame]\nbig=" + std::string(3 << 20, 'v') + "\n");
    // Forty keys mean many saves, and each rewrites the file of about 3 MB, so a temporary stays
    // on disk long enough to be seen.
    std::vector<std::string> args{path, "MainFrame"};
    AddKeys("k", 40, args);
    // The kill lands while a save's temporary is on disk: the writer is
    // watched rather than given a guessed head start, which a loaded machine
    // can stretch past all of its saves.
    for (int attempt = 0; attempt < 50 && temporaries().empty(); ++attempt) {
        Writer w(args);
        ASSERT_GT(w.pid, 0);
        // Polls every 500 microseconds, up to 20000 times (about 10 s) per writer; a writer that
        // ends first is reaped here and its pid is set to -1, so it is neither killed nor waited
        // on again.
        for (int waited = 0; waited < 20000 && temporaries().empty(); ++waited) {
            if (waitpid(w.pid, nullptr, WNOHANG) == w.pid) {
                w.pid = -1;
                break;
            }
            usleep(500);
        }
        if (w.pid > 0) {
            // SIGKILL gives the writer no chance to remove its temporary.
            kill(w.pid, SIGKILL);
            w.Wait();
        }
    }
    // When every kill missed a save, the failure is recorded and a file of the same name shape is
    // planted so the cleanup checks still run.
    if (temporaries().empty()) {
        ADD_FAILURE() << "no kill hit a save; going on with a planted temporary";
        dir.write("Quorvane.ini.Zq81Ab", "[MainFrame]\nk0=half");
    }
    // Names that share the prefix but not the shape, the lock file, and another profile's
    // temporary must all survive the cleanup.
    for (const char* keep : {"Quorvane.ini.bad", "Quorvane.ini.backup1", "Quorvane.ini.lock", "Other.ini.Zq81Ab"})
        dir.write(keep, "user's");
    // This folder matches the temporary shape, yet it is not a file, so it must be left; it is the
    // only match expected afterwards.
    fs::create_directory(dir.path() / "Quorvane.ini.Dir123");

    {
        // Another copy saving right now: its temporary is not touched.
        const int lock = open((path + ".lock").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(flock(lock, LOCK_EX), 0);
        CProfileStore whileSaving(path);
        EXPECT_FALSE(temporaries().empty());
        close(lock);
    }
    // With the lock free, opening the store removes every temporary file.
    CProfileStore atStart(path);
    EXPECT_EQ(temporaries(), std::vector<std::string>{"Quorvane.ini.Dir123"});
    for (const char* keep : {"Quorvane.ini.bad", "Quorvane.ini.backup1", "Quorvane.ini.lock", "Other.ini.Zq81Ab"})
        EXPECT_TRUE(fs::exists(dir.path() / keep)) << keep;
}

// A settings file far above any real size is not read: it is set aside under
// a ".bad" name, byte for byte, with a message, and the defaults are used.
TEST(ProfileStore, AHugeFileIsSetAsideAndTheDefaultsUsed) {
    TempDir dir;
    const std::string path = dir.file("Quorvane.ini");
    // kMaxDataFileBytes semicolons plus the section text put the file above the size limit.
    const std::string huge = "[MainFrame]\nTheme=3\n" + std::string(kMaxDataFileBytes, ';') + "\n";
    // An existing ".bad" must not be overwritten, so the huge file goes to ".bad.1".
    dir.write("Quorvane.ini.bad", "an earlier one");
    dir.write("Quorvane.ini", huge);
    // Drains earlier messages so the count below sees only this store's message.
    TakeSetAsideMessages();

    CProfileStore store(path);
    EXPECT_EQ(store.GetProfileInt("MainFrame", "Theme", 6), 6);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadFile(path + ".bad"), "an earlier one");
    EXPECT_EQ(ReadFile(path + ".bad.1"), huge);
    const std::vector<std::string> messages = TakeSetAsideMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path + ".bad.1"), std::string::npos) << messages[0];

    store.WriteProfileInt("MainFrame", "Theme", 4);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(CProfileStore(path).GetProfileInt("MainFrame", "Theme", 6), 4);

    // One that grows that large while the program runs is set aside at the save.
    dir.write("Quorvane.ini", huge);
    // The file was replaced with the huge text after the store had loaded it; the flush sets it
    // aside under the next free name, ".bad.2", and writes a new file that holds Theme=5.
    store.WriteProfileInt("MainFrame", "Theme", 5);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadFile(path + ".bad.2"), huge);
    EXPECT_EQ(CProfileStore(path).GetProfileInt("MainFrame", "Theme", 6), 5);
}
