// Names as shown, and lines as the pane and the terminal read them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Utf8Text.h"

namespace tabrelo {
namespace {

TEST(Utf8Text, NamesKeepWellFormedLettersAndMarkBadBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"Müller файлы", "Müller файлы"},
        {"plain.dbf", "plain.dbf"},
        {"bad\xFF.dbf", "bad\xEF\xBF\xBD.dbf"},
        {"latin1 M\xFCller", "latin1 M\xEF\xBF\xBDller"},
        {"cut \xD0", "cut \xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    // Each malformed byte becomes U+FFFD (EF BF BD). The overlong pair gives two replacements and
    // the encoded surrogate gives three, one per byte, while the truncated D0 at the end gives
    // one.
    for (const auto& [name, shown] : cases) EXPECT_EQ(NameAsShown(name), shown) << name;
}

TEST(Utf8Text, LinesShowStrayBytesAsLatin1) {
    // A name in UTF-8 next to an 8-bit value (the display option off).
    const std::string line = "Müller/T.DBF \xCF\xF0";
    // Each shown character is paired with its byte offset in the line.
    std::vector<std::pair<char32_t, std::size_t>> seen;
    ForEachShownCharacter(line, [&](char32_t c, std::size_t at, std::size_t) { seen.emplace_back(c, at); });
    // M and ü take offsets 0 and 1-2, so l starts at 3. CF is not followed by a continuation byte,
    // so it is shown alone as Latin-1 U+00CF. F0 ends the line and becomes U+00F0 at byte 15, the
    // fifteenth character.
    ASSERT_EQ(seen.size(), 15u);
    EXPECT_EQ(seen[1].first, U'ü');
    EXPECT_EQ(seen[2].second, 3u);
    EXPECT_EQ(seen[13].first, U'\u00CF');
    EXPECT_EQ(seen[14].second, 15u);
    EXPECT_EQ(ShownAsUtf8(line), "Müller/T.DBF Ïð");
    // Stray bytes are turned into their Latin-1 characters, so the result is valid UTF-8 even when
    // the input is not.
    EXPECT_TRUE(IsValidUtf8(ShownAsUtf8("\xFF\xC3")));
}

TEST(Utf8Text, CutAtCharacterNeverEndsInsideACharacter) {
    const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC";
    struct Case {
        std::string text;
        std::size_t limit;
        std::string cut;
    };
    // The limit is in bytes. Two euro signs take 6 bytes, so a limit of 5 keeps one. For
    // "ab\x80\x80" with limit 3, the byte at 3 and the byte at 2 are both continuation bytes, so
    // the cut moves back to 1 and leaves "a".
    for (const Case& c :
         {Case{"abc", 5, "abc"}, Case{"abcdef", 3, "abc"}, Case{"a" + e, 2, "a"}, Case{"a" + e, 3, "a" + e},
          Case{euro + euro, 5, euro}, Case{euro, 0, ""}, Case{"ab\x80\x80", 3, "a"}}) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.limit));
        EXPECT_EQ(CutAtCharacter(c.text, c.limit), c.cut);
    }
}

}  // namespace
}  // namespace tabrelo
