/*
 * Tests the settings globals by round trips through CProfileStore. The look and general readers
 * set the globals from a profile, and the writers put them back. The window helpers read and write
 * the main window's show state, its normal rectangle and both pane folders. The fixture reads a
 * never-written profile after each test, so each test starts from the values of a read of an empty
 * profile. Tests that model a restart call TearDown themselves for the same reset. Saves are
 * flushed to disk and then read through a new store, as a second start would.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "app/window_placement.h"
#include "platform/profile_store.h"
#include "support/temp_dir.h"

using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

// Every test leaves the globals at their defaults (a read of an empty profile).
class Settings : public ::testing::Test {
protected:
    // Reading a file that is never created makes every reader fall back to its default, so the
    // globals are reset without naming each one.
    void TearDown() override { ReadAll(CProfileStore(m_dir.file("never-written.ini"))); }

    static void ReadAll(const CProfileStore& profile) {
        ReadLookSettings(profile);
        ReadGeneralSettings(profile);
    }
    static void WriteAll(CProfileStore& profile) {
        WriteLookSettings(profile);
        WriteGeneralSettings(profile);
    }
    std::string Path(const char* name) const { return m_dir.file(name); }

    TempDir m_dir;
};

}  // namespace

// When this test runs first, initial.ini holds the globals' static initial values. The file
// matching after.ini then shows that those values equal what a read of an empty profile sets.
TEST_F(Settings, InitialValuesAreTheDefaultsOfAFirstStart) {
    CProfileStore initial(Path("initial.ini"));
    WriteAll(initial);
    ASSERT_TRUE(initial.Flush());
    ReadAll(CProfileStore(Path("empty.ini")));
    CProfileStore afterRead(Path("after.ini"));
    WriteAll(afterRead);
    ASSERT_TRUE(afterRead.Flush());
    EXPECT_EQ(ReadFile(Path("initial.ini")), ReadFile(Path("after.ini")));
}

TEST_F(Settings, FirstStartDefaults) {
    // Non-default values are set first, so each expectation below proves that the read of an empty
    // profile overwrote them rather than left them.
    g_nTheme = 0;
    g_nRibbonStyle = 0;
    g_bConvertAndCopy = false;
    g_bStartup = false;
    g_bLastFolders = 1;
    SetLastAlertTime("2020-01-01");
    CProfileStore empty(Path("Quorvane.ini"));
    const MainWindowSettings w = ReadWindowSettings(empty);
    ReadAll(empty);
    const PanePaths paths = ReadPanePaths(empty);

    EXPECT_EQ(w.nWinState, 3);
    EXPECT_EQ(w.nLeft, 100);
    EXPECT_EQ(w.nTop, 50);
    EXPECT_EQ(w.nWidth, 1024);
    EXPECT_EQ(w.nHeight, 768);
    EXPECT_EQ(paths.left, "");
    EXPECT_EQ(paths.right, "");

    EXPECT_FALSE(g_bThemesSkin);
    EXPECT_EQ(g_strThemesLastSkinName, "");
    EXPECT_EQ(g_strThemesLastSkinPath, "");
    EXPECT_EQ(g_nTheme, 6);
    EXPECT_EQ(g_nRibbonStyle, 32807);
    EXPECT_FALSE(g_bCloakingDeviceEnable);
    EXPECT_TRUE(g_bCloakingDevicePrompt);
    EXPECT_TRUE(g_bCloakingDeviceDisableOnStart);
    EXPECT_EQ(g_nCloakingTransparencyValue, 75);
    EXPECT_EQ(g_nCloakingWaitValue, 5);
    EXPECT_EQ(g_nCloakingDeviceBI, 2);
    EXPECT_TRUE(g_bShowTogglePrompt);
    EXPECT_TRUE(g_bConvertAndCopy);
    // Set to 1 above; the empty read turns it back to 0.
    EXPECT_EQ(g_bLastFolders, 0);
    EXPECT_TRUE(g_bConfirmExit);
    EXPECT_FALSE(g_bOneInstance);
    EXPECT_TRUE(g_bStartup);
    EXPECT_TRUE(g_bRestoreWindowPos);
    EXPECT_TRUE(g_bUpdateCheckOnStart);
    EXPECT_EQ(g_nUpdateWhatToDo, 0);
    EXPECT_TRUE(g_bDisplayAlerts);
    // The alert time set above is cleared by the empty read as well.
    EXPECT_EQ(GetLastAlertTime(), "");
    EXPECT_FALSE(g_bDeleteURLsOnExit);
    EXPECT_TRUE(g_bPromptForConversion);
    EXPECT_TRUE(g_bPromptForFileMove);
}

TEST_F(Settings, SavedValuesComeBackAfterARestart) {
    g_bThemesSkin = true;
    g_strThemesLastSkinName = "Vista";
    // The backslash and the newline check that the store writes such characters and reads them
    // back unchanged.
    g_strThemesLastSkinPath = "/opt/skins/Vi\\sta\n.cjstyles";
    g_nTheme = 3;
    g_nRibbonStyle = 32810;
    g_bCloakingDeviceEnable = true;
    g_bCloakingDevicePrompt = false;
    g_bCloakingDeviceDisableOnStart = false;
    g_nCloakingTransparencyValue = 140;
    g_nCloakingWaitValue = 600;
    g_nCloakingDeviceBI = 0;
    g_bShowTogglePrompt = false;
    g_bConvertAndCopy = false;
    g_bLastFolders = 1;
    g_bConfirmExit = false;
    g_bOneInstance = true;
    g_bStartup = false;
    g_bRestoreWindowPos = false;
    g_bUpdateCheckOnStart = false;
    g_nUpdateWhatToDo = 2;
    g_bDisplayAlerts = false;
    SetLastAlertTime("12/24/2025");
    g_bDeleteURLsOnExit = true;
    g_bPromptForConversion = false;
    g_bPromptForFileMove = false;
    {
        // The store lives in its own scope and is flushed there, so the read below sees only what
        // reached the file.
        CProfileStore profile(Path("Quorvane.ini"));
        // The rectangle is given as left, top, right, bottom. 810-10 and 620-20 come back as a
        // width of 800 and a height of 600.
        WriteWindowState(profile, 1, {10, 20, 810, 620});
        WriteAll(profile);
        WritePanePaths(profile, "/home/u/Vidéos", "/media/usb");
        ASSERT_TRUE(profile.Flush());
    }
    // Checking one global after the reset proves that the values read below come from the file,
    // not from memory.
    TearDown();  // back to the defaults
    ASSERT_EQ(g_nTheme, 6);

    CProfileStore profile(Path("Quorvane.ini"));
    ReadAll(profile);
    const MainWindowSettings w = ReadWindowSettings(profile);
    EXPECT_EQ((std::vector<int>{w.nWinState, w.nLeft, w.nTop, w.nWidth, w.nHeight}),
              (std::vector<int>{1, 10, 20, 800, 600}));
    // The accented folder name shows that non-ASCII text survives the save.
    EXPECT_EQ(ReadPanePaths(profile).left, "/home/u/Vidéos");
    EXPECT_EQ(ReadPanePaths(profile).right, "/media/usb");
    EXPECT_TRUE(g_bThemesSkin);
    EXPECT_EQ(g_strThemesLastSkinName, "Vista");
    EXPECT_EQ(g_strThemesLastSkinPath, "/opt/skins/Vi\\sta\n.cjstyles");
    EXPECT_EQ(g_nTheme, 3);
    EXPECT_EQ(g_nRibbonStyle, 32810);
    EXPECT_TRUE(g_bCloakingDeviceEnable);
    EXPECT_FALSE(g_bCloakingDevicePrompt);
    EXPECT_FALSE(g_bCloakingDeviceDisableOnStart);
    EXPECT_EQ(g_nCloakingTransparencyValue, 140);
    EXPECT_EQ(g_nCloakingWaitValue, 600);
    EXPECT_EQ(g_nCloakingDeviceBI, 0);
    EXPECT_FALSE(g_bShowTogglePrompt);
    EXPECT_FALSE(g_bConvertAndCopy);
    EXPECT_EQ(g_bLastFolders, 1);
    EXPECT_FALSE(g_bConfirmExit);
    EXPECT_TRUE(g_bOneInstance);
    EXPECT_FALSE(g_bStartup);
    EXPECT_FALSE(g_bRestoreWindowPos);
    EXPECT_FALSE(g_bUpdateCheckOnStart);
    EXPECT_EQ(g_nUpdateWhatToDo, 2);
    EXPECT_FALSE(g_bDisplayAlerts);
    EXPECT_EQ(GetLastAlertTime(), "12/24/2025");
    EXPECT_TRUE(g_bDeleteURLsOnExit);
    EXPECT_FALSE(g_bPromptForConversion);
    EXPECT_FALSE(g_bPromptForFileMove);
}

TEST_F(Settings, BooleansAreWrittenAsZeroOrOne) {
    CProfileStore profile(Path("Quorvane.ini"));
    g_bConfirmExit = false;
    g_bStartup = true;
    WriteAll(profile);
    EXPECT_EQ(profile.GetProfileString("MainFrame", "ConfirmExit"), "0");
    EXPECT_EQ(profile.GetProfileString("MainFrame", "Startup"), "1");
    profile.WriteProfileInt("MainFrame", "Startup", 7);  // any non-zero value is on
    g_bStartup = false;
    // g_bStartup is cleared first, so only the read of the stored 7 can turn it on.
    ReadAll(profile);
    EXPECT_TRUE(g_bStartup);
}

TEST_F(Settings, OnlyTheNormalStateWritesTheRectangle) {
    struct Case {
        int showCmd;
        bool writesRect;
    } cases[] = {{3, false}, {2, false}, {1, true}};
    for (const Case& c : cases) {
        // Each case has its own file, so a rectangle from an earlier case cannot leak in.
        CProfileStore profile(Path(("state" + std::to_string(c.showCmd) + ".ini").c_str()));
        // The first write, in state 1, stores 1,2 to 4,6, which reads back as width 3 and height
        // 4. A second write in state 3 or 2 leaves that rectangle alone. In state 1 it is replaced
        // with 300,200 to 940,680, which reads back as 640 by 480.
        WriteWindowState(profile, 1, {1, 2, 4, 6});
        WriteWindowState(profile, c.showCmd, {300, 200, 940, 680});
        const MainWindowSettings w = ReadWindowSettings(profile);
        EXPECT_EQ(w.nWinState, c.showCmd);
        const std::vector<int> rect{w.nLeft, w.nTop, w.nWidth, w.nHeight};
        const std::vector<int> expected =
            c.writesRect ? std::vector<int>{300, 200, 640, 480} : std::vector<int>{1, 2, 3, 4};
        EXPECT_EQ(rect, expected) << c.showCmd;
    }
}

// What the close writes is what the next start reads: the window, both panes'
// folders and every setting, with the visited sites saved in the same save;
// lines of the file the program does not know stay where they were.
TEST_F(Settings, ASaveLeavesWhatTheNextStartReads) {
    // The hand-written comment and the unknown section check that a save keeps lines the settings
    // code does not write.
    const std::string path = m_dir.write("Quorvane.ini", "; kept by hand\n[Mine]\nnote=keep me\n");
    g_nTheme = 2;
    g_bConfirmExit = false;
    // The equals sign and the semicolon in the value check that both survive the round trip
    // intact.
    g_strThemesLastSkinPath = "/skins/a=b;c.cjstyles";
    MainWindowSnapshot window;
    window.placement.showCmd = 2;  // closed minimised
    window.placement.rcNormalPosition = {30, 40, 830, 640};
    // windowRect is a small minimised rectangle. The checks below find the normal position, not
    // this one, in the saved placement.
    window.windowRect = {0, 0, 160, 28};
    window.leftPath = "/home/u/Vidéos";
    window.rightPath = "/media/usb stick";
    bool visitedSitesSaved = false;
    {
        CProfileStore profile(path);
        // The lambda only records that SaveSettingsToProfile called it during this same save.
        ASSERT_TRUE(SaveSettingsToProfile(profile, window, [&] { visitedSitesSaved = true; }));
    }
    EXPECT_TRUE(visitedSitesSaved);
    TearDown();  // the globals of a new start

    CProfileStore next(path);
    ReadAll(next);
    EXPECT_EQ(g_nTheme, 2);
    EXPECT_FALSE(g_bConfirmExit);
    EXPECT_EQ(g_strThemesLastSkinPath, "/skins/a=b;c.cjstyles");
    const MainWindowSettings w = ReadWindowSettings(next);
    EXPECT_EQ(w.nWinState, 2);
    // State 2 leaves the rectangle keys unwritten, so the reader falls back to 100, 50, 1024, 768.
    // ReadWindowPlacement still holds the normal position, with a right edge of 830.
    EXPECT_EQ((std::vector<int>{w.nLeft, w.nTop, w.nWidth, w.nHeight}), (std::vector<int>{100, 50, 1024, 768}))
        << "a minimised close keeps the rectangle of the normal state";
    const auto placement = ReadWindowPlacement(next);
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->rcNormalPosition.right, 830);
    EXPECT_EQ(ReadPanePaths(next).left, "/home/u/Vidéos");
    EXPECT_EQ(ReadPanePaths(next).right, "/media/usb stick");
    EXPECT_EQ(next.GetProfileString("Mine", "note"), "keep me");
    // rfind from position 0 checks that the hand-written comment is still the file's first line.
    EXPECT_EQ(ReadFile(path).rfind("; kept by hand", 0), 0u);
}
