/*
 * Holds the MainFrame settings as globals and moves them to and from the profile store. Two tables
 * pair each key with its global and its default, and Read and Write choose the int or string
 * profile call by which pointer an entry holds. The write order comes from separate key lists
 * looked up in those tables, so it can differ from the read order. g_strLastAlertTime goes through
 * GetLastAlertTime and SetLastAlertTime under one mutex in both directions. SaveSettingsToProfile
 * runs all the writers in a fixed order and ends with a flush.
 */
#include "app/settings.h"

#include <cstdlib>
#include <mutex>
#include <span>
#include <string_view>
#include <variant>

#include "platform/profile_store.h"

bool g_bThemesSkin = false;
std::string g_strThemesLastSkinName;
std::string g_strThemesLastSkinPath;
int g_nTheme = 6;
int g_nRibbonStyle = 32807;
bool g_bCloakingDeviceEnable = false;
bool g_bCloakingDevicePrompt = true;
bool g_bCloakingDeviceDisableOnStart = true;
int g_nCloakingTransparencyValue = 75;
int g_nCloakingWaitValue = 5;
int g_nCloakingDeviceBI = 2;
bool g_bShowTogglePrompt = true;
bool g_bConvertAndCopy = true;
// An int, not a bool: it goes through the int branch of Read and Write, so any stored number is
// kept as read.
int g_bLastFolders = 0;
bool g_bConfirmExit = true;
bool g_bOneInstance = false;
bool g_bStartup = true;
bool g_bRestoreWindowPos = true;
bool g_bUpdateCheckOnStart = true;
int g_nUpdateWhatToDo = 0;
bool g_bDisplayAlerts = true;
bool g_bDeleteURLsOnExit = false;
bool g_bPromptForConversion = true;
bool g_bPromptForFileMove = true;
std::string g_strLastAlertTime;

// One semicolon-separated list of masks, giving lower- and upper-case forms of the extensions.
const std::string g_strMediaFilter =
    "*.3gp;*.3gpp;*.aif;*.aiff;*.aifc;*.asf;*.wma;*.wmv;*.avi;*.caf;*.ffm;*.flv;*.avm2;"
    "*.fli;*.flc;*.gif;*.mkv;*.mk3d;*.mka;*.mks;*.mov;*.qt;*.mpg;*.mp2;*.mp3;*.mp4;"
    "*.mpeg;*.mp1;*.m1v;*.m1a;*.m2a;*.mpa;*.mpv;*.m2v;*.mp2;*.m4a;*.m4p;*.m4b;*.m4r;"
    "*.m4v;*.ps;*.ts;*.ogg;*.spx;*.rm;*.wav;*.webm;*.yuv;*.gif;*.bmp;*.dib;*.dpx;*.jpg;"
    "*.jpeg;*.jpe;*.jfif;*.pam;*.pbm;*.pcx;*.pgm;*.pic;*.png;*.ppm;*.ptx;*.sgi;*.ras;"
    "*.tif;*.tiff;*.tga;*.3GP;*.AIF;*.AIFF;*.AIFC;*.ASF;*.WMA;*.WMV;*.AVI;*.CAF;*.FFM;"
    "*.FLV;*.AVM2;*.FLI;*.FLC;*.GIF;*.MKV;*.MK3D;*.MKA;*.MKS;*.MOV;*.QT;*.MPG;*.MP2;"
    "*.MP3;*.MP4;*.MPEG;*.MP1;*.M1V;*.M1A;*.M2A;*.MPA;*.MPV;*.M2V;*.MP2;*.M4A;*.M4P;"
    "*.M4B;*.M4R;*.M4V;*.PS;*.TS;*.OGG;*.SPX;*.RM;*.WAV;*.WEBM;*.YUV;*.GIF;*.BMP;*.DIB;"
    "*.DPX;*.JPG;*.JPEG;*.JPE;*.JFIF;*.PAM;*.PBM;*.PCX;*.PGM;*.PIC;*.PNG;*.PPM;*.PTX;"
    "*.SGI;*.RAS;*.TIF;*.TIFF;*.TGA";

