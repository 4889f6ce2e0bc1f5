#include "conversion/format_rows.h"

#include "conversion/format_table.h"

namespace conv {

namespace {
// The conversion format table, unless a test installed rows of its own.
FormatRowTextFn& Source() {
    static FormatRowTextFn source = [](int row) { return std::string(GetConversionFormat(row).text); };
    return source;
}
}  // namespace

void SetFormatRowSource(FormatRowTextFn source) { Source() = std::move(source); }

std::string FormatRowText(int row) {
    if (row < 0 || row >= kFormatRowCount || !Source()) return {};
    return Source()(row);
}

bool IsSeparatorRow(int row) {
    const std::string text = FormatRowText(row);
    return !text.empty() && text[0] == '-';
}

int FormatRowIcon(int row) {
    if (row < 0 || row >= kFormatRowCount || IsSeparatorRow(row)) return 0;
    if (row <= 7) return 1030;   // ordinary formats
    if (row <= 12) return 1038;  // super fast
    if (row == 14) return 1026;  // audio
    if (row == 16) return 1025;  // game console
    if (row <= 19) return 1027;  // QuickTime
    if (row <= 27) return 1028;  // Apple devices
    if (row <= 31) return 1029;  // Android
    return 1024;                 // YouTube
}

int ResolveFormatRow(int row, int direction) {
    if (!IsSeparatorRow(row)) return row;
    if (direction != 0) {
        for (int r = row + direction; r >= 0 && r < kFormatRowCount; r += direction)
            if (!IsSeparatorRow(r)) return r;
        // Nothing further that way: step back the other way.
        for (int r = row - direction; r >= 0 && r < kFormatRowCount; r -= direction)
            if (!IsSeparatorRow(r)) return r;
        return kDefaultFormatRow;
    }
    if (row == 13 || row == 15) return kDefaultFormatRow;
    return row - 1;
}

}  // namespace conv
