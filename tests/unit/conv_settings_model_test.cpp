/*
 * Tests CConvSettingsModel, the model behind the conversion settings grid. SelectFormat picks a
 * format row and applies its presets to the size, video bitrate, frame rate, sample rate and audio
 * bitrate items, marking them read-only for some rows. SetValue, together with the Custom*Start,
 * Accept* and Cancel* calls, adds or undoes custom sizes and bitrates. ProfileLine and
 * LoadProfileLine convert the model's state to and from a profile's text. The model also writes
 * the global g_nVideoBitrateIndex, which the fixture resets.
 */
#include <gtest/gtest.h>

#include "conversion/conv_settings_model.h"
#include "conversion/format_rows.h"
#include "support/format_rows_fixture.h"

using conv::CConvSettingsModel;
using conv::ConvItem;

namespace {

// One expected outcome of choosing a format row, checked against both the model's grid text and
// its CONVERSIONSETTINGS.
struct RowCase {
    int chosen;            // row clicked
    // This differs from chosen on separator rows, which apply a nearby row; for example, row 8
    // applies 7 and row 13 applies 4.
    int applied;           // row whose presets apply
    // The same strings are compared with the grid text and with the settings fields. An empty
    // string therefore means the grid shows conv::kOriginalText while the settings field stays
    // empty.
    const char* values[5]; // size, video bitrate, frame rate, sample rate, audio bitrate ("" = original)
    const char* videoBitrate;  // CONVERSIONSETTINGS::strVideoBitrate
    bool readOnly;
};

// Every one of the 35 rows, separators included (they apply the row shown).
const RowCase kRows[] = {
    {0, 0, {"", "", "", "", ""}, "", false},
    {1, 0, {"", "", "", "", ""}, "", false},
    {2, 2, {"", "Low", "25", "8000", "12.2"}, "600", false},
    {3, 3, {"", "Highest", "", "22050", "64"}, "x20", false},
    {4, 4, {"", "Highest", "", "48000", "256"}, "x20", false},
    {5, 5, {"1920x1080", "Highest", "", "48000", "256"}, "x20", false},
    {6, 6, {"", "High", "", "48000", "256"}, "x15", false},
    {7, 7, {"", "Highest", "", "22050", "64"}, "x20", false},
    {8, 7, {"", "Highest", "", "22050", "64"}, "x20", false},
    {9, 9, {"", "", "", "", ""}, "", true},
    {10, 10, {"", "", "", "", ""}, "", true},
    {11, 11, {"", "", "", "", ""}, "", true},
    {12, 12, {"", "", "", "", ""}, "", true},
    {13, 4, {"", "Highest", "", "48000", "256"}, "x20", false},
    {14, 14, {"", "", "", "48000", "192"}, "", false},
    {15, 4, {"", "Highest", "", "48000", "256"}, "x20", false},
    {16, 16, {"480x272", "High", "29.97", "48000", "128"}, "x15", false},
    {17, 16, {"480x272", "High", "29.97", "48000", "128"}, "x15", false},
    {18, 18, {"1280x720", "High", "29.97", "48000", "128"}, "x15", false},
    {19, 19, {"320x240", "Low", "24", "24000", "64"}, "600", false},
    {20, 19, {"320x240", "Low", "24", "24000", "64"}, "600", false},
    {21, 21, {"1024x768", "High", "29.97", "44100", "320"}, "x15", false},
    {22, 22, {"960x640", "High", "29.97", "44100", "128"}, "x15", false},
    {23, 23, {"480x320", "High", "29.97", "44100", "128"}, "x15", false},
    {24, 24, {"960x640", "High", "29.97", "44100", "128"}, "x15", false},
    {25, 25, {"480x320", "High", "29.97", "44100", "128"}, "x15", false},
    {26, 26, {"320x240", "High", "29.97", "44100", "128"}, "x15", false},
    {27, 27, {"320x240", "High", "29.97", "44100", "128"}, "x15", false},
    {28, 27, {"320x240", "High", "29.97", "44100", "128"}, "x15", false},
    {29, 29, {"854x480", "High", "24", "44100", "128"}, "x15", false},
    {30, 30, {"480x320", "High", "24", "44100", "48"}, "x15", false},
    {31, 31, {"432x240", "High", "24", "22050", "32"}, "x15", false},
    {32, 31, {"432x240", "High", "24", "22050", "32"}, "x15", false},
    {33, 33, {"1280x720", "High", "25", "44100", "128"}, "x15", false},
    {34, 34, {"640x480", "High", "25", "44100", "128"}, "x15", false},
};
// Keeps the table in step with the row count, so a row added to the box cannot go untested.
static_assert(std::size(kRows) == conv::kFormatRowCount);

// Same order as RowCase::values, so values[i] is the expected text of kItems[i].
const ConvItem kItems[] = {ConvItem::Size, ConvItem::VideoBitrate, ConvItem::FrameRate, ConvItem::SampleRate,
                           ConvItem::AudioBitrate};

class ConvSettingsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture supplies the row data. The global index is reset because the model writes
        // it, and it would otherwise carry over from one test to the next.
        testsupport::InstallFormatRowFixture();
        g_nVideoBitrateIndex = 0;
    }
    CConvSettingsModel model;
};

