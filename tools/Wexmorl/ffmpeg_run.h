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

// Called with each out_time_us value and the input's duration as ffmpeg
// reported it (0 while unknown).
using FfmpegProgress = std::function<void(int64_t outTimeUs, int64_t durationUs)>;

// Runs `program` (ffmpeg) with `args`, which must ask for "-progress pipe:1"
// and "-loglevel level+info": its progress output is read from standard
// output; from its log, the input's "Duration:" line and the lines of level
// error and worse. When `stopFd` becomes readable the child gets SIGINT, and
// SIGKILL once `grace` has passed. `outputFd` (unless -1) is given to the child
// as descriptor 3. The child is killed when the calling thread or this process
// ends. Returns only after the child has ended and been reaped.
FfmpegRunResult RunFfmpeg(const std::string& program, const std::vector<std::string>& args,
                          int stopFd, const FfmpegProgress& onProgress,
                          std::chrono::milliseconds grace, int outputFd = -1);

// One line of ffmpeg's log written with the "level" flag, e.g.
// "[mpeg4 @ 0x55d0] [error] Value out of range".
struct FfmpegLogLine {
    std::string level;  // "info", "error", ...; empty when the line has none
    std::string text;   // the message without the bracketed prefixes
};
FfmpegLogLine ParseFfmpegLogLine(const std::string& line);

// The duration of an info line "  Duration: 00:01:02.50, start: ...", in
// microseconds; 0 when the line is no such line or says "N/A".
int64_t ParseDurationLine(const std::string& text);
