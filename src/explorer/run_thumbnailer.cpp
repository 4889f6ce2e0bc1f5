#include "explorer/run_thumbnailer.h"

#include <cerrno>
#include <csignal>

#include "platform/paths.h"
#include "platform/process.h"
#include "resources/string_table.h"

namespace {
constexpr unsigned kTitleStringId = 57344;
constexpr auto kStep = std::chrono::milliseconds(500);
}  // namespace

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

int RunThumbnailer(const std::string& program, const std::string& title,
                   const std::string& videoPath, std::chrono::milliseconds limit,
                   const std::atomic<bool>* cancel) {
    SpawnOptions options;
    options.stdoutTo = OutputTo::Null;
    options.stderrTo = OutputTo::Null;
    ChildProcess child = SpawnProcess(program, {title, videoPath}, options);
    if (!child.Started()) return SystemErrorFromErrno(child.SpawnError());

    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!child.Wait(kStep)) {
        if ((cancel && cancel->load()) || std::chrono::steady_clock::now() >= deadline) {
            child.Signal(SIGTERM);
            if (!child.Wait(std::chrono::seconds(1))) {
                child.Signal(SIGKILL);
                child.Wait();
            }
            return kThumbnailerTimedOut;
        }
    }
    if (child.TermSignal() != 0) return 255;
    const int code = child.ExitCode();
    return code < 0 ? 0 : code;
}

int RunThumbnailer(const std::string& videoPath, const std::atomic<bool>* cancel) {
    const char* title = FindResourceString(kTitleStringId);
    return RunThumbnailer(OwnProgramPath(GetProgramFolder(), "Derovudadar"),
                          title ? title : "Quorvane", videoPath, std::chrono::minutes(1), cancel);
}
