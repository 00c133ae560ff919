// The colour file installed beside the executables: every line must be an entry the reader
// understands, or a keyword silently paints black or nothing at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colouring/ColourFile.h"

namespace tabrelo {
namespace {

TEST(InstalledColourFile, EveryKeywordPaintsInAKnownColourWithAKnownScopeAndStyle) {
    const ColourFileRead read = ReadColourFile(std::string(TABRELO_SOURCE_DIR) + "/data/Pars.txt");
    ASSERT_TRUE(read.ok) << read.error;
    ColourClasses classes;
    std::vector<KeywordEntry> keywords;
    ApplyColourFileText(read.contents, classes, keywords);

    // Report text that no mark or keyword paints stays plain and upright.
    EXPECT_EQ(classes.text.colour, PaneColour::Black);
    EXPECT_FALSE(classes.text.bold);
    EXPECT_FALSE(classes.text.italic);

    ASSERT_FALSE(keywords.empty());
    const std::string colourLetters = "RANMGLOC";
    for (const KeywordEntry& k : keywords) {
        SCOPED_TRACE(k.word);
        EXPECT_FALSE(k.word.empty()) << "a blank line is an entry that never matches";
        EXPECT_TRUE(k.colour.size() == 1 && colourLetters.find(k.colour) != std::string::npos) << k.colour;
        EXPECT_TRUE(k.scope == "A" || k.scope == "R" || k.scope == "C") << k.scope;
        EXPECT_TRUE(k.style == "Y" || k.style == "B" || k.style == "I" || k.style == "N") << k.style;
    }
}

}  // namespace
}  // namespace tabrelo
