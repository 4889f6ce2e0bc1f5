#pragma once
// The formats in which the file clipboard and drag and drop carry file lists,
// without the clipboard itself: text/uri-list, x-special/gnome-copied-files
// (which tells file managers whether to copy or move) and our own target with
// the ";"-separated path list.
#include <optional>
#include <string>
#include <vector>

namespace fileclip {
inline constexpr const char* kUriList = "text/uri-list";
inline constexpr const char* kGnomeCopiedFiles = "x-special/gnome-copied-files";
inline constexpr const char* kPathList = "application/x-quorvane-path-list";
inline constexpr const char* kDragMarker = "application/x-quorvane-drag";
}  // namespace fileclip

// The path of a "file:" address with an empty or "localhost" host; none for
// another scheme or host or a bad escape.
std::optional<std::string> DecodeFileUri(const std::string& uri);

// One address a line, each ended by CR LF.
std::string MakeUriList(const std::vector<std::string>& paths);
// The local paths of a uri-list ("#" lines are comments); other addresses
// are left out.
std::vector<std::string> ParseUriList(const std::string& text);

// "copy" or "cut", then one address a line.
std::string MakeGnomeCopiedFiles(const std::vector<std::string>& paths, bool cut);
struct CopiedFiles {
    bool cut = false;
    std::vector<std::string> paths;
};
// None when the first line is neither "copy" nor "cut".
std::optional<CopiedFiles> ParseGnomeCopiedFiles(const std::string& text);

// What a clipboard offered, each read only when present.
struct ClipboardOffer {
    std::optional<std::string> pathList;      // our own target
    std::optional<std::string> copiedFiles;   // x-special/gnome-copied-files
    std::optional<std::string> uriList;       // text/uri-list
    std::optional<std::string> text;          // plain text
};
// The ";"-separated list a paste reads: file addresses come before text
// (file managers also offer copied files as text, one path a line); text is
// taken unchanged when nothing else is there. Empty when nothing fits.
std::string PathListFromOffer(const ClipboardOffer& offer);

// A paste moves only after our own Cut, and only while the clipboard still
// holds the list that Cut wrote there.
bool PasteMoves(bool clipboardIsCut, const ClipboardOffer& offer, const std::string& listWeWrote);
