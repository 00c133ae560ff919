// Date field check: corrections, blank dates, ranges and the choice of message.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ValueFixture.h"
#include "engine/ValueHelpers.h"

namespace tabrelo::value_test {
namespace {

class DateCheckTest : public ValueCheckTest {
protected:
    DateCheckTest() {
        settings.checkDateErrors = true;
        settings.dateErrorCode = 3;
        settings.emptyDateCode = 4;
        settings.dateBelowLimitCode = 5;
        settings.dateAboveLimitCode = 6;
    }
};

// A report line without its colour marks ("<^R>", "^>" ...).
std::string WithoutColours(std::string line) {
    for (std::size_t at = line.find("<^"); at != std::string::npos; at = line.find("<^", at))
        line.erase(at, line.find('>', at) - at + 1);
    for (std::size_t at = line.find("^>"); at != std::string::npos; at = line.find("^>", at))
        line.erase(at, 2);
    return line;
}

struct DateCase {
    const char* value;
    const char* newValue;    // nullptr: the value passes unchanged
    const char* shownValue;  // the value column's text with the highlight (faults only)
};

TEST_F(DateCheckTest, CorrectsInvalidDatesPartByPartAndHighlightsTheLastCorrectedPart) {
    const DateCase cases[] = {
        {"20240229", nullptr, nullptr},
        {"20000229", nullptr, nullptr},
        {"20230229", "20230228", "V:202302<^R>29^>  |"},
        {"19000229", "19000228", "V:190002<^R>29^>  |"},
        {"20230230", "20230228", "V:202302<^R>30^>  |"},
        {"00000000", "00010101", "V:000000<^R>00^>  |"},
        {"00001301", "00011201", "V:0000<^R>13^>01  |"},
        {"00000101", "00010101", "V:<^R>0000^>0101  |"},
        {"20241345", "20241231", "V:202413<^R>45^>  |"},
        {"20241300", "20241201", "V:202413<^R>00^>  |"},
        // Mixed content: read part by part.
        {"2023 1 5", "20230101", "V:2023 1<^R> 5  ^>|"},
        {"AB12XY34", "00120131", "V:AB12XY<^R>34^>  |"},
        {"2023AB01", "20230101", "V:2023<^R>AB^>01  |"},
        {"20231299", "20231231", "V:202312<^R>99^>  |"},
        {"  240101", "00240101", "V:<^R>  24^>0101  |"},
        {"2024", "20240101", "V:2024  <^R>  ^>  |"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.value);
        const CheckResult r = Check(c.value);
        if (c.newValue == nullptr) {
            EXPECT_FALSE(r.Finding);
            EXPECT_EQ(r.Code, 0);
            EXPECT_EQ(r.NewValue, c.value);
            EXPECT_TRUE(r.ReportLine.empty());
            continue;
        }
        EXPECT_TRUE(r.Finding);
        EXPECT_EQ(r.Code, 3);
        EXPECT_EQ(r.NewValue, c.newValue);
        EXPECT_EQ(MessageKey(r.ReportLine), "33");
        EXPECT_NE(r.ReportLine.find(c.shownValue), std::string::npos) << r.ReportLine;
    }
}

// A date of zeros is how other writers mark a missing date. Kept empty, it is still reported as a
// faulty date with its code, and written back as blanks (the line shows them as the new value);
// a date with any other digit is corrected as before, and without the option so is a date of zeros.
TEST_F(DateCheckTest, ZeroDatesStayEmptyWhenKeptEmpty) {
    struct Case {
        const char* value;
        bool keepEmpty;
        const char* newValue;
    } cases[] = {
        {"00000000", true, "        "}, {"       0", true, "        "},  {"0       ", true, "        "},
        {"0000 000", true, "        "}, {"00000000", false, "00010101"}, {"       0", false, "00010101"},
        {"00000001", true, "00010101"}, {"00001301", true, "00011201"},  {"20230230", true, "20230228"},
        {"0000000*", true, "00010101"},
    };
    settings.emptyDateValue = "19000101";  // the value of a blank date has no say over a date of zeros
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.value + (c.keepEmpty ? "] kept" : "]"));
        settings.keepEmptyValues = c.keepEmpty;
        const CheckResult r = Check(c.value);
        EXPECT_TRUE(r.Finding);
        EXPECT_EQ(r.Code, 3);
        EXPECT_EQ(r.NewValue, c.newValue);
        EXPECT_EQ(MessageKey(r.ReportLine), "33");
        EXPECT_NE(WithoutColours(r.ReportLine).find(std::string(" n=") + c.newValue + " h="),
                  std::string::npos)
            << r.ReportLine;
    }
}

TEST_F(DateCheckTest, InvalidDateIsCountedButNotShownWhenItsSwitchIsOff) {
    settings.checkDateErrors = false;
    settings.checkEmptyDates = true;
    const CheckResult r = Check("20230229");
    EXPECT_FALSE(r.Finding);
    EXPECT_EQ(r.Code, 3);
    EXPECT_EQ(r.NewValue, "20230228");
    int numberClass = -99;
    value = "20230229";
    EXPECT_TRUE(checks.FieldCheckDue(1, numberClass));
}

