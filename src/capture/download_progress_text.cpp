/*
 * Measures download speed and formats progress text. DownloadRateMeter keeps time-stamped byte
 * counts in a deque trimmed to about kWindowSeconds; Rate and Waiting read the oldest and newest
 * samples. DownloadProgressText joins ByteCountText pieces with the rate and the time left.
 */
#include "capture/download_progress_text.h"


std::string ByteCountText(double n, const LocaleData& locale) {
    const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    int u = 0;
    // Division stops at TiB, so larger counts show as thousands of TiB; 1536 gives "1.5 KiB",
    // while 512 gives "512 B" with no decimal.
    while (n >= 1024 && u < 4) {
        n /= 1024;
        ++u;
    }
    return FormatDecimal(n, u ? 1 : 0, locale) + " " + units[u];
}

void DownloadRateMeter::Note(std::uint64_t received, double seconds) {
    // Clamping keeps the sample times in order. Only growth moves m_lastGrowth, so repeated equal
    // counts let Waiting become true.
    if (seconds < m_samples.back().first) seconds = m_samples.back().first;
    if (received > m_samples.back().second) m_lastGrowth = seconds;
    m_samples.emplace_back(seconds, received);
    // Keep one sample at or before the window's start.
    while (m_samples.size() > 2 && m_samples[1].first <= seconds - kWindowSeconds) m_samples.pop_front();
}

std::optional<double> DownloadRateMeter::Rate() const {
    const auto& [now, got] = m_samples.back();
    const auto& [then, had] = m_samples.front();
    const double span = now - then;
    if (span < kLeastSeconds) return std::nullopt;
    // A count that shrinks reads as 0, not a negative rate.
    return got > had ? static_cast<double>(got - had) / span : 0;
}

bool DownloadRateMeter::Waiting() const { return m_samples.back().first - m_lastGrowth >= kWaitingSeconds; }

std::string DownloadProgressText(std::uint64_t got, std::uint64_t total, std::optional<double> rate, bool waiting,
                                 const LocaleData& locale) {
    std::string text = ByteCountText(static_cast<double>(got), locale);
    if (total) text += " of " + ByteCountText(static_cast<double>(total), locale);
    if (rate) text += ", " + ByteCountText(*rate, locale) + "/s";
    // 30 MiB left at 3 MiB/s gives "10 s left"; the got <= total test keeps total - got from
    // wrapping around.
    if (waiting)
        text += ", waiting for the server";
    else if (total && rate && *rate > 0 && got <= total)
        text += ", " + std::to_string(static_cast<long long>(static_cast<double>(total - got) / *rate)) + " s left";
    return text;
}
