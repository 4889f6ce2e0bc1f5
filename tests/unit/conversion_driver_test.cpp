/*
 * Tests CConversionDriver. It checks a source and target, builds an argument list, loads
 * Wexmorl.so from the program folder and runs the conversion through it. While it runs it reports
 * to a CConversionView through captions, progress, time left and the file name; at the end it sets
 * a result row, and on failure adds an error row or shows a message. The fixture links a stub
 * library into a temporary program folder, and environment variables steer the stub and name the
 * file where it records the arguments it received. The pure progress helpers are tested last.
 */
#include "conversion/conversion_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "conversion/conversion_progress.h"
#include "support/stuck_fifo.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::StuckFifo;
using testsupport::TempDir;

namespace {

// One SetRow call: the source path, icon, bar position and text.
struct RowState {
    std::string source;
    int icon;
    int position;
    std::string text;
};
// One AddErrorRow call.
struct ErrorRow {
    std::string source, message;
    int status;
};

// Records what the driver shows.
class RecordingView : public CConversionView {
public:
    void SetCaption(const std::string& t) override { captions.push_back(t); }
    void SetProgress(int p) override { progress.push_back(p); }
    void SetTimeLeft(const std::string& t) override { timeLeft.push_back(t); }
    void SetFileName(const std::string& t) override { fileNames.push_back(t); }
    // The driver calls Pump while it waits. onPump lets a test act from inside that wait, for
    // example to stop the conversion.
    void Pump() override {
        ++pumps;
        if (onPump) onPump();
    }
    // When false, the view has no list the driver could add error rows to.
    bool HasConversionRows() override { return hasRows; }
    void SetRow(const std::string& s, int icon, int pos, const std::string& t) override {
        rows.push_back({s, icon, pos, t});
    }
    void AddErrorRow(const std::string& s, const std::string& m, int status) override {
        errors.push_back({s, m, status});
    }
    void ShowMessage(const std::string& t, const std::string& c) override {
        messages.push_back(c + ": " + t);
    }

    bool hasRows = true;
    int pumps = 0;
    std::function<void()> onPump;
    std::vector<std::string> captions, timeLeft, fileNames, messages;
    std::vector<int> progress;
    std::vector<RowState> rows;
    std::vector<ErrorRow> errors;
};

// A program folder holding one of the stand-in libraries as Wexmorl.so (or
// none), a source file and an output folder.
class DriverTest : public ::testing::Test {
protected:
    // Links the stub under the name the driver loads. A test that never calls this leaves the
    // library missing.
    void UseLibrary(const char* stubName) {
        fs::path stub = fs::path(testsupport::StubDir()) / (std::string(stubName) + ".so");
        ASSERT_TRUE(fs::exists(stub)) << stub;
        fs::create_symlink(stub, dir.path() / "Wexmorl.so");
    }
    // Only the format, the retry flag and the video bitrate vary. Size, frame rate and sample rate
    // are empty, and the audio bitrate is 128.
    int Convert(int nFormat, bool retry, const std::string& videoBitrate = "600") {
        return driver.ConvertFile(source, target, "", "", "", "128", videoBitrate, nFormat, retry);
    }

    // Members are built in declaration order, so dir must come first: the paths below and the
    // driver's program folder all lie inside it.
    TempDir dir;
    std::string source = dir.write("in/my clip.flv", "not really a video");
    std::string target = dir.file("out") + "/my clip.mp4";
    std::string argsFile = dir.file("args.txt");
    // The stub writes its arguments to this file, so the file's presence shows whether the library
    // was called.
    ScopedEnv argsEnv{"QV_STUB_ARGS", argsFile};
    RecordingView view;
    CConversionDriver driver{view, dir.path().string()};

