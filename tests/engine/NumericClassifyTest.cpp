// Classification of numeric values and the gates that decide which classes are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/NumberValues.h"

namespace tabrelo {
namespace {

using namespace std::string_literals;

// The byte-by-byte reading the word-at-a-time classifier replaced, kept as the judge of its results.
int ReferenceClassify(std::string_view value, int decimals) {
    const int d = std::max(decimals, 0);
    const std::size_t n = value.size();
    std::size_t k = 0;
    while (k < n && value[k] == ' ') ++k;
    if (k == n) return NumBlank;
    if (value[k] == '-') {
        ++k;
        std::size_t next = k;
        while (next < n && value[next] == ' ') ++next;
        if (next == n) return static_cast<int>(n) + 1;
    }
    int points = 0;
    for (; k < n; ++k) {
        const char c = value[k];
        if (c >= '0' && c <= '9') continue;
        if (c == '.') {
            ++points;
        } else if (c == ' ') {
            break;
        } else {
            return static_cast<int>(k) + 1;
        }
    }
    const bool trailingBlanks = k < n;
    for (; k < n; ++k) {
        if (value[k] != ' ') return static_cast<int>(k) + 1;
    }
    if (points > 1) return NumManyPoints;
    if (trailingBlanks) {
        if (points == 0) return d == 0 ? NumLeftAligned : NumTrailNoPoint;
        return d == 0 ? NumTrailPointNoDec : NumLeftAligned;
    }
    if (points == 0) return d == 0 ? NumValid : NumNoPoint;
    if (d == 0) return NumPointNoDec;
    const auto pointAt = static_cast<long long>(n) - d;
    return pointAt >= 1 && value[static_cast<std::size_t>(pointAt - 1)] == '.' ? NumValid : NumPointMisplaced;
}

// The classifier is handed a slice of a record: it must not look past the slice. Each value is
// copied to the end of a buffer of its own, so a read past it is a read past the allocation.
int ClassifyAlone(const std::string& value, int decimals) {
    const std::vector<char> alone(value.begin(), value.end());
    return ClassifyNumber(std::string_view(alone.data(), alone.size()), decimals);
}

// Bytes of every kind the classifier tells apart, and their neighbours: digits and the bytes
// around them, blank, signs, point, comma, exponent letters, NUL, control bytes, and high bytes
// whose low seven bits look like a digit, a blank, a minus or a point.
const std::string kByteKinds =
    "0159/: -+.,eE\0\t\r\x7f\x80\xa0\xad\xae\xb0\xb9\xba"
    "A\xff"s;

// Valid numbers of every width and number of decimals: right-aligned, with and without a minus,
// and filling the whole width.
std::vector<std::pair<std::string, int>> ValidTemplates(std::size_t maxWidth) {
    std::vector<std::pair<std::string, int>> templates;
    for (std::size_t width = 1; width <= maxWidth; ++width) {
        for (int decimals = 0; decimals < static_cast<int>(width); ++decimals) {
            const std::string fraction = decimals > 0 ? "." + std::string(decimals, '7') : "";
            const std::size_t room = width - fraction.size();
            for (std::size_t digits = room; digits >= 1 && digits + 3 >= room; --digits) {
                std::string number = std::string(digits, '0');
                for (std::size_t i = 0; i < digits; ++i) number[i] = static_cast<char>('1' + (i * 3) % 9);
                const std::string body = number + fraction;
                templates.emplace_back(std::string(width - body.size(), ' ') + body, decimals);
                if (digits + 1 <= room && digits + 1 < width)
                    templates.emplace_back(std::string(width - body.size() - 1, ' ') + "-" + body, decimals);
            }
            if (decimals > 0) templates.emplace_back(std::string(room, ' ') + fraction, decimals);
        }
    }
    return templates;
}

// Calls `visit` with every value of minLength..maxLength bytes drawn from `alphabet`; stops at the
// first fatal failure.
template <typename Visit>
void ForEachValueOver(const std::string& alphabet, std::size_t minLength, std::size_t maxLength,
                      Visit visit) {
    for (std::size_t length = minLength; length <= maxLength; ++length) {
        std::string value(length, ' ');
        std::size_t combinations = 1;
        for (std::size_t i = 0; i < length; ++i) combinations *= alphabet.size();
        for (std::size_t n = 0; n < combinations; ++n) {
            std::size_t rest = n;
            for (std::size_t i = 0; i < length; ++i, rest /= alphabet.size())
                value[i] = alphabet[rest % alphabet.size()];
            visit(value);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(NumericClassifyTest, SameAsTheByteByByteReadingForShortValues) {
    const std::string alphabet = " -.05x\0\xb0"s;
    int compared = 0;
    ForEachValueOver(alphabet, 0, 5, [&](const std::string& value) {
        for (int decimals = -1; decimals <= static_cast<int>(value.size()) + 1; ++decimals) {
            ++compared;
            ASSERT_EQ(ClassifyAlone(value, decimals), ReferenceClassify(value, decimals))
                << ::testing::PrintToString(value) << " D=" << decimals;
        }
    });
    EXPECT_GT(compared, 200000);
}

// Every byte kind in every position of valid numbers of 1..20 bytes and every number of
// decimals, judged with the field's own decimals and one more and one fewer.
TEST(NumericClassifyTest, SameAsTheByteByByteReadingForEveryByteInEveryPosition) {
    int valid = 0, compared = 0;
    for (const auto& [number, decimals] : ValidTemplates(20)) {
        ASSERT_EQ(ClassifyAlone(number, decimals), NumValid) << "[" << number << "] " << decimals;
        for (std::size_t at = 0; at < number.size(); ++at) {
            for (const char kind : kByteKinds) {
                std::string value = number;
                value[at] = kind;
                for (const int d : {decimals - 1, decimals, decimals + 1}) {
                    const int expected = ReferenceClassify(value, d);
                    valid += expected == NumValid;
                    ++compared;
                    ASSERT_EQ(ClassifyAlone(value, d), expected)
                        << ::testing::PrintToString(value) << " D=" << d;
                }
            }
        }
    }
    EXPECT_GT(valid, 10000);
    EXPECT_GT(compared, 500000);
}

// Random values of 0..80 bytes (past the 64 the word reading covers), mostly from the bytes a
// number is made of, some with two or three faults, and the widest widths a descriptor can give.
TEST(NumericClassifyTest, SameAsTheByteByByteReadingForRandomValues) {
    std::mt19937 random(18);
    const std::string common = "  0123456789.-"s;
    const auto pick = [&random](const std::string& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    const auto templates = ValidTemplates(20);
    int valid = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string value;
        int decimals = 0;
        if (round % 2 == 0) {
            std::tie(value, decimals) = templates[random() % templates.size()];
            const int changes = 1 + static_cast<int>(random() % 3);
            for (int c = 0; c < changes; ++c)
                value[random() % value.size()] = pick(random() % 2 ? common : kByteKinds);
        } else {
            const std::size_t length = round % 101 == 1 ? 200 + random() % 56 : random() % 81;
            for (std::size_t i = 0; i < length; ++i)
                value += random() % 8 == 0 ? pick(kByteKinds) : pick(common);
            if (random() % 2)
                value.replace(0, std::min(value.size(), std::size_t{random() % 24}), random() % 24, ' ');
            decimals = static_cast<int>(random() % 24) - 2;
        }
        const int expected = ReferenceClassify(value, decimals);
        valid += expected == NumValid;
        ASSERT_EQ(ClassifyAlone(value, decimals), expected)
            << ::testing::PrintToString(value) << " D=" << decimals;
    }
    EXPECT_GT(valid, 1000);
}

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
        PassSettings s;
        s.checkNumberErrors = c.chkNmErr;
        s.checkDecimalPlaces = c.chkDcErr;
        s.checkEmptyNumbers = c.chkNmErr2;
        s.alignNumbers = c.infFmtNum;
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
    ForEachValueOver(alphabet, 1, 6, [&](const std::string& value) {
        for (int decimals = 0; decimals <= 3; ++decimals) {
            const bool expected = validByDefinition(value, decimals);
            valid += expected;
            EXPECT_EQ(ClassifyNumber(value, decimals) == NumValid, expected)
                << "[" << value << "] " << decimals;
        }
    });
    EXPECT_GT(valid, 50);
}

}  // namespace
}  // namespace tabrelo
