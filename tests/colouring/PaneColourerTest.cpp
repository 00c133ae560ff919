/*
 * Tests PaneColourer from start to finish. AttachPane reads the colour file and binds a
 * MemoryLogPane. AddLine strips markup, replaces line-breaking characters and paints the line as
 * contiguous style runs: the "[]" class, line and block comments, keywords, spans and hide
 * markers. Table cases feed their lines in order through one fixture, so block-comment depth
 * carries over, and check only the last line. Separate tests cover LineStart, ClearPane, the span
 * limit, replaced markers, unreadable colour files and calls with no pane attached.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ColouringTestSupport.h"
#include "colouring/PaneColourer.h"

namespace tabrelo {

// Declared in tabrelo, so argument-dependent lookup lets gtest print a run on failure. The colour
// is printed as its integer value.
std::ostream& operator<<(std::ostream& out, const StyleRun& run) {
    return out << "{col " << run.column << " len " << run.length << " colour "
               << static_cast<int>(run.style.colour) << (run.style.bold ? " bold" : "")
               << (run.style.italic ? " italic" : "") << "}";
}

namespace {

using C = PaneColour;

// Makes "Error" bold red, scope A, boundary W. The trailing newline lets cases append further
// entries.
const std::string kErrorWord = "Error|R|A|B|W\n";

struct LineCase {
    const char* name;
    std::string colourFile;
    std::vector<std::string> lines;  // written in order; the last one is checked
    std::string expectedText;
    // The runs cover every column with no gaps. Neighbours of equal style are merged, so a line
    // with no match is one run.
    std::vector<StyleRun> expectedRuns;
};

// Case names stand in for the whole struct when gtest prints a parameter.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// With an empty colour file, the "[]" class is kTextClass. On a line with a line comment, text
// before the marker is kUnpainted instead, and the marker runs to line end. A span paints over a
// keyword and over the comment, and later keyword entries paint over earlier ones. Codes are
// removed before line-comment and keyword searches. Block markers, though, are seen with codes
// still in place, so "/<^R>^>* x" opens nothing.
const std::vector<LineCase>& Cases() {
    static const std::vector<LineCase> cases{
        // Inline spans
        {"two spans",
         "",
         {"<^R>Error^> in <^A>file^>"},
         "Error in file",
         {{0, 5, Bold(C::Red)}, {5, 4, kTextClass}, {9, 4, Bold(C::Blue)}}},
        {"closing mark before first code", "", {"^> x <^R>y^>"}, "^> x <^R>y^>", {{0, 12, kTextClass}}},
        {"opening code without closing mark", "", {"<^R>abc"}, "<^R>abc", {{0, 7, kTextClass}}},
        {"nested codes", "", {"<^A><^R>X^>^>"}, "X", {{0, 1, Bold(C::Red)}}},
        {"lower-case letter with i", "", {"<^ri>a^>b"}, "ab", {{0, 1, Italic(C::Red)}, {1, 1, kTextClass}}},
        {"upper-case letter with i",
         "",
         {"<^Ri>a^>b"},
         "ab",
         {{0, 1, BoldItalic(C::Red)}, {1, 1, kTextClass}}},
        {"black bold", "", {"<^N>a^>b"}, "ab", {{0, 1, Bold(C::Black)}, {1, 1, kTextClass}}},
        {"colour change in mid-line",
         "[]|[]|N",
         {"<^R>a^><^ni>b^>c"},
         "abc",
         {{0, 1, Bold(C::Red)}, {1, 1, Italic(C::Black)}, {2, 1, kUnpainted}}},
        {"digit letter is bold, unknown colour black", "", {"<^9>a^>"}, "a", {{0, 1, Bold(C::Black)}}},
        {"empty span", "", {"a<^R>^>b"}, "ab", {{0, 2, kTextClass}}},
        // Line comments
        {"line comment", "", {"ab -- cd"}, "ab -- cd", {{0, 3, kUnpainted}, {3, 5, kComment}}},
        {"dashes in a green span",
         "",
         {"x <^G>----^> y"},
         "x ---- y",
         {{0, 2, kUnpainted}, {2, 4, Bold(C::Green)}, {6, 2, kComment}}},
        {"dashes in a blue span", "", {"<^A>--^>"}, "--", {{0, 2, Bold(C::Blue)}}},
        {"comment marker made by removing codes",
         "",
         {"a -<^R>^>- b"},
         "a -- b",
         {{0, 2, kUnpainted}, {2, 4, kComment}}},
        // Block comments
        {"block comment opens", "", {"/* open"}, "/* open", {{0, 7, kComment}}},
        {"inside a block comment", "", {"/* open", "inside"}, "inside", {{0, 6, kComment}}},
        {"closing line is comment", "", {"/* open", "x", "close */"}, "close */", {{0, 8, kComment}}},
        {"after the closing line", "", {"/* open", "x", "close */", "after"}, "after", {{0, 5, kTextClass}}},
        {"both markers: a comment line", "", {"a /* b */ c"}, "a /* b */ c", {{0, 11, kComment}}},
        {"both markers leave the depth", "", {"a /* b */ c", "d"}, "d", {{0, 1, kTextClass}}},
        {"markers count once per line", "", {"/* /* x", "y */", "z"}, "z", {{0, 1, kTextClass}}},
        {"stray closing is comment", "", {"*/"}, "*/", {{0, 2, kComment}}},
        {"depth below zero: next opening opens nothing", "", {"*/", "/* x", "y"}, "y", {{0, 1, kTextClass}}},
        {"depth below zero: opening line not comment", "", {"*/", "/* x"}, "/* x", {{0, 4, kTextClass}}},
        {"block markers seen with codes in place", "", {"/<^R>^>* x"}, "/* x", {{0, 4, kTextClass}}},
        // Keywords: boundaries
        {"keyword before comma",
         kErrorWord,
         {"Error, x"},
         "Error, x",
         {{0, 5, Bold(C::Red)}, {5, 3, kTextClass}}},
        {"keyword in parentheses",
         kErrorWord,
         {"(Error) x"},
         "(Error) x",
         {{0, 1, kTextClass}, {1, 5, Bold(C::Red)}, {6, 3, kTextClass}}},
        {"keyword at end of line",
         kErrorWord,
         {"a Error"},
         "a Error",
         {{0, 2, kTextClass}, {2, 5, Bold(C::Red)}}},
        {"keyword between ; and %",
         kErrorWord,
         {"a;Error%"},
         "a;Error%",
         {{0, 2, kTextClass}, {2, 5, Bold(C::Red)}, {7, 1, kTextClass}}},
        {"no keyword inside a longer word", kErrorWord, {"Errors x"}, "Errors x", {{0, 8, kTextClass}}},
        {"colon is no delimiter", kErrorWord, {"Error: x"}, "Error: x", {{0, 8, kTextClass}}},
        {"letter before is no delimiter", kErrorWord, {"xError y"}, "xError y", {{0, 8, kTextClass}}},
        {"every occurrence",
         kErrorWord,
         {"Error Errors Error"},
         "Error Errors Error",
         {{0, 5, Bold(C::Red)}, {5, 8, kTextClass}, {13, 5, Bold(C::Red)}}},
        {"boundary letter A matches inside words",
         "Err|R|A|B|A",
         {"xErrs"},
         "xErrs",
         {{0, 1, kTextClass}, {1, 3, Bold(C::Red)}, {4, 1, kTextClass}}},
        {"word ending in a blank at line end",
         "Error |R|A|B|W",
         {"x Error"},
         "x Error",
         {{0, 7, kTextClass}}},
        {"word ending in a blank, boundary A",
         "Error |R|A|B|A",
         {"x Error"},
         "x Error",
         {{0, 2, kTextClass}, {2, 5, Bold(C::Red)}}},
        {"single character ignores boundaries",
         "x|G|A|N|W",
         {"axb"},
         "axb",
         {{0, 1, kTextClass}, {1, 1, Plain(C::Green)}, {2, 1, kTextClass}}},
        // Keywords: scopes
        {"R before the line comment only",
         "Error|R|R|B|W",
         {"Error -- Error"},
         "Error -- Error",
         {{0, 5, Bold(C::Red)}, {5, 1, kUnpainted}, {6, 8, kComment}}},
        {"R not in a block comment", "Error|R|R|B|W", {"/*", "Error x"}, "Error x", {{0, 7, kComment}}},
        {"R at column 399",
         "Error|R|R|B|W",
         {Spaces(398) + "Error"},
         Spaces(398) + "Error",
         {{0, 398, kTextClass}, {398, 5, Bold(C::Red)}}},
        {"R not at column 400",
         "Error|R|R|B|W",
         {Spaces(399) + "Error"},
         Spaces(399) + "Error",
         {{0, 404, kTextClass}}},
        {"C inside a block comment",
         "Error|R|C|B|W",
         {"/*", "x Error"},
         "x Error",
         {{0, 2, kComment}, {2, 5, Bold(C::Red)}}},
        {"C not at column 1", "Error|R|C|B|W", {"/*", "Error x"}, "Error x", {{0, 7, kComment}}},
        {"C not in a line comment", "Error|R|C|B|W", {"-- Error"}, "-- Error", {{0, 8, kComment}}},
        {"C not outside comments", "Error|R|C|B|W", {"x Error"}, "x Error", {{0, 7, kTextClass}}},
        {"unknown scope never paints", "Error|R|Q|B|W", {"Error"}, "Error", {{0, 5, kTextClass}}},
        // Keywords: style, colour, order, special words
        {"style BI is bold italic", "Error|R|A|bi|W", {"Error"}, "Error", {{0, 5, BoldItalic(C::Red)}}},
        {"style without B or I is plain", "Error|R|A|x|W", {"Error"}, "Error", {{0, 5, Plain(C::Red)}}},
        {"lower-case keyword colour is black", "Error|r|A|B|W", {"Error"}, "Error", {{0, 5, Bold(C::Black)}}},
        {"later entry paints over earlier",
         "Error|R|A|B|W\nrr|G|A|N|A",
         {"Error"},
         "Error",
         {{0, 1, Bold(C::Red)}, {1, 2, Plain(C::Green)}, {3, 2, Bold(C::Red)}}},
        {"span paints over keyword", kErrorWord, {"<^A>Error^>"}, "Error", {{0, 5, Bold(C::Blue)}}},
        {"keyword found after codes are removed",
         kErrorWord,
         {"<^n>x^> Error"},
         "x Error",
         {{0, 1, Plain(C::Black)}, {1, 1, kTextClass}, {2, 5, Bold(C::Red)}}},
        {"quoted text",
         "'|M|A|N|A",
         {"say 'hi there' now"},
         "say 'hi there' now",
         {{0, 4, kTextClass}, {4, 10, Plain(C::Maroon)}, {14, 4, kTextClass}}},
        {"unpaired apostrophe alone",
         "'|M|A|N|A",
         {"'a' 'b"},
         "'a' 'b",
         {{0, 3, Plain(C::Maroon)}, {3, 1, kTextClass}, {4, 1, Plain(C::Maroon)}, {5, 1, kTextClass}}},
        {"bar stand-in",
         "<@!@>|R|A|N|A",
         {"a|b"},
         "a|b",
         {{0, 1, kTextClass}, {1, 1, Plain(C::Red)}, {2, 1, kTextClass}}},
        {"word of carets ends",
         "^^|R|A|N|A",
         {"a^^^^^b"},
         "a^^^^^b",
         {{0, 1, kTextClass}, {1, 4, Plain(C::Red)}, {5, 2, kTextClass}}},
        {"caret word meets its own mask", "a^|R|A|N|A", {"aa^"}, "aa^", {{0, 3, Plain(C::Red)}}},
        {"blank colour-file line matches nothing",
         "\n" + kErrorWord,
         {"Error"},
         "Error",
         {{0, 5, Bold(C::Red)}}},
        // Classes
        {"class [] black upright", "[]|[]|N", {"abc"}, "abc", {{0, 3, kUnpainted}}},
        {"class colour upper-cased", "[]|[b]|r", {"abc"}, "abc", {{0, 3, Bold(C::Red)}}},
        {"reserved classes not used",
         "[1]|[B]|R\n[2]|[B]|R\n[3]|[B]|R",
         {"abc"},
         "abc",
         {{0, 3, kTextClass}}},
        // Hide marker and control characters
        {"hide marker cream, style kept",
         "",
         {"x <#-#> y"},
         "x <#-#> y",
         {{0, 2, kTextClass}, {2, 5, Italic(C::Cream)}, {7, 2, kTextClass}}},
        {"hide marker in a comment",
         "",
         {"-- <#-#>"},
         "-- <#-#>",
         {{0, 3, kComment}, {3, 5, BoldItalic(C::Cream)}}},
        {"span over hide marker", "", {"<^R><#-#>^>"}, "<#-#>", {{0, 5, Bold(C::Red)}}},
        {"control characters",
         "",
         {std::string("a\tb\nc\rd\0e\vf\fg", 13)},
         std::string("a?b?c?d?e?f\fg", 13),
         {{0, 13, kTextClass}}},
    };
    // More worked cases. Scope R paints only before a line comment, outside block comments, at
    // column index 398 but not 399. Scope C paints only inside a block comment, past column 0. "'"
    // paints up to the next apostrophe, or just itself if unpaired. "a^" in "aa^" paints all
    // three, since the first hit's mask forms a second. The hide marker turns cream but keeps the
    // underlying bold and italic.
    return cases;
}

