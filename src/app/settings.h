#pragma once
#include <functional>
#include <string>

#include "app/window_placement.h"

class CProfileStore;

// Settings of profile section "MainFrame", one global per key. Each starts at
// the key's default, which is also what a read of a missing key gives.
// They are read and changed on the user-interface thread, except
// g_strLastAlertTime (see below).
extern bool g_bThemesSkin;                     // "ThemesSkin", 0
extern std::string g_strThemesLastSkinName;    // "ThemesLastSkinName", empty
extern std::string g_strThemesLastSkinPath;    // "ThemesLastSkinPath", empty
extern int g_nTheme;                           // "Theme", 6
extern int g_nRibbonStyle;                     // "RibbonStyle", 32807
extern bool g_bCloakingDeviceEnable;           // "CloakingDeviceEnable", 0
extern bool g_bCloakingDevicePrompt;           // "CloakingDevicePrompt", 1
extern bool g_bCloakingDeviceDisableOnStart;   // "CloakingDeviceDisableOnStart", 1
extern int g_nCloakingTransparencyValue;       // "CloakingTransparencyValue", 75
extern int g_nCloakingWaitValue;               // "CloakingWaitValue", 5
extern int g_nCloakingDeviceBI;                // "CloakingDeviceBI", 2
extern bool g_bShowTogglePrompt;               // "m_bShowTogglePrompt", 1
extern bool g_bConvertAndCopy;                 // "m_bConvertAndCopy", 1
extern int g_bLastFolders;                     // "m_bLastFolders", 0 (1: home folders)
extern bool g_bConfirmExit;                    // "ConfirmExit", 1
extern bool g_bOneInstance;                    // "OneInstance", 0
extern bool g_bStartup;                        // "Startup", 1
extern bool g_bRestoreWindowPos;               // "RestoreWindowPos", 1
extern bool g_bUpdateCheckOnStart;             // "UpdateCheckOnStart", 1
extern int g_nUpdateWhatToDo;                  // "UpdateWhatToDo", 0
extern bool g_bDisplayAlerts;                  // "DisplayAlerts", 1
extern bool g_bDeleteURLsOnExit;               // "DeleteURLsOnExit", 0
extern bool g_bPromptForConversion;            // "promptForConversion", 1
extern bool g_bPromptForFileMove;              // "promptForFileMove", 1

// "LastAlertTime", empty. The start-up worker writes it while the user may be
// saving on the user-interface thread: touch it only through
// GetLastAlertTime/SetLastAlertTime, which hold one mutex (the settings
// functions below take it too).
extern std::string g_strLastAlertTime;
std::string GetLastAlertTime();
void SetLastAlertTime(const std::string& value);

// The file masks both file lists show in conversion mode.
extern const std::string g_strMediaFilter;

// Window state and normal rectangle of the last close: "iWinState" (3),
// "MainLeft" (100), "MainTop" (50), "MainWidth" (1024), "MainHeight" (768).
struct MainWindowSettings {
    int nWinState = 3;
    int nLeft = 100, nTop = 50, nWidth = 1024, nHeight = 768;
};

struct PanePaths {
    std::string left, right;  // "sLeftPath", "sRightPath"
};

// The profile reads of loading the settings, in their order:
MainWindowSettings ReadWindowSettings(const CProfileStore& profile);
// Skin, theme, cloaking, toggle prompt, conversion mode.
void ReadLookSettings(const CProfileStore& profile);
PanePaths ReadPanePaths(const CProfileStore& profile);
// Start folders, exit, start-up, updates, alerts, prompts.
void ReadGeneralSettings(const CProfileStore& profile);

// The profile writes of saving the settings, in their order (the placement,
// "Settings"/"Window Position", comes first: WriteWindowPlacement; the
// profile's Flush last). "iWinState" is the show command; only when it is 1
// (normal) is the window rectangle written as "MainLeft", "MainTop",
// "MainWidth" (right minus left) and "MainHeight" (bottom minus top).
void WriteWindowState(CProfileStore& profile, int showCmd, const PlacementRect& windowRect);
void WriteLookSettings(CProfileStore& profile);
void WritePanePaths(CProfileStore& profile, const std::string& left, const std::string& right);
void WriteGeneralSettings(CProfileStore& profile);

// What the main window hands over to save the settings.
struct MainWindowSnapshot {
    WindowPlacement placement;  // its placement (show command, normal rectangle)
    PlacementRect windowRect;   // its window rectangle now
    std::string leftPath, rightPath;  // the texts of the panes' path boxes
};

// The whole save, in order: the placement, the window state, the look, then
// saveVisitedSites (when given), the pane paths, the general settings and a
// flush. Returns the flush's result.
bool SaveSettingsToProfile(CProfileStore& profile, const MainWindowSnapshot& window,
                           const std::function<void()>& saveVisitedSites = {});