TEST_F(DateCheckTest, BlankDates) {
    struct Case {
        bool chkDtNull;
        const char* frmDatIncl;
        bool finding;
        const char* newValue;
        const char* key;
    } cases[] = {
        {false, "19000101", false, "        ", ""}, {true, "null", true, "        ", "31"},
        {true, "NuLL", true, "        ", "31"},     {true, "", true, "        ", "31"},
        {true, "   ", true, "        ", "31"},      {true, "19000101", true, "19000101", "32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frmDatIncl);
        settings.checkEmptyDates = c.chkDtNull;
        settings.emptyDateValue = c.frmDatIncl;
        const CheckResult r = Check("        ");
        EXPECT_EQ(r.Finding, c.finding);
        EXPECT_EQ(r.Code, c.finding ? 4 : 0);
        EXPECT_EQ(r.NewValue, c.newValue);
        EXPECT_EQ(MessageKey(r.ReportLine), c.key);
    }
}

TEST_F(DateCheckTest, RangeLimitsAreInclusiveAndTheSecondDecidesWhenBothFail) {
    struct Case {
        Date less, more;
        const char* value;
        int code;
        const char* newValue;
    } cases[] = {
        {{1990, 1, 1}, {9999, 12, 31}, "19891231", 5, "19900101"},
        {{1990, 1, 1}, {9999, 12, 31}, "19900101", 0, "19900101"},
        {{1, 1, 1}, {2000, 12, 31}, "20001231", 0, "20001231"},
        {{1, 1, 1}, {2000, 12, 31}, "20010101", 6, "20001231"},
        {{2000, 1, 1}, {1990, 1, 1}, "19950615", 6, "19900101"},
        // An invalid date is only corrected, never compared.
        {{1990, 1, 1}, {9999, 12, 31}, "19800230", 3, "19800229"},
    };
    settings.checkDatesBelowLimit = settings.checkDatesAboveLimit = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        settings.lowerDateLimit = c.less;
        settings.upperDateLimit = c.more;
        const CheckResult r = Check(c.value);
        EXPECT_EQ(r.Code, c.code);
        EXPECT_EQ(r.Finding, c.code != 0);
        EXPECT_EQ(r.NewValue, c.newValue);
    }
}

TEST_F(DateCheckTest, InvalidDateWithCodeZeroIsNeverComparedAsADate) {
    settings.dateErrorCode = 0;
    settings.checkDatesBelowLimit = settings.checkDatesAboveLimit = true;
    settings.lowerDateLimit = {1990, 1, 1};
    settings.upperDateLimit = {1995, 1, 1};
    for (const char* value : {"99999999", "AB12XY34", "20231340"}) {
        SCOPED_TRACE(value);
        const CheckResult r = Check(value);
        EXPECT_TRUE(r.Finding);
        EXPECT_EQ(r.Code, 0);
        EXPECT_EQ(r.NewValue.size(), 8u);
    }
}

