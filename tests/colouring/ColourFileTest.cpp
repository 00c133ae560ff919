/*
 * Tests the colour-file reader. ColourFileField selects one "|"-separated field of a line.
 * ApplyColourFileLine turns a line into either a keyword entry or a class style.
 * ApplyColourFileText splits a file on any line ending and applies the lines in order.
 * ReadColourFile returns the raw bytes, or an error when the path cannot be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colouring/ColourFile.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// Fields are counted from 1. A field number past the end repeats the last field, so "a|b|c" field
// 5 is "c", and an empty last field stays empty: "a|b|" field 9 is "".
TEST(ColourFileField, MissingFieldsRepeatTheLastOne) {
    struct Case {
        std::string line;
        std::size_t n;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"a|b|c", 1, "a"}, {"a|b|c", 3, "c"}, {"a|b|c", 5, "c"}, {"a", 4, "a"},
        {"", 2, ""},       {"a||c", 2, ""},   {"a|b|", 3, ""},   {"a|b|", 9, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourFileField(c.line, c.n), c.expected) << c.line << " field " << c.n;
}

// An entry holds word, colour, scope, style and boundary, in field order. Colour and scope are
// kept as written, even in lower case.
TEST(ApplyColourFileLine, KeywordLinesBecomeEntries) {
    struct Case {
        std::string line;
        KeywordEntry expected;
    };
    const std::vector<Case> cases{
        {"Error|R|A|BI|W", {"Error", "R", "A", "Y", "W"}},
        {"Error|r|R|ib|W", {"Error", "r", "R", "Y", "W"}},
        {"Word|G|C|b|A", {"Word", "G", "C", "B", "A"}},
        {"Word|G|C|xi|A", {"Word", "G", "C", "I", "A"}},
        {"Word|G|C|N|A|extra", {"Word", "G", "C", "N", "A"}},
        {"Word|G", {"Word", "G", "G", "N", "G"}},
        {"<@!@>|A|A|N|A", {"|", "A", "A", "N", "A"}},
        {"a<@!@>b<@!@>|A|A|N|A", {"a|b|", "A", "A", "N", "A"}},
        {"", {"", "", "", "N", ""}},
        {"[]|B|R", {"[]", "B", "R", "N", "R"}},        // no "[" after the bar: not a class line
        {"[4]|[B]|R", {"[4]", "[B]", "R", "N", "R"}},  // only [1] to [3] are classes
    };
    for (const Case& c : cases) {
        ColourClasses classes;
        std::vector<KeywordEntry> keywords;
        ApplyColourFileLine(c.line, classes, keywords);
        // Every line, the blank one included, yields exactly one entry and leaves every class at
        // its default.
        ASSERT_EQ(keywords.size(), 1u) << c.line;
        EXPECT_EQ(keywords[0], c.expected) << c.line;
        EXPECT_EQ(classes, ColourClasses{}) << c.line;
    }
}

TEST(ApplyColourFileLine, ClassLinesSetTheirClassOnly) {
    struct Case {
        std::string line;
        std::size_t classIndex;  // 0 "[]", 1..3 reserved
        PaneStyle expected;
    };
    const std::vector<Case> cases{
        {"[]|[]|N", 0, {PaneColour::Black, false, false}},
        {"[]|[BI]|g", 0, {PaneColour::Green, true, true}},
        {"[]|[b]|M", 0, {PaneColour::Maroon, true, false}},
        {"[]|[I]", 0, {PaneColour::Black, false, true}},  // colour field is "[I]": no colour letter
        {"[]|[B]|RR", 0, {PaneColour::Black, true, false}},
        {"[]|[", 0, {PaneColour::Black, false, false}},
        {"[1]|[B]|R", 1, {PaneColour::Red, true, false}},
        {"[2]|[]|o", 2, {PaneColour::Olive, false, false}},
        {"[3]|[i]|l", 3, {PaneColour::Lime, false, true}},
    };
    for (const Case& c : cases) {
        ColourClasses classes;
        std::vector<KeywordEntry> keywords;
        ApplyColourFileLine(c.line, classes, keywords);
        EXPECT_TRUE(keywords.empty()) << c.line;
        // Index 0 is the text class; indices 1 to 3 map to reserved[0] to reserved[2].
        ColourClasses expected;
        if (c.classIndex == 0) {
            expected.text = c.expected;
        } else {
            expected.reserved[c.classIndex - 1] = c.expected;
        }
        EXPECT_EQ(classes, expected) << c.line;
    }
}

// LF, CRLF and a lone CR split alike. The blank line in the middle still gives an entry with an
// empty word. A trailing line end adds none.
TEST(ApplyColourFileText, KeepsFileOrderForEveryLineEnd) {
    const std::vector<std::string> files{
        "one|R|A|N|A\ntwo|G|A|N|A\n\nthree|M|A|N|A",
        "one|R|A|N|A\r\ntwo|G|A|N|A\r\n\r\nthree|M|A|N|A\r\n",
        "one|R|A|N|A\rtwo|G|A|N|A\r\rthree|M|A|N|A\r",
    };
    for (const std::string& file : files) {
        ColourClasses classes;
        std::vector<KeywordEntry> keywords;
        ApplyColourFileText(file, classes, keywords);
        std::vector<std::string> words;
        for (const KeywordEntry& entry : keywords) words.push_back(entry.word);
        EXPECT_EQ(words, (std::vector<std::string>{"one", "two", "", "three"}));
    }
}

// Applying a file changes only the classes it names: the text class set beforehand survives, and
// "[2]" lands in reserved[1].
TEST(ApplyColourFileText, UnmentionedClassesKeepTheirValues) {
    ColourClasses classes;
    classes.text = PaneStyle{PaneColour::Red, true, false};
    std::vector<KeywordEntry> keywords;
    ApplyColourFileText("[2]|[B]|N\nx|R|A|N|A\n", classes, keywords);
    ColourClasses expected;
    expected.text = PaneStyle{PaneColour::Red, true, false};
    expected.reserved[1] = PaneStyle{PaneColour::Black, true, false};
    EXPECT_EQ(classes, expected);
    EXPECT_EQ(keywords.size(), 1u);
}

// The explicit length 17 keeps the embedded NUL. The bytes come back unchanged, CR and 0xff
// included.
TEST(ReadColourFile, ReadsBytesAndRefusesWhatCannotBeRead) {
    TempDir dir;
    const std::string bytes = std::string("a|R|A|N|A\r\n\0\xff|G\n", 17);
    const ColourFileRead good = ReadColourFile(dir.write("Pars.txt", bytes));
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.contents, bytes);

    const ColourFileRead empty = ReadColourFile(dir.write("Empty.txt", ""));
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.contents.empty());

    // A missing file, a directory and an empty path each fail with a non-empty error message.
    for (const std::string& bad : {dir.file("missing.txt"), dir.path(), std::string()}) {
        const ColourFileRead read = ReadColourFile(bad);
        EXPECT_FALSE(read.ok) << bad;
        EXPECT_FALSE(read.error.empty()) << bad;
    }
}

}  // namespace
}  // namespace tabrelo
