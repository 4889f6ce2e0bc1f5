#include <gtest/gtest.h>

#include "app/window_placement.h"
#include "platform/profile_store.h"
#include "support/temp_dir.h"

namespace {

WindowPlacement Sample(std::uint32_t showCmd) {
    WindowPlacement wp;
    wp.flags = 2;
    wp.showCmd = showCmd;
    wp.ptMinPosition = {-1, -1};
    wp.ptMaxPosition = {-8, 300};
    wp.rcNormalPosition = {100, 50, 1124, 818};
    return wp;
}

}  // namespace

TEST(WindowPlacement, EncodesTheLittleEndianRecord) {
    const std::vector<std::uint8_t> expected = {
        44,   0,    0,    0,     // length
        2,    0,    0,    0,     // flags
        3,    0,    0,    0,     // show command
        0xFF, 0xFF, 0xFF, 0xFF,  // minimised position
        0xFF, 0xFF, 0xFF, 0xFF,  //
        0xF8, 0xFF, 0xFF, 0xFF,  // maximised position
        0x2C, 0x01, 0,    0,     //
        100,  0,    0,    0,     // normal rectangle
        50,   0,    0,    0,     //
        0x64, 0x04, 0,    0,     //
        0x32, 0x03, 0,    0,     //
    };
    EXPECT_EQ(EncodeWindowPlacement(Sample(3)), expected);
}

TEST(WindowPlacement, ShowCommandsOtherThanMaximisedAreStoredAsNormal) {
    for (std::uint32_t cmd : {0u, 1u, 2u, 6u, 9u}) {
        auto bytes = EncodeWindowPlacement(Sample(cmd));
        EXPECT_EQ(bytes[8], 1) << cmd;
    }
}

TEST(WindowPlacement, DecodesOnlyExactly44Bytes) {
    const auto bytes = EncodeWindowPlacement(Sample(3));
    auto wp = DecodeWindowPlacement(bytes);
    ASSERT_TRUE(wp);
    EXPECT_EQ(wp->flags, 2u);
    EXPECT_EQ(wp->showCmd, 3u);
    EXPECT_EQ(wp->ptMinPosition.x, -1);
    EXPECT_EQ(wp->ptMaxPosition.x, -8);
    EXPECT_EQ(wp->ptMaxPosition.y, 300);
    EXPECT_EQ(wp->rcNormalPosition.right, 1124);
    EXPECT_EQ(wp->rcNormalPosition.bottom, 818);

    for (size_t size : {0u, 43u, 45u, 88u}) {
        auto other = bytes;
        other.resize(size);
        EXPECT_FALSE(DecodeWindowPlacement(other)) << size;
    }
}

TEST(WindowPlacement, StoredUnderSettingsWindowPosition) {
    testsupport::TempDir dir;
    CProfileStore profile(dir.file("Quorvane.ini"));
    EXPECT_FALSE(ReadWindowPlacement(profile));
    WriteWindowPlacement(profile, Sample(2));
    ASSERT_TRUE(profile.Flush());

    CProfileStore again(dir.file("Quorvane.ini"));
    std::vector<std::uint8_t> raw;
    ASSERT_TRUE(again.GetProfileBinary("Settings", "Window Position", raw));
    EXPECT_EQ(raw.size(), 44u);
    auto wp = ReadWindowPlacement(again);
    ASSERT_TRUE(wp);
    EXPECT_EQ(wp->showCmd, 1u);
    EXPECT_EQ(wp->rcNormalPosition.left, 100);

    raw.pop_back();
    again.WriteProfileBinary("Settings", "Window Position", raw);
    EXPECT_FALSE(ReadWindowPlacement(again));
}
