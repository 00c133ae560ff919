// Windows: folder texts from the settings file with drive letters, either separator, and UNC names.
#include <gtest/gtest.h>

#include <string>

#include "commands/ReportTexts.h"
#include "platform/MaskMatch.h"

namespace tabrelo {
namespace {

TEST(WindowsFolders, OneTrailingSeparatorOfEitherKind) {
    struct Case {
        std::string path, expected;
    } cases[] = {{"C:\\Daten", "C:\\Daten\\"},
                 {"C:\\Daten\\", "C:\\Daten\\"},
                 {"C:/Daten/", "C:/Daten/"},
                 {" \\\\server\\share\\Tabellen ", "\\\\server\\share\\Tabellen\\"},
                 {"\\\\server\\share\\", "\\\\server\\share\\"},
                 {"", "\\"}};
    for (const auto& c : cases) EXPECT_EQ(AddSlsh(c.path), c.expected) << '"' << c.path << '"';
}

// The file system ignores letter case, and so does the mask: names of any case and beyond ASCII.
TEST(WindowsFolders, MaskTakesNamesInAnyLetterCase) {
    const auto mask = FileMask::Compile("*.dbf");
    ASSERT_TRUE(mask);
    for (const std::string name : {"\xC3\x9C"
                                   "BERSICHT.DBF",
                                   "\xC3\xBC"
                                   "bersicht.dbf",
                                   "Orders.Dbf"})
        EXPECT_TRUE(mask->Matches(name)) << name;
    EXPECT_FALSE(mask->Matches("Orders.dbf.bak"));
}

}  // namespace
}  // namespace tabrelo