// Parameterised over Cases(); each case becomes one named test.
class AddLineCase : public ::testing::TestWithParam<LineCase> {};

TEST_P(AddLineCase, AppendsPlainTextAndPaintsRanges) {
    const LineCase& c = GetParam();
    // A new fixture per case, so comment depth and line start begin at zero.
    AttachedPars fixture(c.colourFile);
    ASSERT_TRUE(fixture.attached.ok) << fixture.attached.error;
    for (const std::string& line : c.lines) fixture.pars.AddLine(line);

    // One pane line per added line, even for text that contained LF or CR, because those became
    // "?".
    ASSERT_EQ(fixture.pane.lineCount(), c.lines.size());
    EXPECT_EQ(fixture.pane.text(fixture.lastLine()), c.expectedText);
    EXPECT_EQ(fixture.pane.styleRuns(fixture.lastLine()), c.expectedRuns);
}

// gtest accepts only letters, digits and underscores in parameter names, so every other character
// of the case name becomes "_".
std::string CaseName(const ::testing::TestParamInfo<LineCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Lines, AddLineCase, ::testing::ValuesIn(Cases()), CaseName);

// LineStart is where the last added line began: the text before it with markup removed, plus two
// for each break. Trace: "abc" gives 3 + 2 = 5, "" gives 5 + 0 + 2 = 7, "de" gives 7 + 2 + 2 = 11.
// The "\n" inside "x\ny" is one character, not a break.
TEST(PaneColourer, LineStartCountsTwoPerBreakAndRestartsAfterClearPane) {
    AttachedPars fixture("");
    const std::vector<std::pair<std::string, std::size_t>> linesAndStarts{
        {"<^R>abc^>", 0}, {"", 5}, {"de", 7}, {"x\ny", 11}};
    for (const auto& [line, start] : linesAndStarts) {
        fixture.pars.AddLine(line);
        EXPECT_EQ(fixture.pars.LineStart(), start) << line;
    }
    fixture.pars.AddLine("/* open");
    fixture.pars.ClearPane();
    EXPECT_EQ(fixture.pane.lineCount(), 0u);
    EXPECT_EQ(fixture.pars.CommentDepth(), 0);

    fixture.pars.AddLine("after <^R>clear^>");
    EXPECT_EQ(fixture.pars.LineStart(), 0u);
    EXPECT_EQ(fixture.pane.styleRuns(0),
              (std::vector<StyleRun>{{0, 6, kTextClass}, {6, 5, Bold(PaneColour::Red)}}));
}

