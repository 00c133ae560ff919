/*
 * Checks an in-memory log pane, which keeps appended lines, records each paint as a stroke on its
 * line, flattens the strokes into runs of style per line, and records the font face and scroll
 * requests so they can be read back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/MemoryLogPane.h"

namespace tabrelo {
namespace {

constexpr PaneStyle kRedBold{PaneColour::Red, true, false};
constexpr PaneStyle kBlueItalic{PaneColour::Blue, false, true};

TEST(MemoryLogPane, PaintsAreClippedToTheirLineAndLaterPaintsWin) {
    MemoryLogPane pane;
    pane.appendLine("abcdef");
    pane.appendLine("");
    pane.paint(0, 1, 100, kRedBold);               // runs past the end: clipped
    pane.paint(0, 3, 1, kBlueItalic);              // over the red
    pane.paintColour(0, 4, 1, PaneColour::Cream);  // colour only: bold stays
    pane.paint(0, 6, 3, kBlueItalic);              // starts past the end: nothing
    pane.paint(1, 0, 3, kRedBold);                 // empty line: nothing
    pane.paint(7, 0, 3, kRedBold);                 // no such line: nothing

    EXPECT_EQ(pane.strokes(0).size(), 3u);
    // The red paint asked for 100 columns from column 1, so it is cut at the line's end: 6 - 1 = 5
    // columns.
    EXPECT_EQ(pane.strokes(0)[0], (PaneStroke{1, 5, kRedBold, false}));
    EXPECT_TRUE(pane.strokes(1).empty());
    // The runs cover the line from column 0, with the default style where nothing was painted.
    // Column 4 takes cream from the colour-only paint but keeps bold from the red beneath it, and
    // the red returns at column 5.
    EXPECT_EQ(pane.styleRuns(0), (std::vector<StyleRun>{{0, 1, PaneStyle{}},
                                                        {1, 2, kRedBold},
                                                        {3, 1, kBlueItalic},
                                                        {4, 1, PaneStyle{PaneColour::Cream, true, false}},
                                                        {5, 1, kRedBold}}));
    // Column 6 lies one past the text, so no run covers it and styleAt must give the default style
    // there, the same as the loop's untouched expected value.
    for (std::size_t column = 0; column < 7; ++column) {
        const auto runs = pane.styleRuns(0);
        PaneStyle expected;
        for (const StyleRun& run : runs) {
            if (column >= run.column && column < run.column + run.length) expected = run.style;
        }
        EXPECT_EQ(pane.styleAt(0, column), expected) << column;
    }
}

// Reading past the last line, or from a cleared pane, gives empty text and no runs rather than
// failing.
TEST(MemoryLogPane, LinesReadBackAndClear) {
    MemoryLogPane pane;
    pane.appendLine("one");
    pane.appendLine("two");
    EXPECT_EQ(pane.lineCount(), 2u);
    EXPECT_EQ(pane.lineText(1), "two");
    EXPECT_EQ(pane.lineText(2), "");
    EXPECT_TRUE(pane.styleRuns(5).empty());
    pane.clear();
    EXPECT_EQ(pane.lineCount(), 0u);
    EXPECT_EQ(pane.lineText(0), "");
    pane.setFontFace("Courier New");
    pane.scrollToTop();
    EXPECT_EQ(pane.fontFace(), "Courier New");
    EXPECT_EQ(pane.scrollToTopCount(), 1u);
}

}  // namespace
}  // namespace tabrelo
