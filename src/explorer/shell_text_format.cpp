/*
 * Turns numbers, file sizes and modification times into text for a LocaleData: its names, its
 * separators, and a long-date and a time pattern written in the letters M, d, y, H, h, m, s and t
 * with quoted literals. ForLocale fills it from the C library's locale and takes the long date
 * from ICU's full date pattern, rewritten into those letters by LongDateFromCldr; User keeps one
 * for the environment's locale. FormatModified joins FormatLongDate and FormatTime, and
 * FormatNumber groups digits without the C library's locale formatting.
 */
#include "explorer/shell_text_format.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// 32 bytes hold any int in the formats used here.
std::string Printf(const char* fmt, int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Length of the run of equal characters at i.
size_t RunLength(const std::string& s, size_t i) {
    size_t n = 1;
    while (i + n < s.size() && s[i + n] == s[i]) ++n;
    return n;
}

std::string Strftime(const char* fmt, const std::tm& t) {
    char buf[128];
    // strftime returns 0 when the text does not fit in 128 bytes, which gives an empty string.
    const size_t n = std::strftime(buf, sizeof buf, fmt, &t);
    return std::string(buf, n);
}

// Appends the quoted text that starts at the quote p[i] ('' is a quote,
// an unclosed quote runs to the end); returns the index after it.
size_t TakeQuoted(const std::string& p, size_t i, std::string& out) {
    // A quote right after the opening one is an escaped quote; otherwise the text up to the
    // closing quote is taken without its quotes, so "'de' " at 0 appends de and returns 4.
    const size_t end = p.find('\'', i + 1);
    if (end == i + 1) out += '\'';
    else out += p.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    return end == std::string::npos ? p.size() : end + 1;
}

void EraseAll(std::string& s, const std::string& what) {
    for (size_t p; (p = s.find(what)) != std::string::npos;) s.erase(p, what.size());
}

}  // namespace

// Puts the separator before each group of three digits counted from the right: 1234567 with ","
// gives "1,234,567". The sign is removed first so that it is never grouped.
std::string FormatNumber(int64_t value, const LocaleData& locale) {
    const bool negative = value < 0;
    std::string digits = std::to_string(value);
    if (negative) digits.erase(0, 1);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += locale.thousandsSeparator;
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string LocaleLeadingNumber(const std::string& text, const LocaleData& locale) {
    const auto digitsFrom = [&](size_t i) {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i;
    };
    const size_t whole = digitsFrom(0);
    // Text with no leading digit is left as is, and so is a run of more than 18 digits, which
    // stoll could overflow.
    if (whole == 0 || whole > 18) return text;
    size_t end = whole;
    std::string fraction;
    if (end < text.size() && text[end] == '.') {
        end = digitsFrom(whole + 1);
        // A dot starts a fraction only when a digit follows it.
        if (end == whole + 1) return text;
        fraction = locale.decimalSeparator + text.substr(whole + 1, end - whole - 1);
    }
    // Glued to letters ("1k", "1e") it is no plain number.
    if (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.')) return text;
    // With "." for thousands and "," for decimals, "1234.5 MB" gives "1.234,5 MB"; the fraction
    // digits are kept as written.
    return FormatNumber(std::stoll(text.substr(0, whole)), locale) + fraction + text.substr(end);
}

std::string FormatDecimal(double value, int digits, const LocaleData& locale) {
    // Written without the C library's locale, then with the user's separator.
    char buf[64];
    // 2.5 with 2 digits and "," gives "2,50"; a conversion error gives an empty text.
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits);
    std::string text(buf, end.ec == std::errc() ? end.ptr : buf);
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, locale.decimalSeparator);
    return text;
}

std::string FormatSizeText(uint64_t bytes, const LocaleData& locale) {
    // Whole kilobytes plus one, truncated: 0 and 1023 bytes give 1 KB, while 1024 and 2047 give 2
    // KB.
    return FormatNumber(static_cast<int64_t>((bytes + 1024) / 1024), locale) + " KB";
}

