#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ffmpeg_check.h"
#include "platform/library_check.h"
#include "platform/library_check_status.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace {

const std::string kMissing = "libqv-not-installed.so.1";

struct Case {
    const char* what;
    std::vector<std::string> libraries;
    bool passes;
    std::string failed;
};

std::vector<Case> Cases() {
    const auto ffmpeg = FfmpegLibraryNames();
    return {
        {"every FFmpeg library", ffmpeg, true, ""},
        {"a missing one in the middle", {ffmpeg[0], kMissing, ffmpeg[1]}, false, kMissing},
        {"a missing one first", {kMissing, ffmpeg[0]}, false, kMissing},
        {"a missing one last", {ffmpeg[0], ffmpeg[4], kMissing}, false, kMissing},
        {"an empty name, which would be the program itself", {ffmpeg[4], ""}, false, ""},
        {"no library", {}, true, ""},
    };
}

}  // namespace

// The helper and, when it cannot be started, this process give one answer.
TEST(LibraryCheck, TheHelperAndTheFallbackAnswerAlike) {
    const std::string helpers[] = {OwnProgramPath(testsupport::BuildDir(), kLibraryCheckProgram),
                                   "/nonexistent/" + std::string(kLibraryCheckProgram)};
    for (const std::string& helper : helpers)
        for (const Case& c : Cases()) {
            LibraryCheck check(c.libraries, helper);
            std::string failed = "stale";
            const bool passed = check.Passed(&failed);
            EXPECT_EQ(passed, c.passes) << c.what << " via " << helper;
            EXPECT_EQ(failed, c.failed) << c.what << " via " << helper;
            EXPECT_EQ(check.Passed(), passed) << "asked twice: " << c.what;
        }
}

// A helper that ends without its answer fails the check rather than passing it.
TEST(LibraryCheck, AHelperKilledBeforeItsAnswerFailsTheCheck) {
    // The shell stands in for a helper that dies by a signal.
    LibraryCheck check({"-c", "kill -KILL $$"}, "/bin/sh");
    std::string failed;
    EXPECT_FALSE(check.Passed(&failed));
    EXPECT_EQ(failed, "-c");
}
