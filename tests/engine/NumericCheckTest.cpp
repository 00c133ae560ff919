// The numeric field check: finding, code, new value and the message part of the report line.
#include "ValueFixture.h"
#include "engine/NumberValues.h"
#include "support/EngineTestAccess.h"

namespace tabrelo::value_test {
namespace {

// Fixture that turns the number check on with code 7 for faulty numbers and code 8 for missing
// ones, so the expected code in each case shows which of the two the check chose.
class NumberCheckTest : public ValueCheckTest {
protected:
    NumberCheckTest() {
        settings.checkNumberErrors = true;
        settings.numberErrorCode = 7;
        settings.emptyNumberCode = 8;
    }

    // The report line after its field and value columns ("F|V:...|").
    static std::string MessagePart(const std::string& line) {
        // The search starts at index 2 to step over the "F|" prefix, so the first '|' it finds
        // closes the value column: in "F|V:12|{x}" it finds index 6 and the result is "{x}".
        const std::size_t valueEnd = line.find('|', 2);
        // Without this guard, npos + 1 would wrap to 0 and hand back the whole line, so an empty
        // report line is shown as "<no line>" instead.
        return valueEnd == std::string::npos ? std::string("<no line>") : line.substr(valueEnd + 1);
    }
};

// The three flags feed alignNumbers, checkDecimalPlaces and checkEmptyNumbers in that order; the
// last four fields are what the check must return.
struct NumberCase {
    const char* value;
    int decimals;
    bool infFmtNum, chkDcErr, chkNmErr2;
    bool finding;
    int code;
    const char* newValue;
    const char* message;  // nullptr: no line is built
};

TEST_F(NumberCheckTest, FindingCodeNewValueAndMessagePerClass) {
    // Blanks in N(6,2) with checkEmptyNumbers on give code 8 and "  0.00". With only alignNumbers
    // on, the same blanks build no line, yet the new value is still "  0.00". "12.7" in N(4,0) is
    // a finding only with alignNumbers, whose part shows it rounded to 13.
    const NumberCase cases[] = {
        {"      ", 2, false, false, true, true, 8, "  0.00", "{83 c=8 n=  <^R>0.00^> h=2020<^M>20202020^>}"},
        {"      ", 0, false, false, true, true, 8, "     0", "{83 c=8 n=     <^R>0^> h=2020202020<^M>20^>}"},
        {"      ", 2, true, false, false, false, 0, "  0.00", nullptr},
        {"12345", 2, true, false, false, true, 7, "12345", "{84 c=7 n= h=3132333435}{N4 45.00}"},
        {"12345", 2, false, true, false, true, 7, "12345", "{84 c=7 n= h=3132333435}{N2}"},
        {"   150", 2, false, true, false, false, 0, "   150", nullptr},
        {"12.0", 0, true, false, false, false, 0, "12.0", nullptr},
        {"12.7", 0, true, false, false, true, 7, "12.7", "{84 c=7 n= h=31322E37}{N4   13}"},
        {"12.7", 0, false, false, false, false, 0, "12.7", nullptr},
        {"12.345", 2, false, true, false, true, 7, "12.345", "{84 c=7 n= h=31322E333435}{N2}"},
        {"1234. ", 2, false, false, false, true, 0, "1234. ", "{38 c=0 n= h=}{N2}"},
        {"1234. ", 2, true, false, false, true, 0, "1234. ", "{38 c=0 n= h=}{N4 234.00}"},
        {"1.50  ", 2, false, true, false, false, 0, "1.50  ", nullptr},
        {"12  ", 0, true, false, false, false, 0, "  12", nullptr},
        {"12  ", 0, false, false, false, false, 0, "12  ", nullptr},
        {" 12,50", 2, false, false, false, true, 7, " 12050", "{83 c=7 n= 12050 h=203132<^M>2C^>3530}"},
        {"1.5A", 1, false, false, false, true, 7, " 1.5", "{83 c=7 n= 1.5 h=312E35<^M>41^>}"},
        {"   -", 0, false, false, false, true, 7, "  -0", "{83 c=7 n=  -0 h=2020202D}"},
        {"1..5  ", 2, true, false, false, true, 7, "  1.05", "{83 c=7 n=  1.05 h=31<^M>2E^>2E352020}"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string("[") + c.value + "] D=" + std::to_string(c.decimals));
        // The field width is taken from the value itself, so each value fills its field exactly
        // and ClassifyNumber sees the same width and decimals as the check.
        SetField('N', static_cast<int>(std::string(c.value).size()), c.decimals);
        settings.alignNumbers = c.infFmtNum;
        settings.checkDecimalPlaces = c.chkDcErr;
        settings.checkEmptyNumbers = c.chkNmErr2;
        // The class comes from ClassifyNumber rather than being written into the case, so each row
        // also depends on how that value is classified.
        const CheckResult r = Check(c.value, false, ClassifyNumber(c.value, c.decimals));
        EXPECT_EQ(r.Finding, c.finding);
        EXPECT_EQ(r.Code, c.code);
        EXPECT_EQ(r.NewValue, c.newValue);
        if (c.message == nullptr) {
            EXPECT_TRUE(r.ReportLine.empty()) << r.ReportLine;
        } else {
            EXPECT_EQ(MessagePart(r.ReportLine), c.message);
        }
    }
}

// A missing number (blanks, or the "*" other writers fill it with) is reported with its code either
// way; kept empty, it is written back as blanks and the line shows them as the new value. Any other
// faulty number is cleaned as before.
TEST_F(NumberCheckTest, MissingNumbersStayEmptyWhenKeptEmpty) {
    // Each row here adds a keepEmpty flag for keepEmptyValues; the other fields match NumberCase
    // without the decimal-place flag.
    struct Case {
        const char* value;
        int decimals;
        bool keepEmpty, infFmtNum, chkNmErr2;
        bool finding;
        int code;
        const char* newValue;
        const char* message;  // nullptr: no line is built
    } cases[] = {
        {"      ", 2, true, false, true, true, 8, "      ", "{83 c=8 n=  <^R>    ^> h=2020<^M>20202020^>}"},
        {"      ", 0, true, true, true, true, 8, "      ", "{83 c=8 n=     <^R> ^> h=2020202020<^M>20^>}"},
        {"      ", 2, true, true, false, false, 0, "      ", nullptr},
        {"      ", 2, false, false, true, true, 8, "  0.00", "{83 c=8 n=  <^R>0.00^> h=2020<^M>20202020^>}"},
        {"******", 2, true, false, true, true, 7, "      ", "{83 c=7 n=       h=<^M>2A^>2A2A2A2A2A}"},
        {"******", 0, true, true, false, true, 7, "      ", "{83 c=7 n=       h=<^M>2A^>2A2A2A2A2A}"},
        {"  ** ", 0, true, false, false, true, 7, "     ", "{83 c=7 n=      h=2020<^M>2A^>2A20}"},
        {"******", 2, false, false, true, true, 7, "     0", "{83 c=7 n=     0 h=<^M>2A^>2A2A2A2A2A}"},
        {"******", 2, false, true, true, true, 7, "  0.00", "{83 c=7 n=  0.00 h=<^M>2A^>2A2A2A2A2A}"},
        // Not a mark of a missing number: a "*" beside a digit or a point.
        {"**.*5", 2, true, false, false, true, 7, " 0.05", "{83 c=7 n= 0.05 h=<^M>2A^>2A2E2A35}"},
        {"  1*", 0, true, false, false, true, 7, "  10", "{83 c=7 n=  10 h=202031<^M>2A^>}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.value + "] D=" + std::to_string(c.decimals) +
                     (c.keepEmpty ? " kept" : ""));
        SetField('N', static_cast<int>(std::string(c.value).size()), c.decimals);
        // Kept empty, blanks or an all-"*" value are written back as blanks of the field's width.
        // A "*" beside a digit or a point is not such a mark, so "  1*" is cleaned to "  10".
        settings.keepEmptyValues = c.keepEmpty;
        settings.alignNumbers = c.infFmtNum;
        settings.checkEmptyNumbers = c.chkNmErr2;
        const CheckResult r = Check(c.value, false, ClassifyNumber(c.value, c.decimals));
        EXPECT_EQ(r.Finding, c.finding);
        EXPECT_EQ(r.Code, c.code);
        EXPECT_EQ(r.NewValue, c.newValue);
        if (c.message == nullptr) {
            EXPECT_TRUE(r.ReportLine.empty()) << r.ReportLine;
        } else {
            EXPECT_EQ(MessagePart(r.ReportLine), c.message);
        }
    }
}

TEST_F(NumberCheckTest, LayoutLineInTheRecordDisplay) {
    // In the record display, "12.0" in N(4,0) is passed with its class NumPointNoDec. Each setting
    // adds its own part: alignment gives "{N4   12}", decimal places "{N2}", and hex the value's
    // bytes after h=. With none of them on, the part is empty.
    operation = OpShowRecord;
    SetField('N', 4, 0);
    struct Case {
        bool infFmtNum, chkDcErr, hex;
        const char* message;
    } cases[] = {
        {true, false, false, "{38 c=0 n= h=}{N4   12}"},
        {false, true, false, "{38 c=0 n= h=}{N2}"},
        {false, false, true, "{38 c=0 n= h=31322E30}"},
        {false, false, false, ""},
    };
    for (const Case& c : cases) {
        settings.alignNumbers = c.infFmtNum;
        settings.checkDecimalPlaces = c.chkDcErr;
        EXPECT_EQ(MessagePart(Check("12.0", c.hex, NumPointNoDec).ReportLine), c.message);
    }
}

TEST_F(NumberCheckTest, ExplanationsWhileFindingsAreShown) {
    // With explanations shown, each class ends its line with its own tag. In N(6,2), "1.345" also
    // gets " FldLen:6", while "12.345", which fills the width, does not.
    settings.showExplanations = true;
    settings.checkDecimalPlaces = settings.checkEmptyNumbers = true;
    struct Case {
        const char* value;
        int fieldLength, decimals;
        const char* ending;
    } cases[] = {
        {" 1.5", 4, 0, "{x66}"},  {"1..5  ", 6, 2, "{x55}"}, {" 12,50", 6, 2, "{N1 4}"},
        {"      ", 6, 2, "{x1}"}, {"  150", 5, 2, "{x44}"},  {"150  ", 5, 2, "{x24}"},
        {"1.0 ", 4, 0, "{x26}"},  {"12.345", 6, 2, "{x33}"}, {"1.345", 6, 2, "{x33} FldLen:6"},
        {"1234. ", 6, 2, "{N2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SetField('N', c.fieldLength, c.decimals);
        operation = OpShowRecord;
        const std::string line = Check(c.value, false, ClassifyNumber(c.value, c.decimals)).ReportLine;
        // This guards the substr below: a line shorter than the expected ending fails here instead
        // of throwing out_of_range.
        ASSERT_GE(line.size(), std::string(c.ending).size());
        EXPECT_EQ(line.substr(line.size() - std::string(c.ending).size()), c.ending) << line;
    }
    // Once findings are no longer being shown, " 1.5" in N(4,0) gets the plain code-7 line ending
    // in "{N2}" and no explanation tag.
    showingErrors = false;
    SetField('N', 4, 0);
    EXPECT_EQ(MessagePart(Check(" 1.5", false, NumPointNoDec).ReportLine), "{84 c=7 n= h=20312E35}{N2}");
}

}  // namespace
}  // namespace tabrelo::value_test
