/*
 * Finds the Modified column's width by formatting a sample date and time in the user's locale and
 * measuring it in the list's font.
 */
#include "explorer/ui/modified_column.h"

#include <wx/window.h>

#include <algorithm>
#include <ctime>

#include "explorer/shell_text_format.h"

int ModifiedColumnWidth(const wxWindow& list, int minimum) {
    const LocaleData& locale = LocaleData::User();
    auto width = [&](const std::string& text) { return list.GetTextExtent(wxString::FromUTF8(text)).x; };
    // Returns the index of the widest name, not the name, for use as tm_mon or tm_wday.
    auto widest = [&](const auto& names) {
        return static_cast<int>(std::max_element(names.begin(), names.end(),
                                                 [&](const std::string& a, const std::string& b) {
                                                     return width(a) < width(b);
                                                 }) -
                                names.begin());
    };
    // The sample combines the widest names with two-digit day, hour and minute.
    std::tm sample{};
    sample.tm_year = 2028 - 1900;
    sample.tm_mon = widest(locale.monthNames);
    sample.tm_wday = widest(locale.dayNames);
    sample.tm_mday = 28;
    sample.tm_hour = 22;
    sample.tm_min = 58;
    const std::string text = FormatLongDate(sample, locale) + " " + FormatTime(sample, locale);
    // The cell's margins on both sides.
    return std::max(minimum, width(text) + 16);
}
