// Character and logical checks, the deletion flag, the check gates and the byte helpers.
#include "ValueFixture.h"
#include "engine/NumberValues.h"
#include "engine/ValueHelpers.h"

namespace tabrelo::value_test {
namespace {

using namespace std::string_literals;

// Codes 11 and 12 differ, so each case shows which check decided. Table1 maps NUL to '#' but 0x1F
// to 0x01, a byte that is still a control byte. Table2 maps every byte below 0x20 to '_'.
class CharCheckTest : public ValueCheckTest {
protected:
    CharCheckTest() {
        SetField('C', 5, 0);
        settings.nulCharacterCode = 11;
        settings.controlCharacterCode = 12;
        settings.recodingTable1[0x00] = '#';
        settings.recodingTable1[0x1F] = 0x01;  // Table1 may leave a control byte behind
        for (int b = 0; b < 0x20; ++b) settings.recodingTable2[static_cast<std::size_t>(b)] = '_';
    }
};

// A NUL goes through Table1 when NUL checks are on, and every other control byte through Table2.
// With both checks on, "ab\0\x1f" gives code 11: NUL becomes '#', and 0x1F becomes 0x01 through
// Table1, then '_' through Table2, giving "ab#_". A bell alone is not a finding when only NUL
// checks are on.
TEST_F(CharCheckTest, NulAndControlBytesAreReplacedThroughTheirTables) {
    struct Case {
        bool chkChrEr, chkChrEr2;
        std::string value;
        int code;
        std::string newValue;
        const char* shownValue;
    } cases[] = {
        {true, false, "ab\0cd"s, 11, "ab#cd", "V:ab<^R>?^>cd     |"},
        {true, false, "ab\acd"s, 0, "ab\acd", nullptr},
        {false, true, "ab\acd"s, 12, "ab_cd", "V:ab<^R>\a^>cd     |"},
        {false, true, "ab\0cd"s, 12, "ab_cd", "V:ab<^R>?^>cd     |"},
        {true, true, "a\tb\0c"s, 11, "a_b#c", "V:a?b<^R>?^>c     |"},
        {true, true, "ab\0\x1f"s, 11, "ab#_", "V:ab<^R>?^>\x1f      |"},
        {true, true, "abcde"s, 0, "abcde", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.value));
        settings.checkNulCharacters = c.chkChrEr;
        settings.checkControlCharacters = c.chkChrEr2;
        value = c.value;
        int numberClass = 0;
        // Ties the gate to the check: a value is due exactly when its check reports something.
        EXPECT_EQ(checks.FieldCheckDue(1, numberClass), c.code != 0);
        const CheckResult r = checks.CheckCharField(1, false);
        EXPECT_EQ(r.Code, c.code);
        EXPECT_EQ(r.Finding, c.code != 0);
        EXPECT_EQ(r.NewValue, c.newValue);
        if (c.shownValue != nullptr) {
            EXPECT_EQ(MessageKey(r.ReportLine), "33");
            EXPECT_NE(r.ReportLine.find(c.shownValue), std::string::npos) << r.ReportLine;
        } else {
            EXPECT_TRUE(r.ReportLine.empty());
        }
    }
}

// The s suffix keeps the leading NUL in the set of NUL, tab, LF, VT, FF and CR.
bool HasLineBreakingByte(const std::string& line) {
    return line.find_first_of("\0\t\n\v\f\r"s) != std::string::npos;
}

// Every byte value is placed at the third and the last position, in plain and hex display. Tables
// cleared to zeros make each replacement itself produce NULs.
TEST_F(CharCheckTest, NoByteValueBreaksTheReportLine) {
    settings.checkNulCharacters = settings.checkControlCharacters = true;
    settings.recodingTable1 = settings.recodingTable2 = {};  // tables that map everything to 0x00
    operation = OpShowRecord;                                // every line is built
    for (const int length : {5, 20}) {
        SetField('C', length, 0);
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(b);
            std::string bytes(static_cast<std::size_t>(length), 'x');
            bytes[2] = static_cast<char>(b);
            bytes.back() = static_cast<char>(b);
            for (const bool hex : {false, true}) {
                value = bytes;
                const CheckResult r = checks.CheckCharField(1, hex);
                EXPECT_FALSE(r.ReportLine.empty());
                EXPECT_FALSE(HasLineBreakingByte(r.ReportLine)) << ::testing::PrintToString(r.ReportLine);
            }
        }
    }
}

