/*
 * Formatting helpers for reports and logs: the elapsed time between two moments, its wording from
 * the settings file, dates in the user's format, folder paths and file stamps. FrmTmS turns both
 * moments into absolute milliseconds through a civil-date day count. FrmTmLg takes that "h:mm:ss"
 * result apart to fill a settings text.
 */
#include "commands/ReportTexts.h"

#include <cstdint>

#include "commands/SettingsAccess.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/TimeText.h"

namespace tabrelo {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (exact integer arithmetic).
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Rounds down to the earlier 400-year era for negative years. For 2024-03-01: y 2024, era 5,
    // yoe 24, mp 0, doy 0, doe 8760+6-0+0=8766, giving 5*146097+8766-719468=19783.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::int64_t WholeSecondsOf(const DateTime& t) {
    return DaysFromCivil(t.date.year, t.date.month, t.date.day) * 86400 + t.hour * 3600 + t.minute * 60 +
           t.second;
}

std::int64_t MillisecondsOf(const DateTime& t) { return WholeSecondsOf(t) * 1000 + t.millisecond; }

char CharAt(const std::string& text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

}  // namespace

std::string Repl_Prm(const std::string& text, const std::string& value, int n) {
    return ReplacePlaceholder(text, value, n);
}

std::string FrmTmS(const DateTime& from, const DateTime& to) {
    // Two moments in the same second read the same, whatever their milliseconds.
    if (WholeSecondsOf(from) == WholeSecondsOf(to)) return "0:00:00";
    const std::int64_t ms = MillisecondsOf(to) - MillisecondsOf(from);
    if (ms <= 0) return "0:00:00";
    // Only the part under one day is shown: a span of 25 hours leaves 90000 % 86400 = 3600 seconds
    // and reads "1:00:00".
    const std::int64_t secondsOfDay = (ms / 1000) % 86400;
    const auto h = static_cast<int>(secondsOfDay / 3600);
    const auto m = static_cast<int>(secondsOfDay / 60 % 60);
    const auto s = static_cast<int>(secondsOfDay % 60);
    return std::to_string(h) + ":" + TwoDigitsOf(m) + ":" + TwoDigitsOf(s);
}

std::string FrmTmLg(const std::string& iniPath, const std::string& elapsed) {
    std::string t = elapsed;
    // A one-digit hour is padded so the fields sit at fixed positions. For example, "1:05:09"
    // becomes "01:05:09", which is under an hour ("00" is absent), so key "37" is used and is
    // filled with hours "1", minutes "5" and seconds "09".
    if (CharAt(t, 1) == ':') t = "0" + t;
    const bool underAnHour = t.rfind("00", 0) == 0;
    std::string text = GetValoareIni(iniPath, "File Header", underAnHour ? "38" : "37");
    const std::string hours = CharAt(t, 0) == '0' ? Slice(t, 1, 1) : Slice(t, 0, 2);
    const std::string minutes = CharAt(t, 3) == '0' ? Slice(t, 4, 1) : Slice(t, 3, 2);
    text = Repl_Prm(text, hours, 1);
    text = Repl_Prm(text, minutes, 2);
    return Repl_Prm(text, Slice(t, 6, 2), 3);
}

std::string DtStrOS(const std::string& /*code*/, const DateTime& moment, const UserDateFormat& format) {
    return FormatDate(moment.date, format) + " " + FormatTime(moment, format);
}

std::string AddSlsh(const std::string& path) { return WithTrailingSeparator(TrimSpaces(path)); }

std::string TimeStampOf(const DateTime& moment) { return FileNameStamp(moment); }

}  // namespace tabrelo
