/*
 * Maps a file name's last extension, in any case, to a muxer name through a fixed table, so no
 * library is loaded. "Clip.MKV" gives "matroska" and "a.tar.mp4" gives "mp4".
 */
#include "muxer_names.h"

#include <strings.h>

#include <utility>

namespace {

// Extension -> the muxer ffmpeg's own guess gives it.
const std::pair<const char*, const char*> kMuxers[] = {
    {"3g2", "3g2"},   {"3gp", "3gp"},   {"aac", "adts"},    {"ac3", "ac3"},         {"asf", "asf"},
    {"avi", "avi"},   {"flac", "flac"}, {"flv", "flv"},     {"m2ts", "mpegts"},     {"m4a", "ipod"},
    {"m4v", "ipod"},  {"mka", "matroska"}, {"mkv", "matroska"}, {"mov", "mov"},     {"mp3", "mp3"},
    {"mp4", "mp4"},   {"mpeg", "mpeg"}, {"mpg", "mpeg"},    {"mts", "mpegts"},      {"nut", "nut"},
    {"ogg", "ogg"},   {"ogv", "ogv"},   {"opus", "opus"},   {"ts", "mpegts"},       {"wav", "wav"},
    {"webm", "webm"}, {"wma", "asf"},   {"wmv", "asf"},
};

}  // namespace

std::string MuxerForFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    // Only the last path component is searched, so a dot in a folder name is not taken as the
    // extension.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // A name with no dot, or one starting with its only dot such as ".mkv", has no extension and
    // gives empty.
    if (dot == std::string::npos || dot == 0) return {};
    const char* ext = name.c_str() + dot + 1;
    for (const auto& [extension, muxer] : kMuxers)
        if (strcasecmp(ext, extension) == 0) return muxer;
    return {};
}