    // The target's folder must exist before any conversion.
    void SetUp() override { fs::create_directory(dir.path() / "out"); }
};

TEST_F(DriverTest, SuccessPassesTheArgumentListAndCompletesTheRow) {
    UseLibrary("conversion_full");
    ScopedEnv progress("QV_STUB_PROGRESS", "40");
    EXPECT_EQ(Convert(4, false), 1);

    const std::string folder = dir.path().string() + "/";
    // The first line is the argument count, 13. Then come the program folder and the arguments,
    // with the source and target quoted and a "k" added to each bitrate. The last line stands for
    // the list's final null entry.
    EXPECT_EQ(ReadFile(argsFile), "13\n" + folder + "\n-y\n-i\n\"" + source +
                                      "\"\n-vcodec\nmpeg4\n-ac\n2\n-b:v\n600k\n-b:a\n128k\n\"" +
                                      target + "\"\nNULL-terminated\n");
    ASSERT_FALSE(view.rows.empty());
    const RowState& last = view.rows.back();
    EXPECT_EQ(last.source, source);
    // Icon 1 marks success, and the bar is reset to 0 with the text "Completed".
    EXPECT_EQ(last.icon, 1);
    EXPECT_EQ(last.position, 0);
    EXPECT_EQ(last.text, "Completed");
    EXPECT_EQ(view.progress.back(), 0);
    EXPECT_TRUE(view.errors.empty());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_FALSE(driver.IsRunning());
}

TEST_F(DriverTest, FailureIsShownOnlyOnTheSecondAttempt) {
    UseLibrary("conversion_full");
    ScopedEnv result("QV_STUB_RESULT", "1");
    // One run uses an error text containing "|", and one has no text, which falls back to "Error
    // converting file".
    for (const char* text : {"Could not write header | codec", ""}) {
        SCOPED_TRACE(text);
        ScopedEnv error("QV_STUB_ERROR", text);
        view.rows.clear();
        view.errors.clear();
        // A failed first attempt shows only icon -1 and adds no error row, leaving the report to
        // the retry.
        EXPECT_EQ(Convert(4, false), -1);
        for (const RowState& r : view.rows) EXPECT_EQ(r.icon, -1) << r.text;
        EXPECT_TRUE(view.errors.empty());

        // The retry reports with icon 2. The error row keeps the library's text as given, which is
        // empty in the second case, while the row text substitutes the default.
        EXPECT_EQ(Convert(4, true), -1);
        const std::string shown = *text ? text : "Error converting file";
        ASSERT_FALSE(view.rows.empty());
        EXPECT_EQ(view.rows.back().icon, 2);
        EXPECT_EQ(view.rows.back().position, 0);
        EXPECT_EQ(view.rows.back().text, shown);
        ASSERT_EQ(view.errors.size(), 1u);
        EXPECT_EQ(view.errors[0].source, source);
        EXPECT_EQ(view.errors[0].message, text);
        EXPECT_EQ(view.errors[0].status, -1);
    }
}

TEST_F(DriverTest, MissingEntryPointsAreNeverCalled) {
    // StartConversion only: no progress (the estimate runs), no error text,
    // no bitrate query.
    UseLibrary("conversion_bare");
    // Slows the call so that the driver pumps its estimated progress while it waits.
    ScopedEnv sleep("QV_STUB_SLEEP_MS", "350");
    EXPECT_EQ(Convert(4, true, ""), -1);
    EXPECT_EQ(view.rows.back().text, "Error converting file");
    EXPECT_FALSE(view.fileNames.empty());
    EXPECT_EQ(view.fileNames.front(), "my clip.flv");
    EXPECT_EQ(view.captions.front(), "0% Conversion - " + target);
    // Without GetVideoBitrate the empty bitrate becomes -1, so argument 9 is "-1k".
    EXPECT_EQ(driver.GetArguments()[9], "-1k");  // "-b:v" from a missing GetVideoBitrate
    EXPECT_TRUE(view.messages.empty());
    driver.StopConversion();  // no StopConversion in the library: nothing happens
}

TEST_F(DriverTest, MissingLibrary) {
    // Each attempt shows two messages, four in all, but only the retry adds an error row.
    EXPECT_EQ(Convert(4, false, ""), -1);
    EXPECT_EQ(Convert(4, true, ""), -1);
    EXPECT_EQ(view.messages,
              (std::vector<std::string>{
                  "Installation Error: The program cannot proceed due to one or more missing "
                  "support files.\n\nPlease try re-installing the software, using the setup "
                  "application, to correct this problem.",
                  ": Error: Failed to load Wexmorl.dll!",
                  "Installation Error: The program cannot proceed due to one or more missing "
                  "support files.\n\nPlease try re-installing the software, using the setup "
                  "application, to correct this problem.",
                  ": Error: Failed to load Wexmorl.dll!"}));
    EXPECT_EQ(view.rows.back().text, "Error converting file");
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(driver.GetArguments()[9], "-1k");
}

TEST_F(DriverTest, StopEndsTheRunningAttempt) {
    UseLibrary("conversion_full");
    ScopedEnv wait("QV_STUB_WAIT_STOP", "1");
    // Stops the conversion from the first pump, while the library is still waiting.
    view.onPump = [this] { driver.StopConversion(); };
    // The stand-in succeeds after 10 s unless it was stopped.
    EXPECT_EQ(Convert(4, false), -1);
    EXPECT_FALSE(driver.IsRunning());
}

TEST_F(DriverTest, ChecksBeforeAnyConversion) {
    UseLibrary("conversion_full");
    struct Case {
        int nFormat;
        const char* sourceName;
        const char* targetName;
        int expected;
        const char* message;  // shown on the first attempt only
    };
    // Formats 9 to 12 each accept certain source and target types, matched ignoring case. A bad
    // pair returns -2 before the library is called.
    const std::vector<Case> cases = {
        {9, "a.mp4", "a.mp4", -2, "Invalid source file"},
        {9, "a.FLV", "a.flv", -2, "Invalid destination file type"},
        {10, "a.flv", "a.flv", -2, "Invalid source file"},
        {10, "clip.M4V", "clip.mp4", -2, "Invalid destination file type"},
        {11, "a.mov", "a.mov", -2, "Invalid source file"},
        {9, "a.FLV", "a.M4V", 1, nullptr},
        {10, "clip.M4V", "clip.flv", 1, nullptr},
        {11, "a.mp4", "a.MOV", 1, nullptr},
        {12, "a.avi", "a.avi", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nFormat) + " " + c.sourceName + " -> " + c.targetName);
        std::string src = dir.write(std::string("cases/") + c.sourceName, "x");
        std::string dst = dir.file("out") + "/" + c.targetName;
        for (bool retry : {false, true}) {
            view.errors.clear();
            fs::remove(argsFile);
            EXPECT_EQ(driver.ConvertFile(src, dst, "", "", "", "", "", c.nFormat, retry), c.expected);
            // The args file exists only when the library ran, which is for the accepted pairs.
            EXPECT_EQ(fs::exists(argsFile), c.expected == 1);
            // These checks report on the first attempt only, whereas a library failure reports on
            // the retry.
            if (c.message && !retry) {
                ASSERT_EQ(view.errors.size(), 1u);
                EXPECT_EQ(view.errors[0].message, c.message);
                EXPECT_EQ(view.rows.back().text, c.message);
            } else {
                EXPECT_TRUE(view.errors.empty());
            }
        }
        fs::remove(src);
    }
}

