#pragma once
#include <string>

// The information file "<stem>_s.nfo" that the thumbnail executable leaves
// beside the strip, and the fields the details pane shows from its line 1.

// One value of the information text: the text after `key` (first
// occurrence) and one more character, with `skip` ", "-separated fields
// passed over, up to the next ", ". Empty when the key is missing or no ", "
// follows the value.
std::string GetInfoField(const std::string& line, const std::string& key, int skip);

// Line 1 of the file with every "|" replaced by ", ".
std::string InfoTextFromLine(const std::string& line);

// The values of the media controls, by the field table.
struct MediaInfoFields {
    std::string title;      // 1020
    std::string length;     // 1022
    std::string width;      // 1024
    std::string height;     // 1028
    std::string frameRate;  // 1030
    std::string video;      // 1032
    std::string bitrate;    // 1034
    std::string audio;      // 1036
};
MediaInfoFields ParseMediaInfo(const std::string& info);

// The four lines of an information file, read the way the pane reads them:
// at most `line1Chars` characters of line 1 (its line end included), then at
// most `stampChars` of each of lines 2-4; an overlong line spills into the
// next read. The time stamps come without "\r" and "\n"; a missing line is
// empty.
struct InfoFile {
    std::string line1;
    std::string stamps[3];
};
bool ReadInfoFile(const std::string& path, InfoFile& out, int line1Chars = 999,
                  int stampChars = 99);
