#include <gtest/gtest.h>

#include "capture/url_box_zones.h"

// A box 300 pixels wide whose icon area is 36 pixels wide, holding "addr".
TEST(UrlBoxZones, CursorAndTooltipByBand) {
    const struct {
        int x;
        bool hand;
        const char* tip;  // nullptr: the tooltip shown stays
    } cases[] = {
        {5, true, "addr"},          // the icon
        {31, true, "addr"},
        {34, true, ""},             // the edit, still inside the icon area's width
        {100, false, ""},           // the edit
        {227, false, ""},           // left of the band that keeps the tooltip
        {228, false, nullptr},      // keeps whatever shows
        {248, false, nullptr},
        {249, false, kUrlBoxCertificateTip},
        {284, false, kUrlBoxCertificateTip},
        {285, false, ""},           // the drop-down button
        {299, false, ""},
    };
    for (const auto& c : cases) {
        const UrlBoxZone zone = UrlBoxZoneAt(c.x, 300, 36, "addr");
        EXPECT_EQ(zone.handCursor, c.hand) << c.x;
        ASSERT_EQ(zone.toolTip.has_value(), c.tip != nullptr) << c.x;
        if (c.tip) {
            EXPECT_EQ(*zone.toolTip, c.tip) << c.x;
        }
    }
}
