/*
 * Holds the text helpers of the group run. Settings reads and writes go straight to the INI layer,
 * and Repl_Prm fills placeholders. Elapsed times come from turning each DateTime into seconds
 * since 1970 through DaysFromCivil; FrmTmS renders the difference as h:mm:ss and FrmTmLg turns it
 * into words from the settings texts. WriteMemoL builds a log name from AddSlsh, the table name's
 * base and TimeStampOf, then saves the pane's lines.
 */
#include "commands/GroupTexts.h"

#include <cstdint>

#include "engine/TCmpDbfG.h"
#include "platform/FileSystem.h"
#include "platform/LogPane.h"
#include "platform/ReportSink.h"
#include "platform/Utf8Text.h"
#include "settings/IniFile.h"

namespace tabrelo {

namespace {

std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Keeps only the last two digits, so 2024 gives "24" and 7 gives "07"; negative values give "00".
// TimeStampOf gets its YYMMDD this way.
std::string Pad2(int n) {
    std::string s = std::to_string(n < 0 ? 0 : n % 100);
    return s.size() < 2 ? "0" + s : s;
}

// Days since 1970-01-01 of a proleptic Gregorian date (exact integer arithmetic).
std::int64_t DaysFromCivil(int year, int month, int day) {
    // January and February count as the last months of the year before, so the leap day ends the
    // counted year. For example, 1970-03-01 gives y=1970, era=4, yoe=370, mp=0, doy=0 and
    // doe=135139; then 4*146097+135139-719468 = 59, which is 31+28 days.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Subtracting 399 first makes the division round down for negative years instead of toward
    // zero.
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

// CharAt and Slice give '\0' or an empty text past the end, so FrmTmLg can read short inputs
// without throwing.
char CharAt(const std::string& text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

std::string Slice(const std::string& text, std::size_t from, std::size_t count) {
    return from < text.size() ? text.substr(from, count) : std::string();
}

}  // namespace

std::string GetValoareIni(const std::string& iniPath, const std::string& section, const std::string& key) {
    return IniRead(iniPath, section, key);
}

void PutValoareIni(const std::string& iniPath, const std::string& section, const std::string& key,
                   const std::string& value) {
    IniWriteValue(iniPath, section, key, value);
}

std::string Repl_Prm(const std::string& text, const std::string& value, int n) {
    const std::string placeholder = "<#" + std::to_string(n) + "#>";
    std::string result;
    result.reserve(text.size() + value.size());
    std::size_t from = 0;
    // Each search runs over `text`, not `result`, so an inserted value is never searched again.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, from)) {
        result.append(text, from, at - from);
        result += value;
        from = at + placeholder.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

std::string FrmTmS(const DateTime& from, const DateTime& to) {
    // Two moments in the same second read the same, whatever their milliseconds.
    if (WholeSecondsOf(from) == WholeSecondsOf(to)) return "0:00:00";
    const std::int64_t ms = MillisecondsOf(to) - MillisecondsOf(from);
    if (ms <= 0) return "0:00:00";
    // Whole days are dropped: 90061000 ms is 90061 s, which leaves 3661 s and gives "1:01:01".
    const std::int64_t secondsOfDay = (ms / 1000) % 86400;
    const auto h = static_cast<int>(secondsOfDay / 3600);
    const auto m = static_cast<int>(secondsOfDay / 60 % 60);
    const auto s = static_cast<int>(secondsOfDay % 60);
    return std::to_string(h) + ":" + Pad2(m) + ":" + Pad2(s);
}

std::string FrmTmLg(const std::string& iniPath, const std::string& elapsed) {
    std::string t = elapsed;
    // "1:02:03" becomes "01:02:03", so hours, minutes and seconds sit at the fixed positions 0, 3
    // and 6. For example, "0:05:09" becomes "00:05:09" and takes key "38" with hours "0", minutes
    // "5" and seconds "09".
    if (CharAt(t, 1) == ':') t = "0" + t;
    const bool underAnHour = t.rfind("00", 0) == 0;
    std::string text = GetValoareIni(iniPath, "File Header", underAnHour ? "38" : "37");
    const std::string hours = CharAt(t, 0) == '0' ? Slice(t, 1, 1) : Slice(t, 0, 2);
    const std::string minutes = CharAt(t, 3) == '0' ? Slice(t, 4, 1) : Slice(t, 3, 2);
    text = Repl_Prm(text, hours, 1);
    text = Repl_Prm(text, minutes, 2);
    return Repl_Prm(text, Slice(t, 6, 2), 3);
}

// The code argument is ignored; the format alone decides the text.
std::string DtStrOS(const std::string& /*code*/, const DateTime& moment, const UserDateFormat& format) {
    return FormatDate(moment.date, format) + " " + FormatTime(moment, format);
}

std::string AddSlsh(const std::string& path) {
    const std::string trimmed = TrimBlanks(path);
    const char separator = PathSeparator();
    if (trimmed.empty()) return std::string(1, separator);
    // Windows takes "/" as well as "\\": "C:/Daten/" already ends with a separator.
    if (std::string_view(PathSeparators()).find(trimmed.back()) != std::string_view::npos) return trimmed;
    return trimmed + separator;
}

std::string TimeStampOf(const DateTime& moment) {
    return "_" + Pad2(moment.date.year) + Pad2(moment.date.month) + Pad2(moment.date.day) + "_" +
           Pad2(moment.hour) + Pad2(moment.minute) + Pad2(moment.second);
}

void WriteMemoL(ReportSink& sink, const std::string& logDir, const std::string& iniPath,
                const std::string& name, char kind, const DateTime& moment, FileOpener& opener) {
    const std::string folder = TrimBlanks(logDir);
    // A missing folder gives the "23" line with the folder's shown name, and no file is attempted.
    if (!FolderExists(folder)) {
        sink.AddLine(Repl_Prm(GetValoareIni(iniPath, "File Header", "23"), NameAsShown(folder), 1));
        return;
    }
    // Without a "." the whole name is kept. For example, "sales.dbf" at 2024-05-06 10:11:12 with
    // kind 'R' gives "sales_240506_101112R.Log" in the folder.
    const std::string base = name.substr(0, name.find('.'));
    const std::string path = AddSlsh(folder) + base + TimeStampOf(moment) + kind + ".Log";
    const LogPane* pane = sink.Pane();
    if (pane == nullptr) return;  // nothing to save: leave no empty log behind
    std::string text;
    for (std::size_t i = 0; i < pane->lineCount(); ++i) {
        const std::string line = pane->lineText(i);
        if (line.find("<#-#>") != std::string::npos) continue;
        text.append(line).append("\r\n");
    }
    // A failed write is reported as a line in the same sink, next to the pane being saved.
    if (!WriteLogFile(opener, path, text))
        sink.AddLine(LogWriteFailureLine(GetValoareIni(iniPath, "Other", LogWriteFailureKey), path));
}

}  // namespace tabrelo
