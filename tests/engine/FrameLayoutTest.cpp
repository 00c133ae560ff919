/*
 * Checks the header arithmetic used when reading a table file. It covers two-word record counts
 * and their cap against the record length, and the accepted field type letters. It also covers how
 * a field's length and decimals come from two descriptor bytes, and how the field count follows
 * from the header length, with its own offset for the versions marked as VFP.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "engine/DbfLayout.h"

namespace tabrelo {
namespace {

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// The count is the high word times 65536 plus the low word, each read low byte first, with a high
// word above 0x7FFF clamped to 0x7FFF: bytes 34 12 01 00 give 0x0001 * 65536 + 0x1234 = 0x11234.
TEST(FrameLayout, RecordCountReadsTwoWordsAndNeverGoesNegative) {
    struct Case {
        std::uint8_t bytes[4];
        std::int32_t expected;
    };
    const Case cases[] = {
        {{0x01, 0x00, 0x00, 0x00}, 1},
        {{0x34, 0x12, 0x01, 0x00}, 0x11234},
        {{0xFF, 0xFF, 0xFF, 0x7F}, Int32Max},
        {{0xFF, 0xFF, 0xFF, 0xFF}, Int32Max},        // high word 0xFFFF taken as 0x7FFF
        {{0x00, 0x00, 0x00, 0x80}, 0x7FFF * 65536},  // high word 0x8000 as well
    };
    for (const Case& c : cases) EXPECT_EQ(GetRecCount(c.bytes), c.expected) << c.expected;
    const std::uint8_t word[] = {0xFE, 0xCA};
    EXPECT_EQ(GetWord(word), 0xCAFE);
}

// The cap is Int32Max / length with integer division, so 2147483647 / 10 = 214748364; a smaller
// count passes unchanged and a zero length skips the cap.
TEST(FrameLayout, RecordCountIsCappedSoThatCountTimesLengthFitsInt32) {
    struct Case {
        std::int32_t count, length, expected;
    };
    const Case cases[] = {
        {Int32Max, 10, Int32Max / 10},
        {Int32Max / 10 + 1, 10, Int32Max / 10},
        {5, 10, 5},
        {Int32Max, 1, Int32Max},
        {100, 0, 100},  // no record length: nothing to cap by
    };
    for (const Case& c : cases) {
        const std::int32_t capped = CapRecCount(c.count, c.length);
        EXPECT_EQ(capped, c.expected) << c.count << " / " << c.length;
        // Widening to 64 bits keeps the check itself from overflowing.
        EXPECT_LE(static_cast<std::int64_t>(capped) * c.length, Int32Max);
    }
}

// All 256 byte values are tried, so any extra accepted letter shows up; 'c' is rejected, so the
// check is case-sensitive.
TEST(FrameLayout, ExactlyTheSixteenTypeLettersAreKnown) {
    std::set<char> known;
    for (int b = 0; b < 256; ++b) {
        if (IsKnownFieldType(static_cast<char>(b))) known.insert(static_cast<char>(b));
    }
    const std::string letters = "248BCDFGILMNPTVY";
    EXPECT_EQ(known, std::set<char>(letters.begin(), letters.end()));
    EXPECT_FALSE(IsKnownFieldType('\0'));
    EXPECT_FALSE(IsKnownFieldType('c'));
}

// Only 'C' joins the two bytes, as length byte plus 256 times decimals byte, and only 'N' keeps
// its decimals; the other listed types report zero.
TEST(FrameLayout, LengthAndDecimalsDependOnTheType) {
    struct Case {
        char type;
        std::uint8_t lengthByte, decimalsByte;
        std::int32_t length, decimals;
    };
    const Case cases[] = {
        {'C', 0x00, 0x01, 256, 0},  // the decimals byte is the high byte of a character length
        {'C', 0xFF, 0xFF, 65535, 0}, {'N', 10, 2, 10, 2}, {'F', 10, 2, 10, 0},
        {'D', 8, 3, 8, 0},           {'L', 1, 1, 1, 0},   {'M', 10, 7, 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldLengthOf(c.type, c.lengthByte, c.decimalsByte), c.length) << c.type;
        EXPECT_EQ(FieldDecimalsOf(c.type, c.decimalsByte), c.decimals) << c.type;
    }
}

// The expected counts fit (headerLength - 30) / 32 truncated toward zero, with 294 for VFP: 222
// gives 192 / 32 = 6, while 221 gives 5. A short VFP header goes negative, -101 / 32 = -3, and the
// minimum case is computed in 64 bits so it cannot wrap.
TEST(FrameLayout, FieldCountComesFromTheHeaderLengthInBothLayouts) {
    struct Case {
        std::int32_t headerLength;
        bool vfp;
        std::int32_t fields;
    };
    const Case cases[] = {
        {32 * 5 + 33, false, 5},
        {32 * 5 + 33 + 28, false, 5},
        {32 * 5 + 33 + 29, false, 6},
        {33, false, 0},
        {32 * 5 + 296, true, 5},
        {32 * 5 + 33, true, -3},
        {65535, false, 2047},
        {65535, true, 2038},
        {0, false, 0},
        {std::numeric_limits<std::int32_t>::min(), true,
         (std::numeric_limits<std::int32_t>::min() - 294LL) / 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldCountFromHeaderLength(c.headerLength, c.vfp), c.fields)
            << c.headerLength << " vfp " << c.vfp;
    }
    EXPECT_TRUE(IsVfpVersion(0x30) && IsVfpVersion(0x31) && IsVfpVersion(0x32));
    EXPECT_FALSE(IsVfpVersion(0x03) || IsVfpVersion(0x33) || IsVfpVersion(0xF5));
}

}  // namespace
}  // namespace tabrelo
