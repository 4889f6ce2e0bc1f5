#pragma once
#include <string>

// What the thumbnail executable and the details pane agree on besides its
// command line: the names of a video's two files and how it says where it
// stored them.

// The stem a video's strip and information file are named after: the
// video's own stem, unless that is too long for a file name with the
// endings "_s.bmp" / "_s.nfo" and the temporary ending the files are first
// written under. Such a stem is cut on a character boundary, and a short
// hash of the whole stem keeps stems cut alike apart.
std::string StripFileStem(const std::string& videoStem);

// The thumbnail executable's exit codes that say the strip was made but the
// thumbnail folder could not take it: with a spare folder named in the
// environment it is stored there instead (StoredAside), else nowhere
// (Unwritable).
inline constexpr int kThumbnailUnwritable = 4;
inline constexpr int kThumbnailStoredAside = 6;
// The environment variable that names the spare folder.
inline constexpr const char* kThumbnailSpareFolderEnv = "DEROVUDADAR_SPARE_FOLDER";
