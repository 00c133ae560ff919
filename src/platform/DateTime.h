#pragma once
// Dates and times without process-wide format state: the user's own formats are read once at
// start-up and handed to whoever shows a date.
#include <string>

namespace tabrelo {

struct Date {
    int year = 1;
    int month = 1;
    int day = 1;
    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
};

struct DateTime {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The user's short date format in the desktop's pattern language ("dd.mm.yyyy", "m/d/yy", ...:
// d, dd, m, mm, yy, yyyy; "/" stands for the date separator), with its separators.
struct UserDateFormat {
    std::string shortDateFormat = "dd.mm.yyyy";
    char dateSeparator = '.';
    char timeSeparator = ':';
};

DateTime LocalNow();
// Seconds since a fixed origin, for elapsed times.
double ToSeconds(const DateTime& t);
// Formats with the pattern of `format` (day/month/year tokens; "/" becomes the separator).
std::string FormatDate(const Date& date, const UserDateFormat& format);
// "hh:nn:ss" with the user's time separator.
std::string FormatTime(const DateTime& t, const UserDateFormat& format);
// Parses "dd.mm.yyyy" with "." exactly; false when it is not a calendar date.
bool ParseFixedDate(const std::string& text, Date& out);
int DaysInMonth(int year, int month);
bool IsLeapYear(int year);
// The user's format as the system keeps it: on Windows the user's regional settings, elsewhere the
// C library's locale (see below).
UserDateFormat UserDateFormatFromSystemSettings();
// The format of the C library's current LC_TIME locale (POSIX systems); the fixed "dd.mm.yyyy" in the C/POSIX
// locales.
UserDateFormat UserDateFormatFromCLocale();
// Translates C-library date and time formats (as nl_langinfo(D_FMT) and T_FMT give them, e.g.
// "%d.%m.%Y" and "%H:%M:%S") into the pattern above; the fixed format when nothing usable is left.
UserDateFormat UserDateFormatFromCFormats(const std::string& dateFormat, const std::string& timeFormat);
// The same for the pictures of Windows' regional settings (short date "dd/MM/yyyy", time
// "HH:mm:ss"; text in single quotes is literal).
UserDateFormat UserDateFormatFromWindowsPictures(const std::string& shortDate, const std::string& time);

}  // namespace tabrelo
