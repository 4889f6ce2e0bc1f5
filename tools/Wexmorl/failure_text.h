#pragma once
#include <string>

// Why a conversion failed, in the words a user reads in the batch's lists:
// the common causes said plainly, anything else as ffmpeg or the system said it.

// ffmpeg's first error line. `audioOnly`: the output holds sound alone.
std::string PlainFfmpegError(const std::string& error, bool audioOnly);

// Creating (`action` "create") or writing ("write") the output file failed
// with errno `err`.
std::string OutputFileError(const std::string& action, int err);

// The output file's type holds sound alone (by its extension).
bool IsAudioOnlyOutput(const std::string& path);
