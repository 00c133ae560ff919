// Whole report lines with their colour marks, built from templates shaped like the installed ones.
#include "ValueFixture.h"

namespace tabrelo::value_test {
namespace {

using namespace std::string_literals;

class ReportLineTest : public ValueCheckTest {
protected:
    // Templates mark colour with "<^X>"..."^>" pairs. The checks split the value and hex
    // placeholders into such pairs around the faulty byte, R in the value column and M in the hex
    // text.
    ReportLineTest() {
        texts.fieldHead = "<^N><#1#> <#2#><#3#><#4#>^>";
        texts.shownValue = "<^ni> Val:^><^A><#1#>^>";
        texts.faultyValue = "<^n> Err:<#1#> New:^><^G><#2#>^><^n><#X#>Hex:<#3#>^>";
        texts.hexValue = "<^n> Code:<#1#><#X#>Hex:<#3#>^>";
        texts.replacedValue = texts.faultyValue;
        settings.checkNulCharacters = settings.checkDateErrors = settings.checkNumberErrors = true;
        settings.nulCharacterCode = 11;
        settings.dateErrorCode = 3;
        settings.numberErrorCode = 7;
        // A NUL recodes to a blank, which the New column shows where the value column shows '?'.
        settings.recodingTable1[0] = ' ';
    }
};

TEST_F(ReportLineTest, CharacterFaultWithHexDigitsHighlighted) {
    SetField('C', 5, 0, "NAME");
    // The value column is padded to ten characters: "ab?cd" plus five blanks.
    EXPECT_EQ(Check("ab\0cd"s).ReportLine,
              "<^N>  1 NAME       C    5^>"
              "<^ni> Val:^><^A>ab^><^R>?^><^A>cd     ^>"
              "<^n> Err:11 New:^><^G>ab^><^R> ^><^G>cd^><^n>      Hex:6162^><^M>00^><^n>6364^>");
}

TEST_F(ReportLineTest, DateFaultWithALongHexText) {
    EXPECT_EQ(Check("20241300", true).ReportLine,
              "<^N>  1 FLD        D    8^>"
              "<^ni> Val:^><^A>202413^><^R>00^><^A>  ^>"
              "<^n> Err:3 New:^><^G>202412^><^R>01^><^G>^><^n>Hex:323032343133^><^M>3030^><^n>^>");
}

TEST_F(ReportLineTest, NumberFaultDoesNotHighlightTheNewValue) {
    SetField('N', 6, 2, "AMOUNT");
    // The faulty byte is the first point; the new value "  1.05" keeps the field's six bytes and
    // gets no R mark.
    EXPECT_EQ(Check("1..5  ", false, -55).ReportLine,
              "<^N>  1 AMOUNT     N  6.2^>"
              "<^ni> Val:^><^A>1^><^R>.^><^A>.5      ^>"
              "<^n> Err:7 New:^><^G>  1.05^><^n>    Hex:31^><^M>2E^><^n>2E352020^>");
}

TEST_F(ReportLineTest, CleanValuesInTheRecordDisplayWithAndWithoutHex) {
    operation = OpShowRecord;
    SetField('C', 4, 0, "CITY");
    EXPECT_EQ(Check("Oslo", false).ReportLine, "<^N>  1 CITY       C    4^><^ni> Val:^><^A>Oslo      ^>");
    EXPECT_EQ(Check("Oslo", true).ReportLine,
              "<^N>  1 CITY       C    4^><^ni> Val:^><^A>Oslo      ^><^n> Code:0        Hex:4F736C6F^>");
}

TEST_F(ReportLineTest, LongValuesAreShownTrimmedWithTheHighlightOnTheFaultyByte) {
    settings.checkNumberErrors = true;
    SetField('C', 14, 0);
    // The three leading blanks are dropped from the shown value, leaving "ab?cd" and its padding.
    const std::string line = Check("   ab\0cd      "s).ReportLine;
    EXPECT_NE(line.find("<^A>ab^><^R>?^><^A>cd     ^>"), std::string::npos) << line;
    // A long number with only blanks before its last 10 bytes shows those 10 bytes.
    SetField('N', 14, 2);
    // Class 14 marks byte 14, the 'A'; only blanks precede the last ten bytes, so "      1.5A" is
    // what is shown.
    const std::string number = Check("          1.5A", false, 14).ReportLine;
    EXPECT_NE(number.find("<^A>      1.5^><^R>A^><^A>^>"), std::string::npos) << number;
    // Class 11 marks byte 11, the '1' after nine blanks; the '7' in front keeps the value shown
    // from its first byte.
    const std::string crowded = Check("7         1.5A", false, 11).ReportLine;
    EXPECT_NE(crowded.find("<^A>7         ^><^R>1^><^A>.5A^>"), std::string::npos) << crowded;
}

TEST_F(ReportLineTest, PlaceholderAtTheStartOrWithoutSurroundingColour) {
    SetField('C', 3, 0);
    // Where no colour pair surrounds the value placeholder, the value is shown without marks,
    // while the hex text keeps its M pair in both layouts.
    texts.faultyValue = "<#2#>|<#3#>";
    texts.shownValue = "<#1#>|";
    EXPECT_EQ(Check("a\0c"s).ReportLine, "<^N>  1 FLD        C    3^>a?c       a c|61<^M>00^>63");
    texts.shownValue = "Val:<#1#>|";
    texts.faultyValue = "Hex <#3#>";
    EXPECT_EQ(Check("a\0c"s).ReportLine, "<^N>  1 FLD        C    3^>Val:a<^R>?^>c       |Hex 61<^M>00^>63");
}

TEST_F(ValueCheckTest, RecordHeadLine) {
    EXPECT_EQ(checks.RecordHeadLine(12, true), "{rec 12}{deleted}");
    // A record that is not deleted gets a rule of 68 dashes after its head.
    EXPECT_EQ(checks.RecordHeadLine(3, false), "{rec 3}" + std::string(68, '-'));
}

}  // namespace
}  // namespace tabrelo::value_test
