/*
 * Tests the text shown for sizes, numbers, dates and times, all driven by LocaleData: a long-date
 * picture, a time picture, month and day names and separators. German fills such data by hand, and
 * Local builds a std::tm whose weekday mktime fills in. LongDateFromCldr turns a locale's full
 * date pattern into the picture syntax the formatters read, and LocaleData::ForLocale builds data
 * from a named system locale, so those tests need the locales installed.
 */
#include <gtest/gtest.h>

#include "explorer/shell_text_format.h"

#include <locale.h>

namespace {

// Hand-built, so the long-date test does not depend on which system locales exist.
LocaleData German() {
    LocaleData d;
    d.longDate = "dddd, d. MMMM yyyy";
    d.timeFormat = "HH:mm:ss";
    d.monthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    d.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    d.thousandsSeparator = ".";
    return d;
}

// Takes a month from 1; tm_isdst -1 lets mktime decide daylight saving itself.
std::tm Local(int y, int mon, int d, int h, int m, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    t.tm_isdst = -1;
    std::mktime(&t);  // fills the weekday
    return t;
}

}  // namespace

TEST(SizeText, KilobytesRoundUpPastEveryFullKilobyteWithLocaleSeparator) {
    const LocaleData en;
    const LocaleData de = German();
    // Bytes / 1024 + 1, so even 0 and exact multiples round up: 1024 gives 2 KB, 1024*1023 gives
    // 1023 + 1 = 1,024 KB, and 5000000000 gives 4882812 + 1 = 4.882.813 KB with the German
    // separator.
    struct Case { uint64_t bytes; const LocaleData* locale; const char* text; } cases[] = {
        {0, &en, "1 KB"},          {1, &en, "1 KB"},          {1023, &en, "1 KB"},
        {1024, &en, "2 KB"},       {2047, &en, "2 KB"},       {1024ull * 1023, &en, "1,024 KB"},
        {5000000000ull, &de, "4.882.813 KB"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatSizeText(c.bytes, *c.locale), c.text) << c.bytes;
    // The minus sign stays in front of the grouped digits.
    EXPECT_EQ(FormatNumber(-1234567, en), "-1,234,567");
}

TEST(DateText, LongDateFieldsByPattern) {
    const std::tm monday = Local(2012, 3, 5, 9, 7, 30);
    // 5 March 2012 is a Monday, so dddd gives Montag from the German day names.
    EXPECT_EQ(FormatLongDate(monday, German()), "Montag, 5. März 2012");
    LocaleData p;
    // One letter is unpadded and two are padded; ddd and MMM abbreviate; yyy, MMMMM and ddddd give
    // nothing; a single y gives "2" for 2012; quoted text is literal and '' is one quote.
    struct Case { const char* pattern; const char* text; } cases[] = {
        {"M/d/yy", "3/5/12"},        {"MM.dd.y", "03.05.2"},    {"ddd MMM yyyy", "Mon Mar 2012"},
        {"yyy|MMMMM|ddddd", "||"},   {"'d' MMMM", "d March"},   {"d' de 'MMMM", "5 de March"},
        {"d'' MMMM", "5' March"},
    };
    for (const auto& c : cases) {
        p.longDate = c.pattern;
        EXPECT_EQ(FormatLongDate(monday, p), c.text) << c.pattern;
    }
}

TEST(DateText, TimeDropsSecondsAfterColonAndFollowsTwelveHourMarkers) {
    LocaleData p;
    // Seconds after a colon are dropped but kept after a dot; h shows hour 0 as 12; tt gives AM or
    // PM and t only its first letter.
    struct Case { const char* pattern; int hour; const char* text; } cases[] = {
        {"HH:mm:ss", 9, "09:07"},     {"H:mm", 9, "9:07"},          {"h:mm:ss tt", 0, "12:07 AM"},
        {"hh:mm t", 13, "01:07 P"},   {"HH.mm.ss", 21, "21.07.30"}, {"h:mm tt", 12, "12:07 PM"},
    };
    for (const auto& c : cases) {
        p.timeFormat = c.pattern;
        EXPECT_EQ(FormatTime(Local(2012, 3, 5, c.hour, 7, 30), p), c.text) << c.pattern;
    }
}

TEST(DateText, ModifiedIsEmptyOutside1970To2038) {
    const LocaleData en;
    auto at = [](int y) {
        std::tm t = Local(y, 6, 15, 12, 0, 0);
        return std::mktime(&t);
    };
    // Years outside 1970 to 2038 give empty text; 2012 gives the long date, a space, then the
    // time.
    EXPECT_EQ(FormatModified(at(1969), en), "");
    EXPECT_EQ(FormatModified(at(2039), en), "");
    EXPECT_EQ(FormatModified(at(2012), en), "Friday, June 15, 2012 12:00 PM");
}

TEST(DateText, LongDatePictureFromTheLocalesFullDatePattern) {
    // EEEE becomes dddd, EEE ddd and y yyyy while yy stays; a quoted literal takes its surrounding
    // spaces into the quotes, G and its space vanish, other bytes pass through, and empty stays
    // empty.
    struct Case { const char* cldr; const char* picture; } cases[] = {
        {"EEEE, d. MMMM y", "dddd, d. MMMM yyyy"},
        {"EEEE, MMMM d, y", "dddd, MMMM d, yyyy"},
        {"EEEE, d 'de' MMMM 'de' y", "dddd, d' de 'MMMM' de 'yyyy"},
        {"y\xE5\xB9\xB4" "M\xE6\x9C\x88" "d\xE6\x97\xA5" "EEEE", "yyyy\xE5\xB9\xB4" "M\xE6\x9C\x88" "d\xE6\x97\xA5" "dddd"},
        {"EEEE d MMMM y G", "dddd d MMMM yyyy"},
        {"EEE, dd.MM.yy", "ddd, dd.MM.yy"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LongDateFromCldr(c.cldr), c.picture) << c.cldr;
}

TEST(DateText, InstalledLocalesWriteTheirOwnLongDate) {
    const std::tm saturday = Local(2026, 12, 12, 15, 4, 0);
    struct Case { const char* locale; const char* date; } cases[] = {
        {"de_DE.UTF-8", "Samstag, 12. Dezember 2026"},
        {"en_US.UTF-8", "Saturday, December 12, 2026"},
        {"es_ES.UTF-8", "s\xC3\xA1" "bado, 12 de diciembre de 2026"},
        {"C", "Saturday, December 12, 2026"},
    };
    for (const auto& c : cases) {
        // The locale is probed first so a missing one fails with a clear message rather than a
        // wrong date.
        locale_t probe = newlocale(LC_TIME_MASK, c.locale, static_cast<locale_t>(0));
        ASSERT_TRUE(probe) << c.locale << " is not installed (scripts/setup installs locales-all)";
        freelocale(probe);
        EXPECT_EQ(FormatLongDate(saturday, LocaleData::ForLocale(c.locale)), c.date) << c.locale;
    }
    // The German time picture gives 24-hour time without seconds.
    EXPECT_EQ(FormatTime(saturday, LocaleData::ForLocale("de_DE.UTF-8")), "15:04");
}

// The details pane's numbers read as the lists' do: the locale's separators.
TEST(NumberText, LeadingNumbersTakeTheLocalesSeparators) {
    const LocaleData en, de = LocaleData::ForLocale("de_DE.UTF-8"), fr = LocaleData::ForLocale("fr_FR.UTF-8");
    ASSERT_EQ(de.decimalSeparator, ",") << "de_DE is not installed (scripts/setup installs locales-all)";
    // Only a leading plain number is rewritten: the decimal point becomes the locale's, and
    // integers of four or more digits are grouped, so 25 stays as it is.
    struct Case { const LocaleData* locale; const char* text; const char* shown; } cases[] = {
        {&en, "29.97 frames/second", "29.97 frames/second"},
        {&de, "29.97 frames/second", "29,97 frames/second"},
        {&fr, "29.97 frames/second", "29,97 frames/second"},
        {&de, "1520 kbps", "1.520 kbps"},
        {&en, "1520 kbps", "1,520 kbps"},
        {&de, "25 frames/second", "25 frames/second"},
        // Not plain numbers: as they stand.
        {&de, " frames/second", " frames/second"},
        {&de, "1k frames/second", "1k frames/second"},
        {&de, "1e+03 frames/second", "1e+03 frames/second"},
        {&de, "N/A", "N/A"},
        {&de, "12. kbps", "12. kbps"},
        {&de, "1.2.3 kbps", "1.2.3 kbps"},
    };
    for (const auto& c : cases) EXPECT_EQ(LocaleLeadingNumber(c.text, *c.locale), c.shown) << c.text;
}
