/*
 * Tests the installer that moves a staged update from a temporary folder into a program folder.
 * Each test stages files with StageDownloadedUpdate, runs InstallUpdate or the built updater
 * program, then inspects the program folder, the temporary folder, the journal and the history
 * log. InstallFixture gives every test a program folder at 2026.01.01 holding a.so and b.so.
 * ExpectOldVersionIntact is the shared check that a refused or rolled-back install left exactly
 * that state. Recovery tests drive RecoverUpdateJournal on what a cut-off install leaves, and the
 * handoff tests check that FinishUpdate leaves an outcome the restarted program reads with
 * TakeUpdateOutcome.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <set>
#include <thread>

#include "platform/process.h"
#include "support/staged_update.h"
#include "support/temp_dir.h"
#include "updater/update_handoff.h"
#include "updater/update_history_log.h"
#include "updater/update_crypto.h"
#include "updater/update_installer.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

// A program folder at version 2026.01.01 and a downloaded update beside it,
// laid out as the download leaves it.
struct InstallFixture : ::testing::Test {
    // A fresh home folder per test; the checks that load the history log with its default path
    // count entries from zero, which relies on nothing earlier being recorded there.
    FreshHome home;
    TempDir program, temp;
    // Both folder strings end in a slash because every path below is built by plain concatenation,
    // as in programFolder + "a.so".
    std::string programFolder = program.path().string() + "/";
    std::string tempFolder = temp.path().string() + "/";

    // The installed version; ExpectOldVersionIntact compares against exactly these contents,
    // including the trailing newline in version.info, which an installed update does not write
    // (the first test expects "2030.01.01" with none).
    void SetUp() override {
        program.write("version.info", "2026.01.01\n");
        program.write("a.so", "old a");
        program.write("b.so", "old b");
    }
    // Writes the name/content pairs into the temporary folder as a finished download of version,
    // marking the names in executables runnable. ASSERT_TRUE inside a void helper returns only
    // from the helper, so a failed staging is reported but the calling test carries on.
    void Stage(const std::vector<std::pair<std::string, std::string>>& files,
               const std::string& version = "2030.01.01", const std::set<std::string>& executables = {}) {
        ASSERT_TRUE(StageDownloadedUpdate(tempFolder, files, version, executables));
    }
    // The program name matches no running process, so the installer finds no copy to wait for;
    // waitLimit caps any such wait at 300 ms.
    UpdateInstallResult Install() {
        UpdateInstallSettings s;
        s.programFolder = programFolder;
        s.tempFolder = tempFolder;
        s.programFileName = "no-such-program-runs";
        s.waitLimit = std::chrono::milliseconds(300);
        return InstallUpdate(s);
    }
    // Checks the state a refused or rolled-back install must leave: the three original files with
    // their old contents, and no other names except c.so, sleeper and TarskupdatePravolet, which
    // some tests create themselves. Any leftover backup or half-made copy fails the loop with its
    // name printed.
    void ExpectOldVersionIntact() {
        EXPECT_EQ(ReadFile(programFolder + "a.so"), "old a");
        EXPECT_EQ(ReadFile(programFolder + "b.so"), "old b");
        EXPECT_EQ(ReadFile(programFolder + "version.info"), "2026.01.01\n");
        for (const auto& e : fs::directory_iterator(program.path())) {
            const std::string n = e.path().filename().string();
            EXPECT_TRUE(n == "a.so" || n == "b.so" || n == "version.info" || n == "c.so" || n == "sleeper" ||
                        n == "TarskupdatePravolet") << n;
        }
    }
};

// The install overwrites a.so, adds c.so and leaves b.so alone. Afterwards the temporary folder is
// empty, and the program folder holds exactly four entries (a.so, b.so, c.so, version.info), so no
// backup survives.
TEST_F(InstallFixture, FullUpdateIsInstalledAndItsFilesRemoved) {
    Stage({{"a.so", "new a"}, {"c.so", "new c"}});
    const UpdateInstallResult r = Install();
    ASSERT_TRUE(r.installed) << r.error;
    EXPECT_EQ(ReadFile(programFolder + "a.so"), "new a");
    EXPECT_EQ(ReadFile(programFolder + "c.so"), "new c");
    EXPECT_EQ(ReadFile(programFolder + "b.so"), "old b");
    EXPECT_EQ(ReadFile(programFolder + "version.info"), "2030.01.01");
    EXPECT_TRUE(fs::is_empty(temp.path()));
    EXPECT_EQ(std::distance(fs::directory_iterator(program.path()), {}), 4);  // no backups left
}

TEST_F(InstallFixture, NewFileMarkedExecutableIsInstalledRunnable) {
    const std::string marker = temp.file("ran");
    // The staged tool is a shell script that writes "ran" to a marker in the temporary folder.
    // data.bin, not named in executables, must end with mode 0644 exactly.
    Stage({{"tool", "#!/bin/sh\necho ran > '" + marker + "'\n"}, {"data.bin", "d"}}, "2030.01.01", {"tool"});
    const UpdateInstallResult r = Install();
    ASSERT_TRUE(r.installed) << r.error;
    EXPECT_EQ(fs::status(programFolder + "tool").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_EQ(fs::status(programFolder + "data.bin").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // Spawning the tool directly, not through a shell, works only if it kept its executable bit
    // and its #! line.
    ChildProcess tool = SpawnProcess(programFolder + "tool", {});
    ASSERT_TRUE(tool.Started()) << tool.SpawnErrorText();
    ASSERT_TRUE(tool.Wait(std::chrono::seconds(10)));
    EXPECT_EQ(ReadFile(marker), "ran\n");
}

// Killed while copying a large new file: the journal already names it, so the
// next start's recovery removes the half-made copy.
TEST_F(InstallFixture, KillDuringACopyLeavesNothingAfterRecovery) {
    // 192 << 20 bytes is 192 MiB, which makes the copy last long enough for the parent to see the
    // half-made file before the child finishes.
    Stage({{"big.bin", std::string(192u << 20, 'b')}});
    // The name the installer gives a copy in progress: a leading dot, the file name, then .qvnew.
    const std::string half = programFolder + ".big.bin.qvnew";
    // The install runs in a forked child so it can be killed with SIGKILL mid-copy; _exit ends the
    // child without running gtest teardown or destructors.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(Install().installed ? 0 : 1);
    bool caught = false;
    // Polls for the half-made file up to two million times; SIGKILL is sent whether or not it
    // appeared.
    for (int i = 0; i < 2000000 && !caught; ++i) caught = ::access(half.c_str(), F_OK) == 0;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // If the copy finished before the kill, there is nothing to recover, so the test is skipped
    // rather than failed.
    if (!caught) GTEST_SKIP() << "the copy ended before the kill";
    // Recovery reads the journal the killed child left in the temporary folder and undoes each
    // step it names.
    EXPECT_TRUE(RecoverUpdateJournal(programFolder, tempFolder));
    ExpectOldVersionIntact();
    EXPECT_FALSE(fs::exists(half));
}

TEST_F(InstallFixture, RefusalsTouchNothing) {
    struct Case { const char* what; std::function<void()> spoil; };
    // Each case stages a good update and then spoils it in one way: changed file contents, a
    // version not above 2026.01.01, an update list rewritten with other paths, a list entry that
    // climbs out with "..", or a staged file swapped for a symlink into the program folder. Every
    // case must be refused with a message, leaving the old version untouched.
    const Case cases[] = {
        {"tampered file", [&] { temp.write("a.so", "evil"); }},
        {"not newer", [&] { Stage({{"a.so", "new a"}}, "2026.01.01"); }},
        {"lists disagree", [&] { WriteNewFile(tempFolder + kUpdateListFile, Utf8ToUtf16Le("/elsewhere/a.so\n/x/version.info\n")); }},
        {"hostile name", [&] { Stage({{"a.so", "new a"}}); UpdateListWriter l; l.Open(tempFolder); l.AddFile("../a.so"); l.AddFile("version.info"); }},
        {"file replaced by a link", [&] { fs::remove(tempFolder + "a.so"); fs::create_symlink(programFolder + "b.so", tempFolder + "a.so"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage({{"a.so", "new a"}});
        c.spoil();
        const UpdateInstallResult r = Install();
        EXPECT_FALSE(r.installed);
        EXPECT_FALSE(r.error.empty());
        ExpectOldVersionIntact();
    }
}

TEST_F(InstallFixture, SecondOfThreeFilesFailingRestoresAll) {
    // A directory named c.so cannot be replaced by a file, so the second of the three replacements
    // fails after a.so was already replaced, and the installer must put a.so back.
    fs::create_directory(program.path() / "c.so");  // cannot be replaced by a file
    Stage({{"a.so", "new a"}, {"c.so", "new c"}, {"b.so", "new b"}});
    const UpdateInstallResult r = Install();
    EXPECT_FALSE(r.installed);
    ExpectOldVersionIntact();
    // The journal is removed once the rollback is complete.
    EXPECT_FALSE(fs::exists(tempFolder + kUpdateJournalFile));
}

TEST_F(InstallFixture, LeftoverJournalIsRolledBack) {
    // An installation cut off after replacing a.so and adding c.so.
    fs::rename(programFolder + "a.so", programFolder + "a.so.qvbackup");
    program.write("a.so", "new a");
    program.write("c.so", "new c");
    // In the journal, B marks a file backed up to .qvbackup and N a file the install created;
    // recovery restores the first and deletes the second.
    temp.write(kUpdateJournalFile, "B a.so\nN c.so\n");
    EXPECT_TRUE(RecoverUpdateJournal(programFolder, tempFolder));
    ExpectOldVersionIntact();
    EXPECT_FALSE(fs::exists(programFolder + "c.so"));
    EXPECT_FALSE(fs::exists(tempFolder + kUpdateJournalFile));
}

TEST_F(InstallFixture, WaitingTimesOutWhileACopyRuns) {
    // The sleeper is started from the program folder under the name given as programFileName, so
    // the installer sees a running copy of the program and waits on it.
    fs::copy_file(StubDir() + "/sleeper", programFolder + "sleeper");
    SpawnOptions quiet;
    quiet.stdoutTo = OutputTo::Null;
    ChildProcess child = SpawnProcess(programFolder + "sleeper", {}, quiet);
    ASSERT_TRUE(child.Started());
    Stage({{"a.so", "new a"}});
    UpdateInstallSettings s;
    s.programFolder = programFolder;
    s.tempFolder = tempFolder;
    s.programFileName = "sleeper";
    s.waitLimit = std::chrono::milliseconds(400);
    const UpdateInstallResult r = InstallUpdate(s);
    EXPECT_FALSE(r.installed);
    // After the 400 ms waitLimit the install is refused with an error mentioning "still running",
    // and nothing is replaced.
    EXPECT_NE(r.error.find("still running"), std::string::npos);
    ExpectOldVersionIntact();
    // Kills the sleeper so it does not outlive the test.
    child.Signal(SIGKILL);
    child.Wait();
}

// The updater program on a program folder of its own: installs and starts the
// program again.
TEST_F(InstallFixture, UpdaterProgramInstallsAndRestartsTheProgram) {
    // The built updater runs from the program folder, takes its work from the handoff written
    // below, and restarts the program named there: Halvergent, a script that writes a marker file.
    fs::copy_file(BuildDir() + "/TarskupdatePravolet", programFolder + "TarskupdatePravolet");
    const std::string marker = program.file("started");
    program.write("Halvergent", "#!/bin/sh\necho started > '" + marker + "'\n");
    fs::permissions(programFolder + "Halvergent", fs::perms::owner_all);
    // The update's files sit in this user's private temporary folder.
    const std::string privateTemp = (home.path() / "home/.cache/Quorvane/tmp/").string();
    fs::create_directories(privateTemp);
    fs::permissions(privateTemp, fs::perms::owner_all);
    tempFolder = privateTemp;
    Stage({{"a.so", "new a"}});
    // The handoff names the program to restart, followed by the name, type, installed-on label and
    // status text for the history entry.
    ASSERT_TRUE(WriteUpdateHandOff(tempFolder, {"Halvergent", "Quorvane 2030", "Regular update", "Installed on:",
                                                "Status Successfully installed."}));
    SpawnOptions pipe;
    pipe.stderrTo = OutputTo::Pipe;
    ChildProcess updater = SpawnProcess(programFolder + "TarskupdatePravolet", {}, pipe);
    ASSERT_TRUE(updater.Started());
    std::string err;
    // The updater's stderr is read before waiting on it; the test requires it to be empty.
    updater.ReadOutput(nullptr, &err);
    ASSERT_TRUE(updater.Wait(std::chrono::seconds(20)));
    EXPECT_EQ(err, "");
    EXPECT_EQ(updater.ExitCode(), 0);
    EXPECT_EQ(ReadFile(programFolder + "a.so"), "new a");
    // The restarted program may write its marker after the updater has exited, so the marker is
    // polled for up to 100 × 50 ms = 5 s.
    for (int i = 0; i < 100 && ReadFile(marker).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadFile(marker), "started\n");
    // The installation is in the history now, and the outcome says installed.
    CUpdateHistoryLog log;
    log.Load();
    ASSERT_EQ(log.GetCount(), 1);
    EXPECT_EQ(log.GetEntry(0)->strName, "Quorvane 2030");
    // rfind with position 0 returns 0 only when the installed-on text starts with the label.
    EXPECT_EQ(log.GetEntry(0)->strInstalledOn.rfind("Installed on:", 0), 0u);
    EXPECT_EQ(log.GetEntry(0)->strStatus, "Status Successfully installed.");
    UpdateOutcome outcome;
    // TakeUpdateOutcome reads the outcome and removes its file, as the last check confirms.
    ASSERT_TRUE(TakeUpdateOutcome(tempFolder, outcome));
    EXPECT_TRUE(outcome.installed);
    EXPECT_FALSE(fs::exists(tempFolder + kUpdateOutcomeFile));
}

// The history line is written only for an installation, and a line that
// cannot be written is told, not lost silently.
TEST_F(InstallFixture, FinishingRecordsOnlyInstallationsAndTellsAHistoryProblem) {
    const UpdateHandOff handOff{"Halvergent", "Quorvane 2030", "Regular update", "Installed on:",
                                "Status Successfully installed."};
    struct Case { const char* what; bool installed; bool historyWritable; std::string told; int lines; };
    // Each case calls FinishUpdate directly with a chosen result. A refused result's error text
    // ("why") must appear after a fixed heading, and an installed result whose history line cannot
    // be written must say so in the outcome text.
    const Case cases[] = {
        {"installed", true, true, "", 1},
        {"refused", false, true, "The update was not installed.\n\nwhy", 0},
        {"installed, history unwritable", true, false, "could not be added to the update history", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir prefs;
        // Pointing the history at the prefs folder itself, a directory, makes the line impossible
        // to write.
        const std::string history = c.historyWritable ? prefs.file("user.config.log") : prefs.path().string();
        // FinishUpdate removes the handoff, so it is written again for each case.
        ASSERT_TRUE(WriteUpdateHandOff(tempFolder, handOff));
        UpdateInstallResult result;
        result.installed = c.installed;
        result.error = c.installed ? "" : "why";
        FinishUpdate(tempFolder, result, 0, history);
        EXPECT_FALSE(fs::exists(tempFolder + kUpdateHandOffFile));
        UpdateOutcome outcome;
        ASSERT_TRUE(TakeUpdateOutcome(tempFolder, outcome));
        EXPECT_EQ(outcome.installed, c.installed);
        const std::string told = UpdateOutcomeText(outcome);
        if (c.told.empty()) {
            EXPECT_EQ(told, "");
        } else {
            // Only a fragment of the outcome text is compared, so the surrounding wording can
            // change.
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
        }
        CUpdateHistoryLog log(history);
        log.Load();
        EXPECT_EQ(log.GetCount(), c.lines);
        if (c.lines) {
            EXPECT_EQ(log.GetEntry(0)->strName, "Quorvane 2030");
        }
    }
}

// A copy of the program that does not end: nothing is installed, the history
// does not say installed, and the outcome tells the restarted program why.
TEST_F(InstallFixture, UpdaterRefusingWhileACopyRunsRecordsNoInstallation) {
    fs::copy_file(BuildDir() + "/TarskupdatePravolet", programFolder + "TarskupdatePravolet");
    fs::copy_file(StubDir() + "/sleeper", programFolder + "sleeper");
    SpawnOptions quiet;
    quiet.stdoutTo = OutputTo::Null;
    ChildProcess running = SpawnProcess(programFolder + "sleeper", {}, quiet);
    ASSERT_TRUE(running.Started());
    tempFolder = (home.path() / "home/.cache/Quorvane/tmp/").string();
    fs::create_directories(tempFolder);
    fs::permissions(tempFolder, fs::perms::owner_all);
    Stage({{"a.so", "new a"}});
    ASSERT_TRUE(WriteUpdateHandOff(tempFolder, {"sleeper", "Quorvane 2030", "", "Installed on:",
                                                "Status Successfully installed."}));
    // Shortens the updater's wait for running copies to 500 ms; the sleeper is still running at
    // that point, so the updater exits with code 1.
    ScopedEnv wait("QUORVANE_UPDATER_WAIT_MS", "500");
    ChildProcess updater = SpawnProcess(programFolder + "TarskupdatePravolet", {}, quiet);
    ASSERT_TRUE(updater.Wait(std::chrono::seconds(20)));
    EXPECT_EQ(updater.ExitCode(), 1);
    ExpectOldVersionIntact();
    CUpdateHistoryLog log;
    log.Load();
    // A refused install adds no history entry, even though the handoff carries a success status.
    EXPECT_EQ(log.GetCount(), 0);
    UpdateOutcome outcome;
    ASSERT_TRUE(TakeUpdateOutcome(tempFolder, outcome));
    EXPECT_FALSE(outcome.installed);
    EXPECT_NE(UpdateOutcomeText(outcome).find("sleeper is still running. Close every copy"), std::string::npos)
        << UpdateOutcomeText(outcome);
    running.Signal(SIGKILL);
    running.Wait();
    KillCopiesOf(programFolder + "sleeper");  // the copy the updater started again
}

}  // namespace
