// File-name masks of the group run.
#include <gtest/gtest.h>

#include "platform/MaskMatch.h"

namespace tabrelo {
namespace {

// A mask must match the whole name, so "*.Dbf" misses "c.dbf.bak". ASCII letters match either
// case, including in bracket ranges. "*.*" accepts a name with no dot, while "*.d*" needs the dot.
// An empty mask matches only an empty name, and '?' takes exactly one character. "[!...]" negates
// a set, and "[z-a]" still matches m.
TEST(FileMask, MatchesWholeNamesWithoutRegardToCase) {
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.Dbf", "a.dbf", true},
        {"*.Dbf", "B.DBF", true},
        {"*.Dbf", "c.dbf.bak", false},
        {"*.Dbf", ".dbf", true},
        {"*.*", "noext", true},
        {"a*.*", "b", false},
        {"*.d*", "noext", false},
        {"*.*", "x.y", true},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"a?c.dbf", "abc.DBF", true},
        {"a?c.dbf", "ac.dbf", false},
        {"[a-c]*.dbf", "B1.dbf", true},
        {"[a-c]*.dbf", "d1.dbf", false},
        {"[!a-c]*.dbf", "d1.dbf", true},
        {"[!a-c]*.dbf", "A1.dbf", false},
        {"[xyz].dbf", "Y.dbf", true},
        {"[z-a].dbf", "m.dbf", true},
        {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"**x", "abx", true},
        {"*.d?f", "t.dbf", true},
        {"[]x", "x", false},
        {"\xC4*", "\xC4rger.dbf", true},
        {"\xE4*", "\xC4rger.dbf", false},  // no case folding beyond ASCII
    };
    for (const auto& c : cases) {
        const auto mask = FileMask::Compile(c.mask);
        // Every mask in the table must compile. An empty result from Compile means the mask was
        // rejected.
        ASSERT_TRUE(mask) << c.mask;
        EXPECT_EQ(mask->Matches(c.name), c.matches) << c.mask << " vs " << c.name;
    }
}

// A bracket with no closing ], including "[!" and an unfinished range, makes Compile give no mask.
TEST(FileMask, UnclosedBracketIsRejected) {
    for (const char* mask : {"[abc", "*.[db", "[!", "a[b-"}) EXPECT_FALSE(FileMask::Compile(mask)) << mask;
}

}  // namespace
}  // namespace tabrelo
