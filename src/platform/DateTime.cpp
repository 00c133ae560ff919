// Local time, the date pattern language of the user's short date format, and the fixed
// "dd.mm.yyyy" form of dates stored in the settings file.
#include "platform/DateTime.h"

#include <langinfo.h>

#include <chrono>
#include <clocale>
#include <cstring>
#include <ctime>

#include "platform/Text.h"

namespace tabrelo {

namespace {

// Lowers only ASCII capitals, so bytes of other encodings pass through unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAsciiLetterOrDigit(char c) { return IsAsciiDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z'); }

// Left-pads the magnitude with zeros to at least `width` digits and puts any minus sign in front:
// Padded(-5, 3) gives "-005". A longer number is never cut, so Padded(123, 2) gives "123".
std::string Padded(int value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar (valid for every year).
long long DaysFromCivil(long long year, int month, int day) {
    // Counts years from March so the leap day ends the year, and eras are 400-year cycles of
    // 146097 days. Trace of 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153LL * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// One token of a date pattern: a run of the same letter d, m or y (either case).
std::string FormatToken(char letter, std::size_t run, const Date& date) {
    switch (letter) {
        case 'd':
            return run == 1 ? std::to_string(date.day) : Padded(date.day, 2);
        case 'm':
            return run == 1 ? std::to_string(date.month) : Padded(date.month, 2);
        default:  // 'y': one or two letters give two digits, more give four
            // The double modulo keeps negative years in 0..99: year 2024 gives "24" and year -1
            // gives "99". Three or more letters give "2024", and year 5 is padded to "0005".
            return run <= 2 ? Padded(((date.year % 100) + 100) % 100, 2) : Padded(date.year, 4);
    }
}

// Reads `count` digits starting at `at` and indexes without a length check, so callers must have
// checked the size first. Any non-digit gives -1, which the date checks reject as below 1.
int ParseTwoOrFourDigits(const std::string& text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsAsciiDigit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// What one C-library conversion (after its flags) becomes in the date pattern.
struct Conversion {
    std::string pattern;
    char separator = '\0';  // a separator the conversion carries itself (%D, %F)
};

Conversion TranslateDateConversion(char conversion, bool unpadded) {
    switch (conversion) {
        case 'd':
            return {unpadded ? "d" : "dd"};
        // %e pads with a space, which a numeric pattern cannot show, so it always becomes the
        // unpadded "d".
        case 'e':
            return {"d"};
        case 'm':
            return {unpadded ? "m" : "mm"};
        case 'Y':
            return {"yyyy"};
        case 'y':
            return {"yy"};
        // Composite conversions also report their separator, which is taken only when no separator
        // was seen before.
        case 'D':
            return {"mm/dd/yy", '/'};
        case 'F':
            return {"yyyy-mm-dd", '-'};
        case 'n':
        case 't':
            return {" "};
        default:  // names of days and months, eras, ...: no place in a numeric short date
            return {};
    }
}

// Skips the flags, width and E/O modifier of a conversion starting after '%'. Sets `unpadded`
// for the "-" flag.
std::size_t SkipConversionPrefix(const std::string& format, std::size_t at, bool& unpadded) {
    unpadded = false;
    // Both "%-d" and "%_d" are skipped here, but only "-" marks the field unpadded. Width digits
    // and a following E or O are then passed over, so "%Ey" ends on 'y'.
    while (at < format.size() && std::strchr("-_0^#", format[at]) != nullptr) {
        unpadded = unpadded || format[at] == '-';
        ++at;
    }
    while (at < format.size() && IsAsciiDigit(format[at])) ++at;
    if (at < format.size() && (format[at] == 'E' || format[at] == 'O')) ++at;
    return at;
}

// Accepts ASCII punctuation or space other than '%'. Callers that want a real separator exclude
// the space themselves.
bool IsSeparatorCandidate(char c) {
    return static_cast<unsigned char>(c) < 0x80 && c != '%' && !IsAsciiLetterOrDigit(c);
}

// Takes the first non-space separator that follows a conversion, so "%H.%M.%S" gives '.'. %T, %R
// and %r carry a colon, and a format with neither falls back to ':'.
char TimeSeparatorOf(const std::string& timeFormat) {
    bool afterConversion = false;
    for (std::size_t i = 0; i < timeFormat.size(); ++i) {
        if (timeFormat[i] == '%') {
            bool unpadded = false;
            i = SkipConversionPrefix(timeFormat, i + 1, unpadded);
            if (i < timeFormat.size() && std::strchr("TRr", timeFormat[i]) != nullptr) return ':';
            afterConversion = true;
        } else if (afterConversion && IsSeparatorCandidate(timeFormat[i]) && timeFormat[i] != ' ') {
            return timeFormat[i];
        }
    }
    return ':';
}

bool IsBareCLocale(const char* name) {
    if (name == nullptr) return true;
    for (const char* bare : {"C", "POSIX", "C.UTF-8", "C.utf8"})
        if (std::strcmp(name, bare) == 0) return true;
    return false;
}

}  // namespace

DateTime LocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Whole seconds go through localtime_r for the calendar fields, and what remains below one
    // second becomes the milliseconds.
    const auto seconds = floor<std::chrono::seconds>(now);
    const std::time_t whole = system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&whole, &local);
    DateTime result;
    result.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.millisecond = static_cast<int>(duration_cast<milliseconds>(now - seconds).count());
    return result;
}

double ToSeconds(const DateTime& t) {
    // Whole days times 86400 plus the time of day, counted from 1970-01-01 of the same calendar
    // with no time-zone shift.
    const long long days = DaysFromCivil(t.date.year, t.date.month, t.date.day);
    const long long whole = days * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
    return static_cast<double>(whole) + t.millisecond / 1000.0;
}

std::string FormatDate(const Date& date, const UserDateFormat& format) {
    const std::string& pattern = format.shortDateFormat;
    std::string out;
    // Each run of one letter d, m or y, in either case, becomes one token, so "dd.MM.yyyy" on
    // 2024-03-05 gives "05.03.2024". Every other character is copied, with '/' swapped for the
    // date separator.
    for (std::size_t i = 0; i < pattern.size();) {
        const char letter = Lower(pattern[i]);
        if (letter == 'd' || letter == 'm' || letter == 'y') {
            std::size_t run = 1;
            while (i + run < pattern.size() && Lower(pattern[i + run]) == letter) ++run;
            out += FormatToken(letter, run, date);
            i += run;
            continue;
        }
        out += pattern[i] == '/' ? format.dateSeparator : pattern[i];
        ++i;
    }
    return out;
}

std::string FormatTime(const DateTime& t, const UserDateFormat& format) {
    const std::string sep(1, format.timeSeparator);
    // Always two digits per field and no milliseconds: 7:05:09 with '.' gives "07.05.09".
    return Padded(t.hour, 2) + sep + Padded(t.minute, 2) + sep + Padded(t.second, 2);
}

bool ParseFixedDate(const std::string& text, Date& out) {
    // Only exactly ten characters with dots at offsets 2 and 5 get past this check.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
    const int day = ParseTwoOrFourDigits(text, 0, 2);
    const int month = ParseTwoOrFourDigits(text, 3, 2);
    const int year = ParseTwoOrFourDigits(text, 6, 4);
    // A bad digit yields -1 and fails the lower bounds. A month above 12 makes DaysInMonth 0, so
    // both "29.02.2023" and "01.13.2024" are refused.
    if (day < 1 || month < 1 || year < 1 || day > DaysInMonth(year, month)) return false;
    out = {year, month, day};
    return true;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Months outside 1..12 give 0, so no day number can fit them.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

UserDateFormat UserDateFormatFromCFormats(const std::string& dateFormat, const std::string& timeFormat) {
    UserDateFormat result;
    std::string pattern;
    char separator = '\0';
    bool sawToken = false;
    // Walks the C format once. Conversions become pattern tokens, literals are copied, and the
    // first non-space separator after a token becomes the date separator. So "%d.%m.%Y" gives
    // "dd.mm.yyyy" with '.', and "%D" gives "mm/dd/yy" with '/'.
    for (std::size_t i = 0; i < dateFormat.size(); ++i) {
        const char c = dateFormat[i];
        if (c == '%') {
            bool unpadded = false;
            i = SkipConversionPrefix(dateFormat, i + 1, unpadded);
            if (i >= dateFormat.size()) break;
            // A "%%" adds a literal percent sign to the pattern, and FormatDate later copies it as
            // is.
            if (dateFormat[i] == '%') {
                pattern += '%';
                continue;
            }
            const Conversion part = TranslateDateConversion(dateFormat[i], unpadded);
            if (separator == '\0') separator = part.separator;
            sawToken = sawToken || !part.pattern.empty();
            pattern += part.pattern;
            continue;
        }
        // Literal letters d, m, y would read as tokens of the pattern: leave them out.
        const char letter = Lower(c);
        if (letter == 'd' || letter == 'm' || letter == 'y') continue;
        if (separator == '\0' && sawToken && IsSeparatorCandidate(c) && c != ' ') separator = c;
        pattern += c;
    }
    // Formats with only names or eras, such as "%A", produce no numeric token. They keep the whole
    // default format, time separator included.
    if (!sawToken) return result;
    result.shortDateFormat = pattern;
    result.dateSeparator = separator == '\0' ? '.' : separator;
    result.timeSeparator = TimeSeparatorOf(timeFormat);
    return result;
}

UserDateFormat UserDateFormatFromCLocale() {
    // Calling setlocale with a null locale only reads the current LC_TIME name. In a bare C or
    // POSIX locale the default format is returned.
    if (IsBareCLocale(std::setlocale(LC_TIME, nullptr))) return UserDateFormat{};
    return UserDateFormatFromCFormats(nl_langinfo(D_FMT), nl_langinfo(T_FMT));
}

}  // namespace tabrelo