TEST_F(ConvSettingsModelTest, EveryRowAppliesItsPresetsAndReadOnlyState) {
    // Start from a read-only row so every row must make the items editable again.
    model.SelectFormat(9);
    for (const RowCase& c : kRows) {
        SCOPED_TRACE("row " + std::to_string(c.chosen));
        EXPECT_EQ(model.SelectFormat(c.chosen), c.applied);
        for (int i = 0; i < 5; ++i) {
            const std::string shown = model.ValueText(kItems[i]);
            EXPECT_EQ(shown, *c.values[i] ? c.values[i] : conv::kOriginalText) << "item " << i;
            EXPECT_EQ(model.Item(kItems[i]).readOnly, c.readOnly) << "item " << i;
        }
        const CONVERSIONSETTINGS s = model.GetConversionSettings();
        EXPECT_EQ(s.strSize, c.values[0]);
        EXPECT_EQ(s.strFrameRate, c.values[2]);
        EXPECT_EQ(s.strAudioSampleRate, c.values[3]);
        EXPECT_EQ(s.strAudioBitrate, c.values[4]);
        EXPECT_EQ(s.strVideoBitrate, c.videoBitrate);
        EXPECT_EQ(s.nFormat, c.applied);
        // After each selection the global index follows the model's video bitrate choice.
        EXPECT_EQ(g_nVideoBitrateIndex, model.Item(ConvItem::VideoBitrate).value);
    }
}

TEST_F(ConvSettingsModelTest, ArrowKeysStepOverSeparators) {
    // From a separator, a step continues in the key's direction to the next real row; going up
    // from row 1 that is row 0.
    EXPECT_EQ(conv::ResolveFormatRow(8, +1), 9);
    EXPECT_EQ(conv::ResolveFormatRow(8, -1), 7);
    EXPECT_EQ(conv::ResolveFormatRow(13, +1), 14);
    EXPECT_EQ(conv::ResolveFormatRow(15, -1), 14);
    EXPECT_EQ(conv::ResolveFormatRow(32, +1), 33);
    EXPECT_EQ(conv::ResolveFormatRow(1, -1), 0);
}

TEST_F(ConvSettingsModelTest, RowOutsideTheBoxAppliesNoPreset) {
    // A row outside the list stores the format as -1, while every item stays at 0 and editable.
    model.SelectFormat(-1);
    EXPECT_EQ(model.GetConversionSettings().nFormat, -1);
    EXPECT_EQ(model.Item(ConvItem::SampleRate).value, 0);
    EXPECT_FALSE(model.AnyReadOnly());
}

TEST_F(ConvSettingsModelTest, CustomBitrateIsAddedOnceAndCancelGoesBack) {
    model.SelectFormat(4);  // "Highest"
    // The custom bitrate prompt starts from the current preset's value, 1200 for "Highest".
    EXPECT_EQ(model.CustomBitrateStart(), "1200");
    model.SetValue(ConvItem::VideoBitrate, conv::kVideoBitrateCustomIndex);
    model.AcceptCustomBitrate("2500");
    // The accepted bitrate is appended as entry 7 and chosen, the global index follows it, and the
    // prompt then starts from 2500.
    EXPECT_EQ(model.Item(ConvItem::VideoBitrate).value, 7);
    EXPECT_EQ(g_nVideoBitrateIndex, 7);
    EXPECT_EQ(model.GetConversionSettings().strVideoBitrate, "2500");
    EXPECT_EQ(model.CustomBitrateStart(), "2500");

    model.SetValue(ConvItem::VideoBitrate, 2);
    model.SetValue(ConvItem::VideoBitrate, conv::kVideoBitrateCustomIndex);
    model.AcceptCustomBitrate("2500");
    EXPECT_EQ(model.Item(ConvItem::VideoBitrate).value, 7);
    // Accepting the same value again reselects entry 7 instead of adding a second one, so the list
    // stays at 8 entries.
    EXPECT_EQ(model.Item(ConvItem::VideoBitrate).choices.size(), 8u);

    model.SetValue(ConvItem::VideoBitrate, 1);
    model.SetValue(ConvItem::VideoBitrate, conv::kVideoBitrateCustomIndex);
    model.CancelCustomBitrate();
    // Cancelling returns to the choice made before the custom entry was picked, index 1, whose
    // bitrate is 200.
    EXPECT_EQ(model.Item(ConvItem::VideoBitrate).value, 1);
    EXPECT_EQ(model.GetConversionSettings().strVideoBitrate, "200");
}

