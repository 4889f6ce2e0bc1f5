#pragma once
#include <array>
#include <string>
#include <vector>

#include "conversion/conversion_settings.h"

// The last chosen value index of the video "Bitrate (kbps)" item.
extern int g_nVideoBitrateIndex;

namespace conv {

// The five value items of the settings grid.
enum class ConvItem { Size, VideoBitrate, FrameRate, SampleRate, AudioBitrate };
inline constexpr int kConvItemCount = 5;

inline constexpr int kSizeCustomIndex = 26;          // "Custom Size..."
inline constexpr int kVideoBitrateCustomIndex = 6;   // "Custom..."
inline constexpr const char* kOriginalText = "Original (No Change)";

// The row of an item's list that opens its custom value dialog; -1 for the
// items without one.
inline constexpr int CustomRow(ConvItem item) {
    return item == ConvItem::Size ? kSizeCustomIndex : item == ConvItem::VideoBitrate ? kVideoBitrateCustomIndex : -1;
}

struct ConvItemState {
    std::vector<std::string> choices;  // the value index is the position
    int value = 0;
    bool readOnly = false;
};

// Fixed facts of an item for the grid: label and help text.
struct ConvItemLabel {
    const char* label;
    const char* description;
};
ConvItemLabel ItemLabel(ConvItem item);

// The state behind the conversion settings pane: the chosen format row and the
// five items with their value lists (custom sizes and bitrates are appended).
class CConvSettingsModel {
public:
    CConvSettingsModel();

    // Choosing a format row (the box's selection change). A separator row is
    // resolved to the row the box shows (ResolveFormatRow) and that row's presets
    // apply. All five items go back to "Original (No Change)", editable, then the
    // presets apply; rows 9 to 12 leave them read-only. Returns the row applied.
    int SelectFormat(int row, int direction = 0);
    int Format() const { return m_format; }

    const ConvItemState& Item(ConvItem item) const { return m_items[Index(item)]; }
    std::string ValueText(ConvItem item) const;
    bool AnyReadOnly() const;

    // A value chosen in the grid. Remembers the last video bitrate (not
    // "Custom...") in g_nVideoBitrateIndex and the last size that was not
    // "Custom Size...", so that a cancelled custom choice can go back.
    void SetValue(ConvItem item, int index);
    int AppendChoice(ConvItem item, const std::string& text);

    // Custom size dialog: starting width and height, then OK or Cancel.
    std::pair<std::string, std::string> CustomSizeStart() const;
    void AcceptCustomSize(const std::string& width, const std::string& height);
    void CancelCustomSize();

    // Custom bitrate dialog: starting text, then OK or Cancel.
    std::string CustomBitrateStart() const;
    void AcceptCustomBitrate(const std::string& text);
    void CancelCustomBitrate();

    CONVERSIONSETTINGS GetConversionSettings() const;

    // The one-line profile text "%d %s %s %d %d %d" and its reading back.
    std::string ProfileLine() const;
    void LoadProfileLine(const std::string& line);

private:
    static int Index(ConvItem item) { return static_cast<int>(item); }
    ConvItemState& At(ConvItem item) { return m_items[Index(item)]; }
    void ResetItems();

    int m_format = -1;
    int m_lastSize = 0;
    std::array<ConvItemState, kConvItemCount> m_items;
};

}  // namespace conv
