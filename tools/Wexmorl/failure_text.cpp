/*
 * Maps ffmpeg's error lines and errno values to the short messages of the batch lists.
 * PlainFfmpegError matches known substrings of ffmpeg's text and OutputFileError switches on
 * errno; both fall back to the original wording. IsAudioOnlyOutput judges an output path by its
 * lowercased extension.
 */
#include "failure_text.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* kNoAudioTrack = "The source has no audio track";
constexpr const char* kNoTrack = "The source has no audio or video track";
constexpr const char* kNotMedia = "The source is damaged or is not a media file";
constexpr const char* kFolderNotWritable = "The folder cannot be written";
constexpr const char* kDiskFull = "The disk is full";

// A plain, case-sensitive substring test.
bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string LowerExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // Only a dot after the last slash counts, so "dir.v2/file" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    // ASCII letters only are lowered, and the dot is kept: "Clip.MP3" gives ".mp3".
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

}  // namespace

std::string PlainFfmpegError(const std::string& error, bool audioOnly) {
    // The output would be empty: nothing in the source of what it keeps.
    if (Has(error, "does not contain any stream")) return audioOnly ? kNoAudioTrack : kNoTrack;
    if (Has(error, "Invalid data found when processing input") || Has(error, "moov atom not found") ||
        Has(error, "could not find codec parameters"))
        return kNotMedia;
    if (Has(error, "No space left on device") || Has(error, "Disk quota exceeded")) return kDiskFull;
    if (Has(error, "Permission denied") || Has(error, "Read-only file system")) return kFolderNotWritable;
    return error;
}

std::string OutputFileError(const std::string& action, int err) {
    switch (err) {
        case EACCES:
        case EPERM:
        case EROFS:
            return kFolderNotWritable;
        case ENOSPC:
        // A quota running out is reported as a full disk.
        case EDQUOT:
            return kDiskFull;
        default:
            // Any other errno keeps the system's text, e.g. "create" with ENOENT gives "Cannot
            // create the output file: " followed by strerror's text.
            return "Cannot " + action + " the output file: " + std::strerror(err);
    }
}

bool IsAudioOnlyOutput(const std::string& path) {
    static const char* const kAudio[] = {".mp3", ".wav", ".m4a", ".aac", ".flac", ".wma", ".ogg", ".oga",
                                         ".opus", ".mka", ".aif", ".aiff", ".ac3", ".mp2"};
    const std::string ext = LowerExtension(path);
    // Exact match on the lowercased extension, so "song.MP3" matches but "song.mp3.tmp" does not.
    for (const char* a : kAudio)
        if (ext == a) return true;
    return false;
}
