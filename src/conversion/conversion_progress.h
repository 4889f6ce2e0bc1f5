#pragma once
#include <string>

// The figures a conversion attempt shows while it runs: from the library's
// real progress, or estimated from the source's size when the library gives
// none.

// Bytes of source assumed per 100 polling cycles of the estimate.
constexpr double kEstimateBytesPerUnit = 75000000.0;

// "%ld min %ld sec".
std::string FormatTimeLeft(long seconds);

// "%ld%% Conversion - %s": the dialog caption while a file converts.
std::string FormatConversionCaption(long percent, const std::string& target);

// From a real progress `percent` after `elapsedSeconds`: the row's cell shows
// `cellPercent` (1 when the progress is still 0) and the time left is
// (100 - q) * elapsed / q, never below 0.
struct RealProgress {
    int cellPercent;
    long secondsLeft;
};
RealProgress ComputeRealProgress(int percent, long elapsedSeconds);

// One cycle of the estimate for a source of `units` (= size / 75,000,000).
// `counter` is the number of cycles so far; once it reaches units * 100 it is
// held just below that. A source of 0 bytes shows 0 % and 0 seconds.
struct EstimatedProgress {
    int percent;
    long secondsLeft;
};
EstimatedProgress ComputeEstimatedProgress(double units, long& counter);

// The file name shown while the progress is estimated: the part of the source
// path after its last "/", shortened to its first 60 characters, ".." and its
// extension when it is longer than 63 characters.
std::string ShortDisplayName(const std::string& sourcePath);
