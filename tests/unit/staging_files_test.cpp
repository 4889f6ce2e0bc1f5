// Staging files and folders left by a copy that was killed: showing their
// folder or the next copy into it removes them, while what a running copy
// holds, other users' staging and the user's own files stay.
#include "platform/staging_files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "explorer/file_batch.h"
#include "explorer/file_operation.h"
#include "explorer/folder_reader.h"
#include "support/temp_dir.h"

using namespace std::chrono_literals;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

std::string StagingIn(const std::string& folder) {
    for (const auto& n : Names(folder))
        if (IsCopyStagingName(n)) return n;
    return {};
}

// A child process that copies the folder `source` into `folder`, killed with
// SIGKILL once two files of the copy are written. False when the copy ended
// first.
bool KillCopyMidWay(const std::string& source, const std::string& folder) {
    const pid_t child = fork();
    if (child == 0) {
        CopyIntoFolder(source, folder, nullptr);
        _exit(0);
    }
    const auto until = std::chrono::steady_clock::now() + 20s;
    const auto underWay = [&] {
        for (const auto& n : Names(folder))
            if (Names(folder + "/" + n).size() >= 2) return true;
        return false;
    };
    int status;
    while (!underWay() && std::chrono::steady_clock::now() < until)
        if (waitpid(child, &status, WNOHANG) == child) return false;
    kill(child, SIGKILL);
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

// A child process that holds a staging file or folder as a running copy
// does, until killed.
pid_t HoldStaging(const std::string& path, bool folder) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        const int fd = folder ? CreateHeldStagingFolder(path) : CreateHeldStagingFile(path, 0600);
        [[maybe_unused]] ssize_t n = write(ready[1], fd >= 0 ? "y" : "n", 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char c = 0;
    [[maybe_unused]] ssize_t n = read(ready[0], &c, 1);
    close(ready[0]);
    return c == 'y' ? child : -1;
}
pid_t HoldStagingFile(const std::string& path) { return HoldStaging(path, false); }
pid_t HoldStagingFolder(const std::string& path) { return HoldStaging(path, true); }
}  // namespace

// A folder copy killed mid-way leaves no folder under the copy's name, only
// a hidden staging folder; showing the folder or copying into it again
// removes that, while what a running copy holds, other users' staging
// folders and the user's own files stay.
TEST(StagingFiles, AKilledFolderCopyLeavesOnlyStagingThatShowingOrCopyingRemoves) {
    TempDir src, dst;
    std::string big(1 << 20, 'v');
    for (int i = 0; i < 24; ++i) {
        std::ofstream out(src.file("part" + std::to_string(i) + ".bin"), std::ios::binary);
        for (int k = 0; k < 4; ++k) out << big;
    }
    const std::string name = src.path().filename().string(), copied = dst.file(name);

    bool killed = false;
    for (int attempt = 0; attempt < 20 && !killed; ++attempt) {
        std::filesystem::remove_all(copied);
        killed = KillCopyMidWay(src.path().string(), dst.path().string());
    }
    ASSERT_TRUE(killed) << "the copy always finished before it could be killed";
    ASSERT_FALSE(std::filesystem::exists(copied)) << "a half copy took the folder's name";
    const std::string debris = StagingIn(dst.path().string());
    ASSERT_FALSE(debris.empty());
    ASSERT_TRUE(std::filesystem::is_directory(dst.file(debris)));
    EXPECT_FALSE(StagingFileIsHeld(dst.file(debris))) << "the killed copy's lock went with it";

    // Beside it: a running copy's staging file and folder, another user's
    // staging folder, and the user's own files.
    const pid_t runningFile = HoldStagingFile(dst.file(".other.mp4.qv-part-999999-1"));
    const pid_t runningFolder = HoldStagingFolder(dst.file(".album.qv-part-999999-2"));
    ASSERT_GT(runningFile, 0);
    ASSERT_GT(runningFolder, 0);
    std::filesystem::create_directories(dst.file(".theirs.qv-part-999998-1/in"));
    if (geteuid() == 0) {
        for (const char* p : {".theirs.qv-part-999998-1", ".theirs.qv-part-999998-1/in"})
            ASSERT_EQ(lchown(dst.file(p).c_str(), 65534, 65534), 0);
    }
    std::ofstream(dst.file(".notes.qv-part-mine")) << "user";
    std::filesystem::create_directories(dst.file("clip.qv-part-1-2"));
    std::ofstream(dst.file(".plain")) << "user";
    const std::set<std::string> stays = {".other.mp4.qv-part-999999-1", ".album.qv-part-999999-2",
                                         ".notes.qv-part-mine", "clip.qv-part-1-2", ".plain"};

    // Shown: the debris is gone from the folder and from its rows.
    const FolderEntries shown = ReadFolderEntries(dst.path().string(), shcontf::FOLDERS | shcontf::NONFOLDERS |
                                                                           shcontf::INCLUDEHIDDEN);
    ASSERT_TRUE(shown.ok);
    std::set<std::string> rows;
    for (const ShellRow& row : shown.rows) rows.insert(row.item.name);
    std::set<std::string> expected = stays;
    if (geteuid() == 0) expected.insert(".theirs.qv-part-999998-1");
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Names(dst.path().string()), expected);

    // Pasted again: one whole folder under its own name.
    const FileBatchReport again = PastePathList(src.path().string() + ";", dst.path().string(), false, nullptr);
    ASSERT_EQ(again.done, std::vector<std::string>{copied});
    EXPECT_EQ(Names(copied).size(), 24u);
    EXPECT_EQ(std::filesystem::file_size(copied + "/part23.bin"), 4u << 20);
    expected.insert(name);
    EXPECT_EQ(Names(dst.path().string()), expected);

    for (pid_t running : {runningFile, runningFolder}) {
        kill(running, SIGKILL);
        waitpid(running, nullptr, 0);
    }
    // Those copies are over now: the next copy into the folder takes theirs too.
    TempDir more;
    more.write("next.mp4", "n");
    PastePathList(more.file("next.mp4") + ";", dst.path().string(), false, nullptr);
    const std::set<std::string> left = Names(dst.path().string());
    EXPECT_EQ(left.count(".other.mp4.qv-part-999999-1"), 0u);
    EXPECT_EQ(left.count(".album.qv-part-999999-2"), 0u);
    EXPECT_EQ(left.count("next.mp4"), 1u);
}

// Copying again over a half copy (Replace) cleans the folders it merges into.
TEST(StagingFiles, ReplacingAHalfCopiedFolderRemovesItsDebris) {
    TempDir src, dst;
    src.write("sub/a.mp4", "a");
    const std::string copied = dst.file(src.path().filename().string());
    std::filesystem::create_directories(copied + "/sub");
    std::ofstream(copied + "/sub/.a.mp4.qv-part-123-4") << "half";
    const FileOpOutcome r = CopyIntoFolder(src.path().string(), dst.path().string(),
                                           [](const std::string&, const std::string&) { return CollisionAnswer::Replace; });
    EXPECT_EQ(r.result, FileOpResult::Done);
    EXPECT_EQ(Names(copied + "/sub"), std::set<std::string>{"a.mp4"});
    EXPECT_EQ(ReadFile(copied + "/sub/a.mp4"), "a");
}
