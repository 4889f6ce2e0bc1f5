/*
 * These tests cover the check that ffmpeg's shared libraries can be loaded. With an injected
 * loader, it must try the names in order, stop at the first that fails and report that name. On
 * the running system, it must list seven versioned library names and load them all.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/ffmpeg_check.h"
#include "platform/library_loader.h"

TEST(FfmpegCheck, LoadsInOrderAndStopsAtTheFirstFailure) {
    const std::vector<std::string> libs = {"a", "b", "c", "d"};
    struct Case {
        std::string missing;
        bool result;
        std::vector<std::string> tried;
    } cases[] = {
        {"", true, {"a", "b", "c", "d"}},
        {"a", false, {"a"}},
        {"c", false, {"a", "b", "c"}},
        {"d", false, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> tried;
        // failed starts as "stale", and the all-present case expects it to end empty, so the
        // reported name is overwritten on every call, including on success.
        std::string failed = "stale";
        bool ok = AreFfmpegLibrariesPresent(
            libs, [&](const std::string& name) {
                tried.push_back(name);
                return name != c.missing;
            },
            &failed);
        EXPECT_EQ(ok, c.result) << c.missing;
        EXPECT_EQ(tried, c.tried) << c.missing;
        EXPECT_EQ(failed, c.missing);
    }
}

TEST(FfmpegCheck, UsesTheVersionedLibrariesOfThisSystem) {
    const auto names = FfmpegLibraryNames();
    const char* stems[] = {"avcodec", "avdevice", "avfilter", "avformat",
                           "avutil",  "swresample", "swscale"};
    ASSERT_EQ(names.size(), std::size(stems));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(std::regex_match(names[i], std::regex("lib" + std::string(stems[i]) + "\\.so\\.[0-9]+")))
            << names[i];

    // This passes only where every listed library is installed.
    EXPECT_TRUE(AreFfmpegLibrariesPresent());

    std::vector<std::string> withGap = {names[0], "libqv-not-installed.so.1", names[1]};
    std::string failed;
    // A missing name between two present ones stops the check there, and that missing name is the
    // one reported.
    EXPECT_FALSE(AreFfmpegLibrariesPresent(withGap, CanLoadLibrary, &failed));
    EXPECT_EQ(failed, "libqv-not-installed.so.1");
}
