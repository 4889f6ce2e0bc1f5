#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "explorer/shell_text_format.h"

// "1.5 MiB": a byte count in binary units, in the locale's number format
// ("1,5 MiB" in German).
std::string ByteCountText(double bytes, const LocaleData& locale = LocaleData::User());

// How fast a download goes now: the bytes it holds, noted at least once a
// second whether or not anything arrived, give the rate over the last few
// seconds, so a transfer that stops shows a rate falling to nothing, and after
// a few seconds without a byte it is waiting for the server.
class DownloadRateMeter {
public:
    static constexpr double kWindowSeconds = 5;
    static constexpr double kWaitingSeconds = 3;
    // A rate taken over less time than this is no measure (a few buffered
    // bytes in a millisecond would read as terabytes a second).
    static constexpr double kLeastSeconds = 0.5;

    // A meter whose transfer starts with `already` bytes counted (a new
    // transfer noticed after some of it arrived): they count for no rate.
    explicit DownloadRateMeter(std::uint64_t already = 0) : m_samples{{0.0, already}} {}

    // The bytes received `seconds` after the start (seconds never go back).
    void Note(std::uint64_t received, double seconds);
    // Bytes a second over the last kWindowSeconds (since the start when it is
    // younger), up to the last note; none until kLeastSeconds have passed.
    std::optional<double> Rate() const;
    // Nothing arrived for kWaitingSeconds up to the last note.
    bool Waiting() const;
    std::uint64_t Received() const { return m_samples.empty() ? 0 : m_samples.back().second; }

private:
    std::deque<std::pair<double, std::uint64_t>> m_samples;  // seconds, bytes
    double m_lastGrowth = 0;
};

// What a download has done so far: "12.0 MiB of 100.0 MiB, 3.2 MiB/s, 27 s
// left"; without a known total only the bytes and the rate; "waiting for the
// server" in place of the time left while nothing arrives; neither rate nor
// time left while the rate is not measured yet.
std::string DownloadProgressText(std::uint64_t got, std::uint64_t total, std::optional<double> rate, bool waiting,
                                 const LocaleData& locale = LocaleData::User());
