#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

namespace {

namespace fs = std::filesystem;

// A library of our own under a versioned name in a folder on the search path,
// reached through a link as installed libraries are.
struct ProbeLibrary {
    testsupport::TempDir dir;
    testsupport::ScopedEnv searchPath{"LD_LIBRARY_PATH", dir.path().string()};
    std::string record = dir.file("record");
    std::string real = dir.file("libqvprobe.so.1.0");
    std::string link = dir.file("libqvprobe.so.1");

    ProbeLibrary() {
        fs::copy_file(testsupport::StubDir() + "/conversion_bare.so", real);
        fs::create_symlink("libqvprobe.so.1.0", link);
    }
    // Another library put where the first one was, as an upgrade does.
    void Replace(const std::string& path) const {
        const std::string next = path + ".new";
        fs::copy_file(testsupport::StubDir() + "/conversion_full.so", next);
        fs::rename(next, path);
    }
};

std::string RealHelper() { return OwnProgramPath(testsupport::BuildDir(), kLibraryCheckProgram); }

}  // namespace

// A passed check leaves a record, and a later check over the same libraries
// stands on it without running the helper (here one that would fail every
// check). Any change to the files the libraries were found in, to the names
// checked or to the search path breaks the record, and the helper decides.
TEST(LibraryCheck, ARecordStandsOnlyWhileTheLibrariesAreTheSameFiles) {
    const std::vector<std::string> names = {"libqvprobe.so.1"};
    struct Change {
        const char* what;
        std::function<void(ProbeLibrary&)> make;
        std::vector<std::string> checked;
        bool recordStands;
    };
    const Change changes[] = {
        {"nothing", [](ProbeLibrary&) {}, names, true},
        {"the library replaced", [](ProbeLibrary& p) { p.Replace(p.real); }, names, false},
        {"the library rewritten in place",
         [](ProbeLibrary& p) {
             fs::last_write_time(p.real, fs::last_write_time(p.real) + std::chrono::seconds(5));
         },
         names, false},
        {"the link leads to another file",
         [](ProbeLibrary& p) {
             p.Replace(p.dir.file("libqvprobe.so.1.1"));
             fs::remove(p.link);
             fs::create_symlink("libqvprobe.so.1.1", p.link);
         },
         names, false},
        {"the library removed", [](ProbeLibrary& p) { fs::remove(p.real); }, names, false},
        {"another library list", [](ProbeLibrary&) {}, {"libqvprobe.so.1", "libqvprobe.so.1"}, false},
        {"another search path",
         [](ProbeLibrary& p) { setenv("LD_LIBRARY_PATH", (p.dir.path().string() + ":/nowhere").c_str(), 1); },
         names, false},
    };
    for (const Change& change : changes) {
        ProbeLibrary probe;
        ASSERT_TRUE(LibraryCheck(names, RealHelper(), probe.record).Passed()) << change.what;
        ASSERT_NE(testsupport::ReadFile(probe.record).find("\t" + probe.link + "\n"), std::string::npos)
            << "the record names the library where the loader found it";
        change.make(probe);
        EXPECT_EQ(LibraryCheck(change.checked, "/bin/false", probe.record).Passed(), change.recordStands)
            << change.what;
    }
}

// A library that went missing after a passed check fails the next one, which
// names it and drops the record, so the start after still checks.
TEST(LibraryCheck, ALibraryMissingSinceTheRecordFailsTheCheckAndDropsTheRecord) {
    ProbeLibrary probe;
    const std::vector<std::string> names = {FfmpegLibraryNames()[4], "libqvprobe.so.1"};
    ASSERT_TRUE(LibraryCheck(names, RealHelper(), probe.record).Passed());
    fs::remove(probe.link);
    std::string failed;
    EXPECT_FALSE(LibraryCheck(names, RealHelper(), probe.record).Passed(&failed));
    EXPECT_EQ(failed, "libqvprobe.so.1");
    EXPECT_FALSE(fs::exists(probe.record));
}
