#pragma once
#include <optional>
#include <string>
#include <vector>

// Handing a page address to the downloader: file name, folder and arguments.

inline constexpr const char* kDownloaderProgram = "Tarskdownloader";
inline constexpr std::size_t kMaxSafeNameBytes = 200;

// The file name from the window caption: the part before the first " - ",
// trimmed, line breaks removed; "MyVideo" when it is the application title.
std::string FileNameFromCaption(const std::string& caption, const std::string& appTitle);

// A name usable as one file name: "/" and control characters become "_",
// leading dots, dashes and blanks are dropped, at most kMaxSafeNameBytes
// bytes (whole characters); "MyVideo" when nothing is left.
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
