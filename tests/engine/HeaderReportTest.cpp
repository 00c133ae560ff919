// Whole structure reports, short header blocks and fatal reports, compared line by line against
// the test catalogue of HeaderFixture.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "HeaderFixture.h"
#include "engine/HeaderRules.h"
#include "support/DbfBuilder.h"
#include "support/EngineTestAccess.h"

namespace tabrelo::header_test {
namespace {

using Lines = std::vector<std::string>;

// These are the two rules of a full report: the green one opens the findings and the blue one the
// field list.
const std::string GreenRule = "<^G>--------------------------^>";
const std::string BlueRule = "<^A>--------------------------^>";
// The offsets follow from the lengths: NAME at 2, AMT at 2 + 10 = 12, and OK at 12 + 8 = 20.
const Lines SoundFieldLines = {
    "<^A>  1. ^><^N>NAME       ^><^R>C^><^A>   10^> <^n>Offset: 2^>    ",
    "<^A>  2. ^><^N>AMT        ^><^R>N^><^A>  8.2^> <^n>Offset: 12^>   ",
    "<^A>  3. ^><^N>OK         ^><^R>L^><^A>    1^> <^n>Offset: 20^>   ",
};

// Three fields (C 10, N 8.2, L 1): header length 129, record length 20, ten records and the
// end-of-file byte: 330 bytes.
DbfBuilder Sound() {
    DbfBuilder b;
    b.field("NAME", 'C', 10).field("AMT", 'N', 8, 2).field("OK", 'L', 1);
    // Ten records of 20 bytes plus the end-of-file byte give the 201 bytes after the header that
    // the damaged cases report.
    for (int i = 0; i < 10; ++i) b.record({"Smith", "1.50", "T"});
    return b;
}

// Takes the first list by value and returns it with the second appended.
Lines Joined(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The lines after the language-driver line up to the blue rule: header length, terminator, data
// area and record length findings.
Lines FindingsOf(const Lines& report) {
    // The flag is set after the push, so the language-driver line itself is left out, and the blue
    // rule stops the scan without being copied. A fatal report has no label-12 line and yields an
    // empty list.
    Lines out;
    bool inside = false;
    for (const std::string& line : report) {
        if (line == BlueRule) break;
        if (inside) out.push_back(line);
        if (line.rfind(Label("12"), 0) == 0) inside = true;
    }
    return out;
}

// Labels 04 and 05 both show 129 here and the file size is 330. With no findings the issue code
// stays empty and both counters stay 0.
TEST(HeaderReport, SoundPlainTableGivesTheWholeReportWithoutFindings) {
    HeaderRun run;
    const Lines expected =
        Joined({run.Title("19"), Label("01") + "V03", Value("02", "15.01.2024"), Value("03", "10"),
                Value("04", "129"), Value("05", "129"), Value("06", "20"), Value("07", "330"),
                Label("08") + "I00(00)", Value("09", "No"), Value("10", "No"), Value("11", "3"),
                Label("12") + "D00", "H24", GreenRule, "O1", "O2", BlueRule},
               Joined(SoundFieldLines, {"H18"}));
    EXPECT_EQ(run.Check(Sound().build()), expected);
    EXPECT_FALSE(run.engine.Header().HdrFatal);
    EXPECT_EQ(run.engine.LastPassResult().header.issueCode, "");
    EXPECT_EQ(run.engine.LastPassResult().header.warnings, 0);
    EXPECT_EQ(run.engine.LastPassResult().header.errors, 0);
    // The blank record is 20 bytes, like a record: 11 spaces for the first byte and NAME, the
    // number field as "    0.00", and "T" for OK.
    EXPECT_EQ(run.engine.Header().BlankRecord,
              "           "
              "    0.00"
              "T");
}

// Each case holds one damage to the sound table, the settings it runs under, the expected findings
// block, and the expected issue code and counters.
struct FindingCase {
    const char* name;
    std::function<void(DbfBuilder&)> damage;
    Settings setup;
    Lines findings;
    std::string issue;
    int warnings;
    int errors;
};

TEST(HeaderReport, FindingsCountersAndTheHighestIssueCode) {
    // These are the findings of an undamaged table; they are also expected where a setting changes
    // only the issue code or the counters.
    const Lines clean = {"H24", GreenRule, "O1", "O2"};
    // Worked numbers: 11 records need 11 × 20 = 220 bytes against 201. Three trailing bytes give
    // 204, with a last byte 'z' (122). 'Q' is 81. Ten records of 21 bytes need 210. Padding of 3
    // and the Visual FoxPro 263 show in H13. Where two findings meet, the case name says which
    // issue code wins, and each finding adds one warning or error.
    const FindingCase cases[] = {
        {"sound", [](DbfBuilder&) {}, {}, clean, "", 0, 0},
        {"no end-of-file byte",
         [](DbfBuilder& b) { b.noEndOfFile(); },
         {},
         {"H24", GreenRule, "O1", "O4"},
         "09",
         1,
         0},
        {"wrong terminator",
         [](DbfBuilder& b) { b.terminator(0); },
         {},
         {"H24", GreenRule, "O3(0)", "O2"},
         "08",
         1,
         0},
        {"terminator and end byte: 09 beats 08",
         [](DbfBuilder& b) { b.terminator(0x20).noEndOfFile(); },
         {},
         {"H24", GreenRule, "O3(32)", "O4"},
         "09",
         2,
         0},
        {"data area too small",
         [](DbfBuilder& b) { b.recordCount(11); },
         {},
         {"H24", GreenRule, "O1", "O22", "O23(201,220)"},
         "",
         0,
         1},
        {"data area too large",
         [](DbfBuilder& b) { b.trailingBytes("xyz"); },
         {},
         {"H24", GreenRule, "O1", "O5(122)", "O54(204,201)"},
         "10",
         1,
         0},
        {"regular size, other last byte",
         [](DbfBuilder& b) { b.endOfFile('Q'); },
         {},
         {"H24", GreenRule, "O1", "O5(81)"},
         "10",
         1,
         0},
        {"record length differs from the fields",
         [](DbfBuilder& b) { b.recordLength(21); },
         {},
         {"H24", GreenRule, "O1", "O22", "O23(201,210)", "O25(20,21)"},
         "",
         0,
         2},
        {"longer plain header, ExclBit1",
         [](DbfBuilder& b) { b.headerPadding(3); },
         {{"ExclBit1", "Y"}},
         Joined({"H13<^M>3^> "}, clean),
         "04",
         1,
         0},
        {"longer plain header, no ExclBit1",
         [](DbfBuilder& b) { b.headerPadding(3); },
         {},
         Joined({"H13<^M>3^> "}, clean),
         "",
         0,
         0},
        {"standard plain header, ExclBit3", [](DbfBuilder&) {}, {{"ExclBit3", "Y"}}, clean, "06", 1, 0},
        {"Visual FoxPro, ExclBit2",
         [](DbfBuilder& b) { b.version(0x30); },
         {{"ExclBit2", "Y"}},
         Joined({"H13<^M>263^> <^A>Visual FoxPro^>"}, clean),
         "05",
         1,
         0},
        {"Visual FoxPro, no ExclBit2",
         [](DbfBuilder& b) { b.version(0x30); },
         {},
         Joined({"H13<^M>263^> <^A>Visual FoxPro^>"}, clean),
         "",
         0,
         0},
        {"unknown version byte", [](DbfBuilder& b) { b.version(0x07); }, {}, clean, "01", 1, 0},
        {"unknown version, no end byte: 09 beats 01",
         [](DbfBuilder& b) { b.version(0x07).noEndOfFile(); },
         {},
         {"H24", GreenRule, "O1", "O4"},
         "09",
         2,
         0},
    };
    // Each case builds a fresh run from its own settings and damages a fresh copy of Sound.
    for (const FindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderRun run(c.setup);
        DbfBuilder b = Sound();
        c.damage(b);
        EXPECT_EQ(FindingsOf(run.Check(b.build())), c.findings);
        EXPECT_EQ(run.engine.LastPassResult().header.issueCode, c.issue);
        EXPECT_EQ(run.engine.LastPassResult().header.warnings, c.warnings);
        EXPECT_EQ(run.engine.LastPassResult().header.errors, c.errors);
    }
}

// With record length 21 the record count line stays 10 (201 / 20), and the record length line
// carries the field sum 20 as a note.
TEST(HeaderReport, NotesAfterTheRecordCountAndTheRecordLength) {
    HeaderRun run;
    const Lines& report = run.Check(Sound().recordLength(21).build());
    EXPECT_EQ(report.at(3), Value("03", "10")) << "201 bytes / 20 = 10 records by the fields' length";
    EXPECT_EQ(report.at(6), Value("06", "21") + "|O18(20)");

    // A header count of 12 is shown with a note of 10, the number of 20-byte records the data area
    // holds.
    HeaderRun shorter;
    EXPECT_EQ(shorter.Check(Sound().recordCount(12).build()).at(3), Value("03", "12") + "|O48(10)");
}

// The backlink area makes the header 129 + 263 = 392 bytes, so it is read again in the Visual
// FoxPro layout. The version byte 0x03 stays as it is, and the switch is the single warning with
// issue code 01.
TEST(HeaderReport, VisualFoxProHeaderBehindAPlainVersionByteIsReadAgainAsVisualFoxPro) {
    HeaderRun run;
    const std::string file = Sound().version(0x03).backlink(true).build();  // header length 392
    const Lines expected = Joined({run.Title("19"),
                                   "H26",
                                   Label("27") + "   V03",
                                   "H28V03",  // a listed byte that fits the fields is kept
                                   Value("02", "15.01.2024"),
                                   Value("03", "10"),
                                   Value("04", "392"),
                                   Value("05", "129"),
                                   Value("06", "20"),
                                   Value("07", std::to_string(file.size())),
                                   Label("08") + "I00(00)",
                                   Value("09", "No"),
                                   Value("10", "No"),
                                   Value("11", "3"),
                                   Label("12") + "D00",
                                   "H13<^M>263^> <^A>Visual FoxPro^>",
                                   "H24",
                                   GreenRule,
                                   "O1",
                                   "O2",
                                   BlueRule},
                                  Joined(SoundFieldLines, {"H18"}));
    EXPECT_EQ(run.Check(file), expected);
    // The forced layout shows in the flags, while the byte read from the file is kept.
    EXPECT_TRUE(run.engine.Header().ForceVfp);
    EXPECT_TRUE(run.engine.Header().IsVfp);
    EXPECT_EQ(run.engine.Header().FileVersionByte, 0x03);
    EXPECT_EQ(run.engine.LastPassResult().header.issueCode, "01");
    EXPECT_EQ(run.engine.LastPassResult().header.warnings, 1);
    EXPECT_EQ(run.engine.LastPassResult().header.nameErrors, 0)
        << "the reporting pass starts its counters afresh";
}

// Some writers put a Visual FoxPro version byte over a header without the backlink area. Read in
// its own layout such a header has far too few fields; read as plain it is sound.
TEST(HeaderReport, VisualFoxProVersionByteOverAPlainHeaderIsReadAsPlain) {
    struct Case {
        const char* name;
        DbfBuilder file;
        Lines findings;  // after the language-driver line, up to the blue rule
    };
    // Three fields give 32 × 3 + 33 = 129 and padding one byte gives 130. Twelve fields give 32 ×
    // 12 + 33 = 417; read as Visual FoxPro, 417 − 263 − 33 = 121 leaves room for only three
    // 32-byte descriptors.
    const Case cases[] = {
        {"header of 32 x n + 33", Sound().version(0x30).backlink(false), {"H24", GreenRule, "O1", "O2"}},
        {"header of 32 x n + 34",
         Sound().version(0x31).backlink(false).headerPadding(1),
         {"H13<^M>1^> ", "H24", GreenRule, "O1", "O2"}},
        {"twelve fields",
         [] {
             DbfBuilder b;
             b.version(0x30).backlink(false);
             for (int i = 0; i < 12; ++i) b.field("F" + std::to_string(i), 'C', 10);
             return b.record({"a", "b"});
         }(),
         {"H24", GreenRule, "O1", "O2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderRun run;
        const Lines report = run.Check(c.file.build());
        ASSERT_GE(report.size(), 4u);
        // The version byte is taken from the built file, so each case is checked against the byte
        // its builder wrote.
        const int version = static_cast<unsigned char>(c.file.build()[0]);
        EXPECT_EQ(report[1], "HRP");
        // 0x30 has its own catalogue key and shows with its decimal 48. 0x31 has none and falls to
        // the VXX text with its hex digits.
        EXPECT_EQ(report[2], Label("27") + (version == 0x30 ? "<^M>48^> V30" : "VXX(31)"));
        EXPECT_EQ(report[3].rfind("H28", 0), 0u) << report[3];
        EXPECT_EQ(FindingsOf(report), c.findings);
        EXPECT_FALSE(run.engine.Header().HdrFatal);
        EXPECT_TRUE(run.engine.Header().ForcePlain);
        EXPECT_FALSE(run.engine.Header().IsVfp);
        // Read as plain, every descriptor of the built table is found.
        EXPECT_EQ(run.engine.Header().FieldCount, static_cast<int>(c.file.fieldCount()));
        EXPECT_EQ(run.engine.Header().NewVersionByte, version) << "a repair keeps the byte";
        EXPECT_EQ(run.engine.LastPassResult().header.issueCode, "01");
        EXPECT_EQ(run.engine.LastPassResult().header.warnings, 1);
        EXPECT_EQ(run.engine.LastPassResult().header.errors + run.engine.LastPassResult().header.nameErrors +
                      run.engine.LastPassResult().header.typeErrors,
                  0);
    }
}

// The short blocks also say the table was read as plain. The line after the raw byte is H28 for a
// data check and H49 for a repair, both showing 0x30 as 48.
TEST(HeaderBrief, VisualFoxProVersionByteOverAPlainHeaderSaysItWasReadAsPlain) {
    const std::string file = Sound().version(0x30).backlink(false).build();
    for (const std::string& operation : {std::string(OpDataCheck), std::string(OpRepair)}) {
        SCOPED_TRACE(operation);
        HeaderRun run;
        EngineTestAccess::SourceName(run.engine) = "/from/S.DBF";
        EngineTestAccess::TargetName(run.engine) = "/to/T.DBF";
        const Lines report = run.Check(file, operation);
        const auto at = std::find(report.begin(), report.end(), "HRP");
        ASSERT_NE(at, report.end());
        ASSERT_GE(report.end() - at, 3);
        EXPECT_EQ(at[1], Label("27") + "<^M>48^> V30");
        EXPECT_EQ(at[2], std::string(operation == OpRepair ? "H49" : "H28") + "<^M>48^> V30");
    }
    // With the layout conversion the repair writes a proper Visual FoxPro header under the same byte.
    HeaderRun toVfp(Settings{{"ExclBit3", "Y"}});
    toVfp.Check(file, OpRepair);
    EXPECT_EQ(toVfp.engine.Header().NewVersionByte, 0x30);
    HeaderRun toPlain(Settings{{"ExclBit2", "Y"}});
    toPlain.Check(file, OpRepair);
    EXPECT_EQ(toPlain.engine.Header().NewVersionByte, 0x03);
}

// Record length 0 fails in both layouts, so the plain reading is not kept.
TEST(HeaderReport, VisualFoxProHeaderUnusableInBothLayoutsStaysFatal) {
    HeaderRun run;
    run.Check(Sound().version(0x30).backlink(false).recordLength(0).build());
    EXPECT_TRUE(run.engine.Header().HdrFatal);
    EXPECT_FALSE(run.engine.Header().ForcePlain);
}

TEST(HeaderReport, UnusableHeadersGiveTheFatalReport) {
    struct Case {
        const char* name;
        std::string file;
        Lines body;
    };
    // O13 is the file size less the header length: 330 − 129 = 201, 330 − 63 = 267, 64 − 0 = 64,
    // 68 − 65 = 3. It is 0 for a 63-byte file, which is shorter than its header. The count
    // 0xFFFFFFFF shows as 107374182, which is 2^31 / 20 rounded down.
    const Case cases[] = {
        {"63-byte file",
         Sound().truncateTo(63).build(),
         {"O11(0)", "O12(0)", "O13(0)", "O14(0)", "O15(63)", "O16(0)", "O17"}},
        {"64 zero bytes",
         std::string(64, '\0'),
         {"O11(0)", "O12(0)", "O13(64)", "O14(0)", "O15(64)", "O16(0)", "O17"}},
        {"record length 0",
         Sound().recordLength(0).build(),
         {"O11(0)", "O12(0)", "O13(201)", "O14(0)", "O15(330)", "O16(0)", "O17"}},
        {"record length 1",
         Sound().recordLength(1).build(),
         {"O11(0)", "O12(0)", "O13(201)", "O14(1)", "O15(330)", "O16(10)", "O17"}},
        {"record count above the file size",
         Sound().recordCount(331).build(),
         {"O11(0)", "O12(0)", "O13(201)", "O14(20)", "O15(330)", "O16(331)", "O17"}},
        {"record count 0xFFFFFFFF capped by the record length",
         Sound().recordCount(0xFFFFFFFF).build(),
         {"O11(0)", "O12(0)", "O13(201)", "O14(20)", "O15(330)", "O16(107374182)", "O17"}},
        {"header length 63",
         Sound().headerLength(63).build(),
         {"O11(0)", "O12(0)", "O13(267)", "O14(20)", "O15(330)", "O16(10)", "O17"}},
        {"record length 41 above the fields",
         DbfBuilder().field("A", 'C', 1).recordLength(43).record({"x"}).build(),
         {"O11(0)", "O12(0)", "O13(3)", "O14(43)", "O15(68)", "O16(1)", "O17"}},
        {"name and type faults together",
         DbfBuilder().rawField("1A", 'Q', 4, 0).record({"abcd"}).build(),
         {"O11(2)", "O12(1)", "O13(6)", "O14(5)", "O15(71)", "O16(1)", "O17"}},
    };
    // Each fatal report is the title, the O11 to O17 lines and the closing H18, with no field
    // list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderRun run;
        const Lines expected = Joined(Joined({run.Title("19")}, c.body), {"H18"});
        EXPECT_EQ(run.Check(c.file), expected);
        EXPECT_TRUE(run.engine.Header().HdrFatal);
    }
}

// One C 1 field fills 2 bytes, so 42 lies 40 above the fields and is usable, while the 43 of the
// fatal cases lies 41 above.
TEST(HeaderReport, RecordLengthWithinFortyOfTheFieldsIsUsable) {
    HeaderRun run;
    run.Check(DbfBuilder().field("A", 'C', 1).recordLength(42).record({"x"}).build());
    EXPECT_FALSE(run.engine.Header().HdrFatal);
}

// Sizes of −1, 2^31 and 2^40 leave only the title, O10 and H18. 2^31 − 1 is accepted and shows in
// the file-size line.
TEST(HeaderReport, SizeThatCannotBeDeterminedIsFatalWithLineTen) {
    struct Case {
        std::int64_t reportedSize;
        bool fatalTen;
    };
    for (const Case c : {Case{-1, true}, Case{std::int64_t{1} << 31, true}, Case{std::int64_t{1} << 40, true},
                         Case{(std::int64_t{1} << 31) - 1, false}}) {
        SCOPED_TRACE(c.reportedSize);
        HeaderRun run;
        // The opener reports this size in place of the length of the bytes it holds.
        run.opener.reportedSize = c.reportedSize;
        const Lines& report = run.Check(Sound().build());
        if (c.fatalTen) {
            EXPECT_EQ(report, (Lines{run.Title("19"), "O10", "H18"}));
        } else {
            EXPECT_EQ(run.engine.Header().FileSize, c.reportedSize);
            EXPECT_EQ(report.at(7), Value("07", "2147483647"));
        }
    }
}

// A sparse file resized to 2^31 bytes takes the same path through a real file. Where the file
// system cannot make one, the test is skipped.
TEST(HeaderReport, SparseTwoGigabyteFileIsReportedAsSizeUnknown) {
    TempDir dir;
    const std::string path = dir.write("BIG.DBF", Sound().build());
    std::error_code ec;
    std::filesystem::resize_file(path, std::uintmax_t{1} << 31, ec);
    if (ec) GTEST_SKIP() << "no sparse 2 GiB file here: " << ec.message();
    const std::string ini = Catalogue().writeTo(dir.file("Tabrelo.ini"));
    Engine engine(dir.path() + "/");
    RecordingSink sink;
    engine.LoadSettings(ini);
    ChangeOutputs(engine, [&](EngineOutputs& o) {
        o.ParsCmpG = &sink;
        o.MsgInRichEdit = true;
    });
    ASSERT_TRUE(engine.OpenDbf(path));
    engine.CheckHeader(OpStructure);
    engine.CloseDbf();
    EXPECT_EQ(sink.lines, (Lines{"T19 " + dir.path() + PathSeparator() + "|BIG.DBF", "O10", "H18"}));
    EXPECT_LT(engine.Header().FileSize, 0);
}

// Year bytes 105 and 5 both give 2005, while 30 and 99 stay in the 1900s, 29 gives 2029 and 255
// gives 2155. Days and months that form no calendar date are shown raw; the year then keeps four
// digits even under m/d/yy, joined by the case's separator.
TEST(HeaderReport, DateOfLastUpdateWithTheCenturyRuleAndRawNumbersWhenNotACalendarDate) {
    struct Case {
        std::uint8_t yy, mm, dd;
        const char* format;
        char separator;
        const char* shown;
    };
    const Case cases[] = {
        {105, 3, 4, "dd.mm.yyyy", '.', "04.03.2005"}, {5, 3, 4, "dd.mm.yyyy", '.', "04.03.2005"},
        {30, 1, 2, "dd.mm.yyyy", '.', "02.01.1930"},  {99, 12, 31, "dd.mm.yyyy", '.', "31.12.1999"},
        {29, 2, 28, "dd.mm.yyyy", '.', "28.02.2029"}, {255, 1, 1, "dd.mm.yyyy", '.', "01.01.2155"},
        {24, 1, 15, "m/d/yy", '/', "1/15/24"},        {24, 13, 45, "dd.mm.yyyy", '.', "45.13.2024"},
        {23, 2, 29, "dd.mm.yyyy", '.', "29.02.2023"}, {0, 0, 0, "dd.mm.yyyy", '.', "00.00.2000"},
        {124, 13, 45, "m/d/yy", '-', "13-45-2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        HeaderRun run;
        // Each case sets its own date format and separator before the check, so the date line
        // follows them.
        run.engine.UseDateFormat(UserDateFormat{c.format, c.separator, ':'});
        const Lines& report = run.Check(Sound().date(c.yy, c.mm, c.dd).build());
        EXPECT_EQ(report.at(2), Value("02", c.shown));
        EXPECT_EQ(report.back(), "H18") << "the report goes on after any date";
    }
}

TEST(HeaderReport, TableFlagLines) {
    struct Case {
        std::uint8_t flags;
        Lines lines;
    };
    const Case cases[] = {
        {0x00, {Label("08") + "I00(00)", Value("09", "No"), Value("10", "No")}},
        {0x03, {Label("08") + "I01(03)", Value("09", "Yes"), Value("10", "No")}},
        {0x06, {Label("08") + "I00(06)", Value("09", "Yes"), Value("10", "Yes")}},
        {0x07, {Label("08") + "I01(07)", Value("09", "Yes"), Value("10", "Yes")}},
        {0x10, {Label("08") + "<^M>16^> I10"}},
        {0xC9, {Label("08") + "IXX(C9)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.flags});
        HeaderRun run;
        const Lines& report = run.Check(Sound().flags(c.flags).build());
        Lines flagLines;
        for (const std::string& line : report) {
            // Only the flag lines are kept, picked by their label prefix.
            if (line.rfind("L08", 0) == 0 || line.rfind("L09", 0) == 0 || line.rfind("L10", 0) == 0)
                flagLines.push_back(line);
        }
        EXPECT_EQ(flagLines, c.lines);
    }
}

// Every byte value is tried. Above 7 only outOfRange is set; otherwise the three bits map one to
// one.
TEST(HeaderReport, TableFlagsDecodeBitsAndMarkValuesAboveSeven) {
    for (int value = 0; value < 256; ++value) {
        const TableFlagBits bits = TableFlags(static_cast<std::uint8_t>(value));
        EXPECT_EQ(bits.outOfRange, value > 7);
        EXPECT_EQ(bits.index, value <= 7 && (value & 1));
        EXPECT_EQ(bits.memo, value <= 7 && (value & 2));
        EXPECT_EQ(bits.database, value <= 7 && (value & 4));
    }
}

// In these cases a conversion takes the chosen byte only if it belongs to the target layout (0x8B
// plain, 0x31 Visual FoxPro), else it takes the layout's default 0x03 or 0x30. A type change alone
// stays within the table's layout. Group mode keeps a sound byte and replaces an unknown one.
TEST(HeaderReport, NewVersionByteRules) {
    struct Case {
        const char* name;
        int version;
        bool vfp, exclBit2, exclBit3, exclBit4, group, unknown;
        int choice;
        int expected;
    };
    const Case cases[] = {
        {"no conversion keeps the byte", 0x03, false, false, false, false, false, false, 0x8B, 0x03},
        {"VFP to plain, no own choice", 0x30, true, true, false, false, false, false, 0x8B, 0x03},
        {"VFP to plain, VFP choice refused", 0x30, true, true, false, true, false, false, 0x31, 0x03},
        {"VFP to plain, plain choice taken", 0x30, true, true, false, true, false, false, 0x8B, 0x8B},
        {"plain to VFP, no own choice", 0x03, false, false, true, false, false, false, 0x31, 0x30},
        {"plain to VFP, VFP choice taken", 0x03, false, false, true, true, false, false, 0x31, 0x31},
        {"plain to VFP, plain choice refused", 0x03, false, false, true, true, false, false, 0x8B, 0x30},
        {"type change, plain to plain", 0x03, false, false, false, true, false, false, 0x8B, 0x8B},
        {"type change never crosses layouts", 0x03, false, false, false, true, false, false, 0x31, 0x03},
        {"type change, VFP to VFP", 0x30, true, false, false, true, false, false, 0x32, 0x32},
        {"type change, VFP refuses plain", 0x30, true, false, false, true, false, false, 0x8B, 0x30},
        {"group run keeps a sound byte", 0x03, false, false, false, true, true, false, 0x8B, 0x03},
        {"group run replaces a faulty byte", 0x07, false, false, false, true, true, true, 0x8B, 0x8B},
        {"both conversions: the VFP rule wins in VFP", 0x31, true, true, true, true, false, false, 0x31,
         0x03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VersionChoice choice;
        choice.versionByte = c.version;
        choice.isVfp = c.vfp;
        choice.vfpToPlain = c.exclBit2;
        choice.plainToVfp = c.exclBit3;
        choice.useChosenByte = c.exclBit4;
        choice.groupMode = c.group;
        choice.verUnknown = c.unknown;
        choice.chosenByte = c.choice;
        EXPECT_EQ(NewVersionByteFor(choice), c.expected);
    }
}

// Each short block holds version, date, record count and record length (label 15). The titles
// above it differ by operation and are built in the loop below.
TEST(HeaderBrief, BlocksOfTheDataCheckRepairAndRecordDisplay) {
    struct Case {
        const char* name;
        std::string operation;
        std::function<void(DbfBuilder&)> damage;
        Settings setup;
        Lines expected;  // after the titles
    };
    const Lines sound = {Label("01") + "V03", Value("02", "15.01.2024"), Value("03", "10"),
                         Value("15", "20")};
    // With LngIsCorInHdr the header's 21 is used and the record count gets a note of 9, the
    // integer part of 201 / 21. Without it the fields' 20 is used, with 21 as a note. 139 is 0x8B
    // and 48 is 0x30.
    const Case cases[] = {
        {"data check", OpDataCheck, [](DbfBuilder&) {}, {}, sound},
        {"record display", OpShowRecord, [](DbfBuilder&) {}, {}, sound},
        {"repair", OpRepair, [](DbfBuilder&) {}, {}, sound},
        {"record length from the fields",
         OpDataCheck,
         [](DbfBuilder& b) { b.recordLength(21); },
         {},
         {Label("01") + "V03", Value("02", "15.01.2024"), Value("03", "10"), Value("15", "20") + "|O19(21)"}},
        {"record length from the header",
         OpDataCheck,
         [](DbfBuilder& b) { b.recordLength(21); },
         {{"LngIsCorInHdr", "Y"}},
         {Label("01") + "V03", Value("02", "15.01.2024"), Value("03", "10") + "|O48(9)",
          Value("15", "21") + "|O18(20)"}},
        {"plain to VFP",
         OpDataCheck,
         [](DbfBuilder&) {},
         {{"ExclBit3", "Y"}},
         {Label("27") + "   V03", "H49<^M>48^> V30", Value("02", "15.01.2024"), Value("03", "10"),
          Value("15", "20")}},
        {"faulty byte replaced, data check",
         OpDataCheck,
         [](DbfBuilder& b) { b.version(0x07); },
         {{"ExclBit4", "Y"}, {"CmbBoxNT", "3"}},
         {"H26", Label("27") + "   VXX(07)", "H28<^M>139^> V8B", Value("02", "15.01.2024"), Value("03", "10"),
          Value("15", "20")}},
        {"faulty byte replaced, repair",
         OpRepair,
         [](DbfBuilder& b) { b.version(0x07); },
         {{"ExclBit4", "Y"}, {"CmbBoxNT", "3"}},
         {"H26", Label("27") + "   VXX(07)", "H49<^M>139^> V8B", Value("02", "15.01.2024"), Value("03", "10"),
          Value("15", "20")}},
        {"unknown byte kept",
         OpShowRecord,
         [](DbfBuilder& b) { b.version(0x07); },
         {},
         {Label("01") + "VXX(07)", Value("02", "15.01.2024"), Value("03", "10"), Value("15", "20")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderRun run(c.setup);
        EngineTestAccess::SourceName(run.engine) = "/from/S.DBF";
        EngineTestAccess::TargetName(run.engine) = "/to/N.DBF";
        DbfBuilder b = Sound();
        c.damage(b);
        // A data check adds H29 under its title. A repair replaces the title with source and
        // target lines, folder and name parted by '|'.
        Lines titles = {run.Title(c.operation)};
        if (c.operation == OpDataCheck) titles.push_back("H29");
        if (c.operation == OpRepair) titles = {"T16 /from/|S.DBF", "T20 /to/|N.DBF"};
        EXPECT_EQ(run.Check(b.build(), c.operation), Joined(titles, c.expected));
        EXPECT_EQ(run.engine.LastPassResult().header.warnings, 0) << "the short block changes no counter";
        EXPECT_EQ(run.engine.LastPassResult().header.issueCode, "");
    }
}

// The operation's title T14 heads the same fatal body that the structure check gives for record
// length 0.
TEST(HeaderBrief, UnusableHeaderGivesTheFatalReportUnderTheOperationsTitle) {
    HeaderRun run;
    const Lines expected = {run.Title("14"), "O11(0)", "O12(0)", "O13(201)", "O14(0)",
                            "O15(330)",      "O16(0)", "O17",    "H18"};
    EXPECT_EQ(run.Check(Sound().recordLength(0).build(), OpDataCheck), expected);
}

// With a pane, the missing file is a single T21 line. Once the pane is gone, the message box shows
// E4 once and the engine stops writing to the pane.
TEST(HeaderCheck, FileNotOpenIsReportedOnceInThePaneOrInAMessageBox) {
    for (const std::string op : {OpStructure, OpSilent, OpDataCheck}) {
        SCOPED_TRACE(op);
        HeaderRun run;
        EXPECT_FALSE(run.engine.OpenDbf(run.dir.file("NONE.DBF")));
        run.engine.CheckHeader(op);
        EXPECT_EQ(run.sink.lines, (Lines{"T21 " + run.dir.path() + PathSeparator() + "|NONE.DBF"}));
        EXPECT_TRUE(run.dialogs.messages().empty());

        run.sink.lines.clear();
        ChangeOutputs(run.engine, [&](EngineOutputs& o) { o.ParsCmpG = nullptr; });
        run.engine.CheckHeader(op);
        ASSERT_EQ(run.dialogs.messages().size(), 1u);
        EXPECT_EQ(run.dialogs.messages()[0].text, "E4");
        EXPECT_FALSE(run.engine.Outputs().MsgInRichEdit) << "no pane: the message box is used from now on";
    }
}

// A silent check leaves the pane as it was, even when the header is fatal.
TEST(HeaderCheck, SilentCheckReportsNothingEvenForAnUnusableHeader) {
    HeaderRun run;
    run.sink.lines = {"earlier report"};
    EXPECT_EQ(run.Check(Sound().recordLength(0).build(), OpSilent), (Lines{"earlier report"}));
    EXPECT_TRUE(run.engine.Header().HdrFatal);
    ChangeOutputs(run.engine, [&](EngineOutputs& o) { o.ClearRichEdit = true; });
    run.engine.CheckHeader(OpSilent);
    EXPECT_TRUE(run.sink.lines.empty()) << "ClearRichEdit clears the pane";
}

// Both paths finish their report before the settings listing begins. The listing opens with an INI
// error line, since the test catalogue has no Parametri section, and the last line is H23.
TEST(HeaderCheck, StructureCheckEndsWithTheSettingsListingAndTheLogOpenOrNot) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open);
        HeaderRun run({{"AfisParMemo", "Y"}, {"IndToCrLogS", "Y"}});
        if (open) {
            run.Check(Sound().build());
        } else {
            run.engine.OpenDbf(run.dir.file("NONE.DBF"));
            run.engine.CheckHeader(OpStructure);
        }
        const Lines& lines = run.sink.lines;
        const auto end = std::find(lines.begin(), lines.end(),
                                   open ? "H18" : "T21 " + run.dir.path() + PathSeparator() + "|NONE.DBF");
        ASSERT_NE(end, lines.end());
        ASSERT_GE(lines.end() - end, 3);
        EXPECT_EQ(*(end + 1), "Error in INI-file: ([Parametri],ErCode)") << "the listing follows the report";
        EXPECT_EQ(lines.back().substr(0, 3), "H23") << "no log folder: said so, nothing written";
    }
}

// A data check ends with its short block, so no settings listing is appended.
TEST(HeaderCheck, OtherOperationsShowNoSettingsListing) {
    HeaderRun run({{"AfisParMemo", "Y"}, {"IndToCrLogS", "Y"}});
    EXPECT_EQ(run.Check(Sound().build(), OpDataCheck).back(), Value("15", "20"));
}

}  // namespace
}  // namespace tabrelo::header_test
