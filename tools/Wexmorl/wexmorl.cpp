// The conversion library's five entry points. StartConversion runs on the
// caller's worker thread; StopConversion and GetProgress may be called from
// another thread while it runs.

#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "conversion_job.h"
#include "failure_text.h"
#include "ffmpeg_run.h"
#include "media_probe.h"
#include "muxer_names.h"
#include "output_file.h"
#include "platform/process.h"

#define WEXMORL_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr auto kStopGrace = std::chrono::milliseconds(3000);
constexpr size_t kErrorBufferSize = 1024;

std::mutex g_runLock;  // one conversion at a time
std::atomic<int> g_progress{0};

std::mutex g_errorLock;
std::string g_errorText;

// A stop asked for before or during a run ends that run; the request is
// forgotten when the run ends.
std::mutex g_stopLock;
int g_stopFd = -1;
bool g_stopRequested = false;

void SetError(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_errorLock);
    g_errorText = text;
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Checks the job and runs ffmpeg; returns the error text, empty on success.
std::string Convert(ConversionJob& job, int stopFd) {
    if (!job.error.empty()) return job.error;
    if (job.input.find("://") != std::string::npos)
        return "Only local files can be converted";
    if (!IsRegularFile(job.input)) return "Cannot open the source file";
    if (IsSameFile(job.input, job.output)) return "The output file is the source file";
    if (Exists(job.output)) return "File already exists";

    // The source's rate is read only where MPEG-1 needs it; ffmpeg itself
    // refuses any input outside the file protocol and the demuxer whitelist.
    if (NeedsSourceFrameRate(job.options)) {
        MediaInfo info = ProbeMedia(job.input);
        if (!info.opened) return "Unsupported source file: " + info.error;
        FixMpeg1FrameRate(job.options, info.frameRate);
    } else {
        FixMpeg1FrameRate(job.options, 0);
    }

    std::string ffmpeg = FindSystemTool("ffmpeg");
    if (ffmpeg.empty()) return "The ffmpeg program was not found";

    // An unnamed output needs the muxer named, as ffmpeg would pick it for
    // the target; a name the table does not know gets a named temporary file,
    // whose extension lets ffmpeg pick it.
    const std::string muxer = MuxerForFileName(job.output);
    std::string error;
    PendingOutput out;
    if (!CreatePendingOutput(job.output, !muxer.empty(), out, &error)) return error;
    const bool unnamed = out.fd >= 0;
    const std::string written = unnamed ? "/proc/self/fd/" + std::to_string(kPassedFd) : out.path;

    auto onProgress = [](int64_t us, int64_t duration) {
        if (duration > 0)
            g_progress.store(static_cast<int>(std::min<int64_t>(99, us * 100 / duration)));
    };
    FfmpegRunResult run = RunFfmpeg(ffmpeg, BuildFfmpegArguments(job, written, unnamed ? muxer : std::string()),
                                    stopFd, onProgress, kStopGrace, out.fd);
    if (run.success && PlaceOutput(out, job.output, &error)) return {};
    DiscardOutput(out);
    return run.success ? error : PlainFfmpegError(run.error, IsAudioOnlyOutput(job.output));
}

}  // namespace

WEXMORL_API int StartConversion(int argc, char** argv) {
    std::unique_lock<std::mutex> running(g_runLock, std::try_to_lock);
    if (!running.owns_lock()) {
        SetError("Another conversion is running");
        return 1;
    }
    g_progress.store(0);
    SetError({});

    int stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    {
        std::lock_guard<std::mutex> lock(g_stopLock);
        g_stopFd = stopFd;
        if (g_stopRequested && stopFd >= 0) eventfd_write(stopFd, 1);
    }

    std::string error;
    try {
        ConversionJob job = ParseConversionArguments(argc, argv);
        error = stopFd < 0 ? "Cannot prepare the conversion" : Convert(job, stopFd);
    } catch (const std::exception& e) {
        error = e.what();
        if (error.empty()) error = "Conversion failed";
    } catch (...) {
        error = "Conversion failed";
    }

    {
        std::lock_guard<std::mutex> lock(g_stopLock);
        g_stopFd = -1;
        g_stopRequested = false;
    }
    if (stopFd >= 0) close(stopFd);

    if (!error.empty()) {
        SetError(error);
        return 1;
    }
    g_progress.store(100);
    return 0;
}

WEXMORL_API void StopConversion(void) {
    std::lock_guard<std::mutex> lock(g_stopLock);
    g_stopRequested = true;
    if (g_stopFd >= 0) eventfd_write(g_stopFd, 1);
}

WEXMORL_API void GetErrorText(char* buffer) {
    if (!buffer) return;
    std::lock_guard<std::mutex> lock(g_errorLock);
    size_t n = std::min(g_errorText.size(), kErrorBufferSize - 1);
    // Do not cut a UTF-8 sequence in two.
    if (n < g_errorText.size())
        while (n > 0 && (static_cast<unsigned char>(g_errorText[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, g_errorText.data(), n);
    buffer[n] = '\0';
}

WEXMORL_API int GetProgress(void) { return g_progress.load(); }

WEXMORL_API int GetVideoBitrate(const char* path) {
    // Probing a FIFO or a device would wait for data that may never come.
    if (!path || !IsRegularFile(path)) return -1;
    try {
        MediaInfo info = ProbeMedia(path);
        if (!info.opened || !info.hasVideo) return -1;
        return static_cast<int>((info.videoBitrate + 500) / 1000);
    } catch (...) {
        return -1;
    }
}
