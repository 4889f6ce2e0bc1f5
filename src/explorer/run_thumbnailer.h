#pragma once
#include <atomic>
#include <chrono>
#include <string>

// Runs the thumbnail executable for one video and waits for it.

// Exit code given when the executable had to be ended at its limit.
constexpr int kThumbnailerTimedOut = 1460;

// Starts `program` with the arguments (title, video) and waits until it ends.
// Returns its exit code (1460 when it was ended at `limit` or at `cancel`,
// 255 when a signal ended it), or the system's error code of a failed start
// (2 when the program does not exist).
int RunThumbnailer(const std::string& program, const std::string& title,
                   const std::string& videoPath, std::chrono::milliseconds limit,
                   const std::atomic<bool>* cancel = nullptr);

// The program's own "Derovudadar" with the application title, a one-minute
// limit and the given cancel flag.
int RunThumbnailer(const std::string& videoPath, const std::atomic<bool>* cancel = nullptr);

// The system error code that stands for an errno of a failed start.
int SystemErrorFromErrno(int err);
