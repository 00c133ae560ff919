/*
 * Tests MessageCatalogue lookups on an engine built with an in-memory settings file. It covers
 * IniText with its fallback texts and the two keys that may be empty, re-reading after the file is
 * edited, placeholder substitution, padded header labels, texts for type-byte codes, and the small
 * static formatters. Fallback, from the fixture, gives the text expected when a key is absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/FileSystem.h"

namespace tabrelo {
namespace {

using frame_test::EngineWithSettings;
using frame_test::Fallback;

TEST(Catalogue, LookupFallsBackExceptForTheTwoKeysThatMayBeEmpty) {
    EngineWithSettings e(IniBuilder()
                             .section("Other")
                             .key("1", "  terminator is sound  ")
                             .key("Empty", "")
                             .section("SETUP")
                             .key("FrmDatIncl", "")
                             .key("RecodingFld", ""));
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    // Blanks around a value are trimmed. An empty value counts as missing and gets the fallback,
    // except for FrmDatIncl and NrLogRecLoad: those come back empty in any section, even one that
    // is absent. RecodingFld is also empty but is not one of the two, so it falls back.
    const std::vector<Case> cases = {
        {"Other", "1", "terminator is sound"},
        {"other", "1", "terminator is sound"},  // section names without regard to case
        {"Other", "99", Fallback("Other", "99")},
        {"Other", "Empty", Fallback("Other", "Empty")},
        {"SETUP", "FrmDatIncl", ""},
        {"SETUP", "RecodingFld", Fallback("SETUP", "RecodingFld")},
        {"Other", "NrLogRecLoad", ""},  // the key alone decides
        {"No Such Section", "FrmDatIncl", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.engine.Catalogue().IniText(c.section, c.key), c.expected) << c.section << "/" << c.key;

    // An engine built without a settings file: the lookup gives the fallback.
    EngineWithSettings missingFile;
    EXPECT_EQ(missingFile.engine.Catalogue().IniText("File Header", "19"), Fallback("File Header", "19"));
}

TEST(Catalogue, LookupSeesAnEditAtTheNextCall) {
    EngineWithSettings e(IniBuilder().section("Other").key("2", "before"));
    EXPECT_EQ(e.engine.Catalogue().IniText("Other", "2"), "before");
    // This rewrites the file behind the catalogue, and the very next call returns the new, longer
    // value.
    IniBuilder().section("Other").key("2", "after, and longer").writeTo(e.iniPath);
    EXPECT_EQ(e.engine.Catalogue().IniText("Other", "2"), "after, and longer");
}

TEST(Catalogue, PlaceholdersAllOrFirstOnly) {
    EngineWithSettings e(IniBuilder()
                             .section("Other")
                             .key("5", "last byte <#1#>, again <#1#>")
                             .key("23", "<#2#> vs <#1#>")
                             .section("Parametri")
                             .key("ChkDtLess", "<#1#> code <#2#> before <#3#>")
                             .key("LogDir", "Log folder:"));
    // SubstParam with n = 1 replaces every <#1#> and leaves other numbers alone.
    EXPECT_EQ(MessageCatalogue::SubstParam("a<#1#>b<#1#>c<#2#>", "X", 1), "aXbXc<#2#>");
    // A value that holds the placeholder itself is not substituted again.
    EXPECT_EQ(MessageCatalogue::SubstParam("<#1#>", "<#1#><#1#>", 1), "<#1#><#1#>");
    // ReplFirst replaces only the first occurrence; with no match the text comes back unchanged.
    EXPECT_EQ(MessageCatalogue::ReplFirst("x<#3#>y<#3#>", "<#3#>", "Z"), "xZy<#3#>");
    EXPECT_EQ(MessageCatalogue::ReplFirst("no placeholder", "<#3#>", "Z"), "no placeholder");

    // OtherMsg fills only the first <#1#>, and the second stays. With no value the placeholder
    // becomes empty, and an integer is written in decimal with its sign.
    EXPECT_EQ(e.engine.Catalogue().OtherMsg("5", "Other", "26"), "last byte 26, again <#1#>");
    EXPECT_EQ(e.engine.Catalogue().OtherMsg("5"), "last byte , again <#1#>");
    EXPECT_EQ(e.engine.Catalogue().OtherMsgInt("5", "Other", -12), "last byte -12, again <#1#>");
    // The first value goes into <#1#> and the second into <#2#>, so 100 and 90 give "90 vs 100".
    EXPECT_EQ(e.engine.Catalogue().OtherMsg2("23", "Other", "100", "90"), "90 vs 100");
    // ParamMsg3 fills three placeholders and adds a trailing space, like the listing's lines.
    EXPECT_EQ(e.engine.Catalogue().ParamMsg3("ChkDtLess", "Y", "4", "01.01.1990"),
              "Y code 4 before 01.01.1990 ");
    EXPECT_EQ(e.engine.Catalogue().ParamMsg("LogDir", "/logs"),
              "Log folder: ");  // a text without "<#1#>" keeps its value out
    EXPECT_EQ(e.engine.Catalogue().OtherMsg("77"), Fallback("Other", "77"));
}

TEST(Catalogue, HeaderLabelsArePaddedToFortyTwo) {
    const std::string fifty(50, 'L');
    EngineWithSettings e(IniBuilder().section("File Header").key("01", "Version").key("02", fifty));
    // Short labels are padded with dots to 42 characters, here 7 letters and 35 dots, and a space
    // is then added.
    EXPECT_EQ(e.engine.Catalogue().HdrLabel("01"), "Version" + std::string(35, '.') + " ");
    // Labels longer than 42 are kept whole; only the space is added.
    EXPECT_EQ(e.engine.Catalogue().HdrLabel("02"), fifty + " ");
    // The fallback label follows the same rule.
    EXPECT_EQ(e.engine.Catalogue().HdrLabel("03").size(),
              std::max<std::size_t>(42, Fallback("File Header", "03").size()) + 1);
}

TEST(Catalogue, CodeTextsAndTheirUnknownEntry) {
    EngineWithSettings e(IniBuilder()
                             .section("Control DBF File")
                             .key("0x03", "plain table")
                             .key("0x8B", "dBASE IV with memo")
                             .key("0x0A", "ten <#1#>")
                             .key("0xXX", "unknown type <#1#>")
                             .section("Bare")
                             .key("0x01", "one"));
    struct Case {
        int byte;
        const char* section;
        std::string text;
        bool known;
    };
    // 0x03 shows bare. The other known codes get their decimal value inside an M colour code
    // before the text, and <#1#> takes the byte as two hex digits. An unknown byte uses the 0xXX
    // entry and reports unknown, and when 0xXX is missing too it gets that entry's fallback.
    const std::vector<Case> cases = {
        {0x03, "Control DBF File", "plain table", true},
        {0x8B, "Control DBF File", "<^M>139^> dBASE IV with memo", true},
        {0x0A, "Control DBF File", "<^M>10^> ten 0A", true},
        {0xC9, "Control DBF File", "unknown type C9", false},
        {0x02, "Bare", Fallback("Bare", "0xXX"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(e.engine.Catalogue().CodeText(c.byte, c.section), c.text) << c.byte;
        EXPECT_EQ(e.engine.Catalogue().CodeKnown(c.byte, c.section), c.known) << c.byte;
    }
}

TEST(Catalogue, SmallFormatters) {
    struct Digits {
        long long n;
        const char* text;
    };
    // Numbers get at least two digits, zero-padded; wider numbers are kept whole.
    for (const Digits& d : {Digits{0, "00"}, {9, "09"}, {10, "10"}, {59, "59"}, {123, "123"}}) {
        EXPECT_EQ(MessageCatalogue::TwoDigits(d.n), d.text);
    }
    // Each byte becomes two upper-case hex digits, NUL included, so the five bytes give
    // 001AFF2061.
    EXPECT_EQ(MessageCatalogue::HexDump(std::string("\x00\x1A\xFF a", 5)), "001AFF2061");
    EXPECT_EQ(MessageCatalogue::HexDump(""), "");
    const std::string sep(1, PathSeparator());
    struct Slash {
        std::string folder, expected;
    };
    // DirSlash trims spaces and tabs, then adds the separator unless the folder already ends with
    // one. An empty or blank folder gives the separator alone.
    for (const Slash& s : {Slash{"  /data/logs  ", "/data/logs" + sep},
                           {"/data/logs" + sep, "/data/logs" + sep},
                           {"", sep},
                           {"   ", sep},
                           {"\t/x\t", "/x" + sep}}) {
        EXPECT_EQ(MessageCatalogue::DirSlash(s.folder), s.expected) << "[" << s.folder << "]";
    }
    EXPECT_EQ(MessageCatalogue::YesNoText(true), "Y");
    EXPECT_EQ(MessageCatalogue::YesNoText(false), "N");
    // The stamp is the two-digit year, month and day, then hours, minutes and seconds, each
    // zero-padded to two digits.
    EXPECT_EQ(PassLog::FileTimeStamp(DateTime{Date{2025, 3, 12}, 14, 5, 9, 0}), "_250312_140509");
    EXPECT_EQ(PassLog::FileTimeStamp(DateTime{Date{2001, 1, 2}, 0, 0, 0, 0}), "_010102_000000");
}

TEST(Catalogue, DatesShownTheUsersWayAndTitles) {
    EngineWithSettings e(IniBuilder().section("File Header").key("19", "Structure of <#2#> in <#1#>"));
    // FmtDate follows the pattern's field order and widths with the given separator: dd gives 05,
    // d gives 5.
    e.engine.UseDateFormat(UserDateFormat{"dd.mm.yyyy", '.', ':'});
    EXPECT_EQ(e.engine.Catalogue().FmtDate(Date{2025, 3, 5}), "05.03.2025");
    e.engine.UseDateFormat(UserDateFormat{"m/d/yyyy", '-', ':'});
    EXPECT_EQ(e.engine.Catalogue().FmtDate(Date{2025, 3, 5}), "3-5-2025");
    const std::string sep(1, PathSeparator());
    // Text 19 gets the folder, with its trailing separator, in <#1#> and the file name in <#2#>.
    EXPECT_EQ(e.engine.Catalogue().TitleLine("19", sep + "data" + sep + "CLIENTS.DBF"),
              "Structure of CLIENTS.DBF in " + sep + "data" + sep);
}

}  // namespace
}  // namespace tabrelo
