#pragma once
#include <string>
#include <vector>

#include "media_reader.h"

// The strip: the frames side by side, all scaled to the first one's size, as
// a 24-bit uncompressed BMP file image.
std::string EncodeStripBmp(const std::vector<RgbFrame>& frames);

// Writes both files of a video next to each other: each goes to a temporary
// name in `folder` first, then the information file and last the strip are
// renamed into place, so a reader never sees half a file. On any failure
// nothing new is left behind. The temporary names are recorded in
// g_tempNames while they exist, for the time-limit handler to remove.
bool WriteStripFiles(const std::string& folder, const std::string& stem, const std::string& info,
                     const std::string& bmp, std::string& error);

// Temporary names that exist right now (empty strings otherwise).
extern char g_tempNames[2][4096];
