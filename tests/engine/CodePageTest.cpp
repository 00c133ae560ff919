// Table text from its language-driver byte's code page into UTF-8, and the fallbacks.
#include <gtest/gtest.h>

#include "engine/CodePage.h"

namespace tabrelo {
namespace {

struct DriverCase {
    std::uint8_t driver;
    const char* raw;
    const char* shown;
};

TEST(CodePage, ValuesOfTheMainPagesShowAsTheirLetters) {
    const DriverCase cases[] = {
        {0x26, "\x8F\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0", "Привет мир"},  // cp866
        {0x65, "\xF0\xA6\xA8\xAA \xF1\xAB\xAA\xA0", "Ёжик ёлка"},       // cp866
        {0xC9, "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0", "Привет мир"},  // cp1251
        {0x64,
         "\x9D\xA2"
         "d\xAB \xBD\xA2\x88\x86",
         "Łódź Żółć"},                                                        // cp852
        {0xC8, "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD", "Příliš žluťoučký"},  // cp1250
        {0x03,
         "M\xFCller \x80 \x93"
         "fa\xE7"
         "ade\x94",
         "Müller € “façade”"},  // cp1252
        {0x57,
         "Stra\xDF"
         "e",
         "Straße"},  // cp1252
        {0x01,
         "Gr\x94\xE1"
         "e \xAB \xB0",
         "Größe ½ ░"},                                            // cp437
        {0xCB, "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1", "Καλημέρα"},   // cp1253
        {0xCA, "\xDDstanbul \xF0\xFC\xFE\xE7", "İstanbul ğüşç"},  // cp1254
        {0x6A, "\x80\x9F\xE3\xA4\x98", "Αθήνα"},                  // cp737
        {0x96, "\x8C\xEE\xF1\xEA\xE2\xE0", "Москва"},             // mac_cyrillic
    };
    for (const DriverCase& c : cases) {
        const ValueText values = ValueText::ForTable(true, 0, c.driver);
        EXPECT_TRUE(values.Converts());
        EXPECT_NE(values.Page(), 0) << "driver " << int(c.driver);
        EXPECT_EQ(values(c.raw), c.shown) << "driver " << int(c.driver);
    }
}

TEST(CodePage, BytesWithoutAPageShowAsLatin1) {
    // 0x00 names no page, 0xFE is unknown, 0x13 and 0x7A are double-byte pages, 0x69 (Mazovia)
    // has no table of ours.
    for (const std::uint8_t driver : {0x00, 0xFE, 0x13, 0x7A, 0x69}) {
        const ValueText values = ValueText::ForTable(true, 0, driver);
        EXPECT_EQ(values.Page(), 0) << int(driver);
        EXPECT_EQ(values("M\xFCller \xCF"), "Müller Ï") << int(driver);
    }
    EXPECT_EQ(CodePageOfDriver(0x13), 932);
    EXPECT_EQ(CodePageOfDriver(0x00), 0);
}

TEST(CodePage, OptionOffKeepsEveryByte) {
    const std::string raw("\xCF\xF0\x00\x7F\xFF", 5);
    const ValueText values = ValueText::ForTable(false, 1251, 0xC9);
    EXPECT_FALSE(values.Converts());
    EXPECT_EQ(values(raw), raw);
}

TEST(CodePage, TheUsersPageOverridesTheTablesByte) {
    // A cp866 table whose byte wrongly says 1251.
    EXPECT_EQ(ValueText::ForTable(true, 866, 0xC9)("\x8F\xE0\xA8\xA2\xA5\xE2"), "Привет");
    // A page we have no table for leaves Latin-1.
    EXPECT_EQ(ValueText::ForTable(true, 620, 0xC9)("\xCF"), "Ï");
}

TEST(CodePage, AsciiControlsAndUndefinedBytes) {
    const ValueText cp1252 = ValueText::FromPage(1252);
    // Bytes below 0x80 are never looked up; an undefined byte shows as U+FFFD.
    EXPECT_EQ(cp1252(std::string("a\x01?\x7F", 4)), std::string("a\x01?\x7F", 4));
    EXPECT_EQ(cp1252("\x81"), "\xEF\xBF\xBD");
    EXPECT_EQ(cp1252.CharacterOf(0x80), "€");
    EXPECT_EQ(ValueText::FromPage(864)("%"), "%");
}

TEST(CodePage, EveryUpperHalfHasOneCharacterPerByte) {
    for (const int page : {437,  737,  850,  852,  857,  860,  861,  862,  863,   864,   865,   866,  874,
                           1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 10000, 10006, 10007, 10029}) {
        const char16_t* upper = UpperHalfOfPage(page);
        ASSERT_NE(upper, nullptr) << page;
        for (int b = 0; b < 128; ++b) EXPECT_GE(upper[b], 0x80) << page << " byte " << (b + 0x80);
    }
}

}  // namespace
}  // namespace tabrelo
