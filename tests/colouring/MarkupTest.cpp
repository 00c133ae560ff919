/*
 * Tests ExtractMarkup, which deletes "<^..>" opening codes and their "^>" closing marks from a
 * line. For each pair it records a span: the position where the code stood plus the given line
 * start, the length up to the mark, the colour letter, and the character after it. It also tests
 * ReplaceLineBreakingCharacters, which rewrites only the bytes that would split a line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colouring/Markup.h"

namespace tabrelo {
namespace {

// Field for field, the values expected in a MarkupSpan. `second` is '>' when the code holds only a
// colour letter, and a third letter such as "x" in "<^Rix>" is dropped.
struct ExpectedSpan {
    std::size_t start;
    std::size_t length;
    char colour;
    char second;
};

struct MarkupCase {
    std::string input;
    std::string expectedText;
    std::vector<ExpectedSpan> expectedSpans;
};

// Added to every span start, so "ab<^R>cd^>ef" records a start of 102, not 2.
constexpr std::size_t kLineStart = 100;

// Extraction stops when the first "^>" comes before the end of the next opening code. That is why
// "^> <^R>a^>" and "<^R^>" stay untouched, while a code with no closing mark ends extraction for
// the rest of the line, as "<^G>d" shows.
TEST(ExtractMarkup, RemovesCodesAndRecordsSpansAtTheirExtractionPositions) {
    const std::vector<MarkupCase> cases{
        {"plain", "plain", {}},
        {"ab<^R>cd^>ef", "abcdef", {{102, 2, 'R', '>'}}},
        {"<^R>Error^> in <^A>file^>", "Error in file", {{100, 5, 'R', '>'}, {109, 4, 'A', '>'}}},
        // The outer span is measured while the inner codes still stand, so it runs past the text.
        {"<^A><^R>X^>^>", "X", {{100, 5, 'A', '>'}, {100, 1, 'R', '>'}}},
        {"<^R>a^><^ni>b^>", "ab", {{100, 1, 'R', '>'}, {101, 1, 'n', 'i'}}},
        {"<^Rix>a^>", "a", {{100, 1, 'R', 'i'}}},
        {"^> <^R>a^>", "^> <^R>a^>", {}},
        {"<^R>a", "<^R>a", {}},
        {"<^R^>", "<^R^>", {}},
        {"a<^R>b^> c <^G>d", "ab c <^G>d", {{101, 1, 'R', '>'}}},
        // Removing the opening code joins "^" and ">" into a mark before the span: nothing to paint.
        {"^<^R>>yy^>", "yy^>", {{101, 0, 'R', '>'}}},
        {"<^R>^>", "", {{100, 0, 'R', '>'}}},
    };
    for (const MarkupCase& c : cases) {
        std::string text = c.input;
        std::vector<MarkupSpan> spans;
        ExtractMarkup(text, kLineStart, spans);
        EXPECT_EQ(text, c.expectedText) << c.input;
        ASSERT_EQ(spans.size(), c.expectedSpans.size()) << c.input;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].start, c.expectedSpans[i].start) << c.input << " span " << i;
            EXPECT_EQ(spans[i].length, c.expectedSpans[i].length) << c.input << " span " << i;
            EXPECT_EQ(spans[i].colour, c.expectedSpans[i].colour) << c.input << " span " << i;
            EXPECT_EQ(spans[i].second, c.expectedSpans[i].second) << c.input << " span " << i;
        }
    }
}

// Each of the MaxSpansPerLine + 5 pairs loses its codes. Only the first MaxSpansPerLine spans are
// kept; each covers one "b", so the last kept one starts at MaxSpansPerLine - 1.
TEST(ExtractMarkup, KeepsOnlyTheFirstSpansButRemovesEveryCode) {
    std::string text;
    for (std::size_t i = 0; i < MaxSpansPerLine + 5; ++i) text += "<^G>b^>";
    std::vector<MarkupSpan> spans;
    ExtractMarkup(text, 0, spans);
    EXPECT_EQ(text, std::string(MaxSpansPerLine + 5, 'b'));
    ASSERT_EQ(spans.size(), MaxSpansPerLine);
    EXPECT_EQ(spans.back().start, MaxSpansPerLine - 1);
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) result += piece;
    return result;
}

// Inputs of tens of thousands of characters. Some have no closing mark, some have no opening code,
// and "<^<^R>>" repeated has no "^>" at all, so all of these are returned unchanged. 5000 nested
// codes around "x" leave "x" with the span limit reached.
TEST(ExtractMarkup, LongRunsOfCodesEndWithTheRightText) {
    struct Case {
        std::string input;
        std::string expectedText;
        std::size_t expectedSpans;
    };
    const std::vector<Case> cases{
        {std::string(20000, '<') + std::string(20000, '^'), std::string(20000, '<') + std::string(20000, '^'),
         0},
        {Repeat("<^A>", 5000) + "x" + Repeat("^>", 5000), "x", MaxSpansPerLine},
        {std::string(30000, '^') + ">", std::string(30000, '^') + ">", 0},
        {Repeat("<^<^R>>", 3000), Repeat("<^<^R>>", 3000), 0},
    };
    for (const Case& c : cases) {
        std::string text = c.input;
        std::vector<MarkupSpan> spans;
        ExtractMarkup(text, 0, spans);
        EXPECT_EQ(text, c.expectedText) << c.input.substr(0, 20);
        // Only the first 20 characters go into the message, so a failure does not print the whole
        // long input.
        EXPECT_EQ(spans.size(), c.expectedSpans) << c.input.substr(0, 20);
    }
}

// NUL, TAB, LF, VT and CR become "?". Form feed (12) and every other byte value are left alone.
TEST(ReplaceLineBreakingCharacters, OnlyNulTabLfVtCrBecomeQuestionMarks) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    std::string replaced = all;
    ReplaceLineBreakingCharacters(replaced);
    for (int byte = 0; byte < 256; ++byte) {
        const bool breaks = byte == 0 || byte == 9 || byte == 10 || byte == 11 || byte == 13;
        EXPECT_EQ(replaced[byte], breaks ? '?' : all[byte]) << byte;
    }
}

}  // namespace
}  // namespace tabrelo