// All MaxSpansPerLine + 2 letters stay in the text. Only the first MaxSpansPerLine are red; the
// last two keep the unpainted "[]" class.
TEST(PaneColourer, LineWithMoreThan1800SpansKeepsTextAndPaintsTheFirst1800) {
    AttachedPars fixture("[]|[]|N");
    std::string line;
    for (std::size_t i = 0; i < MaxSpansPerLine + 2; ++i) line += "<^R>a^>";
    fixture.pars.AddLine(line);

    EXPECT_EQ(fixture.pane.text(0), std::string(MaxSpansPerLine + 2, 'a'));
    EXPECT_EQ(fixture.pane.styleRuns(0), (std::vector<StyleRun>{{0, MaxSpansPerLine, Bold(PaneColour::Red)},
                                                                {MaxSpansPerLine, 2, kUnpainted}}));
}

TEST(PaneColourer, PublishedMarkersReplaceTheDefaults) {
    TempDir dir;
    MemoryLogPane pane;
    PaneColourer pars;
    pars.ColorParsFile = dir.write("Pars.txt", "");
    pars.MemRzFntNm = "Mono";
    pars.StrComment = "//";
    pars.StrCommentStart = "{";
    pars.StrCommentStop = "}";
    pars.StrHideEndSimb = "#";
    ASSERT_TRUE(pars.AttachPane(pane).ok);
    EXPECT_EQ(pane.fontFace(), "Mono");

    pars.AddLine("a // b -- c");
    pars.AddLine("{ x");
    pars.AddLine("y }");
    pars.AddLine("/* z # tail");
    EXPECT_EQ(pane.styleRuns(0), (std::vector<StyleRun>{{0, 2, kUnpainted}, {2, 9, kComment}}));
    EXPECT_EQ(pane.styleRuns(1), (std::vector<StyleRun>{{0, 3, kComment}}));
    EXPECT_EQ(pane.styleRuns(2), (std::vector<StyleRun>{{0, 3, kComment}}));
    // The hide marker paints five characters whatever its own length.
    EXPECT_EQ(
        pane.styleRuns(3),
        (std::vector<StyleRun>{{0, 5, kTextClass}, {5, 5, Italic(PaneColour::Cream)}, {10, 1, kTextClass}}));
}

