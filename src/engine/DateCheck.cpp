// The date field check. A date is read as YYYYMMDD; invalid parts are corrected year first, then
// month, then day, and the highlight follows the last corrected part.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/FieldChecks.h"
#include "engine/MessageCatalogue.h"
#include "engine/ValueHelpers.h"

namespace tabrelo {

namespace {

struct DateRepair {
    int Year = 1, Month = 1, Day = 1;
    int Start = 0, Length = 0;
    std::string Ymd() const { return DateToYmd(Date{Year, Month, Day}); }
};

std::string_view Part(std::string_view value, std::size_t offset, std::size_t n) {
    return offset < value.size() ? value.substr(offset, n) : std::string_view{};
}

int DigitsValue(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    return value;
}

// Clamps the day into the corrected year and month; true when it had to move.
bool ClampDay(DateRepair& r) {
    const int last = DaysInMonth(r.Year, r.Month);
    if (r.Day >= 1 && r.Day <= last) return false;
    r.Day = r.Day < 1 ? 1 : last;
    return true;
}

bool ClampMonth(DateRepair& r) {
    if (r.Month >= 1 && r.Month <= 12) return false;
    r.Month = r.Month < 1 ? 1 : 12;
    return true;
}

// An all-digit value that is not a calendar date.
DateRepair RepairDigitDate(std::string_view value) {
    DateRepair r{DigitsValue(Part(value, 0, 4)), DigitsValue(Part(value, 4, 2)),
                 DigitsValue(Part(value, 6, 2))};
    if (r.Year < 1) {
        r.Year = 1;
        r.Start = 1, r.Length = 4;
    }
    if (ClampMonth(r)) r.Start = 5, r.Length = 2;
    if (ClampDay(r)) r.Start = 7, r.Length = 2;
    return r;
}

// A value that mixes digits with other bytes, read part by part.
DateRepair RepairMixedDate(std::string_view value) {
    DateRepair r;
    r.Start = 1;
    const std::string_view year = Part(value, 0, 4), month = Part(value, 4, 2), day = Part(value, 6, 2);
    r.Year = DigitsValue(year);  // a non-digit counts as "0"
    if (year.size() == 4 && IsAllDigits(year)) {
        if (r.Year < 1) r.Year = 1, r.Length = 4;
    } else {
        r.Year = std::max(r.Year, 1);
        r.Length = static_cast<int>(year.size());
    }
    if (month.size() == 2 && IsAllDigits(month)) {
        r.Month = DigitsValue(month);
        if (ClampMonth(r)) r.Start = 5, r.Length = 2;
    } else {
        r.Month = 1;
        r.Start = 5, r.Length = static_cast<int>(month.size());
    }
    if (IsAllDigits(day)) {
        r.Day = DigitsValue(day);
        if (ClampDay(r)) r.Start = 7, r.Length = 2;
    } else {
        r.Day = 1;
        r.Start = 7, r.Length = 8;
    }
    return r;
}

bool IsNullWord(std::string_view text) {
    if (TrimSpacesView(text).empty()) return true;
    static constexpr std::string_view Null = "NULL";
    return text.size() == Null.size() &&
           std::equal(text.begin(), text.end(), Null.begin(),
                      [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 32 : a) == b; });
}

struct DateVerdict {
    bool Finding = false;
    int Code = 0;
    std::string NewValue;
    int Start = 0, Length = 0;
    bool UserFormatMark = true;
};

}  // namespace

std::string FieldChecks::YmdToUserDate(const std::string& ymd) const {
    return IsValidYmdText(ymd) ? catalogue_.FmtDate(YmdToDate(ymd)) : ymd;
}

