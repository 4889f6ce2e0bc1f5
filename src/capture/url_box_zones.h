#pragma once
#include <optional>
#include <string>

// What the mouse at x (0 = the box's left edge) over the web-address box of
// `width` pixels shows, with the icon area `iconArea` pixels wide.
struct UrlBoxZone {
    bool handCursor = false;
    // The tooltip to show; nothing: keep the one shown.
    std::optional<std::string> toolTip;
};

UrlBoxZone UrlBoxZoneAt(int x, int width, int iconArea, const std::string& boxText);

// The tooltip over the band left of the drop-down button.
inline constexpr char kUrlBoxCertificateTip[] = "Site has a security certificate";
