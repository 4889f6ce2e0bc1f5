/*
 * Turns a transparency percentage into a window opacity byte.
 */
#include "app/transparency.h"

std::uint8_t TransparencyAlpha(int percent) {
    const auto t = static_cast<long long>(percent / 100.0 * 255.0);
    return static_cast<std::uint8_t>(255u - static_cast<std::uint8_t>(t));
}
