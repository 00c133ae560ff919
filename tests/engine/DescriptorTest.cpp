// The field-descriptor step: names with their notes and counters, types, lengths, positions, the
// blank record, the record-length mismatch step and the field listing line.
#include <gtest/gtest.h>

#include "HeaderFixture.h"
#include "engine/FieldDescriptors.h"
#include "support/DbfBuilder.h"
#include "support/MemoryChoiceList.h"

namespace tabrelo::header_test {
namespace {

using namespace std::string_literals;

struct NameCase {
    const char* label;
    // Name bytes that stop after a zero byte count as name faults or warnings by case. Each
    // warning sets issue code 07, and no case makes the header fatal.
    std::string bytes;  // the 11 name bytes (shorter is padded with 0x00)
    std::string name, shown;
    int nameFaults, errors, warnings;
    std::string note;  // "" when the name is sound
};

TEST(Descriptor, FieldNamesTheirNotesAndCounters) {
    const NameCase cases[] = {
        {"sound", "NAME", "NAME", "NAME", 0, 0, 0, ""},
        {"lower case accepted", "na_m3", "NA_M3", "NA_M3", 0, 0, 0, ""},
        {"digit first", "1ABC", "AABC", "^><^R>A^><^N>ABC", 2, 1, 0,
         "O38[^><^R>31^><^A>414243^><^ni>00000000000000] O85"},
        {"invalid character inside", "AB-C", "AB_C", "AB^><^R>_^><^N>C", 2, 1, 0,
         "O38[4142^><^R>2D^><^A>43^><^ni>00000000000000] O85"},
        {"byte after the end", "AB\0X"s, "AB", "AB", 0, 0, 1,
         "O38[4142^><^ni>00^><^R>58^><^ni>00000000000000] O86"},
        {"no terminator", "ABCDEFGHIJK", "ABCDEFGHIJ", "ABCDEFGHIJ", 0, 0, 1,
         "O38[4142434445464748494A^><^ni>^><^R>4B^><^ni>] O86"},
        {"byte 11 set", "AB\0\0\0\0\0\0\0\0Z"s, "AB", "AB", 0, 0, 1,
         "O38[4142^><^ni>0000000000000000^><^R>5A^><^ni>] O86"},
        {"empty name", ""s, "A", "^><^R>A^><^N>", 1, 0, 0, "O38[<^R>00^><^ni>00000000000000000000] O85"},
        {"leading 0x00", "\0AB"s, "AAB", "^><^R>A^><^N>AB", 1, 0, 0,
         "O38[<^R>00^><^A>4142^><^ni>0000000000000000] O85"},
        {"eleven 0xFF", std::string(11, '\xFF'), "A_________",
         "^><^R>A^><^N>" +
             [] {
                 std::string s;
                 for (int i = 0; i < 9; ++i) s += "^><^R>_^><^N>";
                 return s;
             }(),
         11, 1, 0, "O38[^><^R>FF^><^A>FFFFFFFFFFFFFFFFFF^><^ni>FF] O85"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        HeaderRun run;
        run.Check(DbfBuilder().rawField(c.bytes, 'C', 4, 0).record({"abcd"}).build());
        ASSERT_EQ(run.engine.FieldTable().size(), 1u);
        const FieldEntry& f = run.engine.Field(1);
        EXPECT_EQ(f.Name, c.name);
        EXPECT_EQ(f.ShownName, c.shown);
        EXPECT_EQ(f.Note, c.note);
        EXPECT_EQ(run.engine.LastPassResult().header.nameErrors, c.nameFaults);
        EXPECT_EQ(run.engine.LastPassResult().header.errors, c.errors);
        EXPECT_EQ(run.engine.LastPassResult().header.warnings, c.warnings);
        EXPECT_EQ(run.engine.LastPassResult().header.issueCode, c.warnings > 0 ? "07" : "");
        EXPECT_FALSE(run.engine.Header().HdrFatal) << "name faults alone leave the header usable";
        // The padding is taken from the plain name's length, since ShownName holds extra marks.
        // The only field begins at offset 2, right after the flag byte.
        const std::string listing = "<^A>  1. ^><^N>" + c.shown + std::string(11 - c.name.size(), ' ') +
                                    "^><^R>C^><^A>    4^> <^n>Offset: 2^>    " + c.note;
        // The field listing is the next-to-last line the header check writes.
        EXPECT_EQ(run.sink.lines.at(run.sink.lines.size() - 2), listing);
    }
}

TEST(Descriptor, GeneratedLetterIsSharedByThePassAndWrapsAfterZ) {
    DbfBuilder b;
    // Each "1X" needs a generated first letter, and it is counted as two name faults: 27 · 2 = 54.
    // The letter runs A to Z and then A again.
    for (int i = 0; i < 27; ++i) b.field("1X", 'C', 1);
    HeaderRun run;
    run.Check(b.build());
    ASSERT_EQ(run.engine.FieldTable().size(), 27u);
    EXPECT_EQ(run.engine.Field(1).Name, "AX");
    EXPECT_EQ(run.engine.Field(2).Name, "BX");
    EXPECT_EQ(run.engine.Field(26).Name, "ZX");
    EXPECT_EQ(run.engine.Field(27).Name, "AX");
    EXPECT_EQ(run.engine.LastPassResult().header.nameErrors, 54);

    run.engine.CheckHeader(OpStructure);
    // A second CheckHeader on the same engine does not carry the letter over.
    EXPECT_EQ(run.engine.Field(1).Name, "AX") << "each pass starts again at A";
}

struct TypeCase {
    const char* label;
    std::uint8_t type, lengthByte, decimalsByte;
    Settings setup;
    std::int32_t length, decimals;
    std::string blank;
    int typeFaults;
};

TEST(Descriptor, TypesLengthsDecimalsAndBlankValues) {
    const TypeCase cases[] = {
        {"C with high length byte", 'C', 0x10, 0x01, {}, 272, 0, std::string(272, ' '), 0},
        {"C of 256", 'C', 0x00, 0x01, {}, 256, 0, std::string(256, ' '), 0},
        {"F ignores the decimals", 'F', 10, 2, {}, 10, 0, std::string(10, ' '), 0},
        {"N with decimals", 'N', 8, 2, {}, 8, 2, "    0.00", 0},
        {"N without decimals", 'N', 5, 0, {}, 5, 0, "    0", 0},
        {"N too short for its decimals", 'N', 3, 2, {}, 3, 2, "0.0", 0},
        {"N of length 0", 'N', 0, 0, {}, 0, 0, "", 0},
        {"D without initial date", 'D', 8, 0, {}, 8, 0, "        ", 0},
        {"D with NULL", 'D', 8, 0, {{"FrmDatIncl", "nUlL"}}, 8, 0, "        ", 0},
        {"D with initial date", 'D', 8, 0, {{"FrmDatIncl", "20240115"}}, 8, 0, "20240115", 0},
        {"D shorter than 8", 'D', 6, 0, {{"FrmDatIncl", "20240115"}}, 6, 0, "202401", 0},
        {"D longer than 8", 'D', 10, 0, {{"FrmDatIncl", "20240115"}}, 10, 0, "20240115  ", 0},
        {"D with a short initial date", 'D', 8, 0, {{"FrmDatIncl", "2024"}}, 8, 0, "2024    ", 0},
        {"L 0 T", 'L', 1, 0, {{"DefLogicFld", "0"}}, 1, 0, "T", 0},
        {"L 0 Y", 'L', 1, 0, {{"DefLogicFld", "0"}, {"TransfLogFld", "1"}}, 1, 0, "Y", 0},
        {"L 1 F", 'L', 1, 0, {{"DefLogicFld", "1"}}, 1, 0, "F", 0},
        {"L 1 N", 'L', 1, 0, {{"DefLogicFld", "1"}, {"TransfLogFld", "1"}}, 1, 0, "N", 0},
        {"L 2", 'L', 1, 0, {{"DefLogicFld", "2"}}, 1, 0, "?", 0},
        {"L other", 'L', 1, 0, {{"DefLogicFld", "7"}}, 1, 0, " ", 0},
        {"L of 3", 'L', 3, 0, {}, 3, 0, "T  ", 0},
        {"lower-case c is unknown", 'c', 0x10, 0x01, {}, 16, 0, std::string(16, ' '), 1},
        {"0x00 type is unknown", 0x00, 4, 0, {}, 4, 0, "    ", 1},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.label);
        HeaderRun run(c.setup);
        // Field A fills positions 2 and 3, so B always starts at 4. The blank record is the flag,
        // two blanks for A and B's blank.
        run.Check(
            DbfBuilder().field("A", 'C', 2).rawField("B", c.type, c.lengthByte, c.decimalsByte).build());
        const FieldEntry& f = run.engine.Field(2);
        EXPECT_EQ(f.Length, c.length);
        EXPECT_EQ(f.Decimals, c.decimals);
        EXPECT_EQ(f.Position, 4);
        EXPECT_EQ(run.engine.NextFieldPosition(), 4 + c.length);
        EXPECT_EQ(run.engine.Header().BlankRecord, "   " + c.blank) << "deletion flag, field A, field B";
        EXPECT_EQ(run.engine.LastPassResult().header.typeErrors, c.typeFaults);
    }
}

TEST(Descriptor, SixteenTypeLettersInThePlainLayoutAndThreeMoreInVisualFoxPro) {
    for (const std::uint8_t version : {std::uint8_t{0x03}, std::uint8_t{0x30}}) {
        SCOPED_TRACE(int{version});
        std::string accepted;
        HeaderRun run;
        for (int type = 0; type < 256; ++type) {
            // The table is closed before each check, so every type byte gets its own run on one
            // engine.
            run.engine.CloseDbf();
            run.Check(
                DbfBuilder().version(version).rawField("A", static_cast<std::uint8_t>(type), 1, 0).build());
            ASSERT_EQ(run.engine.FieldTable().size(), 1u);
            if (run.engine.LastPassResult().header.typeErrors == 0) accepted += static_cast<char>(type);
            // The listing shows the raw type byte, or '?' for 0x00.
            const std::string shown = type == 0 ? "?" : std::string(1, static_cast<char>(type));
            EXPECT_NE(run.sink.lines.at(run.sink.lines.size() - 2).find("^><^R>" + shown + "^><^A>"),
                      std::string::npos);
        }
        // The Visual FoxPro layout accepts 0, Q and W on top of the 16 letters of the plain
        // layout.
        EXPECT_EQ(accepted, version == 0x30 ? "0248BCDFGILMNPQTVWY" : "248BCDFGILMNPTVY");
    }
}

// A Visual FoxPro system field (descriptor byte 18, bit 0x01) such as the null flags keeps the name
// its writer gave it; in the plain layout the bit means nothing and the name is checked as usual.
TEST(Descriptor, SystemFieldOfVisualFoxProKeepsItsName) {
    // 32 descriptor bytes: the 10-character name and a 0x00 end, type '0' at offset 11, length 1
    // at offset 16 and flags at offset 18.
    std::string nullFlags = "_NullFlags"s + '\0' + "0";
    nullFlags.resize(32, '\0');
    nullFlags[16] = 1;
    nullFlags[18] = 0x05;  // system field, nullable
    const auto table = [&](std::uint8_t version) {
        return DbfBuilder()
            .version(version)
            .field("NAME", 'C', 4)
            .descriptorBytes(nullFlags)
            .record({"Ann"})
            .build();
    };
    HeaderRun vfp;
    vfp.Check(table(0x30));
    ASSERT_EQ(vfp.engine.FieldTable().size(), 2u);
    EXPECT_EQ(vfp.engine.Field(2).Name, "_NullFlags");
    EXPECT_EQ(vfp.engine.Field(2).Note, "");
    EXPECT_TRUE(vfp.engine.Field(2).System);
    EXPECT_EQ(vfp.engine.LastPassResult().header.nameErrors + vfp.engine.LastPassResult().header.typeErrors +
                  vfp.engine.LastPassResult().header.errors + vfp.engine.LastPassResult().header.warnings,
              0);
    // The blank record holds the flag, four blanks for NAME and a zero byte for the one-byte
    // system field.
    EXPECT_EQ(vfp.engine.Header().BlankRecord, " "s + "    " + '\0') << "no null flag set in a blank record";

    HeaderRun plain;
    plain.Check(table(0x03));
    EXPECT_TRUE(plain.engine.Header().HdrFatal) << "name and type faults in the plain layout";
    EXPECT_GT(plain.engine.LastPassResult().header.nameErrors, 0);
    EXPECT_EQ(plain.engine.LastPassResult().header.typeErrors, 1);
}

struct MismatchCase {
    const char* label;
    Settings setup;
    char lastType;
    unsigned lastLength, lastDecimals;
    std::uint16_t recordLength;
    std::size_t fields;
    std::string padBefore, padAfter;
};

TEST(Descriptor, RecordLengthMismatchStep) {
    const Settings fromHeader = {{"LngIsCorInHdr", "Y"}};
    const Settings withField = {{"LngIsCorInHdr", "Y"}, {"CreateNewFld", "Y"}, {"NmFldSuplim", "EXTRA"}};
    // Fields A C10 and B make 1 + 10 + len. For B N10 the computed 21 against the header's 15
    // leaves a gap of 6. With decimals it is filled after the record with "000000", without
    // decimals before the last field with 6 blanks, and for C after with blanks. An N of 4 shorter
    // than the gap also gets blanks after. Without LngIsCorInHdr no step is taken.
    const MismatchCase cases[] = {
        {"longer records, no new field", fromHeader, 'C', 40, 0, 60, 2, "", ""},
        {"shorter records, N with decimals", fromHeader, 'N', 10, 2, 15, 2, "", "000000"},
        {"shorter records, N without decimals", fromHeader, 'N', 10, 0, 15, 2, "      ", ""},
        {"shorter records, C", fromHeader, 'C', 10, 0, 15, 2, "", "      "},
        {"shorter records, N shorter than the gap", fromHeader, 'N', 4, 0, 9, 2, "", "      "},
        {"longer records, new field", withField, 'C', 40, 0, 60, 3, "", ""},
        {"lengths from the fields: no step", {{"CreateNewFld", "Y"}}, 'N', 10, 2, 15, 2, "", ""},
    };
    for (const MismatchCase& c : cases) {
        SCOPED_TRACE(c.label);
        HeaderRun run(c.setup);
        run.Check(DbfBuilder()
                      .field("A", 'C', 10)
                      .field("B", c.lastType, c.lastLength, c.lastDecimals)
                      .recordLength(c.recordLength)
                      .build());
        EXPECT_EQ(run.engine.FieldTable().size(), c.fields);
        EXPECT_EQ(run.engine.Header().PadBeforeLast, c.padBefore);
        EXPECT_EQ(run.engine.Header().PadAfterRec, c.padAfter);
        EXPECT_FALSE(run.engine.Header().HdrFatal);
    }
}

TEST(Descriptor, SupplementaryFieldCoversLongerRecords) {
    HeaderRun run({{"LngIsCorInHdr", "Y"}, {"CreateNewFld", "Y"}, {"NmFldSuplim", "EXTRA"}});
    // The computed record length is 1 + 10 + 40 = 51 against 60 in the header. The 9 missing bytes
    // become field 3 at position 52, and the next position is 61.
    const std::string file = DbfBuilder().field("A", 'C', 10).field("B", 'C', 40).recordLength(60).build();
    const auto& report = run.Check(file);
    ASSERT_EQ(run.engine.FieldTable().size(), 3u);
    const FieldEntry& extra = run.engine.Field(3);
    EXPECT_EQ(extra.Name, "EXTRA");
    EXPECT_EQ(extra.ShownName, "EXTRA");
    EXPECT_EQ(extra.Note, "");
    EXPECT_EQ(extra.Type, 'C');
    EXPECT_EQ(extra.Length, 9);
    EXPECT_EQ(extra.Position, 52);
    EXPECT_EQ(run.engine.NextFieldPosition(), 61);
    EXPECT_EQ(run.engine.Header().BlankRecord, std::string(60, ' '));
    EXPECT_EQ(run.engine.Header().FieldCount, 3);
    // 97 is 32·2 + 33 for the two original descriptors. The added field does not change it.
    EXPECT_EQ(run.engine.Header().HdrLen, 97) << "the file's header length stays";
    EXPECT_EQ(run.engine.LastPassResult().header.errors, 0) << "computed and header record length now agree";
    // The record-length line shows the header's 60 together with the computed 51.
    EXPECT_EQ(report.at(6), Value("06", "60") + "|O18(51)");
    EXPECT_EQ(report.at(11), Value("11", "3"));
    EXPECT_EQ(report.at(report.size() - 2),
              "<^A>  3. ^><^N>EXTRA      ^><^R>C^><^A>    9^> <^n>Offset: 52^>   ");
}

TEST(Descriptor, NoMismatchStepWithTwoHundredNameFaults) {
    DbfBuilder b;
    // 19 names of eleven 0xFF bytes make 19 · 11 = 209 name faults. The header's 30 is above the
    // computed 20, yet no extra field is added.
    for (int i = 0; i < 19; ++i) b.rawField(std::string(11, '\xFF'), 'C', 1, 0);  // 11 faults each
    HeaderRun run({{"LngIsCorInHdr", "Y"}, {"CreateNewFld", "Y"}, {"NmFldSuplim", "EXTRA"}});
    run.Check(b.recordLength(30).build());
    EXPECT_EQ(run.engine.LastPassResult().header.nameErrors, 209);
    EXPECT_EQ(run.engine.FieldTable().size(), 19u);
}

TEST(Descriptor, FieldListingLineColumns) {
    struct Case {
        FieldEntry field;
        int k;
        const char* line;
    };
    // Columns: the number is right-aligned to 3 and widens for 2047. The name is padded to 10 by
    // the plain name's length plus one blank, and longer names are kept. The length is
    // right-aligned to 5, or "len.dec" once there are decimals, growing for 100.99. The offset is
    // padded to 4 plus one blank, then comes the note.
    const Case cases[] = {
        {{"A", "A", "", 'C', 1, 0, 9},
         1,
         "<^A>  1. ^><^N>A          ^><^R>C^><^A>    1^> <^n>Offset: 9^>    "},
        {{"AB", "AB", "", 'N', 12, 3, 10},
         12,
         "<^A> 12. ^><^N>AB         ^><^R>N^><^A> 12.3^> <^n>Offset: 10^>   "},
        {{"ABCDEFGHIJ", "ABCDEFGHIJ", "", 'F', 20, 2, 999},
         123,
         "<^A>123. ^><^N>ABCDEFGHIJ ^><^R>F^><^A>   20^> <^n>Offset: 999^>  "},
        {{"X", "^><^R>X^><^N>", "!note", 'C', 65535, 0, 1000},
         2047,
         "<^A>2047. ^><^N>^><^R>X^><^N>          ^><^R>C^><^A>65535^> <^n>Offset: 1000^> !note"},
        {{"SUPPLEMENTARY", "SUPPLEMENTARY", "", 'N', 100, 99, 100000},
         5,
         "<^A>  5. ^><^N>SUPPLEMENTARY ^><^R>N^><^A>100.99^> <^n>Offset: 100000^> "},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldListingLine(c.k, c.field), c.line);
}

TEST(Descriptor, BytesPastTheEndOfTheFileReadAsZero) {
    // Header length 96 = file size: two descriptors, the second one ending at the last byte, so
    // its terminator lies past the end of the file. A stale read would see 0x0D there (the first
    // byte of the second descriptor, which the first block read saw at that place).
    const std::string file =
        DbfBuilder()
            .field("A", 'C', 1)
            .descriptorBytes("\x0D"s + "B" + std::string(9, '\0') + "C" + std::string(4, '\0') + "\x01" +
                             std::string(14, '\0') + "\x07")
            .headerLength(96)
            .recordLength(3)
            .truncateTo(96)
            .build();
    ASSERT_EQ(file.size(), 96u);
    HeaderRun run;
    run.Check(file);
    EXPECT_EQ(run.engine.Header().FieldCount, 2);
    // The terminator place lies past the 96 file bytes and reads as 0, not the 0x0D the first
    // block held there.
    EXPECT_EQ(run.engine.DescriptorTerminator(), 0);
    EXPECT_EQ(run.engine.FinalFileByte(), 0x07) << "the last byte of the second descriptor";
    EXPECT_NE(std::find(run.sink.lines.begin(), run.sink.lines.end(), "O3(0)"), run.sink.lines.end());
}

TEST(Descriptor, LargestHeaderOf2047DescriptorsIsChecked) {
    DbfBuilder b;
    for (int i = 0; i < 2047; ++i) b.field("F" + std::to_string(i), 'C', 1);
    HeaderRun run;
    // 32 + 2047·32 + 1 = 65537 exceeds the 65535 a header-length word holds, so the maximum is
    // written. The record of 2048 bytes is the flag plus 2047 one-byte fields.
    const auto& report = run.Check(b.headerLength(65535).recordLength(2048).build());
    EXPECT_FALSE(run.engine.Header().HdrFatal);
    EXPECT_EQ(run.engine.Header().FieldCount, 2047);
    EXPECT_EQ(run.engine.Header().BlankRecord.size(), 2048u);
    EXPECT_EQ(report.at(report.size() - 2).substr(0, 22), "<^A>2047. ^><^N>F2046 ");
}

TEST(Descriptor, CharacterFieldListUsesTheSilentCheck) {
    HeaderRun run;
    MemoryChoiceList combo;
    run.Open(DbfBuilder().field("NAME", 'C', 10).field("AMT", 'N', 5).field("note", 'C', 3).build());
    // Only the character fields are listed, their names raised to upper case, and the sink gets no
    // line.
    run.engine.FillCharFields(combo);
    EXPECT_EQ(combo.items(), (std::vector<std::string>{"NAME", "NOTE"}));
    EXPECT_TRUE(run.sink.lines.empty());
}

}  // namespace
}  // namespace tabrelo::header_test
