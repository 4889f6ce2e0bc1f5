#include "capture/url_box_zones.h"

namespace {
constexpr int kButtonWidth = 16;  // the drop-down button at the right
constexpr int kEditLeft = 32;     // the edit starts here; the icon is left of it
}  // namespace

UrlBoxZone UrlBoxZoneAt(int x, int width, int iconArea, const std::string& boxText) {
    UrlBoxZone zone;
    const int right = width;
    zone.handCursor = x < iconArea;
    if (x > right - kButtonWidth)
        zone.toolTip = std::string();  // the button: no text of its own
    else if (x > right - iconArea - kButtonWidth)
        zone.toolTip = kUrlBoxCertificateTip;
    else if (x > right - iconArea - 37)
        zone.toolTip.reset();
    else if (x > 0 && x < kEditLeft)
        zone.toolTip = boxText;
    else
        zone.toolTip = std::string();
    return zone;
}
