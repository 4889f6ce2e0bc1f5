// Staging files left by a copy that was killed: the next copy into their
// folder removes them, while a staging file that a running copy holds and the
// user's own files stay.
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

// A child process that copies `source` into `folder`; killed with SIGKILL as
// soon as a staging file shows in `watched`. The staging name left there, or
// empty when the copy got past its last one first.
std::string KillCopyMidWay(const std::string& source, const std::string& folder, const std::string& watched) {
    const pid_t child = fork();
    if (child == 0) {
        CopyIntoFolder(source, folder, nullptr);
        _exit(0);
    }
    std::string staging;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (staging.empty() && std::chrono::steady_clock::now() < until) {
        staging = StagingIn(watched);
        int status;
        if (staging.empty() && waitpid(child, &status, WNOHANG) == child) return {};
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The file seen may have been a small one, renamed before the kill
    // landed; whatever staging file is left now is the debris.
    return StagingIn(watched);
}

// A child process that holds a staging file as a running copy does, until killed.
pid_t HoldStagingFile(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        const int fd = CreateHeldStagingFile(path, 0600);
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
}  // namespace

TEST(StagingFiles, AKilledFolderCopyLeavesDebrisThatTheNextCopyRemoves) {
    TempDir src, dst;
    std::string big(1 << 20, 'v');
    {
        std::ofstream out(src.file("big.bin"), std::ios::binary);
        for (int i = 0; i < 96; ++i) out << big;
    }
    src.write("small.txt", "s");
    const std::string copied = dst.file(src.path().filename().string());

    std::string debris;
    for (int attempt = 0; attempt < 50 && debris.empty(); ++attempt) {
        std::filesystem::remove_all(copied);
        debris = KillCopyMidWay(src.path().string(), dst.path().string(), copied);
    }
    ASSERT_FALSE(debris.empty()) << "the copy always finished before it could be killed";
    EXPECT_FALSE(StagingFileIsHeld(copied + "/" + debris)) << "the killed copy's lock went with it";

    // Beside it: a running copy's staging file, and the user's own files.
    const std::string held = copied + "/.other.mp4.qv-part-999999-1";
    const pid_t running = HoldStagingFile(held);
    ASSERT_GT(running, 0);
    EXPECT_TRUE(StagingFileIsHeld(held));
    std::ofstream(copied + "/.notes.qv-part-mine") << "user";
    std::ofstream(copied + "/clip.qv-part-1-2") << "user";
    std::ofstream(copied + "/.plain") << "user";

    TempDir more;
    more.write("next.mp4", "n");
    const FileBatchReport report = PastePathList(more.file("next.mp4") + ";", copied, false, nullptr);
    EXPECT_EQ(report.done.size(), 1u);
    const std::set<std::string> left = Names(copied);
    EXPECT_EQ(left.count(debris), 0u) << "debris stayed";
    EXPECT_EQ(left.count(".other.mp4.qv-part-999999-1"), 1u) << "a running copy's file went";
    for (const char* own : {".notes.qv-part-mine", "clip.qv-part-1-2", ".plain", "next.mp4"})
        EXPECT_EQ(left.count(own), 1u) << own;

    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    // Its copy is over now: the next copy into the folder takes that one too.
    PastePathList(more.file("next.mp4") + ";", copied, false, nullptr);
    EXPECT_EQ(Names(copied).count(".other.mp4.qv-part-999999-1"), 0u);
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