// The six bytes Y, N, T, F, ? and space give code 0. Each case pairs a replacement and a form with
// the byte an unreadable value turns into: replacement 0 gives "Y" with form 1 and "T" with form
// 0.
TEST_F(ValueCheckTest, LogicalValuesAndTheirReplacement) {
    SetField('L', 1, 0);
    settings.checkLogicals = true;
    settings.logicalErrorCode = 9;
    for (const char* valid : {"Y", "N", "T", "F", "?", " "}) {
        EXPECT_EQ(Check(valid).Code, 0) << valid;
    }
    struct Case {
        int defLogicFld, transfLogFld;
        const char* newValue;
    } cases[] = {{0, 1, "Y"}, {0, 0, "T"}, {1, 1, "N"}, {1, 2, "F"},
                 {2, 1, "?"}, {2, 0, "?"}, {3, 1, " "}, {7, 0, " "}};
    for (const Case& c : cases) {
        settings.logicalReplacement = c.defLogicFld;
        settings.logicalForm = c.transfLogFld;
        // Bytes that say neither true nor false.
        for (const std::string& value : {"x"s, "\0"s, "1"s, "*"s}) {
            SCOPED_TRACE(std::to_string(c.defLogicFld) + "/" + std::to_string(c.transfLogFld) + " " + value);
            const CheckResult r = Check(value);
            EXPECT_TRUE(r.Finding);
            EXPECT_EQ(r.Code, 9);
            EXPECT_EQ(r.NewValue, c.newValue);
            EXPECT_NE(r.ReportLine.find("V:<^R>"), std::string::npos);
        }
        // A lower-case letter is reported as faulty, but keeps its truth value whatever the default
        // and the form: a false never turns true.
        for (const auto& [lower, upper] : {std::pair{"y", "Y"}, {"n", "N"}, {"t", "T"}, {"f", "F"}}) {
            SCOPED_TRACE(std::to_string(c.defLogicFld) + "/" + std::to_string(c.transfLogFld) + " " + lower);
            const CheckResult r = Check(lower);
            EXPECT_TRUE(r.Finding);
            EXPECT_EQ(r.Code, 9);
            EXPECT_EQ(r.NewValue, upper);
            EXPECT_EQ(MessageKey(r.ReportLine), "33");
            EXPECT_NE(r.ReportLine.find(std::string("n=<^R>") + upper + "^>"), std::string::npos)
                << r.ReportLine;
        }
    }
    // With the check off, a lower-case value keeps its bytes and code 0.
    settings.checkLogicals = false;
    EXPECT_EQ(Check("t").Code, 0);
    EXPECT_EQ(Check("t").NewValue, "t");
}

// An unreadable three-byte value becomes the default letter padded with spaces to three bytes, as
// "TxY" becomes "T  ".
TEST_F(ValueCheckTest, LongerLogicalFieldKeepsItsLength) {
    SetField('L', 3, 0);
    settings.checkLogicals = true;
    settings.logicalReplacement = 0;
    EXPECT_EQ(Check("TxY").NewValue, "T  ");
    EXPECT_EQ(Check("T Y").Code, 0);
    // Lower-case letters alone are upper-cased in place; beside a byte that means nothing the
    // value is unreadable and gets the default.
    EXPECT_EQ(Check("n Y").NewValue, "N Y");
    EXPECT_EQ(Check("tf?").NewValue, "TF?");
    EXPECT_EQ(Check("nx ").NewValue, "T  ");
}

