#pragma once
#include <cstdint>
#include <optional>
#include <vector>

class CProfileStore;

struct PlacementPoint {
    std::int32_t x = 0, y = 0;
};

struct PlacementRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The stored window placement: the main window's show command (1 normal,
// 2 minimised, 3 maximised), its minimised and maximised positions and its
// rectangle in the normal state.
struct WindowPlacement {
    std::uint32_t flags = 0;
    std::uint32_t showCmd = 1;
    PlacementPoint ptMinPosition;
    PlacementPoint ptMaxPosition;
    PlacementRect rcNormalPosition;
};

constexpr std::size_t kWindowPlacementSize = 44;

// The 44-byte record: length (44), flags, show command, minimised position,
// maximised position, normal rectangle, each a little-endian 32-bit number.
// A show command other than 3 (maximised) is stored as 1 (normal), so a window
// closed minimised comes back in its normal state.
std::vector<std::uint8_t> EncodeWindowPlacement(const WindowPlacement& wp);
// Nothing unless data is exactly 44 bytes long.
std::optional<WindowPlacement> DecodeWindowPlacement(const std::vector<std::uint8_t>& data);

// Section "Settings", value "Window Position".
void WriteWindowPlacement(CProfileStore& profile, const WindowPlacement& wp);
std::optional<WindowPlacement> ReadWindowPlacement(const CProfileStore& profile);
