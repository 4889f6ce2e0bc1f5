/*
 * Holds the five conversion settings as choice lists with one selected index each, plus the chosen
 * format row. SelectFormat resolves a row, resets every item and applies that row's preset. The
 * set, accept and cancel methods keep m_lastSize and the global g_nVideoBitrateIndex on the last
 * non-custom choice, so cancelling a custom dialog can restore it. GetConversionSettings turns the
 * indices into the texts the batch uses, and ProfileLine and LoadProfileLine write and read the
 * six-field, space-separated profile line.
 */
#include "conversion/conv_settings_model.h"

#include <strings.h>

#include <cstdlib>
#include <sstream>

#include "conversion/format_rows.h"

// Shared by every model. It is written by SelectFormat, SetValue and AcceptCustomBitrate, and read
// by CustomBitrateStart and CancelCustomBitrate.
int g_nVideoBitrateIndex = 0;

namespace conv {

namespace {

// Index 0 is the original entry; sizes entered by hand are appended after "Custom Size...".
const std::vector<std::string> kSizes = {
    kOriginalText, "96x72",   "128x96",  "160x120", "176x120",  "176x144",       "192x144",
    "240x180",     "320x200", "320x240", "352x240", "352x288",  "432x240",       "480x272",
    "480x320",     "480x360", "480x480", "624x352", "640x480",  "720x480",       "720x576",
    "854x480",     "960x640", "1024x768", "1280x720", "1920x1080", "Custom Size..."};
// Indices 0 to 5 map through kVideoBitrateValues; custom bitrates are appended after "Custom...".
const std::vector<std::string> kVideoBitrates = {kOriginalText, "Lowest", "Low",     "Medium",
                                                 "High",        "Highest", "Custom..."};
const std::vector<std::string> kFrameRates = {kOriginalText, "15", "23.976", "24", "25",
                                              "29.97",       "30", "59.94",  "60"};
const std::vector<std::string> kSampleRates = {kOriginalText, "8000",  "11025", "12000", "16000",
                                               "22050",       "24000", "32000", "44100", "48000"};
const std::vector<std::string> kAudioBitrates = {kOriginalText, "12.2", "32",  "48",  "64", "96",
                                                 "128",         "160",  "192", "256", "320"};

// What each video bitrate choice hands to the batch.
const char* const kVideoBitrateValues[] = {"", "200", "600", "1200", "x15", "x20"};

// Presets per format row: size, video bitrate, frame rate, sample rate, audio
// bitrate; nullptr keeps "Original (No Change)".
struct Preset {
    // A second row of -1 never matches, since SelectFormat skips every preset when the row is
    // negative.
    int rows[2];
    // values[i] is applied to m_items[i], so this order must match the item order in m_items.
    const char* values[kConvItemCount];
};
// A value missing from its choice list is skipped, and the item stays at index 0.
const Preset kPresets[] = {
    {{2, -1}, {nullptr, "Low", "25", "8000", "12.2"}},
    {{3, 7}, {nullptr, "Highest", nullptr, "22050", "64"}},
    {{4, -1}, {nullptr, "Highest", nullptr, "48000", "256"}},
    {{5, -1}, {"1920x1080", "Highest", nullptr, "48000", "256"}},
    {{6, -1}, {nullptr, "High", nullptr, "48000", "256"}},
    {{14, -1}, {nullptr, nullptr, nullptr, "48000", "192"}},
    {{16, -1}, {"480x272", "High", "29.97", "48000", "128"}},
    {{18, -1}, {"1280x720", "High", "29.97", "48000", "128"}},
    {{19, -1}, {"320x240", "Low", "24", "24000", "64"}},
    {{21, -1}, {"1024x768", "High", "29.97", "44100", "320"}},
    {{22, 24}, {"960x640", "High", "29.97", "44100", "128"}},
    {{23, 25}, {"480x320", "High", "29.97", "44100", "128"}},
    {{26, 27}, {"320x240", "High", "29.97", "44100", "128"}},
    {{29, -1}, {"854x480", "High", "24", "44100", "128"}},
    {{30, -1}, {"480x320", "High", "24", "44100", "48"}},
    {{31, -1}, {"432x240", "High", "24", "22050", "32"}},
    {{33, -1}, {"1280x720", "High", "25", "44100", "128"}},
    {{34, -1}, {"640x480", "High", "25", "44100", "128"}},
};

// Rows 9 to 12 lock all five items after the preset is applied.
bool IsSuperFast(int row) { return row >= 9 && row <= 12; }

int FindText(const std::vector<std::string>& list, const std::string& text, size_t from = 0) {
    for (size_t i = from; i < list.size(); ++i)
        if (list[i] == text) return static_cast<int>(i);
    return -1;
}

int FindTextNoCase(const std::vector<std::string>& list, const std::string& text, size_t from) {
    // strcasecmp ignores ASCII case, so a loaded "1280X720" matches "1280x720".
    for (size_t i = from; i < list.size(); ++i)
        if (strcasecmp(list[i].c_str(), text.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

}  // namespace

ConvItemLabel ItemLabel(ConvItem item) {
    switch (item) {
        case ConvItem::Size:
            return {"Size", "The width x height of the video measured in pixels."};
        case ConvItem::VideoBitrate:
            return {"Bitrate (kbps)",
                    "The number of bits used to represent the video data for each second of playback."};
        case ConvItem::FrameRate:
            return {"Frame Rate (fps)", "The number of frames or images displayed per second."};
        case ConvItem::SampleRate:
            return {"Sample Rate (Hz)",
                    "The number of samples of a sound that are taken per second to digitize it."};
        case ConvItem::AudioBitrate:
            return {"Bitrate (kbps)",
                    "The number of bits used to represent the audio data for each second of playback."};
    }
    // Reached only for a value outside the enumerators.
    return {"", ""};
}

CConvSettingsModel::CConvSettingsModel() {
    At(ConvItem::Size).choices = kSizes;
    At(ConvItem::VideoBitrate).choices = kVideoBitrates;
    At(ConvItem::FrameRate).choices = kFrameRates;
    At(ConvItem::SampleRate).choices = kSampleRates;
    At(ConvItem::AudioBitrate).choices = kAudioBitrates;
}

// Custom choices appended earlier stay in the lists.
void CConvSettingsModel::ResetItems() {
    for (auto& item : m_items) {
        item.value = 0;
        item.readOnly = false;
    }
    m_lastSize = 0;
}

int CConvSettingsModel::SelectFormat(int row, int direction) {
    // A row outside 0..kFormatRowCount-1 is stored as given and gets no preset.
    if (row >= 0 && row < kFormatRowCount) row = ResolveFormatRow(row, direction);
    m_format = row;
    ResetItems();
    // For example, for resolved row 3 the preset {3,7} sets video bitrate "Highest" to index 5,
    // sample rate "22050" to index 5 and audio bitrate "64" to index 4, while size and frame rate
    // stay at 0.
    for (const Preset& p : kPresets) {
        if (row < 0 || (p.rows[0] != row && p.rows[1] != row)) continue;
        for (int i = 0; i < kConvItemCount; ++i) {
            if (!p.values[i]) continue;
            const int index = FindText(m_items[i].choices, p.values[i]);
            if (index >= 0) m_items[i].value = index;
        }
    }
    if (IsSuperFast(row))
        for (auto& item : m_items) item.readOnly = true;
    // The preset's choices become the restore points for cancelling a custom dialog.
    m_lastSize = Item(ConvItem::Size).value;
    g_nVideoBitrateIndex = Item(ConvItem::VideoBitrate).value;
    return row;
}

std::string CConvSettingsModel::ValueText(ConvItem item) const {
    const ConvItemState& s = Item(item);
    // An index outside the list gives an empty text.
    if (s.value < 0 || s.value >= static_cast<int>(s.choices.size())) return {};
    return s.choices[s.value];
}

bool CConvSettingsModel::AnyReadOnly() const {
    for (const auto& item : m_items)
        if (item.readOnly) return true;
    return false;
}

void CConvSettingsModel::SetValue(ConvItem item, int index) {
    ConvItemState& s = At(item);
    if (index < 0 || index >= static_cast<int>(s.choices.size())) return;
    s.value = index;
    // Selecting a custom entry leaves the restore points alone, so cancelling its dialog returns
    // to the previous choice.
    if (item == ConvItem::Size && index != kSizeCustomIndex) m_lastSize = index;
    if (item == ConvItem::VideoBitrate && index != kVideoBitrateCustomIndex) g_nVideoBitrateIndex = index;
}

// Appends even when the text is already listed. AcceptCustomBitrate and the size branch of
// LoadProfileLine look for it first; AcceptCustomSize and the bitrate branch of LoadProfileLine do
// not.
int CConvSettingsModel::AppendChoice(ConvItem item, const std::string& text) {
    auto& choices = At(item).choices;
    choices.push_back(text);
    return static_cast<int>(choices.size()) - 1;
}

std::pair<std::string, std::string> CConvSettingsModel::CustomSizeStart() const {
    const std::string text = ValueText(ConvItem::Size);
    const size_t x = text.find('x');
    // "640x480" yields {"640", "480"}; a text without 'x' starts the dialog at 320 by 240.
    if (x == std::string::npos) return {"320", "240"};
    return {text.substr(0, x), text.substr(x + 1)};
}

void CConvSettingsModel::AcceptCustomSize(const std::string& width, const std::string& height) {
    SetValue(ConvItem::Size, AppendChoice(ConvItem::Size, width + "x" + height));
}

// Restores the last non-custom size.
void CConvSettingsModel::CancelCustomSize() { SetValue(ConvItem::Size, m_lastSize); }

std::string CConvSettingsModel::CustomBitrateStart() const {
    const int i = g_nVideoBitrateIndex;
    const auto& choices = Item(ConvItem::VideoBitrate).choices;
    // A custom bitrate (after "Custom...") starts the dialog with its own text. Otherwise index 0
    // gives an empty text, 1 gives "200", 2 gives "600", and any other index gives "1200".
    if (i > kVideoBitrateCustomIndex && i < static_cast<int>(choices.size())) return choices[i];
    if (i <= 0) return {};
    if (i == 1) return "200";
    if (i == 2) return "600";
    return "1200";
}

void CConvSettingsModel::AcceptCustomBitrate(const std::string& text) {
    // An entry already listed, preset or custom, is reused rather than appended.
    int index = FindText(Item(ConvItem::VideoBitrate).choices, text);
    if (index < 0) index = AppendChoice(ConvItem::VideoBitrate, text);
    At(ConvItem::VideoBitrate).value = index;
    g_nVideoBitrateIndex = index;
}

void CConvSettingsModel::CancelCustomBitrate() { SetValue(ConvItem::VideoBitrate, g_nVideoBitrateIndex); }

CONVERSIONSETTINGS CConvSettingsModel::GetConversionSettings() const {
    auto text = [this](ConvItem item) {
        std::string t = ValueText(item);
        // Any choice starting with "Original" becomes an empty text.
        return t.rfind("Original", 0) == 0 ? std::string() : t;
    };
    CONVERSIONSETTINGS s;
    s.strSize = text(ConvItem::Size);
    s.strFrameRate = text(ConvItem::FrameRate);
    s.strAudioSampleRate = text(ConvItem::SampleRate);
    s.strAudioBitrate = text(ConvItem::AudioBitrate);
    const int vb = Item(ConvItem::VideoBitrate).value;
    // For example, index 2 ("Low") gives "600", and an appended custom choice gives its own text.
    s.strVideoBitrate = vb >= 0 && vb <= 5 ? kVideoBitrateValues[vb] : ValueText(ConvItem::VideoBitrate);
    s.nFormat = m_format;
    return s;
}

std::string CConvSettingsModel::ProfileLine() const {
    std::ostringstream line;
    const int size = Item(ConvItem::Size).value;
    const int vb = Item(ConvItem::VideoBitrate).value;
    // For example, format 18 with its preset (1280x720, High, 29.97, 48000, 128) gives "18
    // 1280x720 4 5 9 6"; the original size is written as "0x0" and a custom bitrate as its text.
    line << m_format << ' ' << (size == 0 ? std::string("0x0") : ValueText(ConvItem::Size)) << ' '
         << (vb >= 0 && vb <= 5 ? std::to_string(vb) : ValueText(ConvItem::VideoBitrate)) << ' '
         << Item(ConvItem::FrameRate).value << ' ' << Item(ConvItem::SampleRate).value << ' '
         << Item(ConvItem::AudioBitrate).value;
    return line.str();
}

void CConvSettingsModel::LoadProfileLine(const std::string& line) {
    // Fields missing from the line stay 0.
    std::istringstream in(line.substr(0, 79));
    // Only the first 79 characters are read, and anything past the sixth field is ignored.
    std::string fields[6];
    for (auto& f : fields)
        if (!(in >> f)) break;
    // A field that is not a number reads as 0.
    auto number = [](const std::string& t) { return static_cast<int>(std::strtol(t.c_str(), nullptr, 10)); };

    // The format row is taken as written, without ResolveFormatRow and without a range check.
    m_format = number(fields[0]);

    const std::string& size = fields[1];
    if (size.empty() || size == "0x0") {
        At(ConvItem::Size).value = 0;
    } else {
        // The search starts at 1, past the original entry; a size not yet listed is appended, so a
        // profile's custom size becomes a choice.
        int index = FindTextNoCase(Item(ConvItem::Size).choices, size, 1);
        if (index < 0) index = AppendChoice(ConvItem::Size, size);
        At(ConvItem::Size).value = index;
    }
    m_lastSize = Item(ConvItem::Size).value;

    const std::string& vb = fields[2];
    const int n = number(vb);
    // A value from 1 to 5 is a preset index, and a number above 5 is a custom bitrate text that is
    // appended on every load. A zero, negative or non-numeric field gives index 0.
    if (vb.empty() || vb == "0" || n < 0)
        At(ConvItem::VideoBitrate).value = 0;
    else if (n > 5)
        At(ConvItem::VideoBitrate).value = AppendChoice(ConvItem::VideoBitrate, vb);
    else
        At(ConvItem::VideoBitrate).value = n;

    const ConvItem rest[] = {ConvItem::FrameRate, ConvItem::SampleRate, ConvItem::AudioBitrate};
    for (int i = 0; i < 3; ++i) {
        ConvItemState& s = At(rest[i]);
        const int v = number(fields[3 + i]);
        // Indices outside the list fall back to 0.
        s.value = v >= 0 && v < static_cast<int>(s.choices.size()) ? v : 0;
    }
}

}  // namespace conv
