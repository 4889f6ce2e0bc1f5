/*
 * Converts a WindowPlacement to and from its fixed 44-byte record of eleven little-endian 32-bit
 * words, and stores that record as a binary profile value.
 */
#include "app/window_placement.h"

#include "platform/profile_store.h"

namespace {

// Appends v low byte first, four bytes.
void Put(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t Get(const std::vector<std::uint8_t>& in, std::size_t index) {
    std::uint32_t v = 0;
    // Reads word number index from its high byte down, so bytes 01 00 00 00 give 1.
    for (int i = 3; i >= 0; --i) v = (v << 8) | in[index * 4 + i];
    return v;
}

}  // namespace

std::vector<std::uint8_t> EncodeWindowPlacement(const WindowPlacement& wp) {
    std::vector<std::uint8_t> out;
    out.reserve(kWindowPlacementSize);
    // The first word is the record length, 44.
    Put(out, kWindowPlacementSize);
    Put(out, wp.flags);
    Put(out, wp.showCmd == 3 ? 3 : 1);
    for (std::int32_t v : {wp.ptMinPosition.x, wp.ptMinPosition.y, wp.ptMaxPosition.x,
                           wp.ptMaxPosition.y, wp.rcNormalPosition.left, wp.rcNormalPosition.top,
                           wp.rcNormalPosition.right, wp.rcNormalPosition.bottom})
        Put(out, static_cast<std::uint32_t>(v));
    return out;
}

std::optional<WindowPlacement> DecodeWindowPlacement(const std::vector<std::uint8_t>& data) {
    // Only the byte count is checked; the stored length word is not read back.
    if (data.size() != kWindowPlacementSize) return std::nullopt;
    // Words are cast back to signed, so a stored 0xFFFFFFF6 reads as -10.
    auto s = [&data](std::size_t i) { return static_cast<std::int32_t>(Get(data, i)); };
    WindowPlacement wp;
    wp.flags = Get(data, 1);
    wp.showCmd = Get(data, 2);
    wp.ptMinPosition = {s(3), s(4)};
    wp.ptMaxPosition = {s(5), s(6)};
    wp.rcNormalPosition = {s(7), s(8), s(9), s(10)};
    return wp;
}

void WriteWindowPlacement(CProfileStore& profile, const WindowPlacement& wp) {
    profile.WriteProfileBinary("Settings", "Window Position", EncodeWindowPlacement(wp));
}

std::optional<WindowPlacement> ReadWindowPlacement(const CProfileStore& profile) {
    std::vector<std::uint8_t> data;
    // A missing value gives no placement, as does a value of the wrong size.
    if (!profile.GetProfileBinary("Settings", "Window Position", data)) return std::nullopt;
    return DecodeWindowPlacement(data);
}
