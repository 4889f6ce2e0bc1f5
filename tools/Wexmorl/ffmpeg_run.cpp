#include "ffmpeg_run.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/process.h"

namespace {

constexpr size_t kMaxErrorText = 8192;

// Feeds complete "key=value" lines of the progress output to onTime.
void TakeProgressLines(std::string& pending, const std::function<void(int64_t)>& onTime) {
    size_t start = 0, end;
    while ((end = pending.find('\n', start)) != std::string::npos) {
        std::string line = pending.substr(start, end - start);
        start = end + 1;
        static const std::string kKey = "out_time_us=";
        if (line.rfind(kKey, 0) == 0 && onTime) {
            char* tail = nullptr;
            long long us = std::strtoll(line.c_str() + kKey.size(), &tail, 10);
            if (tail != line.c_str() + kKey.size() && us >= 0) onTime(us);
        }
    }
    pending.erase(0, start);
}

}  // namespace

std::string FirstErrorLine(const std::string& stderrText) {
    size_t start = 0;
    while (start < stderrText.size()) {
        size_t end = stderrText.find_first_of("\r\n", start);
        if (end == std::string::npos) end = stderrText.size();
        std::string line = stderrText.substr(start, end - start);
        start = end + 1;
        if (line.size() > 1 && line[0] == '[') {
            size_t close = line.find("] ");
            if (close != std::string::npos && line.find(" @ ") < close) line.erase(0, close + 2);
        }
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        size_t last = line.find_last_not_of(" \t");
        return line.substr(first, last - first + 1);
    }
    return {};
}

FfmpegRunResult RunFfmpeg(const std::string& program, const std::vector<std::string>& args,
                          int stopFd, const std::function<void(int64_t)>& onTime,
                          std::chrono::milliseconds grace) {
    FfmpegRunResult result;
    SpawnOptions options;
    options.stdoutTo = OutputTo::Pipe;
    options.stderrTo = OutputTo::Pipe;
    ChildProcess child = SpawnProcess(program, args, options);
    if (!child.Started()) {
        result.error = "Cannot start ffmpeg: " + child.SpawnErrorText();
        return result;
    }

    using Clock = std::chrono::steady_clock;
    int outFd = child.StdoutFd(), errFd = child.StderrFd();
    std::string progress, errors;
    bool killed = false;
    Clock::time_point killAt;
    char buf[4096];
    while (outFd >= 0 || errFd >= 0) {
        pollfd p[3];
        nfds_t n = 0;
        if (outFd >= 0) p[n++] = {outFd, POLLIN, 0};
        if (errFd >= 0) p[n++] = {errFd, POLLIN, 0};
        if (!result.stopped && stopFd >= 0) p[n++] = {stopFd, POLLIN, 0};
        int timeout = -1;
        if (result.stopped && !killed) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now());
            timeout = static_cast<int>(std::max<long long>(left.count(), 0));
        }
        int rc = poll(p, n, timeout);
        if (rc < 0 && errno != EINTR) break;
        if (result.stopped && !killed && Clock::now() >= killAt) {
            child.Signal(SIGKILL);
            killed = true;
        }
        if (rc <= 0) continue;
        for (nfds_t i = 0; i < n; ++i) {
            if (!p[i].revents) continue;
            if (p[i].fd == stopFd) {
                result.stopped = true;
                child.Signal(SIGINT);
                killAt = Clock::now() + grace;
                continue;
            }
            ssize_t got = read(p[i].fd, buf, sizeof buf);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            bool isOut = p[i].fd == outFd;
            if (got <= 0) {
                // The child object closes its pipes; here they are only done with.
                (isOut ? outFd : errFd) = -1;
            } else if (isOut) {
                progress.append(buf, static_cast<size_t>(got));
                TakeProgressLines(progress, onTime);
            } else if (errors.size() < kMaxErrorText) {
                errors.append(buf, static_cast<size_t>(got));
            }
        }
    }
    // The pipes are closed: the child has ended or is about to.
    if (!child.Wait(grace)) {
        child.Signal(SIGKILL);
        child.Wait();
    }

    if (result.stopped) {
        result.error = "Conversion stopped";
        return result;
    }
    if (child.ExitCode() == 0) {
        result.success = true;
        return result;
    }
    result.error = FirstErrorLine(errors);
    if (result.error.empty()) {
        if (child.TermSignal())
            result.error = "ffmpeg was ended by signal " + std::to_string(child.TermSignal());
        else
            result.error = "ffmpeg failed with exit status " + std::to_string(child.ExitCode());
    }
    return result;
}
