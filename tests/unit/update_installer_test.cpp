#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "platform/process.h"
#include "support/temp_dir.h"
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
    FreshHome home;
    TempDir program, temp;
    std::string programFolder = program.path().string() + "/";
    std::string tempFolder = temp.path().string() + "/";

    void SetUp() override {
        program.write("version.info", "2026.01.01\n");
        program.write("a.so", "old a");
        program.write("b.so", "old b");
    }
    void Stage(const std::vector<std::pair<std::string, std::string>>& files,
               const std::string& version = "2030.01.01") {
        UpdateListWriter lists;
        ASSERT_TRUE(lists.Open(tempFolder));
        ManifestEntries manifest;
        for (const auto& [name, content] : files) {
            ASSERT_TRUE(WriteNewFile(tempFolder + name, content));
            lists.AddFile(name);
            manifest.emplace_back(name, Sha256OfBytes(content));
        }
        lists.AddFile(kUpdateVersionFile);
        lists.Close();
        ASSERT_TRUE(WriteNewFile(tempFolder + kUpdateVersionFile, version));
        manifest.emplace_back(kUpdateVersionFile, Sha256OfBytes(version));
        ASSERT_TRUE(WriteUpdateManifest(tempFolder + kUpdateManifestFile, manifest));
    }
    UpdateInstallResult Install() {
        UpdateInstallSettings s;
        s.programFolder = programFolder;
        s.tempFolder = tempFolder;
        s.programFileName = "no-such-program-runs";
        s.waitLimit = std::chrono::milliseconds(300);
        return InstallUpdate(s);
    }
    void ExpectOldVersionIntact() {
        EXPECT_EQ(ReadFile(programFolder + "a.so"), "old a");
        EXPECT_EQ(ReadFile(programFolder + "b.so"), "old b");
        EXPECT_EQ(ReadFile(programFolder + "version.info"), "2026.01.01\n");
        for (const auto& e : fs::directory_iterator(program.path())) {
            const std::string n = e.path().filename().string();
            EXPECT_TRUE(n == "a.so" || n == "b.so" || n == "version.info" || n == "c.so" || n == "sleeper") << n;
        }
    }
};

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

TEST_F(InstallFixture, RefusalsTouchNothing) {
    struct Case { const char* what; std::function<void()> spoil; };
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
    fs::create_directory(program.path() / "c.so");  // cannot be replaced by a file
    Stage({{"a.so", "new a"}, {"c.so", "new c"}, {"b.so", "new b"}});
    const UpdateInstallResult r = Install();
    EXPECT_FALSE(r.installed);
    ExpectOldVersionIntact();
    EXPECT_FALSE(fs::exists(tempFolder + kUpdateJournalFile));
}

TEST_F(InstallFixture, LeftoverJournalIsRolledBack) {
    // An installation cut off after replacing a.so and adding c.so.
    fs::rename(programFolder + "a.so", programFolder + "a.so.qvbackup");
    program.write("a.so", "new a");
    program.write("c.so", "new c");
    temp.write(kUpdateJournalFile, "B a.so\nN c.so\n");
    EXPECT_TRUE(RecoverUpdateJournal(programFolder, tempFolder));
    ExpectOldVersionIntact();
    EXPECT_FALSE(fs::exists(programFolder + "c.so"));
    EXPECT_FALSE(fs::exists(tempFolder + kUpdateJournalFile));
}

TEST_F(InstallFixture, WaitingTimesOutWhileACopyRuns) {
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
    EXPECT_NE(r.error.find("still running"), std::string::npos);
    ExpectOldVersionIntact();
    child.Signal(SIGKILL);
    child.Wait();
}

// The updater program on a program folder of its own: installs and starts the
// program again.
TEST_F(InstallFixture, UpdaterProgramInstallsAndRestartsTheProgram) {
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
    SpawnOptions pipe;
    pipe.stderrTo = OutputTo::Pipe;
    ChildProcess updater = SpawnProcess(programFolder + "TarskupdatePravolet", {}, pipe);
    ASSERT_TRUE(updater.Started());
    std::string err;
    updater.ReadOutput(nullptr, &err);
    ASSERT_TRUE(updater.Wait(std::chrono::seconds(20)));
    EXPECT_EQ(err, "");
    EXPECT_EQ(updater.ExitCode(), 0);
    EXPECT_EQ(ReadFile(programFolder + "a.so"), "new a");
    for (int i = 0; i < 100 && ReadFile(marker).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadFile(marker), "started\n");
}

}  // namespace