namespace {

// Guards only g_strLastAlertTime; the other globals are read and written without it.
std::mutex g_lastAlertTimeMutex;

const char kSection[] = "MainFrame";

// One key of the section: its global and its default.
struct Setting {
    const char* key;
    // The held alternative picks the branch in Read and Write. def must hold the matching one
    // (bool, int or const char*), or std::get in Read throws std::bad_variant_access.
    std::variant<bool*, int*, std::string*> global;
    std::variant<bool, int, const char*> def;
};

// Keys in the order the profile is read and written.
const Setting kLookRead[] = {
    {"ThemesSkin", &g_bThemesSkin, false},
    {"ThemesLastSkinName", &g_strThemesLastSkinName, ""},
    {"ThemesLastSkinPath", &g_strThemesLastSkinPath, ""},
    {"Theme", &g_nTheme, 6},
    {"RibbonStyle", &g_nRibbonStyle, 32807},
    {"CloakingDeviceEnable", &g_bCloakingDeviceEnable, false},
    {"CloakingDevicePrompt", &g_bCloakingDevicePrompt, true},
    {"CloakingDeviceDisableOnStart", &g_bCloakingDeviceDisableOnStart, true},
    {"CloakingTransparencyValue", &g_nCloakingTransparencyValue, 75},
    {"CloakingWaitValue", &g_nCloakingWaitValue, 5},
    {"CloakingDeviceBI", &g_nCloakingDeviceBI, 2},
    {"m_bShowTogglePrompt", &g_bShowTogglePrompt, true},
    {"m_bConvertAndCopy", &g_bConvertAndCopy, true},
};

// The read order for the general group; LastAlertTime sits among these keys and is routed through
// SetLastAlertTime.
const Setting kGeneralRead[] = {
    {"m_bLastFolders", &g_bLastFolders, 0},
    {"ConfirmExit", &g_bConfirmExit, true},
    {"OneInstance", &g_bOneInstance, false},
    {"Startup", &g_bStartup, true},
    {"RestoreWindowPos", &g_bRestoreWindowPos, true},
    {"UpdateCheckOnStart", &g_bUpdateCheckOnStart, true},
    {"UpdateWhatToDo", &g_nUpdateWhatToDo, 0},
    {"DisplayAlerts", &g_bDisplayAlerts, true},
    {"LastAlertTime", &g_strLastAlertTime, ""},
    {"DeleteURLsOnExit", &g_bDeleteURLsOnExit, false},
    {"promptForConversion", &g_bPromptForConversion, true},
    {"promptForFileMove", &g_bPromptForFileMove, true},
};

// The write order for the look group. It differs from kLookRead, and m_bShowTogglePrompt, which is
// read with the look keys, is written in kGeneralWrite instead.
const char* const kLookWrite[] = {
    "Theme", "RibbonStyle", "CloakingDeviceEnable", "CloakingDevicePrompt",
    "CloakingDeviceDisableOnStart", "CloakingTransparencyValue", "CloakingWaitValue",
    "CloakingDeviceBI", "ThemesSkin", "ThemesLastSkinName", "ThemesLastSkinPath",
    "m_bConvertAndCopy",
};

const char* const kGeneralWrite[] = {
    "ConfirmExit", "OneInstance", "Startup", "RestoreWindowPos", "m_bLastFolders",
    "m_bShowTogglePrompt", "UpdateCheckOnStart", "UpdateWhatToDo", "DisplayAlerts",
    "LastAlertTime", "DeleteURLsOnExit", "promptForConversion", "promptForFileMove",
};

// Searches both read tables by key text in turn; a name found in neither ends the process through
// std::abort rather than writing nothing.
const Setting& FindSetting(std::string_view key) {
    for (std::span<const Setting> table : {std::span<const Setting>(kLookRead),
                                           std::span<const Setting>(kGeneralRead)})
        for (const Setting& s : table)
            if (key == s.key) return s;
    std::abort();  // every written key is one of the read ones
}

void Read(const CProfileStore& profile, const Setting& s) {
    // Booleans are stored as integers: the default becomes 1 or 0, and any non-zero stored value
    // reads as true, so a stored 2 reads true and is written back as 1.
    if (auto* b = std::get_if<bool*>(&s.global)) {
        **b = profile.GetProfileInt(kSection, s.key, std::get<bool>(s.def) ? 1 : 0) != 0;
    } else if (auto* n = std::get_if<int*>(&s.global)) {
        **n = profile.GetProfileInt(kSection, s.key, std::get<int>(s.def));
    } else {
        std::string* str = std::get<std::string*>(s.global);
        std::string value = profile.GetProfileString(kSection, s.key, std::get<const char*>(s.def));
        // Pointer identity singles out the alert time, so its assignment happens under the mutex.
        if (str == &g_strLastAlertTime)
            SetLastAlertTime(value);
        else
            *str = std::move(value);
    }
}

void Write(CProfileStore& profile, const Setting& s) {
    if (auto* b = std::get_if<bool*>(&s.global)) {
        profile.WriteProfileInt(kSection, s.key, **b ? 1 : 0);
    } else if (auto* n = std::get_if<int*>(&s.global)) {
        profile.WriteProfileInt(kSection, s.key, **n);
    } else {
        std::string* str = std::get<std::string*>(s.global);
        // The alert time is copied under the lock before it is written; the other strings are
        // written directly.
        profile.WriteProfileString(kSection, s.key,
                                   str == &g_strLastAlertTime ? GetLastAlertTime() : *str);
    }
}

}  // namespace

