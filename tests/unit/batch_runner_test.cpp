/*
 * Tests for CBatchRunner, which runs a converter callback for each source and builds each target
 * from the output folder and a name function. A scripted converter returns queued results per file
 * and logs each call with its retry flag. Together they show which results earn a retry, how
 * cancellation stops the batch, what is counted and reported, and how SplitPathList ends at its
 * first empty entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "conversion/batch_runner.h"
#include "explorer/path_list.h"
#include "support/temp_dir.h"

namespace {

using conv::ConvAttempt;

// A converter that answers each attempt from a script and records the calls.
struct ScriptedConverter {
    // Results are taken from the front. A file with no queued result, or an empty queue, converts.
    std::map<std::string, std::vector<int>> results;  // per source file name, in attempt order
    std::vector<std::string> calls;                    // "<name>#<retry>"
    std::function<void(const ConvAttempt&)> during;

    int operator()(const ConvAttempt& a) {
        const std::string name = a.source.substr(a.source.rfind('/') + 1);
        calls.push_back(name + "#" + (a.retry ? "1" : "0"));
        if (during) during(a);
        auto& queue = results[name];
        if (queue.empty()) return conv::kConverted;
        const int r = queue.front();
        queue.erase(queue.begin());
        return r;
    }
};

// Without a dot, rfind gives npos and substr keeps the whole name, so "x" becomes "x.mp4".
std::string MakeTarget(const std::string& name) { return name.substr(0, name.rfind('.')) + ".mp4"; }

// Only -1 earns a retry. 0 (target exists) and -2 (unsuited source) are final. The progress
// callback sees the count of files left after each one, so two files give 1 then 0.
TEST(BatchRunner, ResultSequencesGiveRetriesAndCounts) {
    struct Case {
        const char* title;
        std::map<std::string, std::vector<int>> results;
        std::vector<std::string> calls;
        int converted;
    } cases[] = {
        {"all converted", {}, {"a.flv#0", "b.flv#0"}, 2},
        {"failure then success", {{"a.flv", {-1, 1}}}, {"a.flv#0", "a.flv#1", "b.flv#0"}, 2},
        {"failure twice", {{"a.flv", {-1, -1}}}, {"a.flv#0", "a.flv#1", "b.flv#0"}, 1},
        {"existing target is never retried", {{"a.flv", {0}}}, {"a.flv#0", "b.flv#0"}, 1},
        {"unsuited source is never retried", {{"a.flv", {-2}}, {"b.flv", {-2}}}, {"a.flv#0", "b.flv#0"}, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.title);
        ScriptedConverter fake{c.results, {}, {}};
        // std::ref makes the runner call this very fake, so its calls and queues stay visible to
        // the test.
        conv::CBatchRunner runner(std::ref(fake), MakeTarget);
        std::vector<int> remaining;
        const auto result =
            runner.Run({"/in/a.flv", "/in/b.flv"}, "/out", [&](int n) { remaining.push_back(n); });
        EXPECT_EQ(fake.calls, c.calls);
        EXPECT_EQ(result.converted, c.converted);
        EXPECT_EQ(result.processed, 2);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(remaining, (std::vector<int>{1, 0}));
    }
}

TEST(BatchRunner, TargetIsFolderAndNameFromTheTargetFunction) {
    std::vector<std::string> targets;
    conv::CBatchRunner runner(
        [&](const ConvAttempt& a) {
            targets.push_back(a.target);
            return 1;
        },
        MakeTarget);
    // Spaces and ';' in a name pass through unchanged, and a trailing '/' on the folder adds no
    // second one.
    runner.Run({"/in/a b;c.flv", "/in/x"}, "/out");
    runner.Run({"/in/a.flv"}, "/out/");
    EXPECT_EQ(targets, (std::vector<std::string>{"/out/a b;c.mp4", "/out/x.mp4", "/out/a.mp4"}));
}

TEST(BatchRunner, CancelDuringAFailingFirstAttemptStartsNoRetryAndNoFurtherFile) {
    // Cancelling inside the first attempt still counts that file as processed, but it prevents
    // both the retry and the next file.
    ScriptedConverter fake{{{"a.flv", {-1, 1}}}, {}, {}};
    conv::CBatchRunner* self = nullptr;
    fake.during = [&](const ConvAttempt&) { self->Cancel(); };
    conv::CBatchRunner runner(std::ref(fake), MakeTarget);
    self = &runner;
    const auto result = runner.Run({"/in/a.flv", "/in/b.flv"}, "/out");
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"a.flv#0"}));
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.converted, 0);
    EXPECT_EQ(result.processed, 1);
}

TEST(BatchRunner, CancelBetweenFilesStopsBeforeTheNextFile) {
    ScriptedConverter fake;
    conv::CBatchRunner* self = nullptr;
    conv::CBatchRunner runner(std::ref(fake), MakeTarget);
    self = &runner;
    const auto result = runner.Run({"/in/a.flv", "/in/b.flv", "/in/c.flv"}, "/out", [&](int remaining) {
        // Cancelling after the first file, when two are left, stops the batch before b.flv.
        if (remaining == 2) self->Cancel();
    });
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"a.flv#0"}));
    EXPECT_EQ(result.converted, 1);
    EXPECT_TRUE(result.cancelled);
}

// For new.flv, the half file from the failed attempt must be gone before the retry, or the retry
// reports kFailed. old.mp4 existed beforehand and must keep its content.
TEST(BatchRunner, RetryRemovesWhatTheFailureLeftButNeverAFileThatWasThere) {
    testsupport::TempDir dir;
    const std::string out = dir.path().string();
    dir.write("old.mp4", "keep me");
    conv::CBatchRunner runner(
        [&](const ConvAttempt& a) {
            if (!a.retry) {
                if (a.target.find("new") != std::string::npos) dir.write("new.mp4", "half");
                return conv::kFailed;
            }
            return std::filesystem::exists(a.target) ? conv::kFailed : conv::kConverted;
        },
        MakeTarget);
    const auto result = runner.Run({"/in/new.flv", "/in/old.flv"}, out);
    EXPECT_EQ(result.converted, 1);  // new: the half file was removed, the retry succeeded
    EXPECT_EQ(testsupport::ReadFile(out + "/old.mp4"), "keep me");
}

TEST(BatchRunner, PathListEndsAtItsFirstEmptyEntry) {
    EXPECT_EQ(SplitPathList("/a;/b;"), (std::vector<std::string>{"/a", "/b"}));
    // The empty entry between the separators ends the list, so "/b" is lost.
    EXPECT_EQ(SplitPathList("/a;;/b"), (std::vector<std::string>{"/a"}));
    EXPECT_EQ(SplitPathList("/one"), (std::vector<std::string>{"/one"}));
    EXPECT_TRUE(SplitPathList("").empty());
}

}  // namespace
