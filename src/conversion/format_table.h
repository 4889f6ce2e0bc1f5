#pragma once
#include <string>
#include <vector>

// The output formats of the conversion, one per row of the settings pane's
// format box (0 to 34). Other code names a format only by its index.

constexpr int kFormatCount = 35;

struct ConversionFormat {
    const char* text;       // combo text; after "|" comes the pane's hint
    const char* extension;  // of the target, with its dot; empty for row 0
    std::vector<std::string> options;       // name, value, ... (first attempt)
    std::vector<std::string> retryOptions;  // second attempt
};

// The row `nFormat`; a separator row's entry ("-", ".mp4", no options) for
// any index outside 0..34.
const ConversionFormat& GetConversionFormat(int nFormat);

// Rows 1, 8, 13, 15, 17, 20, 28 and 32: the "-" separators.
bool IsSeparatorFormat(int nFormat);

// Rows 9 to 12: the "Super Fast" rows that copy the streams on the first
// attempt.
bool IsSuperFastFormat(int nFormat);
