// Tarskdownloader -pt "3ns:<address>" "<folder>/<name>"
// Saves the video of the page at <address> into <folder> as <name>.<ext>.
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "capture/capture_text.h"
#include "capture/download_handoff.h"
#include "capture/downloader_exit.h"
#include "capture/page_info.h"
#include "platform/shell_open.h"
#include "video_download.h"

namespace {

std::atomic<bool> g_cancel{false};

void OnSignal(int) { g_cancel = true; }

int Usage(const char* why) {
    std::fprintf(stderr, "Tarskdownloader: %s\nusage: Tarskdownloader -pt 3ns:<web address> <folder>/<name>\n", why);
    return kDownloadBadArguments;
}

std::string Bytes(double n) {
    const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    int u = 0;
    while (n >= 1024 && u < 4) {
        n /= 1024;
        ++u;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, u ? "%.1f %s" : "%.0f %s", n, units[u]);
    return buf;
}

// One progress line on standard error, at most every half second.
class ProgressLine {
public:
    void operator()(const std::string& name, std::uint64_t got, std::uint64_t total) {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last < std::chrono::milliseconds(500) && (total == 0 || got < total)) return;
        m_last = now;
        const double seconds = std::chrono::duration<double>(now - m_start).count();
        const double rate = seconds > 0 ? got / seconds : 0;
        std::string line = name + ": " + Bytes(static_cast<double>(got));
        if (total) line += " of " + Bytes(static_cast<double>(total));
        line += ", " + Bytes(rate) + "/s";
        if (total && rate > 0 && got <= total) line += ", " + std::to_string(static_cast<long>((total - got) / rate)) + " s left";
        std::fprintf(stderr, "%s\n", line.c_str());
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_last{};
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "-pt") return Usage("expected three arguments");
    const std::string address = argv[2];
    if (address.rfind("3ns:", 0) != 0) return Usage("the address must follow \"3ns:\"");
    const std::string url = TrimSpace(address.substr(4));
    if (!IsWebAddress(url)) return Usage("only http and https addresses can be downloaded");
    const std::string target = argv[3];
    const std::size_t slash = target.rfind('/');
    if (target.empty() || target[0] != '/' || slash == std::string::npos) return Usage("the target must be an absolute path");
    const std::string folder = target.substr(0, slash + 1);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Usage("the target folder does not exist");
    // The name comes from a page title: made safe again here.
    const std::string stem = MakeSafeFileName(target.substr(slash + 1));

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);

    ProgressLine progress;
    VideoDownloadJob job{url, folder, stem, &g_cancel, std::ref(progress)};
    const VideoDownloadResult result = DownloadVideo(job);
    if (result.exitCode == kDownloadOk)
        std::fprintf(stderr, "Saved %s\n", result.path.c_str());
    else if (result.exitCode == kDownloadCancelled)
        std::fprintf(stderr, "Download cancelled.\n");
    else
        std::fprintf(stderr, "Download failed: %s\n", result.message.c_str());
    return result.exitCode;
}
