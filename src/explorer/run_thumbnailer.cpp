/*
 * Runs the thumbnail executable for one video as a child process with its output discarded, then
 * waits in 40 ms steps until it ends, its limit passes or the cancel callback says stop. A child
 * still running at that point is sent SIGTERM, then SIGKILL a second later. Every outcome comes
 * back as one integer: the exit code, kThumbnailerTimedOut, 255 for a death by signal, or a system
 * code mapped from the errno of a failed start.
 */
#include "explorer/run_thumbnailer.h"

#include <cerrno>
#include <csignal>

#include "explorer/thumbnail_cache.h"
#include "explorer/thumbnail_names.h"
#include "platform/paths.h"
#include "resources/string_table.h"

namespace {
constexpr unsigned kTitleStringId = 57344;
// How soon a cancel is noticed: the child's end itself wakes the wait at once.
constexpr auto kStep = std::chrono::milliseconds(40);
}  // namespace

// Any errno not listed here becomes 31.
int SystemErrorFromErrno(int err) {
    switch (err) {
        case ENOENT: return 2;    // file not found
        case ENOTDIR: return 3;   // path not found
        case EACCES:
        case EPERM: return 5;     // access denied
        case ENOEXEC: return 193; // not an executable
        case ENOMEM: return 8;    // not enough memory
        default: return 31;       // general failure
    }
}

ChildProcess StartThumbnailer(const std::string& program, const std::string& title,
                              const std::string& videoPath) {
    SpawnOptions options;
    options.stdoutTo = OutputTo::Null;
    options.stderrTo = OutputTo::Null;
    // Where a strip goes that the thumbnail folder cannot take.
    if (const std::string spare = SpareThumbnailsFolder(); !spare.empty())
        options.environment.emplace_back(kThumbnailSpareFolderEnv, spare);
    return SpawnProcess(program, {title, videoPath}, options);
}

ChildProcess StartThumbnailer(const std::string& videoPath) {
    const char* title = FindResourceString(kTitleStringId);
    return StartThumbnailer(OwnProgramPath(GetProgramFolder(), "Derovudadar"), title ? title : "Quorvane",
                            videoPath);
}

int WaitForThumbnailer(ChildProcess& child, std::chrono::milliseconds limit,
                       const ThumbnailerCancel& cancelled) {
    // A child that never started has no exit status, so its start error is mapped instead: a
    // missing program gives ENOENT and thus 2.
    if (!child.Started()) return SystemErrorFromErrno(child.SpawnError());
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!child.Wait(kStep)) {
        if ((cancelled && cancelled()) || std::chrono::steady_clock::now() >= deadline) {
            // SIGTERM comes first so the child can end on its own; the final unbounded Wait reaps
            // a killed child before returning.
            child.Signal(SIGTERM);
            if (!child.Wait(std::chrono::seconds(1))) {
                child.Signal(SIGKILL);
                child.Wait();
            }
            return kThumbnailerTimedOut;
        }
    }
    // A death by signal gives 255 whatever the exit code reads, and a negative exit code is
    // reported as 0.
    if (child.TermSignal() != 0) return 255;
    const int code = child.ExitCode();
    return code < 0 ? 0 : code;
}

int RunThumbnailer(const std::string& program, const std::string& title,
                   const std::string& videoPath, std::chrono::milliseconds limit,
                   const ThumbnailerCancel& cancelled) {
    ChildProcess child = StartThumbnailer(program, title, videoPath);
    return WaitForThumbnailer(child, limit, cancelled);
}

int RunThumbnailer(const std::string& videoPath, const ThumbnailerCancel& cancelled) {
    ChildProcess child = StartThumbnailer(videoPath);
    return WaitForThumbnailer(child, kThumbnailerLimit, cancelled);
}