// Empty marker strings match nothing: no comment, no depth change and no hide marker, so the whole
// line stays the "[]" class.
TEST(PaneColourer, EmptyMarkersAreNeverFound) {
    TempDir dir;
    MemoryLogPane pane;
    PaneColourer pars;
    pars.ColorParsFile = dir.write("Pars.txt", "");
    pars.StrComment = pars.StrCommentStart = pars.StrCommentStop = pars.StrHideEndSimb = "";
    ASSERT_TRUE(pars.AttachPane(pane).ok);
    pars.AddLine("-- /* */ <#-#>");
    EXPECT_EQ(pane.styleRuns(0), (std::vector<StyleRun>{{0, 14, kTextClass}}));
    EXPECT_EQ(pars.CommentDepth(), 0);
}

// Re-attaching to a missing file or a directory fails with an error naming the path. It empties
// the pane and the keyword list. It keeps the pane bound and the classes from the earlier read,
// bold green, so later lines are painted with that class and their spans but no keyword.
TEST(PaneColourer, UnreadableColourFileEmptiesPaneAndKeywordsAndLeavesPaneUsable) {
    AttachedPars fixture("[]|[B]|G\n" + kErrorWord);
    ASSERT_TRUE(fixture.attached.ok);
    fixture.pars.AddLine("Error");
    ASSERT_EQ(fixture.pars.Keywords().size(), 1u);

    for (const std::string& badPath : {fixture.dir.file("missing.txt"), fixture.dir.path()}) {
        fixture.pars.ColorParsFile = badPath;
        const AttachResult result = fixture.pars.AttachPane(fixture.pane);
        EXPECT_FALSE(result.ok) << badPath;
        EXPECT_NE(result.error.find(badPath), std::string::npos) << result.error;
        EXPECT_EQ(fixture.pane.lineCount(), 0u);
        EXPECT_TRUE(fixture.pars.Keywords().empty());
        EXPECT_TRUE(fixture.pars.HasPane());
        EXPECT_EQ(fixture.pars.Pane(), &fixture.pane);
        EXPECT_EQ(fixture.pars.Classes().text, Bold(PaneColour::Green));

        fixture.pars.AddLine("Error <^R>x^>");
        ASSERT_EQ(fixture.pane.lineCount(), 1u);
        EXPECT_EQ(fixture.pane.styleRuns(0),
                  (std::vector<StyleRun>{{0, 6, Bold(PaneColour::Green)}, {6, 1, Bold(PaneColour::Red)}}));
        fixture.pars.ClearPane();
    }
}

