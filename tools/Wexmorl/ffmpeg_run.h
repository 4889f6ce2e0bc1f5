#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FfmpegRunResult {
    bool success = false;  // exited with status 0 and was not stopped
    bool stopped = false;  // a stop was asked for
    std::string error;     // ffmpeg's first error line, or why it failed
};

// Runs `program` (ffmpeg) with `args`, reading its "-progress pipe:1" output
// and its error output. `onTime` gets each out_time_us value. When `stopFd`
// becomes readable the child gets SIGINT, and SIGKILL once `grace` has passed.
// Returns only after the child has ended and been reaped.
FfmpegRunResult RunFfmpeg(const std::string& program, const std::vector<std::string>& args,
                          int stopFd, const std::function<void(int64_t)>& onTime,
                          std::chrono::milliseconds grace);

// The first non-empty line of ffmpeg's error output without the
// "[component @ 0x...] " prefix.
std::string FirstErrorLine(const std::string& stderrText);
