/*
 * Tests the process layer against small stub programs. SpawnProcess must hand arguments, working
 * folder, environment, outputs and descriptors to the child unchanged and report a failed start by
 * its errno; ChildProcess must wait with or without a time limit, send signals and report exit
 * codes and signals; FindSystemTool searches only the absolute entries of PATH. ListUserProcesses,
 * ExecutableNameOf and TerminateProcessesByName are run on real copies of the sleeper stub through
 * the ProcessWalk fixture, which kills and reaps whatever children remain in TearDown. The
 * SpawnModes suite runs each of its checks twice, with endWithParent off and on.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "platform/process_list.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

// The stub programs: QV_STUB_DIR, else test-stubs beside this executable.
std::string Stub(const std::string& name) {
    // /proc/self/exe is followed to find this executable's folder, which does not depend on the
    // current folder that the FindSystemTool test changes.
    if (const char* dir = std::getenv("QV_STUB_DIR")) return std::string(dir) + "/" + name;
    return (fs::read_symlink("/proc/self/exe").parent_path() / "test-stubs" / name).string();
}

// Only standard output is piped; the other SpawnOptions fields keep their defaults.
SpawnOptions PipeOut() {
    SpawnOptions o;
    o.stdoutTo = OutputTo::Pipe;
    return o;
}

// Runs the probe stub to its end and returns what it wrote on standard output.
std::string Probe(const std::vector<std::string>& args, SpawnOptions options = PipeOut()) {
    // All output is read before Wait, so the child cannot stall on a full pipe while the parent
    // waits for it to end.
    ChildProcess c = SpawnProcess(Stub("probe"), args, options);
    EXPECT_TRUE(c.Started()) << c.SpawnErrorText();
    std::string out;
    c.ReadOutput(&out, nullptr);
    c.Wait();
    EXPECT_EQ(c.ExitCode(), 0);
    return out;
}

// Splits at each NUL and drops whatever follows the last one; the probe's args output, ending each
// argument with a NUL, comes back as the list, an empty argument as an empty item.
std::vector<std::string> SplitNul(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = s.find('\0', start)) != std::string::npos; start = end + 1)
        parts.push_back(s.substr(start, end - start));
    return parts;
}

void CopyExecutable(const std::string& from, const std::string& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    // owner_all replaces the copied mode with read, write and execute for the owner only.
    fs::permissions(to, fs::perms::owner_all);
}

// The set-up of the child is done by posix_spawn, or by hand after a fork
// when the child is to end with its parent: both must give the same child.
class SpawnModes : public ::testing::TestWithParam<bool> {
protected:
    SpawnOptions With(SpawnOptions o) const {
        // GetParam is the suite's bool, so the same options are tried with endWithParent off and
        // on.
        o.endWithParent = GetParam();
        return o;
    }
};

}  // namespace

// The name generator labels the two runs, so a failure shows which mode broke.
INSTANTIATE_TEST_SUITE_P(SpawnProcess, SpawnModes, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "EndingWithParent" : "Spawned"; });

TEST(SpawnProcess, ArgumentsArriveVerbatim) {
    TempDir tmp;
    const std::string planted = tmp.file("planted");
    // Under a shell each argument would change: split on spaces, lose its quotes, run touch,
    // expand as a glob or vanish if empty; a planted file afterwards would mean a shell ran.
    const std::vector<std::string> args = {
        "two words", "\"double\"", "'single'", "a;touch " + planted, "$(touch " + planted + ")",
        "`touch " + planted + "`", "*", "", "line\nbreak", "back\\slash", "|&>",
    };
    std::vector<std::string> all = {"args"};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(SplitNul(Probe(all)), args);
    EXPECT_FALSE(fs::exists(planted));
}

TEST_P(SpawnModes, InheritedDescriptorsAreClosedButThePassedOne) {
    // Descriptors opened without close-on-exec, as a library might leave them.
    int file = open("/dev/null", O_RDONLY);
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::string fds = Probe({"fds"}, With(PipeOut()));
    SpawnOptions passing = With(PipeOut());
    // F_DUPFD_CLOEXEC with 10 gives a close-on-exec descriptor numbered at least 10, yet the child
    // must list it as 3, so it is moved there for the child.
    passing.passFd = fcntl(file, F_DUPFD_CLOEXEC, 10);
    std::string withPassed = Probe({"fds"}, passing);
    close(passing.passFd);
    close(file);
    close(p[0]);
    close(p[1]);
    // file and both pipe ends lack close-on-exec, yet the child lists only 0, 1 and 2.
    EXPECT_EQ(fds, "0\n1\n2\n");
    EXPECT_EQ(withPassed, "0\n1\n2\n3\n");
}

TEST_P(SpawnModes, WorkingFolderEnvironmentAndOutputs) {
    TempDir tmp;
    SpawnOptions inFolder = With(PipeOut());
    inFolder.workingFolder = tmp.path().string();
    // canonical resolves links in the temp path, so it can match the real folder the child
    // reports.
    EXPECT_EQ(Probe({"cwd"}, inFolder), fs::canonical(tmp.path()).string());

    ScopedEnv env("QV_PROBE_VALUE", "ours");
    EXPECT_EQ(Probe({"env", "QV_PROBE_VALUE"}, With(PipeOut())), "ours");
    SpawnOptions extra = With(PipeOut());
    // environment overrides the inherited value, and a value may hold '=' and spaces.
    extra.environment = {{"QV_PROBE_VALUE", "a=b c"}};
    EXPECT_EQ(Probe({"env", "QV_PROBE_VALUE"}, extra), "a=b c");

    SpawnOptions toFile;
    toFile.stdoutTo = OutputTo::File;
    // The file is filled beforehand so the check shows that OutputTo::File truncates rather than
    // appends.
    toFile.stdoutFile = tmp.write("out.txt", "old content that must go");
    toFile.stderrTo = OutputTo::Pipe;
    ChildProcess c = SpawnProcess(Stub("probe"), {"streams"}, With(toFile));
    std::string err;
    c.ReadOutput(nullptr, &err);
    c.Wait();
    EXPECT_EQ(ReadFile(toFile.stdoutFile), "out");
    EXPECT_EQ(err, "err");

    SpawnOptions merged = With(PipeOut());
    // OutputTo::Stdout sends standard error into the same pipe, so both streams arrive as one
    // text.
    merged.stderrTo = OutputTo::Stdout;
    EXPECT_EQ(Probe({"streams"}, merged), "outerr");
}

TEST_P(SpawnModes, FailuresAreReportedWithTheirCause) {
    TempDir tmp;
    const std::string notExecutable = tmp.write("plain", "#!/bin/sh\n");
    SpawnOptions badFolder;
    badFolder.workingFolder = tmp.file("missing");
    SpawnOptions badFile;
    badFile.stdoutTo = OutputTo::File;
    badFile.stdoutFile = tmp.file("missing/out.txt");
    SpawnOptions badEnv;
    badEnv.environment = {{"A=B", "c"}};
    // Each row fails a different step of the set-up, and each must reach the parent as that step's
    // errno, in both modes.
    struct Case {
        const char* what;
        std::string program;
        SpawnOptions options;
        int error;
    } cases[] = {
        {"relative program", "probe", {}, EINVAL},
        {"program missing", tmp.file("nothing"), {}, ENOENT},
        {"not executable", notExecutable, {}, EACCES},
        {"working folder missing", Stub("probe"), badFolder, ENOENT},
        {"output folder missing", Stub("probe"), badFile, ENOENT},
        {"variable name with '='", Stub("probe"), badEnv, EINVAL},
    };
    for (const auto& c : cases) {
        ChildProcess child = SpawnProcess(c.program, {"exit", "0"}, With(c.options));
        EXPECT_FALSE(child.Started()) << c.what;
        EXPECT_EQ(child.SpawnError(), c.error) << c.what;
        // SpawnErrorText is ErrnoText of the code, and ErrnoText is checked against the C
        // library's text for ENOENT after the loop.
        EXPECT_EQ(child.SpawnErrorText(), ErrnoText(c.error)) << c.what;
        // A child that never started has not ended and cannot be signalled.
        EXPECT_FALSE(child.HasEnded()) << c.what;
        EXPECT_FALSE(child.Signal(SIGKILL)) << c.what;
    }
    EXPECT_EQ(ErrnoText(ENOENT), "No such file or directory");
}

// A child that is to end with its parent is killed when the thread that
// started it ends (and so when the process dies, however it dies).
TEST(SpawnProcess, AChildEndingWithItsParentEndsWithTheStartingThread) {
    ChildProcess sleeper;
    // The ChildProcess is moved out of the thread, so it outlives the thread whose end kills the
    // child, and Wait below can reap it.
    std::thread([&sleeper] {
        SpawnOptions options;
        options.stdoutTo = OutputTo::Null;
        options.endWithParent = true;
        sleeper = SpawnProcess(Stub("sleeper"), {}, options);
    }).join();
    ASSERT_TRUE(sleeper.Started()) << sleeper.SpawnErrorText();
    ASSERT_TRUE(sleeper.Wait(10s));
    EXPECT_EQ(sleeper.TermSignal(), SIGKILL);
}

TEST(SpawnProcess, ExitStatusAndWaitWithTimeLimit) {
    ChildProcess exits = SpawnProcess(Stub("probe"), {"exit", "7"});
    ASSERT_TRUE(exits.Wait(10s));
    EXPECT_EQ(exits.ExitCode(), 7);
    EXPECT_EQ(exits.TermSignal(), 0);

    SpawnOptions quiet;
    quiet.stdoutTo = OutputTo::Null;
    ChildProcess sleeper = SpawnProcess(Stub("sleeper"), {}, quiet);
    ASSERT_TRUE(sleeper.Started()) << sleeper.SpawnErrorText();
    // 100 ms is too short for the sleeper, so Wait returns false and leaves the child running.
    EXPECT_FALSE(sleeper.Wait(100ms));
    EXPECT_FALSE(sleeper.HasEnded());
    EXPECT_TRUE(sleeper.Signal(SIGTERM));
    ASSERT_TRUE(sleeper.Wait(10s));
    EXPECT_TRUE(sleeper.HasEnded());
    EXPECT_EQ(sleeper.TermSignal(), SIGTERM);
    // ExitCode is -1 for a child ended by a signal, just as TermSignal is 0 for a normal exit
    // above.
    EXPECT_EQ(sleeper.ExitCode(), -1);
    EXPECT_FALSE(sleeper.Signal(SIGTERM));  // reaped: its pid is no longer ours
}

TEST(FindSystemTool, TakesTheFirstExecutableInAbsolutePathEntries) {
    TempDir tmp;
    const std::string first = tmp.file("first"), second = tmp.file("second"), cwd = tmp.file("cwd");
    fs::create_directories(first);
    fs::create_directories(second);
    fs::create_directories(cwd);
    tmp.write("first/qvtool", "not executable");
    fs::create_directories(first + "/qvdir");
    CopyExecutable(Stub("probe"), second + "/qvtool");
    CopyExecutable(Stub("probe"), second + "/qvdir");
    CopyExecutable(Stub("probe"), second + "/ffmpeg");
    CopyExecutable(Stub("probe"), cwd + "/qvlocal");

    const std::string oldCwd = fs::current_path();
    fs::current_path(cwd);
    // PATH holds '.', an empty entry and a relative one ahead of the test folders; none is
    // searched, so qvlocal in the current folder is not found.
    ScopedEnv path("PATH", ".::relative:" + first + ":" + second + ":/usr/bin:/bin");
    struct Case {
        std::string name, expected;
    } cases[] = {
        {"ffmpeg", second + "/ffmpeg"},  // a stub first in PATH beats the real one
        {"qvtool", second + "/qvtool"},  // not executable: skipped
        {"qvdir", second + "/qvdir"},    // a folder: skipped
        {"sh", "/usr/bin/sh"},
        {"qvlocal", ""},                 // only in the current folder
        {"no-such-tool-qv", ""},
        {"second/qvtool", ""},
        {"", ""},
    };
    // A name containing '/' or an empty name is not searched at all and gives an empty result.
    for (const auto& c : cases) EXPECT_EQ(FindSystemTool(c.name), c.expected) << c.name;
    fs::current_path(oldCwd);

    EXPECT_EQ(SplitNul(Probe({"args", "found"}, PipeOut())), std::vector<std::string>{"found"});
    // ScopedEnv lasts to the end of the test, so PATH is still the test's and the program found is
    // the probe copy, which echoes its arguments.
    ChildProcess tool = SpawnProcess(FindSystemTool("ffmpeg"), {"args", "-i", "x"}, PipeOut());
    std::string out;
    tool.ReadOutput(&out, nullptr);
    tool.Wait();
    EXPECT_EQ(SplitNul(out), (std::vector<std::string>{"-i", "x"}));
}

TEST(OwnProgramPath, JoinsFolderAndName) {
    // A missing trailing '/' on the folder is supplied.
    EXPECT_EQ(OwnProgramPath("/opt/q/", "Tarskdownloader"), "/opt/q/Tarskdownloader");
    EXPECT_EQ(OwnProgramPath("/opt/q", "Tarskdownloader"), "/opt/q/Tarskdownloader");
}

// The walk over real children: copies of the sleeper under a name unique to
// this run, so nothing else on the machine can match.
class ProcessWalk : public ::testing::Test {
protected:
    // The name carries this process id and the test name, so concurrent runs and each test of this
    // fixture get their own.
    void SetUp() override {
        m_name = "qvSleeper" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_path = m_tmp.file(m_name);
        CopyExecutable(Stub("sleeper"), m_path);
    }
    void TearDown() override {
        // Every started child is killed and reaped here, even those a failed check left running;
        // Signal on one already reaped just returns false.
        for (auto& c : m_children) {
            c.Signal(SIGKILL);
            c.Wait();
        }
    }

    // Starts a program and waits until it says it is ready.
    ChildProcess& Start(const std::string& path, const std::vector<std::string>& args = {}) {
        // Start returns a reference into m_children, so each test reserves room first to keep
        // earlier references valid.
        m_children.push_back(SpawnProcess(path, args, PipeOut()));
        ChildProcess& c = m_children.back();
        EXPECT_TRUE(c.Started()) << c.SpawnErrorText();
        std::string line;
        char ch;
        pollfd p{c.StdoutFd(), POLLIN, 0};
        // Reads one byte at a time with up to 10 s per byte, so nothing past the ready line is
        // taken from the pipe.
        while (line != "ready\n" && poll(&p, 1, 10000) == 1 && read(c.StdoutFd(), &ch, 1) == 1)
            line += ch;
        EXPECT_EQ(line, "ready\n");
        return c;
    }

    // A child still running after 200 ms counts as running; if it did end, this Wait also reaps
    // it.
    static bool StillRunning(ChildProcess& c) { return !c.Wait(200ms); }

    TempDir m_tmp;
    std::string m_name, m_path;
    std::vector<ChildProcess> m_children;
};

TEST_F(ProcessWalk, EndsOnlyExactlySameNamedProcesses) {
    std::string otherCase = m_name;
    // An upper-case copy of the name: matching is case-sensitive, so this copy must survive.
    std::transform(otherCase.begin(), otherCase.end(), otherCase.begin(), ::toupper);
    const std::string otherPath = m_tmp.file(otherCase);
    CopyExecutable(Stub("sleeper"), otherPath);

    m_children.reserve(3);
    ChildProcess& a = Start(m_path);
    ChildProcess& b = Start(m_path);
    ChildProcess& other = Start(otherPath);
    // Replaced on disk, as after an update: the link then ends in " (deleted)".
    fs::remove(m_path);
    // ExecutableNameOf still gives the plain name after the file is deleted, so the suffix is
    // stripped.
    EXPECT_EQ(ExecutableNameOf(a.Pid()), m_name);

    auto list = ListUserProcesses();
    // The list must be sorted by pid and includes this test process itself.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const auto& x, const auto& y) { return x.pid < y.pid; }));
    auto listed = [&](pid_t pid) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.pid == pid; });
        return it == list.end() ? std::string("(not listed)") : it->exeName;
    };
    EXPECT_EQ(listed(b.Pid()), m_name);
    EXPECT_EQ(listed(other.Pid()), otherCase);
    EXPECT_EQ(listed(getpid()), fs::path(fs::read_symlink("/proc/self/exe")).filename().string());

    // Near misses: an added suffix, one character short, a leading '/' and the empty name; none
    // may end a or b.
    for (const std::string& near : {m_name + ".exe", m_name.substr(0, m_name.size() - 1),
                                    "/" + m_name, std::string()})
        TerminateProcessesByName(near);
    EXPECT_TRUE(StillRunning(a));
    EXPECT_TRUE(StillRunning(b));

    // The exact name ends both copies with SIGKILL, while the upper-case copy is untouched.
    TerminateProcessesByName(m_name);
    ASSERT_TRUE(a.Wait(10s));
    ASSERT_TRUE(b.Wait(10s));
    EXPECT_EQ(a.TermSignal(), SIGKILL);
    EXPECT_EQ(b.TermSignal(), SIGKILL);
    EXPECT_TRUE(StillRunning(other));
}

TEST_F(ProcessWalk, ReachingItselfEndsTheCallerBetweenEarlierAndLaterCopies) {
    m_children.reserve(4);
    ChildProcess& before1 = Start(m_path);
    ChildProcess& before2 = Start(m_path);
    ChildProcess& caller = Start(m_path, {"--terminate", m_name});
    ChildProcess& after = Start(m_path);
    // The checks rely on ascending pids in start order, so a wrap-around makes the test skip
    // rather than fail.
    if (!(before1.Pid() < before2.Pid() && before2.Pid() < caller.Pid() &&
          caller.Pid() < after.Pid()))
        GTEST_SKIP() << "process ids wrapped around";
    EXPECT_TRUE(StillRunning(before1));

    // After SIGUSR1 the caller ends same-named processes in pid order: the two lower copies are
    // killed, and on reaching its own entry it exits with 0, so the higher copy is left running.
    ASSERT_TRUE(caller.Signal(SIGUSR1));
    ASSERT_TRUE(caller.Wait(10s));
    EXPECT_EQ(caller.ExitCode(), 0);
    ASSERT_TRUE(before1.Wait(10s));
    ASSERT_TRUE(before2.Wait(10s));
    EXPECT_EQ(before1.TermSignal(), SIGKILL);
    EXPECT_EQ(before2.TermSignal(), SIGKILL);
    EXPECT_TRUE(StillRunning(after));
}

// Ending the copies of one program file: every other copy is asked first,
// only one that does not end is killed, the order of the process ids does not
// matter, and a same-named program in another folder is no copy.
TEST_F(ProcessWalk, EndingCopiesAsksEveryCopyOfThisFileAndKillsOnlyTheStubbornOne) {
    TempDir elsewhere;
    const std::string otherFolderCopy = elsewhere.file(m_name);
    CopyExecutable(Stub("sleeper"), otherFolderCopy);

    m_children.reserve(4);
    ChildProcess& caller = Start(m_path, {"--end-copies", m_path});  // the lowest id
    ChildProcess& polite = Start(m_path);
    // --ignore-term makes this copy survive SIGTERM, so only SIGKILL ends it.
    ChildProcess& stubborn = Start(m_path, {"--ignore-term"});
    ChildProcess& other = Start(otherFolderCopy);

    ASSERT_TRUE(caller.Signal(SIGUSR1));
    ASSERT_TRUE(caller.Wait(10s));
    EXPECT_EQ(caller.ExitCode(), 0);  // it runs the file too: it ends itself last
    // The caller has already exited, so the copies have been signalled; the 1 s only covers their
    // ending.
    ASSERT_TRUE(polite.Wait(1s));
    EXPECT_EQ(polite.TermSignal(), SIGTERM);
    ASSERT_TRUE(stubborn.Wait(1s));
    EXPECT_EQ(stubborn.TermSignal(), SIGKILL);
    // Same file name in another folder: not a copy of m_path, so it is left running.
    EXPECT_TRUE(StillRunning(other));
}
