#pragma once
#include <cstdint>
#include <string>

// "1.5 MiB": a byte count in binary units.
std::string ByteCountText(double bytes);

// What a download has done so far: "12.0 MiB of 100.0 MiB, 3.2 MiB/s, 27 s left";
// without a known total only the bytes and the rate.
std::string DownloadProgressText(std::uint64_t got, std::uint64_t total, double seconds);