TEST_F(DateCheckTest, MessageFollowsTheLastMatchingConfiguredCode) {
    userFormat = {"d/m/yyyy", '/', ':'};
    settings.checkEmptyDates = settings.checkDatesBelowLimit = settings.checkDatesAboveLimit = true;
    settings.emptyDateValue = "19000101";
    settings.lowerDateLimit = {1990, 1, 1};
    settings.upperDateLimit = {2030, 12, 31};
    struct Case {
        int erInDate, erCdDtNull, dtIsLess, dtIsMore;
        const char* value;
        bool hex;
        const char* key;
        const char* shownNew;
    } cases[] = {
        {3, 4, 5, 6, "19891231", false, "35", "n=1/1/1990 "},
        {3, 4, 5, 6, "19891231", true, "34", "n=1/1/1990 "},
        {3, 4, 5, 6, "20310101", false, "37", "n=31/12/2030 "},
        {3, 4, 5, 6, "20310101", true, "36", "n=31/12/2030 "},
        {3, 4, 5, 6, "        ", false, "32", "n=19000101 "},
        // Equal codes: the later message in the order null, invalid, earlier, later wins.
        {5, 4, 5, 6, "20230229", false, "35", "n=28/2/2023 "},
        {7, 4, 5, 7, "20230229", true, "36", "n=28/2/2023 "},
        {3, 4, 6, 6, "19891231", false, "37", "n=1/1/1990 "},
        {3, 3, 5, 6, "        ", false, "33", "n=19000101 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.key);
        settings.dateErrorCode = c.erInDate;
        settings.emptyDateCode = c.erCdDtNull;
        settings.dateBelowLimitCode = c.dtIsLess;
        settings.dateAboveLimitCode = c.dtIsMore;
        const CheckResult r = Check(c.value, c.hex);
        EXPECT_EQ(MessageKey(r.ReportLine), c.key);
        EXPECT_NE(r.ReportLine.find(c.shownNew), std::string::npos) << r.ReportLine;
    }
}

TEST_F(DateCheckTest, RecordDisplayAppendsTheDateInTheUsersFormat) {
    userFormat = {"d/m/yyyy", '/', ':'};
    settings.showExplanations = true;
    settings.checkDatesBelowLimit = true;
    settings.lowerDateLimit = {1990, 1, 1};
    operation = OpShowRecord;
    EXPECT_EQ(Check("20240229", false).ReportLine, "F|V:20240229  |  <29/2/2024>");
    const std::string corrected = Check("20230229", true).ReportLine;
    EXPECT_EQ(corrected.substr(corrected.rfind("  <")), "  <28/2/2023>");
    // A date moved to a range limit and a blank date get no suffix.
    EXPECT_EQ(Check("19891231").ReportLine.find("  <"), std::string::npos);
    EXPECT_EQ(Check("        ").ReportLine, "F|V:          |");
    // Outside the record display the suffix is never added.
    operation = OpDataCheck;
    EXPECT_EQ(Check("20230229").ReportLine.find("  <"), std::string::npos);
}

TEST_F(DateCheckTest, HexTextAccompaniesEveryFaultAndTheHexDisplay) {
    operation = OpShowRecord;
    EXPECT_EQ(Check("20240229", false).ReportLine, "F|V:20240229  |");
    EXPECT_EQ(Check("20240229", true).ReportLine, "F|V:20240229  |{38 c=0 n=20240229 h=3230323430323239}");
    EXPECT_NE(Check("2024022A", false).ReportLine.find("h=323032343032<^M>3241^>}"), std::string::npos);
}

TEST(ValidYmdTextTest, EightDigitsOfACalendarDate) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"20240229", true},  {"20230229", false}, {"19000229", false},    {"20000229", true},
        {"00010101", true},  {"00000101", false}, {"99991231", true},     {"20241301", false},
        {"20240100", false}, {"20240431", false}, {"20240430", true},     {"2024013", false},
        {"", false},         {"2024 101", false}, {" 2024010", false},    {"2024013a", false},
        {":0240101", false}, {"/0240101", false}, {"20240101junk", true},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidYmdText(text), valid) << text;
}

// The eight bytes are judged together: every byte value in every position, and pairs of non-digits
// (one below '0' beside a later one, bytes whose low seven bits are a digit), against the
// definition: eight digits of a calendar date.
TEST(ValidYmdTextTest, EveryByteInEveryPosition) {
    const auto byDefinition = [](const std::string& text) {
        for (const char c : text.substr(0, 8))
            if (c < '0' || c > '9') return false;
        return IsValidYmd(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                          std::stoi(text.substr(6, 2)));
    };
    const std::string sound = "20240229";
    for (std::size_t at = 0; at < 8; ++at) {
        for (int byte = 0; byte < 256; ++byte) {
            std::string text = sound;
            text[at] = static_cast<char>(byte);
            ASSERT_EQ(IsValidYmdText(text), byDefinition(text)) << at << " " << byte;
        }
    }
    const std::string odd = {'\0', ' ', '/', ':', '\x7f', '\x80', '\xb0', '\xb9', '\xff'};
    for (std::size_t first = 0; first < 8; ++first) {
        for (std::size_t second = first + 1; second < 8; ++second) {
            for (const char a : odd) {
                for (const char b : odd + "09") {
                    std::string text = sound;
                    text[first] = a;
                    text[second] = b;
                    ASSERT_FALSE(IsValidYmdText(text))
                        << first << " " << second << " " << int(a) << " " << int(b);
                }
            }
        }
    }
}

// Every month 00..13 and day 00..32 of years around the leap rules and the ends of the range: the
// text judgement and its reading as a date agree with the calendar and with the digits' values.
TEST(ValidYmdTextTest, EveryMonthAndDayOfLeapAndCommonYears) {
    for (const int year : {0, 1, 4, 1900, 1999, 2000, 2023, 2024, 2100, 2400, 9999}) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                char text[9];
                std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
                ASSERT_EQ(IsValidYmdText(text), IsValidYmd(year, month, day)) << text;
                ASSERT_EQ(YmdToDate(text), (Date{year, month, day})) << text;
            }
        }
    }
    // Bytes that are no digits count by their distance from '0', as in a shorter text.
    EXPECT_EQ(YmdToDate("2024:1/9"), (Date{2024, (':' - '0') * 10 + 1, ('/' - '0') * 10 + 9}));
    EXPECT_EQ(YmdToDate("2024:1/9junk"), YmdToDate("2024:1/9"));
    EXPECT_EQ(YmdToDate("202406"), (Date{2024, 6, 0}));
}

}  // namespace
}  // namespace tabrelo::value_test
