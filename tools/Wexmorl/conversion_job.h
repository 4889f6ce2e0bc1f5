#pragma once
#include <string>
#include <vector>

// One conversion as the caller's argument list describes it: element 0 (the
// program folder) is skipped, "-y" is dropped (an existing target is never
// replaced), "-i" names the input, every other element starting with "-" is an
// option name followed by its value, and the remaining element is the output.
struct ConversionJob {
    std::string input;
    std::string output;
    std::vector<std::string> options;  // name, value, name, value, ...
    std::string error;                 // set when the list cannot be used
};

// Removes one double-quote character from each end when both are there.
std::string StripQuotes(const std::string& text);

ConversionJob ParseConversionArguments(int argc, const char* const* argv);

// The value of an option (the last one given), or empty.
std::string OptionValue(const std::vector<std::string>& options, const std::string& name);

// MPEG-1 video allows only a few frame rates, which today's FFmpeg enforces.
// When the job encodes mpeg1video and the rate it asks for (its "-r", else the
// source's rate) is not one of them, sets "-r" to the nearest legal rate.
void FixMpeg1FrameRate(std::vector<std::string>& options, double sourceRate);

// True when the job encodes mpeg1video without naming its frame rate, so that
// FixMpeg1FrameRate needs the source's rate.
bool NeedsSourceFrameRate(const std::vector<std::string>& options);

// The ffmpeg arguments (without the program) for writing the job's output to
// `tempOutput`: the log at level info with each line's level named (for the
// input's duration and the first error), progress on standard output, local
// files and the demuxer whitelist only. A non-empty `muxer` is named with
// "-f" ahead of the job's own options (a "-f" of the job still wins), for an
// output whose name does not tell it.
std::vector<std::string> BuildFfmpegArguments(const ConversionJob& job, const std::string& tempOutput,
                                              const std::string& muxer = {});
