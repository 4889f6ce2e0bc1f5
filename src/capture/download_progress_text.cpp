#include "capture/download_progress_text.h"

#include <cstdio>

std::string ByteCountText(double n) {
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

std::string DownloadProgressText(std::uint64_t got, std::uint64_t total, double seconds) {
    const double rate = seconds > 0 ? static_cast<double>(got) / seconds : 0;
    std::string text = ByteCountText(static_cast<double>(got));
    if (total) text += " of " + ByteCountText(static_cast<double>(total));
    text += ", " + ByteCountText(rate) + "/s";
    if (total && rate > 0 && got <= total)
        text += ", " + std::to_string(static_cast<long long>(static_cast<double>(total - got) / rate)) + " s left";
    return text;
}
