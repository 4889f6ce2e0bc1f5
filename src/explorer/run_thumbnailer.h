#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "platform/process.h"

// Runs the thumbnail executable for one video and waits for it.

// Exit code given when the executable had to be ended at its limit, or
// because its result was no longer wanted.
constexpr int kThumbnailerTimedOut = 1460;

// Asked every few tens of milliseconds while the executable runs; true ends
// it (the user has moved on, or the program closes).
using ThumbnailerCancel = std::function<bool()>;

// Starts `program` with the arguments (title, video). The child takes the
// calling thread's priority: start it from a thread of normal priority.
ChildProcess StartThumbnailer(const std::string& program, const std::string& title,
                              const std::string& videoPath);
// The program's own "Derovudadar" with the application title.
ChildProcess StartThumbnailer(const std::string& videoPath);

// Waits for a started thumbnailer as RunThumbnailer does and gives its code;
// for a child that did not start, the system's error code of its start.
int WaitForThumbnailer(ChildProcess& child, std::chrono::milliseconds limit,
                       const ThumbnailerCancel& cancelled = {});
// The one-minute limit of the program's own thumbnailer.
inline constexpr std::chrono::milliseconds kThumbnailerLimit{60000};

// Starts `program` with the arguments (title, video) and waits until it ends.
// Returns its exit code (1460 when it was ended at `limit` or because
// `cancelled` said so, 255 when a signal ended it), or the system's error
// code of a failed start (2 when the program does not exist).
int RunThumbnailer(const std::string& program, const std::string& title,
                   const std::string& videoPath, std::chrono::milliseconds limit,
                   const ThumbnailerCancel& cancelled = {});

// The program's own "Derovudadar" with the application title and a
// one-minute limit.
int RunThumbnailer(const std::string& videoPath, const ThumbnailerCancel& cancelled = {});

// The system error code that stands for an errno of a failed start.
int SystemErrorFromErrno(int err);
