// Layout repair, cleaning and printing of numbers.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "engine/NumberValues.h"

namespace tabrelo {
namespace {

// Each case's width is the length of its value text: "12345" has width 5, so "12345.00" keeps only
// its last five characters, "45.00", with outcome 1. "   150" fits as "150.00" with outcome 0. In
// these cases, outcome 2 goes with rounding kept decimals ("12.345" to " 12.35") and outcome 3
// with rounding to a whole number ("12.7" to "  13").
TEST(NumericFormatTest, FormatNumberOutcomes) {
    // One call and what it must give: the raw field text, its decimal count and class, then the
    // expected text and outcome code.
    struct Case {
        const char* value;
        int decimals;
        int numberClass;
        const char* formatted;
        int outcome;
    } cases[] = {
        {"12345", 2, -44, "45.00", 1},
        {"  1500", 2, -44, "500.00", 1},
        {"   150", 2, -44, "150.00", 0},
        {"     0", 2, -44, "  0.00", 0},
        {"12.7", 0, -66, "  13", 3},
        {" 1.5", 0, -66, "   2", 3},
        {"12.0", 0, -66, "  12", 0},
        {"0.0 ", 0, -26, "   0", 0},
        {"1.50  ", 2, -22, "  1.50", 0},
        {"1234. ", 2, -22, "234.00", 1},
        {"-007.50", 2, 0, "  -7.50", 0},
        {"12.345", 2, -33, " 12.35", 2},
        {"1.2000", 2, -33, "  1.20", 0},
        {"123.4", 2, -33, "23.40", 1},
        {"000   ", 0, -22, "     0", 0},
        {"12  ", 0, -22, "  12", 0},
        {"-   ", 0, 5, "   0", 0},
        // A negative zero is printed with its sign, so a valid "-0.00" comes out as it went in.
        {"-0.00", 2, 0, "-0.00", 0},
        {" -.00", 2, 0, "-0.00", 0},
        {"  .5", 1, 0, " 0.5", 0},
        {"", 0, -1, "", 0},
    };
    for (const Case& c : cases) {
        // Names the input value in any failure, because the loop body is shared by every case.
        SCOPED_TRACE(c.value);
        const FormattedNumber f = FormatNumber(c.value, c.decimals, c.numberClass);
        EXPECT_EQ(f.Value, c.formatted);
        EXPECT_EQ(f.Outcome, c.outcome);
    }
}

// In these cases the result keeps the width of the input. A comma becomes a digit (" 12,50" gives
// " 12050"), and an inner sign becomes one too ("-1-2" gives "-102"). With two dots, as in
// "1.2.34", the dot two places from the right stays and the other becomes 0. With the format flag
// on, the text is also reprinted with its decimals, so "A.BC" ends as "0.00" rather than "  0.".
TEST(NumericFormatTest, CleanNumber) {
    struct Case {
        const char* value;
        int decimals;
        const char* plain;      // InfFmtNum off
        const char* formatted;  // InfFmtNum on
    } cases[] = {
        {" 12,50", 2, " 12050", "050.00"}, {"1.5A", 1, " 1.5", " 1.5"},
        {"   -", 0, "  -0", "  -0"},       {"-", 0, "-0", "0"},
        {"1..5  ", 2, "  1.05", "  1.05"}, {"12 34 ", 0, "    12", "    12"},
        {"-1-2  ", 0, "  -102", "  -102"}, {"00012A", 0, "   120", "   120"},
        {"+5    ", 0, "     5", "     5"}, {"A.BC", 2, "  0.", "0.00"},
        {"1.2.34", 2, "102.34", "102.34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CleanNumber(c.value, c.decimals, false), c.plain);
        EXPECT_EQ(CleanNumber(c.value, c.decimals, true), c.formatted);
    }
    // The length is given so that all three NUL bytes reach the call; a plain literal would end at
    // the first one.
    EXPECT_EQ(CleanNumber(std::string("\0\0\0", 3), 0, false), "  0");
}

TEST(NumericFormatTest, StripZeros) {
    const std::pair<const char*, const char*> lead[] = {{"-007.50", "-7.50"}, {"000", ""},    {"0.5", ".5"},
                                                        {"-000", "-"},        {"100", "100"}, {"", ""}};
    // An all-zero text strips to nothing, while a sign stays ("-000" gives "-").
    for (const auto& [text, stripped] : lead) EXPECT_EQ(StripLeadZeros(text), stripped) << text;
    const std::pair<const char*, const char*> trail[] = {
        {"1.500", "1.5"}, {"12.", "12."}, {"000", ""}, {"", ""}};
    // The decimal point itself stays, so "12." is left as it is.
    for (const auto& [text, stripped] : trail) EXPECT_EQ(StripTrailZeros(text), stripped) << text;
}

// The rounding works on the decimal text, not on a double. A double holds "2.675" as slightly
// less, so "%.2f" would print 2.67 where this gives 2.68. The 20-digit integer is beyond what a
// double holds exactly. A width too small keeps the rightmost characters, and a width of 0 gives
// an empty string.
TEST(NumericFormatTest, PrintFixedKeepsEveryDigitAndRoundsTheWayTheNumberIsWritten) {
    EXPECT_EQ(PrintFixed("12345678901234567891", 20, 0), "12345678901234567891");
    EXPECT_EQ(PrintFixed("2.675", 6, 2), "  2.68");
    EXPECT_EQ(PrintFixed("-2.675", 6, 2), " -2.68");
    EXPECT_EQ(PrintFixed("9.995", 6, 2), " 10.00");
    EXPECT_EQ(PrintFixed("-0.001", 6, 2), " -0.00");
    EXPECT_EQ(PrintFixed("-0", 4, 0), "  -0");
    EXPECT_EQ(PrintFixed("-.", 4, 1), " 0.0");
    EXPECT_EQ(PrintFixed("12345", 5, 2), "45.00");
    EXPECT_EQ(PrintFixed("1", 0, 0), "");
}

// Away from a tie, the result is what the C library prints with "%*.*f".
TEST(NumericFormatTest, PrintFixedAgreesWithTheCLibraryAwayFromTies) {
    // Makes snprintf and stod use '.' as the decimal point, which the generated texts rely on.
    std::setlocale(LC_NUMERIC, "C");
    unsigned seed = 12345;
    // A fixed-seed linear congruential generator, so every run checks the same 2000 numbers.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int n = 0; n < 2000; ++n) {
        const int decimals = static_cast<int>(next() % 5);
        // Now and then a whole part of 0, so that negative numbers also round to zero.
        const long long whole = n % 5 == 0 ? 0 : 1 + static_cast<long long>(next() % 1000000);
        std::string text = (n % 3 == 0 ? "-" : "") + std::to_string(whole) + ".";
        for (int d = 0; d < decimals; ++d) text += static_cast<char>('0' + next() % 10);
        // A tail of exactly 500 would be a tie at the last kept decimal, so it is moved to 501;
        // any other tail is at least one step away from a tie.
        const int beyond = static_cast<int>(next() % 1000);  // three more digits, never a tie
        char tail[8];
        std::snprintf(tail, sizeof tail, "%03d", beyond == 500 ? 501 : beyond);
        text += tail;
        // The widest text has a sign, seven whole digits, a point and four decimals, 13
        // characters, so 14 never truncates.
        const int width = 14;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%*.*f", width, decimals, std::stod(text));
        EXPECT_EQ(PrintFixed(text, width, decimals), expected) << text;
    }
}

}  // namespace
}  // namespace tabrelo