namespace {

// What the bytes of a date say, read once per check.
struct DateReading {
    int Scan = 0;  // ScanDateDigits
    Date Read;     // meaningful for an all-digit value
    bool Valid = false;
};

DateReading ReadDate(std::string_view value) {
    DateReading reading;
    reading.Scan = ScanDateDigits(value);
    if (reading.Scan == 0) {
        reading.Read = YmdToDate(value);
        reading.Valid = IsValidYmd(reading.Read.year, reading.Read.month, reading.Read.day);
    }
    return reading;
}

void JudgeDateContent(std::string_view value, const DateReading& reading, const PassSettings& s,
                      DateVerdict& v) {
    if (reading.Scan == -1) {
        if (!s.checkEmptyDates) return;
        v.Finding = true;
        v.Code = s.emptyDateCode;
        v.NewValue = IsNullWord(s.emptyDateValue) ? std::string(8, ' ') : s.emptyDateValue;
        return;
    }
    if (reading.Valid) return;
    const DateRepair r = reading.Scan == 0 ? RepairDigitDate(value) : RepairMixedDate(value);
    v.Finding = s.checkDateErrors;
    v.Code = s.dateErrorCode;
    // A date of zeros is how other writers mark a missing one; kept empty, it becomes blanks, the
    // format's empty date, and not the first day of year 1.
    v.NewValue = s.keepEmptyValues && IsEmptyDateMark(value) ? std::string(8, ' ') : r.Ymd();
    v.Start = r.Start;
    v.Length = r.Length;
}

// Only a valid date is turned into a calendar date, even when ErInDate is configured as 0.
void JudgeDateRange(const DateReading& reading, const PassSettings& s, DateVerdict& v) {
    if (v.Code != 0 || !reading.Valid) return;
    const auto fail = [&](int code, const Date& limit) {
        v.Finding = true;
        v.Code = code;
        v.Start = 1, v.Length = 0;
        v.NewValue = DateToYmd(limit);
        v.UserFormatMark = false;
    };
    if (s.checkDatesBelowLimit && reading.Read < s.lowerDateLimit)
        fail(s.dateBelowLimitCode, s.lowerDateLimit);
    if (s.checkDatesAboveLimit && reading.Read > s.upperDateLimit)
        fail(s.dateAboveLimitCode, s.upperDateLimit);
}

}  // namespace

CheckResult FieldChecks::CheckDateField(int i, bool hex) {
    const std::string_view value = value_;
    DateVerdict v;
    v.NewValue = value_;
    const DateReading reading = ReadDate(value);
    JudgeDateContent(value, reading, s_, v);
    JudgeDateRange(reading, s_, v);

    CheckResult r;
    r.Finding = v.Finding;
    r.Code = v.Code;
    r.NewValue = std::move(v.NewValue);
    if (!ReportLineWanted(r)) return r;

    // The message: the codes compared in this order, a later match winning over an equal code.
    const std::string* message = nullptr;
    std::string shownNew = r.NewValue;
    if (v.Code == s_.emptyDateCode && s_.checkEmptyDates)
        message = IsAllBlank(r.NewValue) ? &t_.emptyDateLeftBlank : &t_.emptyDateFilled;
    if (v.Code == s_.dateErrorCode) message = &t_.faultyValue;
    if (v.Code == s_.dateBelowLimitCode) {
        message = hex ? &t_.dateTooEarly : &t_.dateTooEarlyNoHex;
        shownNew = YmdToUserDate(r.NewValue);
    }
    if (v.Code == s_.dateAboveLimitCode) {
        message = hex ? &t_.dateTooLate : &t_.dateTooLateNoHex;
        shownNew = YmdToUserDate(r.NewValue);
    }
    if (v.Code == 0) message = hex ? &t_.hexValue : nullptr;

    // Highlight positions count in YYYYMMDD; a new value shown the user's way is left plain.
    const bool userShown = shownNew != r.NewValue;
    const std::string hexText = hex || v.Code > 0 ? MessageCatalogue::HexDump(value_) : std::string();
    r.ReportLine = FieldReportLine(i, message ? *message : std::string(), userShown ? -v.Length : v.Length,
                                   v.Start, hexText, shownNew, std::to_string(v.Code));
    if (operation_ == OpShowRecord && s_.showExplanations && v.UserFormatMark && !IsAllBlank(r.NewValue)) {
        r.ReportLine += "  <" + YmdToUserDate(r.NewValue) + ">";
    }
    return r;
}

}  // namespace tabrelo
