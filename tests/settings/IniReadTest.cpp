// How values are found and read: names without regard to case, trimming, quotes, the first of
// duplicates, comments and lines that hold no key.
#include <gtest/gtest.h>

#include <string>

#include "settings/IniFile.h"
#include "support/IniKeys.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

using namespace std::string_literals;

// One file's content and a lookup in it, with the value expected back. An empty string stands for
// absent.
struct ReadCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
};
// Lets googletest print a case by its name.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class IniReadRules : public ::testing::TestWithParam<ReadCase> {};

// Each case reads from a fresh file holding only its content.
TEST_P(IniReadRules, ReadsTheValueByTheProfileRules) {
    TempDir dir;
    const ReadCase& c = GetParam();
    const std::string path = dir.write("Tabrelo.ini", c.file);
    EXPECT_EQ(IniRead(path, c.section, c.key), c.expected);
}

// Quotes are removed after trimming, and only as one matching outer pair, so blanks inside them
// stay. A mismatched or lone quote is kept. The first of any duplicate key or section wins, and a
// repeated section is not merged. A line starting with ';', even after blanks, is a comment. The
// NUL case needs string literals ("s") so the byte is not cut off.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadRules,
    ::testing::Values(ReadCase{"NamesIgnoreCase", "[Setup]\nIndDelinSp=Y\n", "SETUP", "IndDelInSp", "Y"},
                      ReadCase{"ValueTrimmed", "[S]\nk =  \t Y  \t\n", "S", "k", "Y"},
                      ReadCase{"DoubleQuotesStripped", "[S]\nk= \"  a b \" \n", "S", "k", "  a b "},
                      ReadCase{"SingleQuotesStripped", "[S]\nk='x'\n", "S", "k", "x"},
                      ReadCase{"OnlyOnePairStripped", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
                      ReadCase{"MismatchedQuotesKept", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
                      ReadCase{"LoneQuoteKept", "[S]\nk=\"\n", "S", "k", "\""},
                      ReadCase{"EqualsInsideValue", "[S]\nk=a=b\n", "S", "k", "a=b"},
                      ReadCase{"EmptyValue", "[S]\nk=\nj=1\n", "S", "k", ""},
                      ReadCase{"CrLfLineEnds", "[S]\r\nk=v\r\nj=w\r\n", "S", "k", "v"},
                      ReadCase{"NoFinalLineBreak", "[S]\nk=v", "S", "k", "v"},
                      ReadCase{"BlanksAroundNames", "  [ S ]  \n  k  =  v\n", "S", "k", "v"},
                      ReadCase{"LookupKeyWithTrailingBlanks", "[S]\nIndDelInSp=v\n", "S", "IndDelInSp   ",
                               "v"},
                      ReadCase{"FileKeyWithTrailingBlanks", "[S]\nExclBit1 =v\n", "S", "ExclBit1 ", "v"},
                      ReadCase{"TextAfterSectionBracket", "[S] ; note\nk=v\n", "S", "k", "v"},
                      ReadCase{"FirstDuplicateKeyWins", "[S]\nk=1\nK=2\n", "S", "k", "1"},
                      ReadCase{"FirstDuplicateSectionWins", "[S]\nk=1\n[s]\nk=2\n", "S", "k", "1"},
                      ReadCase{"KeyOnlyInLaterDuplicateSection", "[S]\na=1\n[S]\nb=2\n", "S", "b", ""},
                      ReadCase{"CommentIsNoKey", "[S]\n;k=c\n", "S", ";k", ""},
                      ReadCase{"CommentDoesNotHideKey", "[S]\n  ;k=c\nk=v\n", "S", "k", "v"},
                      ReadCase{"LineWithoutEqualsIsNoKey", "[S]\nk\n", "S", "k", ""},
                      ReadCase{"EmptyKeyNameIsNoKey", "[S]\n=v\n", "S", "", ""},
                      ReadCase{"KeyBeforeAnySection", "k=v\n[S]\n", "S", "k", ""},
                      ReadCase{"KeyOfOtherSection", "[A]\nk=v\n[B]\n", "B", "k", ""},
                      ReadCase{"MissingSection", "[A]\nk=v\n", "B", "k", ""},
                      ReadCase{"UnclosedBracketIsNoSection", "[A]\nk=1\n[B\nk=2\n", "A", "k", "1"},
                      ReadCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
                      ReadCase{"NulByteKept", "[S]\nk=a\0b\n"s, "S", "k", "a\0b"s},
                      ReadCase{"EmptyFile", "", "S", "k", ""}),
    [](const auto& test) { return std::string(test.param.name); });

// The limit applies after the quotes are removed: the quoted value takes 2049 bytes in the file
// but comes back whole at 2047, while 3000 unquoted x's are cut to 2047.
TEST(IniRead, CutsValuesTo2047CharactersAfterRemovingQuotes) {
    TempDir dir;
    const std::string longValue(3000, 'x');
    const std::string exact(2047, 'y');
    const std::string path = dir.write("a.ini", "[S]\nlong=" + longValue + "\nquoted=\"" + exact + "\"\n");
    EXPECT_EQ(IniRead(path, "S", "long"), std::string(2047, 'x'));
    EXPECT_EQ(IniRead(path, "S", "quoted"), exact);
}

// A missing file, a folder, a path under a missing folder and an empty path all read as an empty
// value.
TEST(IniRead, AnythingButAReadableFileReadsAsAbsent) {
    TempDir dir;
    EXPECT_EQ(IniRead(dir.file("missing.ini"), "S", "k"), "");
    EXPECT_EQ(IniRead(dir.path(), "S", "k"), "");
    EXPECT_EQ(IniRead(dir.file("missing/deeper.ini"), "S", "k"), "");
    EXPECT_EQ(IniRead("", "S", "k"), "");
    EXPECT_TRUE(IniSectionKeys(dir.file("missing.ini"), "S").empty());
}

// The section is found regardless of case. The comment, the line without "=" and the duplicate "1"
// add nothing, " 2 " is trimmed to "2", and the keys of [x] are left out.
TEST(IniSectionKeys, ListsEachKeyOnceInFileOrder) {
    TempDir dir;
    const std::string path = dir.write(
        "a.ini", "[Ctrl DBF Fi CB]\n1=03 dBASE III\n; 9=comment\n 2 = 30 VFP\nnokey\n1=dup\n[x]\n3=no\n");
    EXPECT_EQ(IniSectionKeys(path, "ctrl dbf fi cb"), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(IniSectionKeys(path, "missing").empty());
}

}  // namespace
}  // namespace tabrelo
