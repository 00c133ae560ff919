#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColouringTestSupport.h"
#include "colouring/AnsiRenderer.h"

namespace tabrelo {
namespace {

const std::string kReset = "\x1b[0m";

TEST(RenderAnsi, ShowsEachRunWithItsAttributes) {
    struct Case {
        std::string line;
        std::string expected;
    };
    const std::string red = AnsiSequence(Bold(PaneColour::Red));
    const std::vector<Case> cases{
        {"plain", "plain"},
        {"", ""},
        {"<^R>Error^> in file", red + "Error" + kReset + " in file"},
        {"a <^A>b^>", "a " + AnsiSequence(Bold(PaneColour::Blue)) + "b" + kReset},
        {"x -- y", "x " + AnsiSequence(kComment) + "-- y" + kReset},
        {"<^ri>r^><^N>n^>",
         AnsiSequence(Italic(PaneColour::Red)) + "r" + AnsiSequence(Bold(PaneColour::Black)) + "n" + kReset},
        {"a <#-#>", "a " + AnsiSequence(Plain(PaneColour::Cream)) + "<#-#>" + kReset},
        {std::string("<^R>\x1b[2J\x07^>ok"), red + "?[2J?" + kReset + "ok"},
    };
    for (const Case& c : cases) {
        AttachedPars fixture("[]|[]|N");
        fixture.pars.AddLine(c.line);
        EXPECT_EQ(RenderAnsi(fixture.pane, 0), c.expected) << c.line;
        EXPECT_EQ(RenderPlain(fixture.pane, 0), fixture.pane.text(0)) << c.line;
    }
}

TEST(AnsiSequence, DistinguishesEveryAttribute) {
    const std::vector<PaneStyle> styles{kUnpainted,
                                        Bold(PaneColour::Black),
                                        Italic(PaneColour::Black),
                                        Plain(PaneColour::Red),
                                        Plain(PaneColour::Maroon),
                                        Plain(PaneColour::Green),
                                        Plain(PaneColour::Lime),
                                        Plain(PaneColour::Blue),
                                        Plain(PaneColour::Olive),
                                        Plain(PaneColour::Cream),
                                        BoldItalic(PaneColour::Red)};
    for (std::size_t i = 0; i < styles.size(); ++i) {
        EXPECT_TRUE(AnsiSequence(styles[i]).starts_with("\x1b[0")) << i;
        for (std::size_t j = i + 1; j < styles.size(); ++j) {
            EXPECT_NE(AnsiSequence(styles[i]), AnsiSequence(styles[j])) << i << " " << j;
        }
    }
}

TEST(AnsiByDefault, TerminalWithoutNoColor) {
    struct Case {
        bool terminal;
        const char* noColor;
        bool expected;
    };
    const std::vector<Case> cases{
        {true, nullptr, true},   {true, "", true},   {true, "1", false},
        {false, nullptr, false}, {false, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiByDefault(c.terminal, c.noColor), c.expected)
            << c.terminal << " " << (c.noColor ? c.noColor : "(unset)");
    }
}

}  // namespace
}  // namespace tabrelo
