/*
 * Tests how the maker server's base address is chosen. It comes from the build configuration with
 * trailing slashes removed, or from QUORVANE_SERVER_URL when that holds an http or https address.
 * MakerServerUrl appends a page path to that base. The last test checks that every page path
 * except the two feeds has a file in the source tree's server folder.
 */
#include "platform/maker_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "build_config.h"
#include "support/temp_dir.h"

using testsupport::ScopedEnv;

TEST(MakerServer, BaseFromTheBuildUnlessOverridden) {
    unsetenv("QUORVANE_SERVER_URL");
    // Trailing slashes are stripped here as the code under test does, so joining the base with
    // "/info/donate.htm" gives exactly one slash.
    std::string base = build_config::kServerUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    EXPECT_EQ(MakerServerBaseUrl(), base);
    EXPECT_EQ(MakerServerUrl(makerserver::kDonatePage), base + "/info/donate.htm");

    // The override's trailing slash is dropped as well.
    ScopedEnv env("QUORVANE_SERVER_URL", "http://127.0.0.1:8123/");
    EXPECT_EQ(MakerServerBaseUrl(), "http://127.0.0.1:8123");
    EXPECT_EQ(MakerServerUrl(makerserver::kUpdateFeed),
              "http://127.0.0.1:8123/product_updates/installs/Ostravel/info.xml");
}

TEST(MakerServer, OverrideThatIsNoWebAddressIsIgnored) {
    std::string base = MakerServerBaseUrl();
    // Each of these leaves the base as it was: a non-web scheme, an empty value, a missing host, a
    // space in the address, or no scheme at all.
    for (const char* bad : {"file:///etc/passwd", "ftp://host", "", "http://", "https:///path",
                            "http://host/ x", "127.0.0.1:8123", "javascript:alert(1)"}) {
        ScopedEnv env("QUORVANE_SERVER_URL", bad);
        EXPECT_EQ(MakerServerBaseUrl(), base) << bad;
    }
    // The scheme is accepted in any case, and the override is kept as written.
    ScopedEnv upper("QUORVANE_SERVER_URL", "HTTPS://Example.org");
    EXPECT_EQ(MakerServerBaseUrl(), "HTTPS://Example.org");
}

// The static content in server/ answers every path but the feeds.
TEST(MakerServer, StaticContentCoversEveryPage) {
    const char* source = std::getenv("QV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path root = std::filesystem::path(source) / "server";
    for (std::string path : makerserver::kAllPaths) {
        if (path == makerserver::kUpdateFeed || path == makerserver::kAlertFeed) continue;
        // Drops the leading slash and any fragment. For example, "/info/donate.htm#x" becomes
        // "info/donate.htm". Without a '#', find gives npos, and the count npos - 1 takes the rest
        // of the path.
        path = path.substr(1, path.find('#') - 1);
        if (path.empty() || path.back() == '/') path += "index.html";
        EXPECT_TRUE(std::filesystem::is_regular_file(root / path)) << path;
    }
    const std::string icon = testsupport::ReadFile((root / "images/noicon.ico").string());
    // The header and one directory entry of an icon file have to be present before its first four
    // bytes are compared.
    ASSERT_GE(icon.size(), 6u + 16u);
    EXPECT_EQ(icon.substr(0, 4), std::string("\0\0\1\0", 4)) << "an icon file";
}