// A pane attached without keywords reads no colour file: the same text, the markup's colours,
// and no keyword painted.
TEST(PaneColourer, PaneWithoutKeywordsKeepsTextAndMarkup) {
    // The first attach loads the bold green class and the "Error" keyword. The runs saved here
    // include the keyword, to compare against afterwards.
    AttachedPars fixture("[]|[B]|G\n" + kErrorWord);
    ASSERT_TRUE(fixture.attached.ok);
    fixture.pars.AddLine("Error <^R>x^>");
    const std::vector<StyleRun> withKeywords = fixture.pane.styleRuns(0);

    fixture.pars.ColorParsFile = fixture.dir.file("missing.txt");
    // Given a missing colour file, this still empties the pane and keywords. The class from the
    // earlier read stays, so "Error " takes bold green, not red.
    fixture.pars.AttachPaneWithoutKeywords(fixture.pane);
    EXPECT_EQ(fixture.pane.lineCount(), 0u);
    EXPECT_TRUE(fixture.pars.Keywords().empty());
    fixture.pars.AddLine("Error <^R>x^>");
    ASSERT_EQ(fixture.pane.lineCount(), 1u);
    EXPECT_EQ(fixture.pane.lineText(0), "Error x");
    EXPECT_NE(fixture.pane.styleRuns(0), withKeywords);
    EXPECT_EQ(fixture.pane.styleRuns(0),
              (std::vector<StyleRun>{{0, 6, Bold(PaneColour::Green)}, {6, 1, Bold(PaneColour::Red)}}));
}

// With no pane attached, AddLine, ClearPane and ScrollToTop return without effect.
TEST(PaneColourer, WithoutPaneNothingHappens) {
    PaneColourer pars;
    pars.AddLine("<^R>x^>");
    pars.ClearPane();
    pars.ScrollToTop();
    EXPECT_FALSE(pars.HasPane());
    EXPECT_EQ(pars.Pane(), nullptr);
}

// One ScrollToTop call reaches the pane exactly once.
TEST(PaneColourer, ScrollToTopReachesThePane) {
    AttachedPars fixture("");
    fixture.pars.ScrollToTop();
    EXPECT_EQ(fixture.pane.scrollToTopCount(), 1u);
}

}  // namespace
}  // namespace tabrelo