TEST_F(DriverTest, ExistingTargetIsNotConverted) {
    UseLibrary("conversion_full");
    dir.write("out/my clip.mp4", "earlier result");
    // An existing target returns 0 without calling the library, reports with status -2 and leaves
    // the earlier file untouched.
    EXPECT_EQ(Convert(4, false), 0);
    EXPECT_FALSE(fs::exists(argsFile));
    EXPECT_EQ(view.rows.back().text, "File already exists");
    EXPECT_EQ(view.rows.back().icon, 2);
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0].status, -2);
    EXPECT_EQ(ReadFile(target), "earlier result");
}

TEST_F(DriverTest, UnreadableSourceIsReportedAndNotRetried) {
    UseLibrary("conversion_full");
    // A FIFO named like a video, and a link to it: opening either the usual
    // way waits until some other program opens the other end.
    StuckFifo fifo(dir.file("in/pipe.flv"));
    ASSERT_TRUE(fifo.Made());
    fs::create_symlink(fifo.path(), dir.file("in/link.flv"));
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {dir.file("missing.flv"), "Cannot open source file: it no longer exists"},
        {dir.file("in"), "Cannot open source file: it is a folder"},
        {fifo.path(), "Cannot open source file: it is not a regular file"},
        {dir.file("in/link.flv"), "Cannot open source file: it is not a regular file"},
    };
    for (const auto& c : cases) {
        view.rows.clear();
        view.errors.clear();
        fs::remove(argsFile);
        // Each kind of unreadable source returns -2 with its own message and icon 2, even on a
        // first attempt, and the library is not called.
        EXPECT_EQ(driver.ConvertFile(c.path, target, "", "", "", "", "600", 4, false), -2) << c.path;
        ASSERT_EQ(view.errors.size(), 1u) << c.path;
        EXPECT_EQ(view.errors[0].message, c.message);
        ASSERT_FALSE(view.rows.empty());
        EXPECT_EQ(view.rows.back().text, c.message);
        EXPECT_EQ(view.rows.back().icon, 2);
        EXPECT_FALSE(fs::exists(argsFile)) << "the library was called for " << c.path;
    }
    // Rescued would be true if the test had to open the FIFO's other end to free a driver stuck
    // opening it.
    EXPECT_FALSE(fifo.Rescued()) << "opening the FIFO waited for a writer";
    // With no conversion rows in the view, ReportFileError adds nothing.
    view.hasRows = false;
    view.errors.clear();
    driver.ReportFileError(source, "anything");
    EXPECT_TRUE(view.errors.empty());
}

