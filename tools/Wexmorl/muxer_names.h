#pragma once
#include <string>

// The muxer ffmpeg picks by itself for an output file of this name (by its
// extension, in any case), for the common media extensions; empty for any
// other name. Known without loading libavformat, which costs more than a
// short conversion.
std::string MuxerForFileName(const std::string& path);