// A flag is faulty only when checked and neither space nor star. The repaired byte is a space when
// a faulty flag counts as live, else '*'. The effective byte also turns '*' into a space when
// deleted records are restored. Unchecked, '?' passes through as it is.
TEST(DeletionFlagTest, FaultyFlagIsRepairedAndRestoredByTheSettings) {
    struct Case {
        char byte;
        bool chkFrstEr, indDelInSp, restDelRec;
        bool faulty;
        char repaired, effective;
    } cases[] = {
        {' ', true, false, false, false, ' ', ' '}, {'*', true, false, false, false, '*', '*'},
        {'*', true, false, true, false, '*', ' '},  {'?', true, false, false, true, '*', '*'},
        {'?', true, true, false, true, ' ', ' '},   {'?', true, false, true, true, '*', ' '},
        {'?', false, true, false, false, '?', '?'}, {'\0', true, true, false, true, ' ', ' '},
    };
    for (const Case& c : cases) {
        PassSettings s;
        s.checkDeletionFlags = c.chkFrstEr;
        s.faultyDeletionFlagLive = c.indDelInSp;
        s.recoverDeletedRecords = c.restDelRec;
        const DeletionFlag flag = JudgeDeletionFlag(c.byte, s);
        SCOPED_TRACE(std::string(1, c.byte) + (c.chkFrstEr ? " chk" : "") + (c.indDelInSp ? " sp" : "") +
                     (c.restDelRec ? " rest" : ""));
        EXPECT_EQ(flag.Faulty, c.faulty);
        EXPECT_EQ(flag.Repaired, c.repaired);
        EXPECT_EQ(flag.Effective, c.effective);
    }
}

// numberClass starts at 99, so each case shows the gate always writes it: a class for N fields, 0
// for the others. A valid date is not due, while an impossible or blank one is.
TEST_F(ValueCheckTest, GatesLetCleanValuesThroughWithoutACheck) {
    struct Case {
        char type;
        int length, decimals;
        std::string value;
        bool due;
        int numberClass;
    } cases[] = {
        {'C', 4, 0, "ab\x01"s, true, 0},   {'C', 4, 0, "abcd", false, 0},
        {'L', 1, 0, "T", false, 0},        {'L', 1, 0, "x", true, 0},
        {'N', 6, 2, "  1.50", false, 0},   {'N', 6, 2, "1.50  ", false, -22},
        {'N', 6, 2, " 1,50 ", true, 3},    {'N', 6, 2, "      ", true, -1},
        {'F', 6, 2, "abc", false, 0},      {'M', 10, 0, "\0\0"s, false, 0},
        {'D', 8, 0, "20240101", false, 0}, {'D', 8, 0, "20240230", true, 0},
        {'D', 8, 0, "        ", true, 0},
    };
    settings.checkControlCharacters = settings.checkLogicals = settings.checkNumberErrors =
        settings.checkEmptyNumbers = settings.checkDateErrors = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " [" + c.value + "]");
        SetField(c.type, c.length, c.decimals);
        value = c.value;
        int numberClass = 99;
        EXPECT_EQ(checks.FieldCheckDue(1, numberClass), c.due);
        EXPECT_EQ(numberClass, c.numberClass);
    }
    // A field number outside the table is never checked and never crashes.
    int numberClass = 0;
    // Field 0 and field 2 lie outside the one-field table.
    EXPECT_FALSE(checks.FieldCheckDue(0, numberClass));
    EXPECT_FALSE(checks.FieldCheckDue(2, numberClass));
    // Checking field 7 returns the value unchanged.
    EXPECT_EQ(checks.CheckField(7, 0, true).NewValue, value);
}

