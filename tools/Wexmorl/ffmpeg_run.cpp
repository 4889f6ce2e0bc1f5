/*
 * Runs ffmpeg as a child with both outputs piped and feeds them to RunOutput line by line:
 * progress lines from standard output drive the callback, log lines from standard error supply the
 * input's duration and the first error. RunFfmpeg's poll loop also watches the stop descriptor,
 * sends SIGINT when it becomes readable and SIGKILL once the grace period has passed, and runs
 * until both pipes reach their end. It then reaps the child and turns the stop, the exit status
 * and the captured error into the result. ParseFfmpegLogLine and ParseDurationLine are the parsers
 * the log path uses.
 */
#include "ffmpeg_run.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/process.h"

namespace {

// The most of an unterminated log line kept between reads.
constexpr size_t kMaxLogLine = 8192;

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsErrorLevel(const std::string& level) {
    return level == "error" || level == "fatal" || level == "panic";
}

// Splits complete lines off `pending` and hands each to `take`.
template <class Take>
void TakeLines(std::string& pending, Take take) {
    size_t start = 0, end;
    // '\r' and '\n' both end a line, so "\r\n" also yields an empty line, which both handlers
    // ignore.
    while ((end = pending.find_first_of("\r\n", start)) != std::string::npos) {
        take(pending.substr(start, end - start));
        start = end + 1;
    }
    // The unfinished tail stays for the next read to complete.
    pending.erase(0, start);
}

// What the run has read so far from ffmpeg's two outputs.
struct RunOutput {
    // Set from the first info "Duration:" line and passed along with every progress call.
    int64_t durationUs = 0;
    std::string firstError;
    const FfmpegProgress* onProgress = nullptr;

    void ProgressLine(const std::string& line) {
        static const std::string kKey = "out_time_us=";
        // Other lines and an empty callback are skipped; "out_time_us=N/A" parses no digits and is
        // ignored, as is a negative value.
        if (line.rfind(kKey, 0) != 0 || !*onProgress) return;
        char* tail = nullptr;
        long long us = std::strtoll(line.c_str() + kKey.size(), &tail, 10);
        if (tail != line.c_str() + kKey.size() && us >= 0) (*onProgress)(us, durationUs);
    }

    void LogLine(const std::string& line) {
        FfmpegLogLine log = ParseFfmpegLogLine(line);
        // Only the first nonzero duration is kept; later Duration lines do not replace it.
        if (durationUs == 0 && log.level == "info") durationUs = ParseDurationLine(log.text);
        // Only the first error line is kept.
        if (firstError.empty() && IsErrorLevel(log.level)) firstError = Trim(log.text);
    }
};

}  // namespace

FfmpegLogLine ParseFfmpegLogLine(const std::string& line) {
    FfmpegLogLine result;
    size_t pos = 0;
    // "[component @ 0x...] " prefixes (a filter may add its parent's), then "[level] ".
    while (pos < line.size() && line[pos] == '[') {
        const size_t close = line.find("] ", pos);
        // A '[' without a closing "] " ends the scan, and the text keeps it.
        if (close == std::string::npos) break;
        const std::string inside = line.substr(pos + 1, close - pos - 1);
        pos = close + 2;
        if (inside.find(" @ ") == std::string::npos) {
            result.level = inside;
            break;
        }
    }
    result.text = line.substr(pos);
    return result;
}

int64_t ParseDurationLine(const std::string& text) {
    static const std::string kKey = "Duration: ";
    const size_t at = text.find(kKey);
    // The key must be the first non-space text of the line, so a message quoting "Duration: "
    // further in does not count.
    if (at == std::string::npos || text.find_first_not_of(' ') != at) return 0;
    unsigned hours = 0, minutes = 0;
    double seconds = 0;
    // "N/A" fails here and gives 0.
    if (std::sscanf(text.c_str() + at + kKey.size(), "%u:%u:%lf", &hours, &minutes, &seconds) != 3)
        return 0;
    // "00:01:02.50" gives (0*60+1)*60+2.5 = 62.5 s, i.e. 62500000 microseconds after rounding.
    const double us = ((hours * 60.0 + minutes) * 60.0 + seconds) * 1e6;
    return us > 0 ? static_cast<int64_t>(us + 0.5) : 0;
}

