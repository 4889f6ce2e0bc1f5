#pragma once
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_text.h"

// Handing a page address to the downloader: file name, folder and arguments.

inline constexpr const char* kDownloaderProgram = "Tarskdownloader";
inline constexpr std::size_t kMaxSafeNameBytes = kMaxTitleBytes;

// The file name from the window caption: the part before the first " - ",
// trimmed, line breaks removed; "MyVideo" when it is the application title.
std::string FileNameFromCaption(const std::string& caption, const std::string& appTitle);

// The web address the box's text stands for, trimmed: one that begins with
// "www." (as Ctrl+Enter completes a name, or as typed) is taken as http://.
std::string AddressFromBoxText(const std::string& text);

// A name usable as one file name: "/" and control characters become "_",
// ":" and the invisible marks (RemoveInvisibleMarks) are removed, leading
// dots, dashes and blanks are dropped, at most kMaxSafeNameBytes bytes (whole
// characters); "MyVideo" when nothing is left.
std::string MakeSafeFileName(const std::string& name);

// The download folder with a trailing "/", or nothing when it is not an
// absolute path. `shown` receives the folder as completed, for the message.
std::optional<std::string> DownloadFolder(const std::string& folder, std::string* shown = nullptr);

// The downloader's arguments: "-pt", "3ns:" + address, folder + name.
std::vector<std::string> DownloaderArguments(const std::string& address, const std::string& folder,
                                             const std::string& name);

// folder + stem + ext when no such file exists, else "stem (2)ext",
// "stem (3)ext", ...
std::string UniqueFilePath(const std::string& folder, const std::string& stem, const std::string& ext);

// The main window's place on the screen, handed to the downloader in this
// environment variable ("x,y,width,height") so that its window opens over it.
inline constexpr const char* kDownloaderOverEnv = "TARSKDOWNLOADER_OVER";
// The main window itself (its native window id), so that the download window
// stays above it.
inline constexpr const char* kDownloaderOwnerEnv = "TARSKDOWNLOADER_OWNER";

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

std::string WindowRectText(const WindowRect& r);
// Four integers separated by commas, width and height above 0; else nothing.
std::optional<WindowRect> ParseWindowRect(const std::string& text);
// Where a window of the given size goes to be centred over `over`, kept
// inside `screen` (its top-left corner first, when it is larger).
WindowRect CentreOver(const WindowRect& over, int width, int height, const WindowRect& screen);