std::string FormatLongDate(const std::tm& t, const LocaleData& locale) {
    const std::string& p = locale.longDate;
    std::string out;
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '\'') {
            i = TakeQuoted(p, i, out);
            continue;
        }
        const size_t n = RunLength(p, i);
        // Field letters consume their whole run; any other character, such as a blank or comma, is
        // copied alone.
        i += (c == 'M' || c == 'd' || c == 'y') ? n : 1;
        if (c == 'M') {
            // Run lengths not handled here, such as five M's or three y's, add nothing.
            if (n == 1) out += Printf("%d", t.tm_mon + 1);
            else if (n == 2) out += Printf("%02d", t.tm_mon + 1);
            else if (n == 3) out += locale.abbrevMonthNames[t.tm_mon];
            else if (n == 4) out += locale.monthNames[t.tm_mon];
        } else if (c == 'd') {
            if (n == 1) out += Printf("%d", t.tm_mday);
            else if (n == 2) out += Printf("%02d", t.tm_mday);
            else if (n == 3) out += locale.abbrevDayNames[t.tm_wday];
            else if (n == 4) out += locale.dayNames[t.tm_wday];
        } else if (c == 'y') {
            const int year = t.tm_year + 1900;
            // One y gives the last digit of the year, two the last two, four the full year.
            if (n == 1) out += Printf("%d", year % 10);
            else if (n == 2) out += Printf("%02d", year % 100);
            else if (n == 4) out += Printf("%d", year);
        } else {
            out += c;
        }
    }
    // A pattern that yields nothing falls back to the C library's date text.
    return out.empty() ? Strftime("%x", t) : out;
}

std::string FormatTime(const std::tm& t, const LocaleData& locale) {
    std::string p = locale.timeFormat;
    // Seconds are removed before parsing, so the shown time has hours and minutes only: "h:mm:ss
    // tt" becomes "h:mm tt".
    EraseAll(p, ":ss");
    EraseAll(p, ":SS");
    std::string out;
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        const size_t n = RunLength(p, i);
        const bool field = c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 't';
        i += field ? n : 1;
        const char* fmt = n == 1 ? "%d" : "%02d";
        // One letter prints without padding and two with a leading zero; longer runs print
        // nothing. h maps hour 0 to 12 and 13 to 1, so hour 13, minute 5 with "h:mm tt" and pm
        // "PM" gives "1:05 PM".
        if (c == 'H' && n <= 2) out += Printf(fmt, t.tm_hour);
        else if (c == 'h' && n <= 2) out += Printf(fmt, t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12);
        else if (c == 'm' && n <= 2) out += Printf(fmt, t.tm_min);
        else if (c == 's' && n <= 2) out += Printf(fmt, t.tm_sec);
        else if (c == 't' && n <= 2) {
            // Hours 12 to 23 take the pm text; a single t keeps only its first byte.
            const std::string& marker = t.tm_hour > 11 ? locale.pm : locale.am;
            out += n == 1 ? marker.substr(0, 1) : marker;
        } else if (!field) {
            out += c;
        }
    }
    // A pattern that yields nothing falls back to the C library's time text.
    return out.empty() ? Strftime("%X", t) : out;
}

std::string FormatModified(std::time_t when, const LocaleData& locale) {
    std::tm local{};
    if (!localtime_r(&when, &local)) return {};
    const int year = local.tm_year + 1900;
    // Years outside this range give an empty text, as does a time that localtime_r cannot convert.
    if (year < 1970 || year > 2038) return {};
    return FormatLongDate(local, locale) + " " + FormatTime(local, locale);
}

std::string LongDateFromCldr(const std::string& pattern) {
    std::string out, literal;
    auto flushLiteral = [&] {
        if (literal.empty()) return;
        // Text that holds a field letter or a quote is quoted; other text as is.
        if (literal.find_first_of("Mdy'") == std::string::npos) {
            out += literal;
        } else {
            out += '\'';
            for (char ch : literal) out += ch == '\'' ? std::string("''") : std::string(1, ch);
            out += '\'';
        }
        literal.clear();
    };
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            // CLDR's quoted text is unquoted into the literal, and flushLiteral quotes it again
            // only when needed.
            i = TakeQuoted(pattern, i, literal);
            continue;
        }
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            literal += c;
            ++i;
            continue;
        }
        const size_t n = RunLength(pattern, i);
        i += n;
        std::string field;
        // Weekday letters become ddd or dddd, month letters (format or stand-alone) keep up to
        // four M's, d stops at two, and any year letter becomes yyyy unless it is written twice.
        // So "EEEE, d 'de' MMMM 'de' y" gives "dddd, d' de 'MMMM' de 'yyyy", and " de " is quoted
        // because it holds a d.
        if (c == 'E' || c == 'c') field = n >= 4 ? "dddd" : "ddd";
        else if (c == 'M' || c == 'L') field = n >= 4 ? "MMMM" : std::string(n, 'M');
        else if (c == 'd') field = n >= 2 ? "dd" : "d";
        else if (c == 'y' || c == 'Y' || c == 'u') field = n == 2 ? "yy" : "yyyy";
        if (field.empty()) {
            // A field left out takes the blank or comma that led to it.
            while (!literal.empty() && (literal.back() == ' ' || literal.back() == ',')) literal.pop_back();
            continue;
        }
        flushLiteral();
        out += field;
    }
    flushLiteral();
    return out;
}

