// Two running copies of the program with one HOME, each saving its settings
// and visited sites at close (tests/support/stub_settings_copy.cpp runs the
// program's own load and save code in a process of its own).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/visited_site_list.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

// A started copy: loaded and waiting for the word to save and close.
class RunningCopy {
public:
    explicit RunningCopy(std::vector<std::string> args) {
        std::string program = testsupport::StubDir() + "/settings_copy";
        std::vector<char*> argv{program.data()};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int in[2], out[2];
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
        EXPECT_EQ(posix_spawn(&m_pid, program.c_str(), &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        EXPECT_EQ(line, "loaded");
    }
    // Saves as the close does; the exit status.
    int Close() {
        EXPECT_EQ(write(m_in, "\n", 1), 1);
        close(m_in);
        int status = 0;
        if (waitpid(m_pid, &status, 0) != m_pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
};

std::vector<std::string> SavedSites() {
    CVisitedSiteList list;
    list.LoadFromFile(kVisitedSitesFile);
    std::vector<std::string> urls;
    for (int i = 0; i < list.GetCount(); ++i) urls.push_back(list.GetAt(i)->m_strUrl);
    return urls;
}

}  // namespace

TEST(TwoRunningCopies, NeitherUndoesTheOthersChanges) {
    testsupport::FreshHome home;
    {
        // Both start from nothing; the first turns the start-up dialog off and
        // visits a site, the second visits another and closes last.
        RunningCopy first({"--startup", "0", "--visit", "http://first.example/"});
        RunningCopy second({"--visit", "http://second.example/"});
        EXPECT_EQ(first.Close(), 0);
        EXPECT_EQ(second.Close(), 0);
    }
    EXPECT_EQ(CProfileStore(CProfileStore::DefaultPath()).GetProfileInt("MainFrame", "Startup", 1), 0);
    EXPECT_EQ(SavedSites(), (std::vector<std::string>{"http://second.example/", "http://first.example/"}));

    {
        // One copy removes a site while another, started before, adds one and
        // turns the dialog on again: the removal stays, the change wins.
        RunningCopy remover({"--remove", "http://first.example/"});
        RunningCopy adder({"--visit", "http://third.example/", "--startup", "1"});
        EXPECT_EQ(remover.Close(), 0);
        EXPECT_EQ(adder.Close(), 0);
    }
    EXPECT_EQ(CProfileStore(CProfileStore::DefaultPath()).GetProfileInt("MainFrame", "Startup", 0), 1);
    EXPECT_EQ(SavedSites(), (std::vector<std::string>{"http://third.example/", "http://second.example/"}));
}
