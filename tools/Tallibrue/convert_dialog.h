#pragma once
#include <string>

// The add-on's modal dialog for one file: a format from the program's format
// table, the output beside the source, and the conversion through the
// conversion library of `programFolder` (ending with "/"), with its progress.
// Returns when the dialog is closed; no conversion runs any more then and the
// conversion library is unloaded.
void RunConvertDialog(const std::string& file, const std::string& programFolder);

// The rows the dialog offers: every format row but "Original" and the
// separators, in table order.
bool IsOfferedFormat(int nFormat);

// The row chosen when the dialog opens: MP4.
constexpr int kDefaultAddonFormat = 4;

// Names of the dialog's controls, for finding them (FindWindowByName).
namespace addon {
constexpr const char kFormatChoice[] = "format";
constexpr const char kOutputText[] = "output";
constexpr const char kStatusText[] = "status";
constexpr const char kConvertButton[] = "convert";
}  // namespace addon
