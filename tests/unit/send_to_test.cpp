/*
 * Tests the send-to helpers and disc burning by putting shell-script stubs for xdg-email, lp and
 * xorriso first on PATH, so each call's arguments can be recorded and compared. Path lists are
 * ';'-separated with a trailing ';', and file names with blanks, quotes and '|' check that each
 * path reaches the tool as a single argument. One test runs the real xorriso, when installed,
 * against an image file and extracts it to check that a second burn appended a session.
 */
#include "explorer/send_to.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "explorer/disc_burn.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::FreshHome;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {
// Stub programs first on PATH: each writes its arguments, one per line
// after a "--" line, to <name>.args and exits with the given status.
class StubPath {
public:
    // m_dir is declared before m_path, so it is constructed first and its path is valid here;
    // swapping the two fields would break this.
    StubPath() : m_path("PATH", m_dir.path().string() + ":" + std::getenv("PATH")) {}
    // A call of stub "x" with the arguments "a b" and "c" appends "--\na b\nc\n" to x.args; mode
    // 0755 lets the shell search of PATH run the script.
    void Add(const std::string& name, int status = 0) {
        const std::string script = m_dir.file(name);
        std::ofstream(script) << "#!/bin/sh\necho -- >> '" << m_dir.file(name + ".args")
                              << "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << m_dir.file(name + ".args")
                              << "'\nexit " << status << "\n";
        chmod(script.c_str(), 0755);
    }
    std::string Args(const std::string& name) const { return ReadFile(m_dir.file(name + ".args")); }

private:
    TempDir m_dir;
    ScopedEnv m_path;
};

// Blanks, both quote kinds and a pipe, which break any command line that is built as one shell
// string.
const std::string kAwkward = "/tmp/my clips/it's \"quoted\" | piped.mp4";
}  // namespace

TEST(SendTo, MailGetsOneAttachmentPerPathAsArguments) {
    StubPath stubs;
    stubs.Add("xdg-email");
    const std::string body = SendToMailBody("https://maker.example/");
    EXPECT_EQ(body, "Sent using Tarsk Video Download and Conversion Software\n\nVisit https://maker.example/ Today");
    // The trailing ';' adds no empty attachment; each path gets its own --attach pair, in order.
    ASSERT_TRUE(SendFilesByMail("/v/a.mp4;" + kAwkward + ";/v/c.avi;", "My Video Files", body));
    EXPECT_EQ(stubs.Args("xdg-email"), "--\n--utf8\n--subject\nMy Video Files\n--body\n" + body +
                                           "\n--attach\n/v/a.mp4\n--attach\n" + kAwkward + "\n--attach\n/v/c.avi\n");
}

TEST(SendTo, MailFailsWithoutTheComposerOrOnItsError) {
    {
        StubPath stubs;
        stubs.Add("xdg-email", 3);
        EXPECT_FALSE(SendFilesByMail("/v/a.mp4;", "s", "b"));
    }
    // Without xdg-email on PATH, the call fails instead of hanging or succeeding.
    ScopedEnv empty("PATH", "/nonexistent");
    EXPECT_FALSE(SendFilesByMail("/v/a.mp4;", "s", "b"));
}

TEST(SendTo, PrintsOnlyWhatCupsPrints) {
    TempDir t;
    const std::string text = t.write("my notes | \"x\".txt", "hello\n");
    const std::string pdf = t.write("doc.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n");
    const std::string video = t.write("clip.mp4", std::string("\0\0\0\x18" "ftypmp42", 12) + std::string(64, '\0'));
    StubPath stubs;
    stubs.Add("lp");
    // The text and PDF files are printed; the video and the missing file are skipped, and the
    // return value counts the 2 printed; each lp call gets a single path.
    EXPECT_EQ(PrintFiles(text + ";" + video + ";" + pdf + ";" + t.file("missing.txt") + ";"), 2);
    EXPECT_EQ(stubs.Args("lp"), "--\n" + text + "\n--\n" + pdf + "\n");
}

