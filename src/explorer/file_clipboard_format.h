#pragma once
// The formats in which the file clipboard and drag and drop carry file lists,
// without the clipboard itself: text/uri-list, x-special/gnome-copied-files
// (which tells file managers whether to copy or move) and our own target with
// the ";"-separated path list.
//
// The two address formats carry any byte a file name may hold (";", "%",
// "#", spaces, newlines, bytes that are not UTF-8): every byte outside the
// unreserved ASCII characters is percent-encoded, so a path comes back
// exactly as it went.
#include <optional>
#include <string>
#include <vector>

namespace fileclip {
inline constexpr const char* kUriList = "text/uri-list";
inline constexpr const char* kGnomeCopiedFiles = "x-special/gnome-copied-files";
inline constexpr const char* kPathList = "application/x-quorvane-path-list";
inline constexpr const char* kDragMarker = "application/x-quorvane-drag";
}  // namespace fileclip

// "file://" and the absolute path, percent-encoded except for letters,
// digits, "-", ".", "_", "~" and "/". Empty for a path that is not absolute.
std::string FileUriFromPath(const std::string& path);

// An address of a list that names no file here, and why.
struct UnusableEntry {
    std::string entry;
    std::string reason;
};
// The path of a "file:" address ("file:///p", "file://localhost/p",
// "file://<this machine>/p" or "file:/p"); otherwise none, with `why` set
// when given.
std::optional<std::string> DecodeFileUri(const std::string& uri, std::string* why = nullptr);

// True for a path whose last part is "." or ".." (trailing "/" aside): it
// names a folder by way of itself or its parent, never an item to paste.
bool EndsInDotEntry(const std::string& path);

// The local paths of a list of addresses, and the entries that are not.
struct FileUriList {
    std::vector<std::string> paths;
    std::vector<UnusableEntry> unusable;
};

// One address a line, each ended by CR LF.
std::string MakeUriList(const std::vector<std::string>& paths);
// A uri-list: "#" lines are comments, empty lines are skipped.
FileUriList ParseUriList(const std::string& text);

// "copy" or "cut", then one address a line.
std::string MakeGnomeCopiedFiles(const std::vector<std::string>& paths, bool cut);
struct CopiedFiles {
    bool cut = false;
    FileUriList files;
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

// What a paste takes from the clipboard.
struct ClipboardFiles {
    // File addresses were offered: `paths` are exact, whatever they hold.
    bool fromAddresses = false;
    std::vector<std::string> paths;
    // Entries that name no item to paste (addresses of other computers or
    // schemes, paths ending in "." or "..").
    std::vector<UnusableEntry> unusable;
    // Without addresses: our own ";"-list, else the text, unchanged.
    std::string list;
};
// File addresses come before our own list and before text (file managers
// also offer copied files as text, one path a line); the text is taken
// unchanged only when nothing else is there.
ClipboardFiles FilesFromOffer(const ClipboardOffer& offer);
// The paths a file-mode paste works on: the addresses' paths, else the
// tokens of the list; never one of `unusable`.
std::vector<std::string> PasteSources(const ClipboardFiles& files);
// The ";"-list that the conversion batch gets.
std::string ConversionList(const ClipboardFiles& files);

// A paste moves only after our own Cut, and only while the clipboard still
// holds the list that Cut wrote there.
bool PasteMoves(bool clipboardIsCut, const ClipboardOffer& offer, const std::string& listWeWrote);
