// Every check on arbitrary bytes, lengths and decimal counts (more decimals than bytes included):
// no crash, no out-of-bounds read (the sanitizers watch), no line-breaking byte in a report line,
// and numeric replacements that keep the field's width.
#include <set>

#include "ValueFixture.h"
#include "engine/NumberValues.h"

namespace tabrelo::value_test {
namespace {

class Random {
public:
    // Linear congruential step modulo 2^32, since unsigned overflow wraps. The comma operator
    // returns the new state shifted right by 8, which drops the low bits, the ones with the
    // shortest period.
    unsigned Next() { return state_ = state_ * 1664525u + 1013904223u, state_ >> 8; }
    bool Coin() { return Next() % 2 == 0; }
    // Bytes a numeric or date value is made of, now and then anything at all.
    char Byte() {
        // 14 usable bytes, because sizeof counts the terminating NUL; the doubled blank makes a
        // blank twice as likely as any other one of them. One draw in five yields any of the 256
        // byte values instead.
        static constexpr char Usual[] = "0123456789  .-";
        return Next() % 5 == 0 ? static_cast<char>(Next() % 256) : Usual[Next() % (sizeof Usual - 1)];
    }

private:
    // A fixed seed draws the same 4000 cases on every run, so the trace of a failing case can be
    // replayed.
    unsigned state_ = 2024;
};

bool BreaksLine(const std::string& line) {
    // The explicit length keeps the leading NUL; the literal alone would make an empty set that
    // matches nothing.
    return line.find_first_of(std::string("\0\t\n\v\f\r", 6)) != std::string::npos;
}

TEST_F(ValueCheckTest, ArbitraryBytesNeverBreakACheck) {
    Random random;
    operation = OpShowRecord;
    // Every date fault shares one code and every number fault another, so the choice among equal
    // codes runs on each fault.
    settings.dateErrorCode = settings.emptyDateCode = settings.dateBelowLimitCode =
        settings.dateAboveLimitCode = 3;
    settings.numberErrorCode = settings.emptyNumberCode = settings.nulCharacterCode =
        settings.controlCharacterCode = settings.logicalErrorCode = 4;
    settings.lowerDateLimit = {1950, 1, 1};
    settings.upperDateLimit = {2050, 12, 31};
    settings.recodingTable1 = settings.recodingTable2 = {};
    const std::set<int> shapes = {NumValid,        NumBlank,           NumLeftAligned,
                                  NumTrailNoPoint, NumTrailPointNoDec, NumPointMisplaced,
                                  NumNoPoint,      NumManyPoints,      NumPointNoDec};
    for (int n = 0; n < 4000; ++n) {
        const char type = "CDLN"[random.Next() % 4];
        const int length = static_cast<int>(random.Next() % 24);
        // Up to 29 decimals against at most 23 bytes, so decimals often outnumber the field's
        // bytes.
        const int decimals = type == 'N' ? static_cast<int>(random.Next() % 30) : 0;
        std::string bytes;
        for (int k = 0; k < length; ++k) bytes += random.Byte();
        // The value is one byte shorter than the field's declared length.
        if (random.Next() % 8 == 0 && !bytes.empty()) bytes.pop_back();  // a short last field
        SetField(type, length, decimals);
        for (bool* flag :
             {&settings.checkDateErrors, &settings.checkEmptyDates, &settings.checkDatesBelowLimit,
              &settings.checkDatesAboveLimit, &settings.checkNumberErrors, &settings.checkDecimalPlaces,
              &settings.checkEmptyNumbers, &settings.alignNumbers, &settings.checkNulCharacters,
              &settings.checkControlCharacters, &settings.checkLogicals, &settings.showExplanations}) {
            *flag = random.Coin();
        }
        SCOPED_TRACE(std::string(1, type) + ::testing::PrintToString(bytes) +
                     " D=" + std::to_string(decimals));
        value = bytes;
        // Other types keep class 0, which CheckField receives as 1 below.
        const int numberClass = type == 'N' ? ClassifyNumber(bytes, decimals) : 0;
        if (type == 'N') {
            // A number's class is one of the named shapes or a value from 1 to one past the byte
            // count.
            EXPECT_TRUE(shapes.count(numberClass) == 1 ||
                        (numberClass >= 1 && numberClass <= static_cast<int>(bytes.size()) + 1));
            EXPECT_EQ(FormatNumber(bytes, decimals, numberClass).Value.size(), bytes.size());
            EXPECT_EQ(CleanNumber(bytes, decimals, true).size(), bytes.size());
        }
        int due = 0;
        // The result is ignored; the call is made only to run the check on these bytes.
        checks.FieldCheckDue(1, due);
        const CheckResult r = checks.CheckField(1, numberClass == 0 ? 1 : numberClass, random.Coin());
        EXPECT_FALSE(BreaksLine(r.ReportLine)) << ::testing::PrintToString(r.ReportLine);
        // Width is checked only for classes at or below zero that are neither NumValid nor
        // NumManyPoints.
        if (type == 'N' && numberClass != NumValid && numberClass != NumManyPoints && numberClass <= 0) {
            EXPECT_EQ(r.NewValue.size(), bytes.size());
        }
    }
}

}  // namespace
}  // namespace tabrelo::value_test