TEST(DiscBurn, DrivesFromTheKernelTable) {
    // The kernel table lists one column per drive, so sr1 is the first drive, with speed 24 and no
    // write support.
    const std::string info =
        "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\n"
        "drive name:\t\tsr1\tsr0\n"
        "drive speed:\t\t24\t48\n"
        "Can write CD-R:\t\t0\t1\n"
        "Can write DVD-R:\t\t0\t1\n";
    const auto drives = ParseCdromInfo(info);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].device, "/dev/sr1");
    EXPECT_FALSE(drives[0].canWriteCd);
    EXPECT_TRUE(drives[1].canWriteCd && drives[1].canWriteDvd);
    TempDir t;
    // ListBurnDrives reads the table from a file and keeps only drives that can write, one here; a
    // missing file gives none.
    EXPECT_EQ(ListBurnDrives(t.write("info", info)).size(), 1u);
    EXPECT_TRUE(ListBurnDrives(t.file("absent")).empty());
}

TEST(DiscBurn, StubbedXorrisoAppendsWithoutBlanking) {
    FreshHome home;
    StubPath stubs;
    stubs.Add("xorriso");
    std::string staging;
    // FreshHome gives the staging folder a fresh home; the folder path ends with '/', which the
    // -map argument drops.
    ASSERT_EQ(GetBurnStagingFolder(staging), 0);
    std::ofstream(staging + "a | b.mp4") << "a";
    EXPECT_EQ(BurnStagedFiles("/dev/sr0", staging), 0);
    const std::string args = stubs.Args("xorriso");
    EXPECT_EQ(args, "--\n-abort_on\nFAILURE\n-dev\n/dev/sr0\n-joliet\non\n-map\n" +
                        staging.substr(0, staging.size() - 1) + "\n/\n-commit\n");
    EXPECT_EQ(args.find("blank"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(staging));
    // After a successful burn the staging folder is emptied, and burning an empty one returns 2.
    EXPECT_EQ(BurnStagedFiles("/dev/sr0", staging), 2);  // nothing staged
}

TEST(DiscBurn, FailedBurnKeepsTheStagedFiles) {
    FreshHome home;
    StubPath stubs;
    stubs.Add("xorriso", 5);
    std::string staging;
    ASSERT_EQ(GetBurnStagingFolder(staging), 0);
    std::ofstream(staging + "a.mp4") << "a";
    // The stub's exit status 5 becomes 1, and the staged files stay for another try.
    EXPECT_EQ(BurnStagedFiles("/dev/sr0", staging), 1);
    EXPECT_TRUE(fs::exists(staging + "a.mp4"));
    ScopedEnv noTools("PATH", "/nonexistent");
    std::string untouched = "x";
    // Without the tools on PATH the call returns 3 and leaves its output string as it was.
    EXPECT_EQ(GetBurnStagingFolder(untouched), 3);
    EXPECT_EQ(untouched, "x");
}

// The real xorriso writes sessions to an image file; a second burn appends.
TEST(DiscBurn, ImageFileRoundTrip) {
    const std::string xorriso = FindSystemTool("xorriso");
    if (xorriso.empty()) GTEST_SKIP() << "xorriso is not installed";
    FreshHome home;
    TempDir t;
    std::string staging;
    ASSERT_EQ(GetBurnStagingFolder(staging), 0);
    const std::string odd = "q | \"it's\".mp4";
    std::ofstream(staging + "a b.txt") << "first";
    fs::create_directories(staging + "sub");
    std::ofstream(staging + "sub/" + odd) << "odd";
    // The "stdio:" prefix makes xorriso write to a plain file instead of a drive.
    const std::string image = "stdio:" + t.file("disc.iso");
    std::string log;
    ASSERT_EQ(BurnStagedFiles(image, staging, &log), 0) << log;
    std::ofstream(staging + "second.txt") << "second";
    ASSERT_EQ(BurnStagedFiles(image, staging, &log), 0) << log;
    // The log of the second burn must report two sessions, proving it appended rather than
    // replaced.
    EXPECT_NE(log.find("2 sessions"), std::string::npos) << log;

    // Extracts the whole image with its output discarded, so the files of both sessions can be
    // read back.
    ChildProcess extract = SpawnProcess(xorriso, {"-osirrox", "on", "-indev", image, "-extract", "/", t.file("out")},
                                        [] {
                                            SpawnOptions o;
                                            o.stdoutTo = OutputTo::Null;
                                            o.stderrTo = OutputTo::Null;
                                            return o;
                                        }());
    extract.Wait();
    EXPECT_EQ(ReadFile(t.file("out/a b.txt")), "first");
    EXPECT_EQ(ReadFile(t.file("out/sub/" + odd)), "odd");
    EXPECT_EQ(ReadFile(t.file("out/second.txt")), "second");
}