FfmpegRunResult RunFfmpeg(const std::string& program, const std::vector<std::string>& args,
                          int stopFd, const FfmpegProgress& onProgress,
                          std::chrono::milliseconds grace, int outputFd) {
    FfmpegRunResult result;
    SpawnOptions options;
    options.stdoutTo = OutputTo::Pipe;
    options.stderrTo = OutputTo::Pipe;
    options.passFd = outputFd;
    options.endWithParent = true;  // no conversion outlives the program
    ChildProcess child = SpawnProcess(program, args, options);
    if (!child.Started()) {
        result.error = "Cannot start ffmpeg: " + child.SpawnErrorText();
        return result;
    }

    using Clock = std::chrono::steady_clock;
    // -1 marks a pipe that has reached its end.
    int outFd = child.StdoutFd(), errFd = child.StderrFd();
    std::string progress, log;
    RunOutput output;
    output.onProgress = &onProgress;
    bool killed = false;
    Clock::time_point killAt;
    char buf[4096];
    while (outFd >= 0 || errFd >= 0) {
        pollfd p[3];
        nfds_t n = 0;
        if (outFd >= 0) p[n++] = {outFd, POLLIN, 0};
        if (errFd >= 0) p[n++] = {errFd, POLLIN, 0};
        // After the first stop the descriptor leaves the set, so its lasting readiness does not
        // wake the loop again.
        if (!result.stopped && stopFd >= 0) p[n++] = {stopFd, POLLIN, 0};
        // Waits without limit unless a SIGKILL deadline is pending; then only for the time left,
        // never below zero.
        int timeout = -1;
        if (result.stopped && !killed) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now());
            timeout = static_cast<int>(std::max<long long>(left.count(), 0));
        }
        int rc = poll(p, n, timeout);
        // EINTR retries; any other poll failure leaves the loop, and reaping below still runs.
        if (rc < 0 && errno != EINTR) break;
        // Checked after every wake-up, so SIGKILL is sent when the grace runs out even while
        // output keeps arriving.
        if (result.stopped && !killed && Clock::now() >= killAt) {
            child.Signal(SIGKILL);
            killed = true;
        }
        // A timeout or an interrupted poll has no events to handle.
        if (rc <= 0) continue;
        for (nfds_t i = 0; i < n; ++i) {
            if (!p[i].revents) continue;
            if (p[i].fd == stopFd) {
                // The stop descriptor is never read; its readiness alone counts, and the grace
                // starts now.
                result.stopped = true;
                child.Signal(SIGINT);
                killAt = Clock::now() + grace;
                continue;
            }
            ssize_t got = read(p[i].fd, buf, sizeof buf);
            // Retried on the next poll.
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            bool isOut = p[i].fd == outFd;
            // End of file and other read errors both end that pipe.
            if (got <= 0) {
                // The child object closes its pipes; here they are only done with.
                (isOut ? outFd : errFd) = -1;
            } else if (isOut) {
                progress.append(buf, static_cast<size_t>(got));
                TakeLines(progress, [&](const std::string& line) { output.ProgressLine(line); });
            } else {
                log.append(buf, static_cast<size_t>(got));
                TakeLines(log, [&](const std::string& line) { output.LogLine(line); });
                // A line without end is not kept without limit.
                if (log.size() > kMaxLogLine) log.erase(kMaxLogLine);
            }
        }
    }
    // The pipes are closed: the child has ended or is about to.
    if (!child.Wait(grace)) {
        // A child still running after the grace is killed and then waited for without limit, so it
        // is reaped before returning.
        child.Signal(SIGKILL);
        child.Wait();
    }

    // A stop is reported as such whatever the exit status, even 0.
    if (result.stopped) {
        result.error = "Conversion stopped";
        return result;
    }
    if (child.ExitCode() == 0) {
        result.success = true;
        return result;
    }
    // A last log line without a line end is parsed now, so its error is not lost.
    if (!log.empty()) output.LogLine(log);
    result.error = output.firstError;
    // Without an error line, a terminating signal is reported ahead of the exit status.
    if (result.error.empty()) {
        if (child.TermSignal())
            result.error = "ffmpeg was ended by signal " + std::to_string(child.TermSignal());
        else
            result.error = "ffmpeg failed with exit status " + std::to_string(child.ExitCode());
    }
    return result;
}
