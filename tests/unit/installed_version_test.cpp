#include "platform/installed_version.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

using testsupport::TempDir;

namespace {

// Reads "version.info" from a fresh folder with an empty cache.
std::string VersionOf(const TempDir& dir) {
    g_strProgramVersion.clear();
    return GetInstalledVersionFrom(dir.path().string() + "/");
}

}  // namespace

TEST(InstalledVersion, FirstTenCharactersOfTheFirstLine) {
    struct Case {
        const char* content;
        const char* version;
    } const cases[] = {
        {"2013.05.21\nsecond line\n", "2013.05.21"},
        {"2013.05.21 build 7\n", "2013.05.21"},
        {"2013.05.21\r\n", "2013.05.21"},
        {"1.2\nsecond line\n", "1.2\n"},   // a short line keeps its line break
        {"1.2\r\nsecond line\n", "1.2\n"},  // CR-LF is read as a line break
        {"1.2", "1.2"},                     // no line break at all
        {"\n2013.05.21\n", "\n"},           // an empty first line
        {"v\xE9rsion 123\n", "v\xC3\xA9rsion 12"},  // each byte one character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        TempDir dir;
        dir.write("version.info", c.content);
        EXPECT_EQ(VersionOf(dir), c.version);
    }
}

// A value once read (the zero version of a missing file too) is kept; an
// empty file leaves nothing cached and is read again.
TEST(InstalledVersion, CacheDecidesWhetherTheFileIsReadAgain) {
    struct Case {
        const char* first;  // nullptr: no file
        const char* firstVersion;
        const char* secondVersion;
    } const cases[] = {
        {"2013.05.21\n", "2013.05.21", "2013.05.21"},
        {nullptr, "0000.00.00", "0000.00.00"},
        {"", "", "2020.01.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first ? c.first : "(missing)");
        TempDir dir;
        if (c.first) dir.write("version.info", c.first);
        EXPECT_EQ(VersionOf(dir), c.firstVersion);
        dir.write("version.info", "2020.01.01\n");
        EXPECT_EQ(GetInstalledVersionFrom(dir.path().string() + "/"), c.secondVersion);
    }
}

TEST(InstalledVersion, ProgramFolderHoldsTheBuildsVersionFile) {
    g_strProgramVersion.clear();
    EXPECT_EQ(GetInstalledVersion().size(), 10u);
}
