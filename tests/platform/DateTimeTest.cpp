/*
 * Tests the date and time helpers: formatting a Date or DateTime through a UserDateFormat, parsing
 * the fixed dd.mm.yyyy text, calendar rules, conversion to seconds and the local clock. It also
 * tests building a UserDateFormat from C library strftime formats, from Windows picture strings,
 * from the system settings and from the C locale. Each parameterized suite keeps its cases in a
 * small struct. A PrintTo overload for that struct, found by googletest through argument-dependent
 * lookup, names a failing case in the output. Only the C locale test changes process-wide state,
 * and it restores that state before it ends.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/DateTime.h"

namespace tabrelo {
namespace {

// One formatting case: the pattern, the date separator written for each '/' in it, the date, and
// the text it must give.
struct FormatCase {
    std::string pattern;
    char separator;
    Date date;
    std::string expected;
};

// Shows the pattern and the expected text, so a failing case names itself.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.pattern << " -> " << c.expected; }

class FormatDatePatterns : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatDatePatterns, FormatsByToken) {
    const FormatCase& c = GetParam();
    // The time separator is fixed at ':' because only the date part is formatted here.
    EXPECT_EQ(FormatDate(c.date, UserDateFormat{c.pattern, c.separator, ':'}), c.expected);
}

// Each '/' becomes the case's separator, so "d/m/yy" with '-' turns 2024-03-07 into "7-3-24". A
// single d or m prints no leading zero, while dd and mm pad to two digits. One or two y give the
// last two digits, so 1907 gives "07". Three or four y give four digits padded with zeros, so year
// 5 gives "0005". M works like m. Other characters, such as the e of "de" and the brackets, are
// copied as they stand. An empty pattern gives empty text.
INSTANTIATE_TEST_SUITE_P(Cases, FormatDatePatterns,
                         ::testing::Values(FormatCase{"dd.mm.yyyy", '.', {2024, 3, 7}, "07.03.2024"},
                                           FormatCase{"d/m/yy", '-', {2024, 3, 7}, "7-3-24"},
                                           FormatCase{"M/d/yyyy", '/', {1999, 12, 31}, "12/31/1999"},
                                           FormatCase{"yyyy/mm/dd", '.', {5, 1, 2}, "0005.01.02"},
                                           FormatCase{"dd/mm/yy", '/', {2000, 10, 10}, "10/10/00"},
                                           FormatCase{"yy", '/', {1907, 1, 1}, "07"},
                                           FormatCase{"y", '/', {2024, 1, 1}, "24"},
                                           FormatCase{"yyy", '/', {2024, 1, 1}, "2024"},
                                           FormatCase{"dd de mm", '/', {2024, 5, 9}, "09 9e 05"},
                                           FormatCase{"[dd]/x", '-', {2024, 5, 9}, "[09]-x"},
                                           FormatCase{"", '.', {2024, 5, 9}, ""}));

// Hour, minute and second are each padded to two digits and joined by the format's time separator,
// so 7:5:9 gives "07:05:09".
TEST(FormatTime, TwoDigitsWithTheUserSeparator) {
    DateTime t;
    t.hour = 7;
    t.minute = 5;
    t.second = 9;
    EXPECT_EQ(FormatTime(t, UserDateFormat{"dd.mm.yyyy", '.', ':'}), "07:05:09");
    t.hour = 23;
    EXPECT_EQ(FormatTime(t, UserDateFormat{"dd.mm.yyyy", '.', '.'}), "23.05.09");
}

// One parse case: the text, whether it must be accepted, and the date it must give when accepted.
struct ParseCase {
    std::string text;
    bool valid;
    Date date;
};

// Quotes the text so that leading or trailing spaces and the empty string show in a failure.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ParseFixedDates : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFixedDates, AcceptsOnlyCalendarDatesInTheFixedForm) {
    const ParseCase& c = GetParam();
    // The date 1900-06-06 is not a result of any case. A rejected parse that wrote into the output
    // therefore shows up as a changed value.
    Date parsed{1900, 6, 6};
    EXPECT_EQ(ParseFixedDate(c.text, parsed), c.valid);
    const Date untouched{1900, 6, 6};
    EXPECT_EQ(parsed, c.valid ? c.date : untouched);  // untouched when rejected
}

// Only two-digit day, two-digit month and four-digit year joined by dots are accepted, filling the
// whole text, with years 1 to 9999. February 29 needs a leap year: 2024 and 2000 pass, while 2023
// and 1900 (a century not divisible by 400) fail. Zero fields, month 13, one-digit fields,
// slashes, spaces, non-digits, a sign and empty text are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFixedDates,
    ::testing::Values(ParseCase{"07.03.2024", true, {2024, 3, 7}}, ParseCase{"01.01.0001", true, {1, 1, 1}},
                      ParseCase{"31.12.9999", true, {9999, 12, 31}},
                      ParseCase{"29.02.2024", true, {2024, 2, 29}},
                      ParseCase{"29.02.2000", true, {2000, 2, 29}}, ParseCase{"29.02.1900", false, {}},
                      ParseCase{"29.02.2023", false, {}}, ParseCase{"31.04.2024", false, {}},
                      ParseCase{"00.01.2024", false, {}}, ParseCase{"01.13.2024", false, {}},
                      ParseCase{"01.00.2024", false, {}}, ParseCase{"01.01.0000", false, {}},
                      ParseCase{"1.1.2024", false, {}}, ParseCase{"07/03/2024", false, {}},
                      ParseCase{" 07.03.2024", false, {}}, ParseCase{"07.03.2024 ", false, {}},
                      ParseCase{"07.03.20x4", false, {}}, ParseCase{"-7.03.2024", false, {}},
                      ParseCase{"", false, {}}));

// A month outside 1–12 gives 0 days rather than an error.
TEST(Calendar, DaysInMonthAndLeapYears) {
    struct Case {
        int year, month, days;
    };
    for (const Case& c :
         {Case{2023, 1, 31}, Case{2023, 2, 28}, Case{2024, 2, 29}, Case{1900, 2, 28}, Case{2000, 2, 29},
          Case{2023, 4, 30}, Case{2023, 12, 31}, Case{2023, 0, 0}, Case{2023, 13, 0}}) {
        // All cases run in one test, so the year and month are streamed to tell which one failed.
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    }
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
}

// Only differences are checked, so the epoch ToSeconds counts from does not matter.
TEST(ToSeconds, DifferencesCountRealElapsedTime) {
    // Builds a DateTime for the given moment and returns its seconds.
    auto at = [](Date d, int h, int m, int s, int ms) {
        DateTime t;
        t.date = d;
        t.hour = h;
        t.minute = m;
        t.second = s;
        t.millisecond = ms;
        return ToSeconds(t);
    };
    // 2024 is a leap year, so February 28 to March 1 spans two days (172800 s), while in 2023 it
    // is one day.
    EXPECT_DOUBLE_EQ(at({2024, 3, 1}, 0, 0, 0, 0) - at({2024, 2, 28}, 0, 0, 0, 0), 2 * 86400.0);
    EXPECT_DOUBLE_EQ(at({2023, 3, 1}, 0, 0, 0, 0) - at({2023, 2, 28}, 0, 0, 0, 0), 86400.0);
    // Milliseconds count as a fraction: 23:59:59.500 on the last day of 2023 lies half a second
    // before the new year.
    EXPECT_DOUBLE_EQ(at({2024, 1, 1}, 0, 0, 0, 0) - at({2023, 12, 31}, 23, 59, 59, 500), 0.5);
    // The year 2000 has 366 days, because a century divisible by 400 is a leap year.
    EXPECT_DOUBLE_EQ(at({2001, 1, 1}, 0, 0, 0, 0) - at({2000, 1, 1}, 0, 0, 0, 0), 366 * 86400.0);
}

// The value depends on the clock, so only ranges are checked. Seconds may reach 60 to allow a leap
// second.
TEST(LocalNow, GivesAValidLocalTime) {
    const DateTime now = LocalNow();
    EXPECT_GE(now.date.year, 2020);
    EXPECT_GE(now.date.day, 1);
    EXPECT_LE(now.date.day, DaysInMonth(now.date.year, now.date.month));
    EXPECT_TRUE(now.hour >= 0 && now.hour < 24 && now.minute >= 0 && now.minute < 60);
    EXPECT_TRUE(now.second >= 0 && now.second <= 60 && now.millisecond >= 0 && now.millisecond < 1000);
}

// One translation case for both the C library and the Windows suites: the date and time format
// strings, and the pattern and separators they must give.
struct LocaleCase {
    std::string dateFormat;
    std::string timeFormat;
    std::string pattern;
    char dateSeparator;
    char timeSeparator;
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.dateFormat << " " << c.timeFormat; }

class CLibraryFormats : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CLibraryFormats, TranslateToThePattern) {
    const LocaleCase& c = GetParam();
    const UserDateFormat format = UserDateFormatFromCFormats(c.dateFormat, c.timeFormat);
    EXPECT_EQ(format.shortDateFormat, c.pattern);
    EXPECT_EQ(format.dateSeparator, c.dateSeparator);
    EXPECT_EQ(format.timeSeparator, c.timeSeparator);
}

// %d, %m, %Y and %y map to dd, mm, yyyy and yy. %e, %-d and %-m give unpadded d and m, and the E
// modifier of %Ey is passed over. %F and %D expand to their full forms. The time separator is
// taken from between the time fields. A date with no numeric fields, an empty format and a lone %
// all give the fixed "dd.mm.yyyy" with '.' and ':'. In the spelled-out case the month name and the
// d of "de" are dropped, and the date separator stays '.'. Bytes outside ASCII are copied as they
// stand.
INSTANTIATE_TEST_SUITE_P(Cases, CLibraryFormats,
                         ::testing::Values(LocaleCase{"%d.%m.%Y", "%H:%M:%S", "dd.mm.yyyy", '.', ':'},
                                           LocaleCase{"%m/%d/%Y", "%r", "mm/dd/yyyy", '/', ':'},
                                           LocaleCase{"%d/%m/%y", "%T", "dd/mm/yy", '/', ':'},
                                           LocaleCase{"%Y-%m-%d", "%H.%M.%S", "yyyy-mm-dd", '-', '.'},
                                           LocaleCase{"%F", "%R", "yyyy-mm-dd", '-', ':'},
                                           LocaleCase{"%D", "", "mm/dd/yy", '/', ':'},
                                           LocaleCase{"%-d.%-m.%Y", "%k:%M", "d.m.yyyy", '.', ':'},
                                           LocaleCase{"%e/%m/%Ey", "%H:%M", "d/mm/yy", '/', ':'},
                                           LocaleCase{"%Y. %m. %d.", "%H:%M", "yyyy. mm. dd.", '.', ':'},
                                           LocaleCase{"%d de %B de %Y", "%H:%M", "dd e  e yyyy", '.', ':'},
                                           LocaleCase{"\xE5\xB9\xB4%Y/%m/%d", "%H\xE6\x99\x82%M:%S",
                                                      "\xE5\xB9\xB4yyyy/mm/dd", '/', ':'},
                                           LocaleCase{"%a %b", "%H:%M", "dd.mm.yyyy", '.', ':'},
                                           LocaleCase{"", "", "dd.mm.yyyy", '.', ':'},
                                           LocaleCase{"%", "%", "dd.mm.yyyy", '.', ':'}));

class WindowsPictures : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(WindowsPictures, TranslateToThePattern) {
    const LocaleCase& c = GetParam();
    const UserDateFormat format = UserDateFormatFromWindowsPictures(c.dateFormat, c.timeFormat);
    EXPECT_EQ(format.shortDateFormat, c.pattern);
    EXPECT_EQ(format.dateSeparator, c.dateSeparator);
    EXPECT_EQ(format.timeSeparator, c.timeSeparator);
}

// Picture letters are read without regard to case, so MM becomes mm. Day and month names (dddd,
// MMMM), the era (gg) and the tt marker are dropped, leaving the punctuation around them. Quoted
// text loses its quotes, and the d and y letters inside a quote are dropped, so 'day' leaves "a".
// Where no punctuation stands between the date fields, the date separator stays '.'.
INSTANTIATE_TEST_SUITE_P(Cases, WindowsPictures,
                         ::testing::Values(LocaleCase{"dd.MM.yyyy", "HH:mm:ss", "dd.mm.yyyy", '.', ':'},
                                           LocaleCase{"M/d/yyyy", "h:mm:ss tt", "m/d/yyyy", '/', ':'},
                                           LocaleCase{"dd/MM/yy", "H.mm.ss", "dd/mm/yy", '/', '.'},
                                           LocaleCase{"yyyy-MM-dd", "HH:mm", "yyyy-mm-dd", '-', ':'},
                                           LocaleCase{"d. M. yyyy", "H:mm:ss", "d. m. yyyy", '.', ':'},
                                           LocaleCase{"dddd, d MMMM yyyy", "HH:mm", ", d  yyyy", '.', ':'},
                                           LocaleCase{"yyyy'å¹´'M'æ'd'æ¥'", "H:mm",
                                                      "yyyyå¹´mæ"
                                                      "dæ¥",
                                                      '.', ':'},
                                           LocaleCase{"gg yyyy/MM/dd", "HH:mm", " yyyy/mm/dd", '/', ':'},
                                           LocaleCase{"'day' dd-MM-yyyy", "HH:mm", "a dd-mm-yyyy", '-', ':'},
                                           LocaleCase{"", "", "dd.mm.yyyy", '.', ':'}));

// The machine's settings are unknown, so the test only checks that day, month and year all appear.
// 2026-11-23 has three distinct numbers, and "26" is found whether the year is shown with two or
// four digits.
TEST(UserDateFormatFromSystemSettings, ShowsDayMonthAndYear) {
    const UserDateFormat format = UserDateFormatFromSystemSettings();
    const std::string shown = FormatDate(Date{2026, 11, 23}, format);
    EXPECT_NE(shown.find("23"), std::string::npos) << format.shortDateFormat;
    EXPECT_NE(shown.find("11"), std::string::npos) << format.shortDateFormat;
    EXPECT_NE(shown.find("26"), std::string::npos) << format.shortDateFormat;
}

#ifndef _WIN32  // the C library's locale gives the user's format only on POSIX systems
TEST(UserDateFormatFromCLocale, BareCLocaleGivesTheFixedFormat) {
    // setlocale returns a pointer to storage that later calls may overwrite, so the current name
    // is copied before it changes.
    const std::string saved = std::setlocale(LC_TIME, nullptr);
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        // A locale the system does not have is skipped instead of failing the test.
        if (std::setlocale(LC_TIME, name) == nullptr) continue;
        // These locales carry no user choice, so the fixed format is expected instead of a
        // translation of their own formats.
        const UserDateFormat format = UserDateFormatFromCLocale();
        EXPECT_EQ(format.shortDateFormat, "dd.mm.yyyy") << name;
        EXPECT_EQ(format.dateSeparator, '.') << name;
        EXPECT_EQ(format.timeSeparator, ':') << name;
    }
    // Restores the saved LC_TIME locale. Only EXPECT checks come before this line, so the restore
    // always runs.
    std::setlocale(LC_TIME, saved.c_str());
}
#endif

}  // namespace
}  // namespace tabrelo