TEST(ConversionProgress, RealProgressTexts) {
    struct Case {
        int percent;
        long elapsed;
        int cell;
        const char* timeLeft;
    };
    // The expected times fit elapsed × (100 − p) / p, with p the cell value. 0% is shown as 1%, so
    // 10 s for 1% leaves 990 s, or 16 min 30 sec. 30 s for 50% leaves 30 s.
    for (const Case& c : std::vector<Case>{{0, 10, 1, "16 min 30 sec"},
                                           {50, 30, 50, "0 min 30 sec"},
                                           {100, 80, 100, "0 min 0 sec"},
                                           {3, 0, 3, "0 min 0 sec"}}) {
        RealProgress r = ComputeRealProgress(c.percent, c.elapsed);
        EXPECT_EQ(r.cellPercent, c.cell);
        EXPECT_EQ(FormatTimeLeft(r.secondsLeft), c.timeLeft);
    }
    EXPECT_EQ(FormatConversionCaption(0, "/out/a.mp4"), "0% Conversion - /out/a.mp4");
}

TEST(ConversionProgress, EstimateHoldsBelowTheEnd) {
    // A source of exactly 75,000,000 bytes: the percentage follows the cycle
    // count up to 99 and stays there.
    long counter = 0;
    for (; counter < 100; ++counter) {
        long before = counter;
        // At a size ratio of 1.0 the percent equals the count, and the time left is 0.6 s per
        // remaining percent: 60 s at a count of 0.
        EstimatedProgress e = ComputeEstimatedProgress(1.0, counter);
        ASSERT_EQ(e.percent, before);
        ASSERT_EQ(e.secondsLeft, static_cast<long>((100 - before) * 0.6));
    }
    for (int extra = 0; extra < 5; ++extra, ++counter) {
        EstimatedProgress e = ComputeEstimatedProgress(1.0, counter);
        EXPECT_EQ(e.percent, 99);
        // The counter is passed by reference: once it reaches 100 the call pulls it back to 99, so
        // the estimate never claims completion.
        EXPECT_EQ(counter, 99);
    }
    // Half the size: twice as fast; an empty source shows nothing.
    long c = 10;
    // A ratio of 0.5 doubles the percent, so a count of 10 shows 20.
    EXPECT_EQ(ComputeEstimatedProgress(0.5, c).percent, 20);
    c = 7;
    EstimatedProgress empty = ComputeEstimatedProgress(0.0, c);
    EXPECT_EQ(empty.percent, 0);
    EXPECT_EQ(empty.secondsLeft, 0);
}

TEST(ConversionProgress, ShortDisplayName) {
    const std::string seventy = std::string(66, 'a') + ".mp4";
    // A long name keeps its first 60 characters, then "...", then the extension without its dot.
    // The folder part is dropped.
    EXPECT_EQ(ShortDisplayName("/videos/" + seventy), std::string(60, 'a') + "...mp4");
    const std::string sixtyThree = std::string(59, 'b') + ".mp4";
    EXPECT_EQ(ShortDisplayName("/v/" + sixtyThree), sixtyThree);
    // Characters, not bytes: 64 two-byte letters are shortened to 60 letters.
    std::string wide;
    for (int i = 0; i < 62; ++i) wide += "\xC3\xA9";
    // Counting characters, 60 two-byte letters give 120 bytes, plus 3 for "..." and 3 for "mp4",
    // 126 in all.
    EXPECT_EQ(ShortDisplayName("/v/" + wide + ".mp4").size(), 60u * 2 + 2 + 4);
}

}  // namespace
