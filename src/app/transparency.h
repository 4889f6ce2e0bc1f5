#pragma once
#include <cstdint>

// The window's opacity for a transparency percentage: 255 - t, where t is
// percent / 100 * 255 truncated toward zero, subtracted on its low byte
// (0 % gives 255, 75 % gives 64, 100 % gives 0). Percentages outside 0..100,
// which the options page stores as typed, wrap as that byte arithmetic does.
std::uint8_t TransparencyAlpha(int percent);