namespace {

// The locale's full date pattern as CLDR writes it; empty when unknown.
std::string FullDatePattern(const std::string& posixName) {
    // "de_DE.UTF-8" becomes "de_DE"; an empty, C or POSIX name uses ICU's en_US_POSIX locale.
    std::string id = posixName.substr(0, posixName.find_first_of(".@"));
    if (id.empty() || id == "C" || id == "POSIX") id = "en_US_POSIX";
    const icu::Locale locale(id.c_str());
    // An ID that ICU cannot make a locale of, or a formatter that is not a SimpleDateFormat, gives
    // an empty pattern, and the caller falls back.
    if (locale.isBogus()) return {};
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple) return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    std::string utf8;
    pattern.toUTF8String(utf8);
    return utf8;
}

}  // namespace

LocaleData LocaleData::ForLocale(const std::string& name) {
    LocaleData d;
    locale_t loc = newlocale(LC_TIME_MASK | LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
    // A name that newlocale rejects yields a default-constructed LocaleData.
    if (!loc) return d;
    for (int i = 0; i < 12; ++i) {
        // nl_langinfo_l's texts are copied into the strings here, so freeing loc at the end leaves
        // them valid.
        d.monthNames[i] = nl_langinfo_l(MON_1 + i, loc);
        d.abbrevMonthNames[i] = nl_langinfo_l(ABMON_1 + i, loc);
    }
    for (int i = 0; i < 7; ++i) {
        d.dayNames[i] = nl_langinfo_l(DAY_1 + i, loc);
        d.abbrevDayNames[i] = nl_langinfo_l(ABDAY_1 + i, loc);
    }
    d.am = nl_langinfo_l(AM_STR, loc);
    d.pm = nl_langinfo_l(PM_STR, loc);
    d.thousandsSeparator = nl_langinfo_l(THOUSEP, loc);
    // Empty separators fall back to "," and ".".
    if (d.thousandsSeparator.empty()) d.thousandsSeparator = ",";
    d.decimalSeparator = nl_langinfo_l(RADIXCHAR, loc);
    if (d.decimalSeparator.empty()) d.decimalSeparator = ".";
    // The long date as the locale writes it; the C library has no such
    // format, only the short one, whose field order is the fallback.
    std::string timeName = name;  // "": the environment's, as newlocale takes it
    // ICU needs the name itself, so an empty name is replaced by the first non-empty value of
    // LC_ALL, LC_TIME and LANG, in that order.
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
        if (!timeName.empty()) break;
        if (const char* value = std::getenv(var); value && *value) timeName = value;
    }
    const std::string longDate = LongDateFromCldr(FullDatePattern(timeName));
    const std::string dateFmt = nl_langinfo_l(D_FMT, loc);
    // Without an ICU pattern, a short date that starts with the month picks the month-first long
    // date, and any other picks the day-first one.
    d.longDate = !longDate.empty()                ? longDate
                 : dateFmt.rfind("%m", 0) == 0    ? "dddd, MMMM d, yyyy"
                                                  : "dddd, d MMMM yyyy";
    const std::string timeFmt = nl_langinfo_l(T_FMT, loc);
    d.timeFormat = (timeFmt.find("%I") != std::string::npos || timeFmt.find("%r") != std::string::npos) &&
                           !d.am.empty()
                       ? "h:mm:ss tt"
                       : "HH:mm:ss";
    freelocale(loc);
    return d;
}

const LocaleData& LocaleData::User() {
    // Built once, on the first call, for the environment's locale.
    static const LocaleData data = ForLocale("");
    return data;
}
