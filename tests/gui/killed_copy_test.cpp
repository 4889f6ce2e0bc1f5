// A folder copy cut short by kill -9 of the program, then the program started
// again and the folder pasted again: one whole folder under its own name and
// nothing left over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/process.h"
#include "support/gui_support.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSourceEnv = "QV_TEST_KILLED_COPY_SOURCE";
constexpr const char* kTargetEnv = "QV_TEST_KILLED_COPY_TARGET";
constexpr int kFiles = 120;
constexpr size_t kFileSize = 2 << 20;

std::set<std::string> NamesIn(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

class KilledFolderCopy : public RunningProgram {
protected:
    void SetUp() override {
        if (getenv(kTargetEnv)) {  // the first session, in the process the test kills
            RunningProgram::SetUp();
            return;
        }
        const std::string chunk(kFileSize, 'q');
        fs::create_directories(m_src.path() / "bigdir");
        for (int i = 0; i < kFiles; ++i) std::ofstream(m_src.file("bigdir/clip" + std::to_string(i) + ".mp4")) << chunk;
        ASSERT_TRUE(StartWindowManager());
        bool killed = false;
        for (int attempt = 0; attempt < 3 && !killed; ++attempt) {
            fs::remove_all(m_dst.path());
            fs::create_directories(m_dst.path());
            killed = RunFirstSessionUntilKilled();
        }
        ASSERT_TRUE(killed) << "the first session's copy always ended before the kill";
        RunningProgram::SetUp();
    }

    // Starts the program in a process of its own, has it paste the folder and
    // kills it (SIGKILL) once the copy has written a few files. False when the
    // copy ended first.
    bool RunFirstSessionUntilKilled() {
        SpawnOptions o;
        o.stdoutTo = OutputTo::Null;
        o.environment = {{kSourceEnv, m_src.path().string()}, {kTargetEnv, m_dst.path().string()}};
        ChildProcess session = SpawnProcess(fs::read_symlink("/proc/self/exe").string(),
                                            {"--gtest_also_run_disabled_tests",
                                             "--gtest_filter=KilledFolderCopy.DISABLED_FirstSessionPastesUntilKilled"},
                                            o);
        EXPECT_TRUE(session.Started());
        const auto underWay = [&] {
            for (const auto& name : NamesIn(m_dst.path()))
                if (NamesIn(m_dst.path() / name).size() >= 3) return true;
            return false;
        };
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (!underWay() && !session.HasEnded() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        if (session.HasEnded()) return false;
        session.Signal(SIGKILL);
        session.Wait();
        return session.TermSignal() == SIGKILL;
    }

    // Shows `source` in the left pane and `target` in the right one, copies
    // the folder in the left pane and pastes it on the right, with the
    // user's clicks and keys.
    void CopyLeftFolderIntoRightPane(const std::string& source, const std::string& target) {
        ASSERT_TRUE(g_pLeftView->SelectPath(wxString::FromUTF8(source)));
        ASSERT_TRUE(g_pRightView->SelectPath(wxString::FromUTF8(target)));
        ASSERT_TRUE(PumpUntil([] { return g_pLeftView->m_wndList->GetItemCount() == 1; }, 20s));
        ClickRow(g_pLeftView->m_wndList, 0);
        Type('C', wxMOD_CONTROL);
        Click(g_pRightView->m_wndList->GetItemArea(), wxPoint(40, 40));
        Type('V', wxMOD_CONTROL);
    }

    TempDir m_src, m_dst;
};

// Run only by the test below, in a process it kills.
TEST_F(KilledFolderCopy, DISABLED_FirstSessionPastesUntilKilled) {
    CopyLeftFolderIntoRightPane(getenv(kSourceEnv), getenv(kTargetEnv));
    PumpFor(60s);
}

TEST_F(KilledFolderCopy, PastedAgainAfterANewStartTheFolderIsWholeAndAlone) {
    // Nothing under the folder's name looks like a finished copy.
    EXPECT_FALSE(fs::exists(m_dst.path() / "bigdir")) << "the half copy took the folder's name";
    EXPECT_EQ(NamesIn(m_dst.path()).size(), 1u) << "the killed copy left no staging folder";

    // Shown, the folder loses what the killed copy left.
    ASSERT_TRUE(g_pRightView->SelectPath(wxString::FromUTF8(m_dst.path().string())));
    EXPECT_TRUE(PumpUntil([&] { return NamesIn(m_dst.path()).empty(); }, 10s))
        << "left: " << ::testing::PrintToString(NamesIn(m_dst.path()));

    CopyLeftFolderIntoRightPane(m_src.path().string(), m_dst.path().string());
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(m_dst.path() / "bigdir"); }, 60s));
    EXPECT_EQ(NamesIn(m_dst.path()), std::set<std::string>{"bigdir"});
    const std::set<std::string> copied = NamesIn(m_dst.path() / "bigdir");
    EXPECT_EQ(copied, NamesIn(m_src.path() / "bigdir"));
    for (const auto& name : copied) EXPECT_EQ(fs::file_size(m_dst.path() / "bigdir" / name), kFileSize) << name;
    ASSERT_TRUE(PumpUntil([] { return g_pRightView->m_wndList->GetItemCount() == 1; }));
    EXPECT_EQ(g_pRightView->m_wndList->Rows()[0].item.name, "bigdir");
    EXPECT_TRUE(Asked().empty()) << ::testing::PrintToString(Asked());
}

}  // namespace
