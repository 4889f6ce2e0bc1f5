/*
 * Checks the helpers that hand addresses and files to the desktop's default programs. IsWebAddress
 * accepts only http and https addresses with a host, whatever the case of the scheme, and
 * FilePathToUri percent-encodes an absolute path or gives an empty string for a relative one. The
 * launch test builds a fresh home whose mimeapps.list sends web and plain-text types to a recorder
 * script, then reads the script's log to see exactly what each call passed on.
 */
#include "platform/shell_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_dir.h"

using testsupport::FreshHome;
using testsupport::ReadFile;

TEST(ShellOpen, WebAddressesAndFileUris) {
    for (const char* ok : {"http://example.org", "https://example.org/a?b=c#d", "HTTPS://Example.org/"})
        EXPECT_TRUE(IsWebAddress(ok)) << ok;
    // Other schemes, a bare scheme, plain paths, text without a scheme and text before the scheme
    // are all refused.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "http://",
                            "/usr/bin/xterm", "", "example.org", "-e http://x"})
        EXPECT_FALSE(IsWebAddress(bad)) << bad;

    // Space, '#' and '%' are encoded while '/' stays; each byte above ASCII becomes its own
    // uppercase %XX.
    EXPECT_EQ(FilePathToUri("/home/u/a b#1%.mp4"), "file:///home/u/a%20b%231%25.mp4");
    EXPECT_EQ(FilePathToUri("/x/vid\xC3\xA9o.mp4"), "file:///x/vid%C3%A9o.mp4");
    EXPECT_EQ(FilePathToUri("relative/a.mp4"), "");
}

// The desktop's default programs receive the address or file; anything but a
// web address is refused before any program starts.
TEST(ShellOpen, LaunchesTheDefaultProgram) {
    FreshHome home;
    const auto root = home.path();
    const std::string log = (root / "opened.log").string();
    const std::string script = (root / "record.sh").string();
    // The script appends its first argument as one line, so each launch adds one line to the log.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log << "'\n";
    chmod(script.c_str(), 0755);

    const auto apps = root / "home/.local/share/applications";
    std::filesystem::create_directories(apps);
    // The web entry takes a URL through %u and the text entry a file through %f.
    for (const char* kind : {"web", "text"})
        std::ofstream(apps / (std::string("qvtest-") + kind + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script
            << (kind == std::string("web") ? " %u" : " %f") << "\n";
    std::ofstream(root / "home/.config/mimeapps.list")
        << "[Default Applications]\n"
           "x-scheme-handler/http=qvtest-web.desktop\n"
           "x-scheme-handler/https=qvtest-web.desktop\n"
           "text/plain=qvtest-text.desktop\n";

    // Launching does not wait for the program, so this polls the log up to 500 times at 20 ms,
    // about ten seconds, and returns what is there when time runs out.
    const auto waitForLines = [&](size_t n) {
        for (int i = 0; i < 500; ++i) {
            std::string text = ReadFile(log);
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= n) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return ReadFile(log);
    };

    EXPECT_FALSE(OpenWebPage("file:///etc/passwd"));
    EXPECT_FALSE(OpenWebPage("javascript:alert(1)"));
    ASSERT_TRUE(OpenWebPage("https://example.org/page?a=1&b=2"));
    EXPECT_EQ(waitForLines(1), "https://example.org/page?a=1&b=2\n");

    // The name holds a space, a semicolon and a command substitution; the log must show the path
    // unchanged and no file x may appear, so nothing ran the substitution.
    const std::string document = (root / "a b;$(touch x).txt").string();
    std::ofstream(document) << "some text\n";
    ASSERT_TRUE(OpenDocument(document));
    EXPECT_EQ(waitForLines(2), "https://example.org/page?a=1&b=2\n" + document + "\n");
    EXPECT_FALSE(std::filesystem::exists(root / "x"));
}
