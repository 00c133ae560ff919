// Classification of numeric values and the gates that decide which classes are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/NumberValues.h"

namespace tabrelo {
namespace {

using namespace std::string_literals;

TEST(NumericClassifyTest, EveryClass) {
    struct Case {
        std::string value;
        int decimals;
        int numberClass;
    } cases[] = {
        // N(6,2)
        {"  1.50", 2, 0},
        {"-12.50", 2, 0},
        {"1.50  ", 2, -22},
        {"  1.5 ", 2, -22},
        {"150   ", 2, -24},
        {"   150", 2, -44},
        {"12.345", 2, -33},
        {"1.2000", 2, -33},
        {"1..5  ", 2, -55},
        {"1.5.  ", 2, -55},
        {"1.2.34", 2, -55},
        {"      ", 2, -1},
        {" 1.5 0", 2, 6},
        {"+12.50", 2, 1},
        {"+1.50 ", 2, 1},
        {" 12,50", 2, 4},
        {"1-2.50", 2, 2},
        {"--1.50", 2, 2},
        // N(4,0)
        {"  12", 0, 0},
        {"12  ", 0, -22},
        {"1.0 ", 0, -26},
        {" 1.5", 0, -66},
        {"   -", 0, 5},
        {"-   ", 0, 5},
        {"  -5", 0, 0},
        {"12 3", 0, 4},
        {"\0\0\0\0"s, 0, 1},
        {"12\x0d\x0a", 0, 3},
        // N(4,1)
        {"1.5A", 1, 4},
        {"12.5", 1, 0},
        // Degenerate widths and decimals.
        {"", 0, -1},
        {"5", 3, -44},
        {".", 3, -33},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyNumber(c.value, c.decimals), c.numberClass)
            << ::testing::PrintToString(c.value) << " D=" << c.decimals;
    }
}

TEST(NumericClassifyTest, GatesOfThePasses) {
    struct Case {
        bool chkNmErr, chkDcErr, chkNmErr2, infFmtNum;
        int numberClass;
        bool due;
    } cases[] = {
        {false, false, false, true, -55, false},  // no number check on: nothing runs
        {true, false, false, false, 0, false},   {true, false, false, false, -1, false},
        {true, false, true, false, -1, true},    {true, false, false, false, -22, false},
        {true, false, false, false, -24, false}, {true, false, false, false, -33, false},
        {true, false, false, false, -44, false}, {false, true, false, false, -44, true},
        {true, false, false, false, -26, true},  {true, false, false, false, -66, true},
        {true, false, false, false, -55, true},  {true, false, false, false, 3, true},
        {true, false, false, true, -1, true},    {true, false, false, true, -22, true},
        {true, false, false, true, 0, false},
    };
    for (const Case& c : cases) {
        TSettingsSnapshot s;
        s.ChkNmErr = c.chkNmErr;
        s.ChkDcErr = c.chkDcErr;
        s.ChkNmErr2 = c.chkNmErr2;
        s.InfFmtNum = c.infFmtNum;
        EXPECT_EQ(NumberCheckDue(s, c.numberClass), c.due)
            << c.numberClass << (c.chkNmErr ? " nm" : "") << (c.chkDcErr ? " dc" : "")
            << (c.chkNmErr2 ? " nm2" : "") << (c.infFmtNum ? " fmt" : "");
    }
}

// The one-pass reading calls a value valid exactly when its shape says so: every value of up to six
// bytes from the bytes that matter, for 0 to 3 decimals, against the shape rules read straight
// from the definition (a valid value is blanks, an optional minus, then
// digits with exactly one point before the last `decimals` digits, or none without decimals).
TEST(NumericClassifyTest, ValidExactlyForRightAlignedShapes) {
    const std::string alphabet = " -.0x";
    const auto validByDefinition = [](const std::string& v, int decimals) {
        std::size_t k = v.find_first_not_of(' ');
        if (k == std::string::npos) return false;
        if (v[k] == '-') ++k;
        const std::string rest = v.substr(k);
        if (rest.empty() || rest.find_first_not_of("0123456789.") != std::string::npos) return false;
        const auto points = std::count(rest.begin(), rest.end(), '.');
        if (decimals == 0) return points == 0;
        return points == 1 && rest.size() >= static_cast<std::size_t>(decimals) + 1 &&
               rest[rest.size() - static_cast<std::size_t>(decimals) - 1] == '.';
    };
    int valid = 0;
    for (std::size_t length = 1; length <= 6; ++length) {
        std::string value(length, ' ');
        std::size_t combinations = 1;
        for (std::size_t i = 0; i < length; ++i) combinations *= alphabet.size();
        for (std::size_t n = 0; n < combinations; ++n) {
            std::size_t rest = n;
            for (std::size_t i = 0; i < length; ++i, rest /= alphabet.size())
                value[i] = alphabet[rest % alphabet.size()];
            for (int decimals = 0; decimals <= 3; ++decimals) {
                const bool expected = validByDefinition(value, decimals);
                valid += expected;
                EXPECT_EQ(ClassifyNumber(value, decimals) == NumValid, expected)
                    << "[" << value << "] " << decimals;
            }
        }
    }
    EXPECT_GT(valid, 50);
}

}  // namespace
}  // namespace tabrelo