std::string GetLastAlertTime() {
    std::lock_guard<std::mutex> lock(g_lastAlertTimeMutex);
    return g_strLastAlertTime;
}

void SetLastAlertTime(const std::string& value) {
    std::lock_guard<std::mutex> lock(g_lastAlertTimeMutex);
    g_strLastAlertTime = value;
}

MainWindowSettings ReadWindowSettings(const CProfileStore& profile) {
    MainWindowSettings w;
    // Each read passes the field's initializer as the default, so a missing key leaves that value
    // in place.
    w.nWinState = profile.GetProfileInt(kSection, "iWinState", w.nWinState);
    w.nLeft = profile.GetProfileInt(kSection, "MainLeft", w.nLeft);
    w.nTop = profile.GetProfileInt(kSection, "MainTop", w.nTop);
    w.nWidth = profile.GetProfileInt(kSection, "MainWidth", w.nWidth);
    w.nHeight = profile.GetProfileInt(kSection, "MainHeight", w.nHeight);
    return w;
}

void ReadLookSettings(const CProfileStore& profile) {
    for (const Setting& s : kLookRead) Read(profile, s);
}

PanePaths ReadPanePaths(const CProfileStore& profile) {
    return {profile.GetProfileString(kSection, "sLeftPath"),
            profile.GetProfileString(kSection, "sRightPath")};
}

void ReadGeneralSettings(const CProfileStore& profile) {
    for (const Setting& s : kGeneralRead) Read(profile, s);
}

void WriteWindowState(CProfileStore& profile, int showCmd, const PlacementRect& windowRect) {
    profile.WriteProfileInt(kSection, "iWinState", showCmd);
    // Any other show command leaves the rectangle keys of an earlier save in place. For example,
    // left 100 and right 1124 write MainWidth 1024.
    if (showCmd != 1) return;
    profile.WriteProfileInt(kSection, "MainLeft", windowRect.left);
    profile.WriteProfileInt(kSection, "MainTop", windowRect.top);
    profile.WriteProfileInt(kSection, "MainWidth", windowRect.right - windowRect.left);
    profile.WriteProfileInt(kSection, "MainHeight", windowRect.bottom - windowRect.top);
}

void WriteLookSettings(CProfileStore& profile) {
    // Looks each key of the write list up in the read tables, so every write uses the same global
    // as its read.
    for (const char* key : kLookWrite) Write(profile, FindSetting(key));
}

void WritePanePaths(CProfileStore& profile, const std::string& left, const std::string& right) {
    profile.WriteProfileString(kSection, "sLeftPath", left);
    profile.WriteProfileString(kSection, "sRightPath", right);
}

void WriteGeneralSettings(CProfileStore& profile) {
    for (const char* key : kGeneralWrite) Write(profile, FindSetting(key));
}

bool SaveSettingsToProfile(CProfileStore& profile, const MainWindowSnapshot& window,
                           const std::function<void()>& saveVisitedSites) {
    WriteWindowPlacement(profile, window.placement);
    WriteWindowState(profile, static_cast<int>(window.placement.showCmd), window.windowRect);
    WriteLookSettings(profile);
    // An empty std::function is skipped, so the default argument adds nothing between the look
    // writes and the pane-path writes.
    if (saveVisitedSites) saveVisitedSites();
    WritePanePaths(profile, window.leftPath, window.rightPath);
    WriteGeneralSettings(profile);
    return profile.Flush();
}
