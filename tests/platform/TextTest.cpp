/*
 * Checks the small text helpers: three trims that differ in the bytes they remove, placeholder
 * replacement, hexadecimal and decimal digits, padding and slicing that never reach outside the
 * text, the trailing path separator and the file-name time stamp.
 */
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/TimeText.h"

namespace tabrelo {
namespace {

// The three trims differ only in what they take away.
TEST(Text, EachTrimTakesAwayItsOwnBytes) {
    // The input, then the expected result of TrimSpaces, of TrimSpacesAndTabs and of
    // TrimBytesUpToBlank.
    struct Case {
        std::string text, spaces, spacesAndTabs, upToBlank;
    };
    // Tabs are removed only by the last two trims. Control bytes such as \x01, \r, \n and NUL are
    // removed only by TrimBytesUpToBlank. The explicit lengths keep the leading NUL of "\0x\0",
    // which would otherwise end the string at once.
    for (const Case& c :
         {Case{"  a b  ", "a b", "a b", "a b"}, Case{"\t a \t", "\t a \t", "a", "a"},
          Case{std::string("\x01 a\r\n", 5), std::string("\x01 a\r\n", 5), std::string("\x01 a\r\n", 5), "a"},
          Case{"    ", "", "", ""}, Case{"", "", "", ""},
          Case{std::string("\0x\0", 3), std::string("\0x\0", 3), std::string("\0x\0", 3), "x"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TrimSpaces(c.text), c.spaces);
        // The view form must trim exactly as the copying form does.
        EXPECT_EQ(std::string(TrimSpacesView(c.text)), c.spaces);
        EXPECT_EQ(TrimSpacesAndTabs(c.text), c.spacesAndTabs);
        EXPECT_EQ(TrimBytesUpToBlank(c.text), c.upToBlank);
    }
}

TEST(Text, PlaceholdersAreReplacedOnceAndByTheirWholeMark) {
    // Every "<#1#>" is replaced, and the inserted text is not searched again for marks.
    EXPECT_EQ(ReplacePlaceholder("a<#1#>b<#1#>", "x", 1), "axbx");
    EXPECT_EQ(ReplacePlaceholder("<#1#>", "<#1#>", 1), "<#1#>") << "an inserted value is not replaced again";
    // Only the whole mark counts: "<#10#>" begins like "<#1" but is left alone when 1 is asked
    // for.
    EXPECT_EQ(ReplacePlaceholder("<#10#><#1#>", "x", 1), "<#10#>x");
    EXPECT_EQ(ReplacePlaceholder("no mark", "x", 2), "no mark");
    EXPECT_EQ(ReplacePlaceholder("", "x", 1), "");
}

TEST(Text, HexadecimalDigits) {
    EXPECT_EQ(HexByte(0), "00");
    EXPECT_EQ(HexByte(0xAB), "AB");
    // 0x1FF keeps only its low byte, 0xFF.
    EXPECT_EQ(HexByte(0x1FF), "FF") << "only the low byte";
    // Each byte gives two upper-case digits. The length 3 keeps the leading NUL in the input.
    EXPECT_EQ(HexBytes(std::string("\x00\x7F\xFF", 3)), "007FFF");
    EXPECT_EQ(HexBytes(""), "");
    for (const char c : std::string("09afAF")) EXPECT_TRUE(IsHexDigit(c)) << c;
    // These are the characters just outside each digit range: '/' before '0', ':' after '9', '@'
    // before 'A' and '`' before 'a', plus 'g' and a space.
    for (const char c : std::string("gG/:@` ")) EXPECT_FALSE(IsHexDigit(c)) << c;
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    EXPECT_EQ(Decimal(-42), "-42");
}

// Padding never shortens, and a slice past the end is empty rather than out of range.
TEST(Text, PaddingAndSlicesStayInsideTheText) {
    // The width is a minimum, so text already that long comes back unchanged.
    EXPECT_EQ(PadLeft("7", 3), "  7");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    EXPECT_EQ(PadLeft("long", 2), "long");
    EXPECT_EQ(PadRight("long", 0), "long");
    // A NUL counts as one byte of width, so one space is enough to reach two.
    EXPECT_EQ(PadRight(std::string("\0", 1), 2), std::string("\0 ", 2));
    EXPECT_EQ(Slice("abcdef", 2, 3), "cde");
    EXPECT_EQ(Slice("abcdef", 4), "ef");
    // A count that runs past the end stops at the end, and a start at or beyond the length gives
    // an empty string.
    EXPECT_EQ(Slice("abc", 1, 99), "bc");
    EXPECT_EQ(Slice("abc", 3, 1), "");
    EXPECT_EQ(Slice("", 7), "");
    EXPECT_TRUE(IsAsciiDigit('0') && IsAsciiDigit('9'));
    // '\xB2' is a byte above ASCII, so it is not a digit even though it may stand for a digit in
    // some code page.
    EXPECT_FALSE(IsAsciiDigit('/') || IsAsciiDigit(':') || IsAsciiDigit('\xB2'));
}

// The separator added is the system's own; one already there, of either kind the system takes, stays.
TEST(Paths, FolderGetsOneTrailingSeparator) {
    // The expected values use PathSeparator, so the same checks hold on every system.
    const std::string separator(1, PathSeparator());
    EXPECT_EQ(WithTrailingSeparator("/data"), "/data" + separator);
    EXPECT_EQ(WithTrailingSeparator("/data/"), "/data/");
    // An empty folder becomes the separator alone.
    EXPECT_EQ(WithTrailingSeparator(""), separator);
}

TEST(TimeText, StampHasTwoDigitsEach) {
    DateTime moment;
    moment.date = {2026, 3, 4};
    moment.hour = 5;
    moment.minute = 6;
    moment.second = 7;
    // The stamp is an underscore, the year's last two digits, the month and the day, then an
    // underscore and the hour, minute and second, each padded to two digits.
    EXPECT_EQ(FileNameStamp(moment), "_260304_050607");
}

}  // namespace
}  // namespace tabrelo