TEST_F(ConvSettingsModelTest, CustomSizeStartsAt320x240AndCancelRestoresTheFormerSize) {
    model.SelectFormat(34);  // 640x480
    model.SetValue(ConvItem::Size, conv::kSizeCustomIndex);
    // With no custom size entered yet, the prompt offers 320 by 240 whatever size is shown.
    EXPECT_EQ(model.CustomSizeStart(), std::make_pair(std::string("320"), std::string("240")));
    model.CancelCustomSize();
    EXPECT_EQ(model.GetConversionSettings().strSize, "640x480");

    model.SetValue(ConvItem::Size, conv::kSizeCustomIndex);
    model.AcceptCustomSize("800", "600");
    // The custom size is appended as entry 27 and becomes what the prompt offers next.
    EXPECT_EQ(model.Item(ConvItem::Size).value, 27);
    EXPECT_EQ(model.GetConversionSettings().strSize, "800x600");
    EXPECT_EQ(model.CustomSizeStart(), std::make_pair(std::string("800"), std::string("600")));
}

TEST_F(ConvSettingsModelTest, ProfileLineOfTheMp4Preset) {
    model.SelectFormat(4);
    // The fields are the format, the size text, the video bitrate field, and then the frame rate,
    // sample rate and audio bitrate indexes. Row 4 keeps the original size, which is written as
    // 0x0.
    EXPECT_EQ(model.ProfileLine(), "4 0x0 5 0 9 9");
}

TEST_F(ConvSettingsModelTest, CustomValuesSurviveAProfileRoundTrip) {
    model.SelectFormat(19);
    model.SetValue(ConvItem::Size, conv::kSizeCustomIndex);
    model.AcceptCustomSize("800", "600");
    model.SetValue(ConvItem::VideoBitrate, conv::kVideoBitrateCustomIndex);
    model.AcceptCustomBitrate("2500");
    const std::string line = model.ProfileLine();
    // Custom values are written as the values themselves, 800x600 and 2500, so loading can
    // re-create entries the list lacks.
    EXPECT_EQ(line, "19 800x600 2500 3 6 4");

    CConvSettingsModel fresh;
    fresh.SelectFormat(4);
    g_nVideoBitrateIndex = 5;
    // Loading replaces what SelectFormat(4) set and re-creates the custom entries at 27 and 7.
    fresh.LoadProfileLine(line);
    EXPECT_EQ(fresh.Format(), 19);
    EXPECT_EQ(fresh.Item(ConvItem::Size).value, 27);
    EXPECT_EQ(fresh.Item(ConvItem::VideoBitrate).value, 7);
    EXPECT_EQ(fresh.GetConversionSettings().strVideoBitrate, "2500");
    EXPECT_EQ(fresh.ValueText(ConvItem::FrameRate), "24");
    EXPECT_EQ(g_nVideoBitrateIndex, 5);  // loading leaves the remembered index alone
}

TEST_F(ConvSettingsModelTest, ProfileLinesThatDoNotMatchLeaveMissingValuesAtZero) {
    struct Case {
        const char* line;
        int format, size, vb, fr, sr, ab;
    } cases[] = {
        {"", 0, 0, 0, 0, 0, 0},
        {"6", 6, 0, 0, 0, 0, 0},
        {"6 640X480 3", 6, 18, 3, 0, 0, 0},  // listed size found ignoring case
        {"2 0x0 0 4 1 1", 2, 0, 0, 4, 1, 1},
        {"2 0x0 1 99 -3 1", 2, 0, 1, 0, 0, 1},  // indexes outside a list choose entry 0
    };
    // Fields missing from the line leave their items at 0. A size text is matched ignoring case,
    // so 640X480 is entry 18, and an index outside its list, such as 99 or -3, chooses entry 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CConvSettingsModel m;
        m.SelectFormat(4);
        m.LoadProfileLine(c.line);
        EXPECT_EQ(m.Format(), c.format);
        EXPECT_EQ(m.Item(ConvItem::Size).value, c.size);
        EXPECT_EQ(m.Item(ConvItem::VideoBitrate).value, c.vb);
        EXPECT_EQ(m.Item(ConvItem::FrameRate).value, c.fr);
        EXPECT_EQ(m.Item(ConvItem::SampleRate).value, c.sr);
        EXPECT_EQ(m.Item(ConvItem::AudioBitrate).value, c.ab);
    }
}

}  // namespace
