#pragma once
// Texts of the file list's Size and Modified columns, by the user's locale.
// The locale's data is passed in, so the rules can be checked with any locale.
#include <array>
#include <cstdint>
#include <ctime>
#include <string>

struct LocaleData {
    std::string longDate = "dddd, MMMM d, yyyy";  // fields M, d, y as the shell writes them
    std::string timeFormat = "h:mm:ss tt";         // fields H, h, m, s, t
    std::array<std::string, 12> monthNames{"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 12> abbrevMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Sunday first.
    std::array<std::string, 7> dayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> abbrevDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string am = "AM";
    std::string pm = "PM";
    std::string thousandsSeparator = ",";
    std::string decimalSeparator = ".";

    // The user's locale as the environment sets it, read once.
    static const LocaleData& User();
    // The data of a named locale ("de_DE.UTF-8"; "" for the environment's,
    // LC_ALL, else LC_TIME, else LANG): names and separators from
    // the C library, the long date picture from the locale's full date
    // format (CLDR). The defaults above where the locale gives nothing.
    static LocaleData ForLocale(const std::string& name);
};

// A long date picture (fields M, d, y; text in single quotes as it stands)
// made from a CLDR date pattern ("EEEE, d. MMMM y"); fields it has no
// counterpart for (era, quarter, week) are left out. Empty for an empty pattern.
std::string LongDateFromCldr(const std::string& pattern);

// A whole number with the locale's thousands separator, in groups of three.
std::string FormatNumber(int64_t value, const LocaleData& locale);
// The number that a text starts with ("29.97 fps", "1520 kbps"), written as
// FormatNumber writes it with the locale's decimal separator; the rest of
// the text as it stands. A text that starts with no plain number ("N/A",
// "1k", "1e+03") is left as it is.
std::string LocaleLeadingNumber(const std::string& text, const LocaleData& locale);
// A number with `digits` digits after the locale's decimal separator
// ("288.0", "288,0"); no thousands separator.
std::string FormatDecimal(double value, int digits, const LocaleData& locale);
// "%s KB" of (bytes + 1024) / 1024.
std::string FormatSizeText(uint64_t bytes, const LocaleData& locale);
// The long date of a local time by the locale's pattern; text inside single
// quotes is copied without them ('' gives one quote). strftime "%x" when the
// pattern gives nothing.
std::string FormatLongDate(const std::tm& local, const LocaleData& locale);
// The time by the locale's time format without its seconds; strftime "%X"
// when the pattern gives nothing.
std::string FormatTime(const std::tm& local, const LocaleData& locale);
// The Modified text of a file time: long date and time joined by a blank, or
// empty when the local year lies outside 1970 to 2038.
std::string FormatModified(std::time_t when, const LocaleData& locale);