TEST(ValueHelpersTest, ScanDateDigits) {
    // Blank and empty text give -1, and eight digits give 0. The other values are as listed, e.g.
    // 5 for the letter in "2024A101".
    const std::pair<const char*, int> cases[] = {{"        ", -1}, {"", -1},        {"20240101", 0},
                                                 {"  240101", 3},  {"2024A101", 5}, {"2024010 ", 8}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(ScanDateDigits(value), expected) << value;
}

// Records are scanned in blocks of many bytes: the first byte below 0x20 is found at every position
// of values longer than a block, with every kind of byte around it, and a second one after it
// never hides the first.
TEST(ValueHelpersTest, FirstControlBytePositionInLongValues) {
    for (const std::size_t length : {16u, 18u, 31u, 63u, 64u, 65u, 80u, 128u, 155u, 200u}) {
        for (const char filler : {' ', '~', '\x80', '\xff'}) {
            const std::string clean(length, filler);
            EXPECT_EQ(FirstCtrlPos(clean), 0) << length << " " << int(filler);
            for (std::size_t at = 0; at < length; ++at) {
                for (const char control : {'\0', '\x1f'}) {
                    std::string value = clean;
                    value[at] = control;
                    // A second control byte is set 17 positions later only when it fits. Otherwise
                    // the filler is written, so no wrap can place one before `at`.
                    value[(at + 17) % length] = at + 17 < length ? '\x05' : filler;
                    // Positions are 1-based, so a control byte at index 0 reports 1.
                    EXPECT_EQ(FirstCtrlPos(value), static_cast<int>(at) + 1) << length << " " << at;
                }
            }
        }
    }
}

TEST(ValueHelpersTest, BytePositionsAndTranslation) {
    // FirstNulPos is 1-based and returns 0 when there is no NUL: "ab\0c\0" gives 3.
    EXPECT_EQ(FirstNulPos("abc"), 0);
    EXPECT_EQ(FirstNulPos("ab\0c\0"s), 3);
    EXPECT_EQ(FirstCtrlPos("abc\x1f\0"s), 4);
    // 0x7F and 0xFF are not counted as control bytes.
    EXPECT_EQ(FirstCtrlPos(" ~\x7f\xff"), 0);
    // Long values are scanned a word at a time: every position, beside bytes of every range.
    for (const char filler : {' ', 'a', '\x7f', '\x80', '\xa0', '\xff'}) {
        const std::string clean(40, filler);
        EXPECT_EQ(FirstCtrlPos(clean), 0) << int(filler);
        for (std::size_t at = 0; at < clean.size(); ++at) {
            for (const char control : {'\0', '\x01', '\x1f'}) {
                std::string value = clean;
                value[at] = control;
                // A later control byte is always present, so the function must report the earlier
                // one. When `at` is the last index, 0x02 overwrites it and is itself the first.
                value.back() = '\x02';
                EXPECT_EQ(FirstCtrlPos(value), static_cast<int>(at) + 1) << at << " " << int(filler);
            }
        }
    }
    // DisplayTable maps NUL and 0x09 to 0x0D to '?' and every other byte to itself.
    for (int b = 0; b < 256; ++b) {
        const bool breaksLine = b == 0 || (b >= 0x09 && b <= 0x0D);
        EXPECT_EQ(DisplayTable()[static_cast<std::size_t>(b)], breaksLine ? '?' : b) << b;
    }
    EXPECT_EQ(TranslateBytes("a\0\n\x01"s, DisplayTable()), "a??\x01");
}

// Starts are 1-based and slices are cut at the record's end. "*ABCDEF" from 6 for 5 gives "EF". A
// start past the end, a start of 0 or a negative length gives an empty slice.
TEST(ValueHelpersTest, FieldSliceStaysInsideTheRecord) {
    const std::string record = "*ABCDEF";
    EXPECT_EQ(FieldSlice(record, 2, 3), "ABC");
    EXPECT_EQ(FieldSlice(record, 6, 5), "EF");
    EXPECT_EQ(FieldSlice(record, 8, 2), "");
    EXPECT_EQ(FieldSlice(record, 0, 2), "");
    EXPECT_EQ(FieldSlice(record, 2, -1), "");
}

TEST(ValueHelpersTest, PlaceholdersAreFilledOnceAndNeverInsideAValue) {
    // Each placeholder fills only its first occurrence in the template, and inserted text is not
    // scanned again. The first "<#1#>" becomes "<#2#>", which stays; the template's "<#2#>"
    // becomes "b"; the second "<#1#>" is left.
    EXPECT_EQ(FillPlaceholders("<#1#>-<#2#>-<#1#>", {{"<#1#>", "<#2#>"}, {"<#2#>", "b"}}), "<#2#>-b-<#1#>");
    EXPECT_EQ(FillPlaceholders("none", {{"<#1#>", "x"}}), "none");
}

}  // namespace
}  // namespace tabrelo::value_test
