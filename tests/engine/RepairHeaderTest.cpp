// Headers of the repaired and rejected-records files: layouts, version bytes, names, the completed
// header fields and the supplementary field, each compared byte for byte with the file the table
// builder makes for the expected result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RepairFixture.h"
#include "engine/RepairedHeader.h"
#include "platform/DateTime.h"

namespace tabrelo {
namespace {

using repair_test::RepairRun;
using repair_test::SetupKeys;
using repair_test::TableView;

// Three fields (header length 129 plain, 392 Visual FoxPro), two records.
DbfBuilder Three(std::uint8_t version = 0x03) {
    DbfBuilder b;
    // Each record is 11 bytes: the deletion flag plus 6, 3 and 1 bytes of field data. The 263
    // bytes between the two header lengths (392 minus 129) are the area after the terminator that
    // backlink(false) leaves out in the cases below.
    b.version(version).field("NAME", 'C', 6).field("QTY", 'N', 3).field("OK", 'L', 1);
    b.record({"Ann", "1", "T"}).record({"Bob", "2", "F"});
    return b;
}

// A Visual FoxPro 9 table: the null-flags system field and the types V, Q and W, whose values no
// check looks at.
DbfBuilder Vfp9() {
    // The name and its zero byte fill the eleven-byte name slot of a 32-byte descriptor, so the
    // character '0' after them lands at offset 11, where a descriptor keeps its type letter.
    std::string nullFlags = std::string("_NullFlags") + '\0' + "0";
    nullFlags.resize(32, '\0');
    // Offset 16 is the descriptor's length byte, which gives the null-flags field one byte per
    // record. Offset 18 gets a flags byte that the repaired table must carry unchanged.
    nullFlags[16] = 1;
    nullFlags[18] = 0x05;
    DbfBuilder b;
    b.version(0x30).field("NAME", 'C', 6).field("VC", 'V', 5).field("VB", 'Q', 4).field("BLOB", 'W', 4);
    // The system descriptor goes in as raw bytes, not through field(), so the offsets set above
    // must match the descriptor layout exactly.
    b.descriptorBytes(nullFlags);
    // The record is 21 bytes: the deletion flag, "Ann" padded to 6, raw runs of 5, 4 and 4 bytes
    // for VC, VB and BLOB, and a last byte for the null flags. The expected table comes from the
    // same builder, so any change the repair makes to these bytes shows.
    b.rawRecord(" Ann   " + std::string("ab\x03\x00\x01", 5) + std::string("\x02\x03\x04\x01", 4) +
                std::string("\x01\x00\x00\x00", 4) + '\x02');
    return b;
}

// A FoxPro 2 table (memo fields 10 bytes wide) as some writers make it: with the header area of
// Visual FoxPro after the descriptors, which a reader finds by the header length.
DbfBuilder FoxPro2WithArea(std::uint8_t version = 0xF5, char memoType = 'M', unsigned memoLength = 10) {
    DbfBuilder b;
    // backlink(true) puts the Visual FoxPro area after the descriptors even under a FoxPro 2 or
    // plain byte. memoType and memoLength let cases swap in a 4-byte memo or an integer field that
    // contradicts the byte.
    b.version(version).backlink(true).field("NAME", 'C', 6).field("NOTES", memoType, memoLength);
    // Each record is the flag, the name padded to 6 bytes, then spaces across the whole memo
    // width, so the record length follows memoLength.
    b.rawRecord(" Ann   " + std::string(memoLength, ' ')).rawRecord(" Bob   " + std::string(memoLength, ' '));
    return b;
}

// CmbBoxNT values choosing each entry of the test settings' "Ctrl DBF Fi CB".
const char* Choose03 = "0";
const char* Choose30 = "1";
const char* Choose83 = "2";
const char* Choose31 = "3";

TEST(RepairHeader, LayoutsAndVersionBytes) {
    // groupMode defaults to false, so only the cases that end in true repair as part of a group
    // run.
    struct Case {
        const char* name;
        DbfBuilder source;
        SetupKeys setup;
        DbfBuilder expected;
        bool groupMode = false;
    };
    // Read together, the cases set these rules. ExclBit1 drops bytes after the terminator,
    // ExclBit2 makes the header plain and ExclBit3 makes it Visual FoxPro. Without those two,
    // ExclBit4 with CmbBoxNT applies a chosen type only within the source's family and never where
    // it would lose a memo or varchar mark. A byte that the fields contradict, or one the settings
    // don't list, becomes 0x30 over the area.
    const std::vector<Case> cases = {
        {"plain, no option", Three(), {}, Three()},
        {"bytes after the terminator kept",
         Three().headerPadding(16, 'G'),
         {},
         Three().headerPadding(16, 'G')},
        {"bytes after the terminator dropped", Three().headerPadding(16, 'G'), {{"ExclBit1", "Y"}}, Three()},
        {"Visual FoxPro kept", Three(0x30), {}, Three(0x30)},
        {"Visual FoxPro to plain", Three(0x30), {{"ExclBit2", "Y"}}, Three(0x03)},
        {"Visual FoxPro to a chosen plain type",
         Three(0x30),
         {{"ExclBit2", "Y"}, {"ExclBit4", "Y"}, {"CmbBoxNT", Choose83}},
         Three(0x83)},
        {"plain to Visual FoxPro", Three(), {{"ExclBit3", "Y"}}, Three(0x30)},
        {"plain to a chosen Visual FoxPro type",
         Three(),
         {{"ExclBit3", "Y"}, {"ExclBit4", "Y"}, {"CmbBoxNT", Choose31}},
         Three(0x31)},
        {"plain to Visual FoxPro ignores a plain choice",
         Three(),
         {{"ExclBit3", "Y"}, {"ExclBit4", "Y"}, {"CmbBoxNT", Choose83}},
         Three(0x30)},
        {"chosen type never crosses to Visual FoxPro",
         Three(),
         {{"ExclBit4", "Y"}, {"CmbBoxNT", Choose30}},
         Three(0x03)},
        {"chosen plain type", Three(), {{"ExclBit4", "Y"}, {"CmbBoxNT", Choose83}}, Three(0x83)},
        {"chosen type in a group run leaves a listed byte",
         Three(),
         {{"ExclBit4", "Y"}, {"CmbBoxNT", Choose83}},
         Three(),
         true},
        {"chosen type in a group run replaces an unlisted byte",
         Three(0x04),
         {{"ExclBit4", "Y"}, {"CmbBoxNT", Choose83}},
         Three(0x83),
         true},
        {"chosen Visual FoxPro type", Three(0x30), {{"ExclBit4", "Y"}, {"CmbBoxNT", Choose31}}, Three(0x31)},
        {"Visual FoxPro never crosses to a chosen plain type",
         Three(0x31),
         {{"ExclBit4", "Y"}, {"CmbBoxNT", Choose03}},
         Three(0x31)},
        {"a chosen Visual FoxPro type keeps the memo mark of a plain table",
         Three(0x83),
         {{"ExclBit4", "Y"}, {"CmbBoxNT", Choose30}},
         Three(0x83)},
        {"a chosen plain type keeps the varchar mark of a Visual FoxPro table",
         Three(0x32),
         {{"ExclBit4", "Y"}, {"CmbBoxNT", Choose83}},
         Three(0x32)},
        {"Visual FoxPro byte over a plain header kept",
         Three(0x30).backlink(false),
         {},
         Three(0x30).backlink(false)},
        {"Visual FoxPro byte over a plain header of 32 x n + 34 kept",
         Three(0x32).backlink(false).headerPadding(1),
         {},
         Three(0x32).backlink(false).headerPadding(1)},
        {"Visual FoxPro byte over a plain header made a proper Visual FoxPro header",
         Three(0x30).backlink(false),
         {{"ExclBit3", "Y"}},
         Three(0x30)},
        {"Visual FoxPro byte over a plain header made plain",
         Three(0x30).backlink(false),
         {{"ExclBit2", "Y"}},
         Three()},
        {"Visual FoxPro 9 fields and the null flags kept byte for byte", Vfp9(), {}, Vfp9()},
        {"FoxPro 2 byte over the Visual FoxPro area kept, area and all",
         FoxPro2WithArea(),
         {},
         FoxPro2WithArea()},
        {"plain byte without memo fields over the area kept",
         Three(0x03).backlink(true),
         {},
         Three(0x03).backlink(true)},
        {"FoxPro 2 byte over the area made Visual FoxPro on request",
         FoxPro2WithArea(),
         {{"ExclBit3", "Y"}},
         FoxPro2WithArea(0x30)},
        {"FoxPro 2 byte over the area made plain on request keeps its byte",
         FoxPro2WithArea(),
         {{"ExclBit2", "Y"}},
         FoxPro2WithArea().backlink(false)},
        {"FoxPro 2 byte over the area takes a chosen plain type",
         FoxPro2WithArea(),
         {{"ExclBit4", "Y"}, {"CmbBoxNT", Choose83}},
         FoxPro2WithArea(0x83)},
        {"a 4-byte memo field contradicts a FoxPro 2 byte",
         FoxPro2WithArea(0xF5, 'M', 4),
         {},
         FoxPro2WithArea(0x30, 'M', 4)},
        {"memo fields contradict a byte without the memo mark",
         FoxPro2WithArea(0x03),
         {},
         FoxPro2WithArea(0x30)},
        {"an integer field contradicts a plain byte",
         FoxPro2WithArea(0xF5, 'I', 4),
         {},
         FoxPro2WithArea(0x30, 'I', 4)},
        {"a byte the settings do not list becomes Visual FoxPro over the area",
         FoxPro2WithArea(0xE5),
         {},
         FoxPro2WithArea(0x30)},
        {"names written back cleaned",
         DbfBuilder().field("name", 'C', 6).field("AB-C", 'N', 3).record({"x", "1"}),
         {},
         DbfBuilder().field("NAME", 'C', 6).field("AB_C", 'N', 3).record({"x", "1"})},
        {"terminator put back", Three().terminator(0x00), {}, Three()},
        {"index flag dropped", Three().flags(0x07), {{"ExclIndex", "Y"}}, Three().flags(0x00)},
        {"index flag kept", Three().flags(0x07), {}, Three().flags(0x07)},
    };
    // Each case builds its source anew and runs in its own RepairRun, so no files carry over
    // between cases. The trace names the case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        r.repair(c.source.build(), c.setup, c.groupMode);
        // The whole file is compared, header and records alike, so one stray byte anywhere in the
        // header area fails the case.
        EXPECT_EQ(r.repaired().bytes, c.expected.build());
    }
}

// The short header block names the byte the repaired file gets, for every combination of the
// layout options, chosen types and source bytes.
TEST(RepairHeader, FileGetsTheVersionByteTheReportNames) {
    const char* choices[] = {Choose03, Choose30, Choose83, Choose31};
    // Six sources, sixteen option sets, four choices and two group modes make 768 repairs.
    const std::vector<DbfBuilder> sources = {Three(0x03), Three(0x83), Three(0x30),
                                             Three(0x32), Three(0x04), FoxPro2WithArea()};
    for (const DbfBuilder& table : sources) {
        // The byte is read through unsigned char so that a byte such as 0xF5 prints in the trace
        // as 245 and not as a negative number.
        const int source = static_cast<unsigned char>(table.build()[0]);
        // Bit n of options sets ExclBit n+1. For example, options 5 (binary 0101) sets ExclBit1
        // and ExclBit3 to "Y" and the others to "N". Contradictory sets such as ExclBit2 with
        // ExclBit3 are included, because the test asks only that the file and the report agree.
        for (int options = 0; options < 16; ++options) {
            for (const char* choice : choices) {
                for (const bool group : {false, true}) {
                    SetupKeys setup = {{"CmbBoxNT", choice}};
                    for (int bit = 0; bit < 4; ++bit)
                        setup.push_back(
                            {"ExclBit" + std::to_string(bit + 1), (options >> bit & 1) ? "Y" : "N"});
                    SCOPED_TRACE(testing::Message() << "source " << source << " options " << options
                                                    << " choice " << choice << " group " << group);
                    RepairRun r;
                    r.repair(table.build(), setup, group);
                    // A failed repair ends the whole test here, since ASSERT returns from the test
                    // body and not just from the innermost loop.
                    ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
                    EXPECT_EQ(r.repaired().version(), r.engine.Header().NewVersionByte);
                }
            }
        }
    }
}

TEST(RepairHeader, DateOfLastUpdateIsTodayOnRequest) {
    RepairRun r;
    // ExclBit3 makes the expected header Visual FoxPro. ChkLgcEr, with only T and F in the logical
    // field, leaves both records in the file.
    r.repair(Three().build(), {{"SetLastUpd", "Y"}, {"ExclBit3", "Y"}, {"ChkLgcEr", "Y"}});
    const DateTime today = LocalNow();
    const std::string bytes = r.repaired().bytes;
    // Bytes 1 to 3 hold the year counted from 2000, then the month, then the day.
    EXPECT_EQ(static_cast<int>(bytes[1]), today.date.year - 2000);
    EXPECT_EQ(static_cast<int>(bytes[2]), today.date.month);
    EXPECT_EQ(static_cast<int>(bytes[3]), today.date.day);
    DbfBuilder expected = Three(0x30);
    std::string rest = expected.build();
    // From byte 4 on, the file must equal the Visual FoxPro table the builder makes: record count,
    // lengths, descriptors, the area and the records. The builder's own date bytes are left out of
    // the comparison.
    EXPECT_EQ(bytes.substr(4), rest.substr(4));
}

TEST(RepairHeader, RejectedRecordsFileKeepsTheSourcesLayoutAndVersion) {
    struct Case {
        const char* name;
        DbfBuilder source;
        SetupKeys setup;
        DbfBuilder expectedRepaired, expectedRejected;
    };
    // The "X" in the logical field makes this the record that ChkLgcEr moves to the
    // rejected-records file in every case below.
    const auto withBad = [](DbfBuilder b) { return b.record({"Cid", "3", "X"}); };
    // The expected rejected-records file has the same three fields under the given version byte
    // and holds only the bad record.
    const auto onlyBad = [](std::uint8_t version) {
        return DbfBuilder()
            .version(version)
            .field("NAME", 'C', 6)
            .field("QTY", 'N', 3)
            .field("OK", 'L', 1)
            .record({"Cid", "3", "X"});
    };
    const SetupKeys check = {{"ChkLgcEr", "Y"}};
    // The rejected file keeps the source's byte even where the repaired file changes layout, while
    // ExclBit1 and ExclIndex apply to both files. The patches put 0x0D in the last header byte.
    // That is offset 391 of the 392-byte Visual FoxPro header, and offset 144 of the plain header
    // grown by 16 padding bytes to 145.
    const std::vector<Case> cases = {
        {"plain", withBad(Three()), check, Three(), onlyBad(0x03)},
        {"plain turned Visual FoxPro",
         withBad(Three()),
         {{"ChkLgcEr", "Y"}, {"ExclBit3", "Y"}},
         Three(0x30),
         onlyBad(0x03)},
        {"Visual FoxPro turned plain",
         withBad(Three(0x30)),
         {{"ChkLgcEr", "Y"}, {"ExclBit2", "Y"}},
         Three(0x03),
         onlyBad(0x30).patch(391, "\x0D")},
        {"header tail kept without ExclBit1, terminator also at its end",
         withBad(Three()).headerPadding(16, 'G'), check, Three().headerPadding(16, 'G'),
         onlyBad(0x03).headerPadding(16, 'G').patch(144, "\x0D")},
        {"header tail dropped with ExclBit1",
         withBad(Three()).headerPadding(16, 'G'),
         {{"ChkLgcEr", "Y"}, {"ExclBit1", "Y"}},
         Three(),
         onlyBad(0x03)},
        {"index flag dropped in both",
         withBad(Three()).flags(0x03),
         {{"ChkLgcEr", "Y"}, {"ExclIndex", "Y"}},
         Three(),
         onlyBad(0x03)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        r.repair(c.source.build(), c.setup);
        EXPECT_EQ(r.repaired().bytes, c.expectedRepaired.build());
        // Both files come from one run, so each case checks the repaired and rejected outputs of
        // the same repair side by side.
        EXPECT_EQ(r.rejects().bytes, c.expectedRejected.build());
    }
}

// Fields summing to 50 bytes (computed record length 51) in records of 60: nine surplus bytes.
DbfBuilder Longer(std::uint8_t version = 0x03) {
    DbfBuilder b;
    // recordLength(60) overrides the length the fields give, which is 1 + 30 + 19 + 1 = 51,
    // leaving nine surplus bytes at the end of each record.
    b.version(version).field("NAME", 'C', 30).field("CITY", 'C', 19).field("OK", 'L', 1).recordLength(60);
    // 4 + 27 + 5 + 14 + 1 + 9 = 60 bytes: the flag and "Ann" padded to NAME's 30, "Paris" padded
    // to CITY's 19, the logical value, then the surplus.
    b.rawRecord(" Ann" + std::string(27, ' ') + "Paris" + std::string(14, ' ') + "T" + "surplus01");
    // Bob's "X" in the logical field is what sends this record to the rejected-records file when
    // ChkLgcEr is set.
    b.rawRecord(" Bob" + std::string(27, ' ') + "Rome" + std::string(15, ' ') + "X" + "surplus02");
    return b;
}

// surplus adds the nine bytes as a character field named SURPLUS, and ann and bob choose which of
// the two records the table holds.
DbfBuilder LongerAsFields(std::uint8_t version, bool surplus, bool ann, bool bob) {
    DbfBuilder b;
    b.version(version).field("NAME", 'C', 30).field("CITY", 'C', 19).field("OK", 'L', 1);
    if (surplus) b.field("SURPLUS", 'C', 9);
    // v arrives by value, so pop_back drops "surplus01" or "surplus02" from a copy when there is
    // no SURPLUS field to hold it.
    const auto values = [&](std::vector<std::string> v) {
        if (!surplus) v.pop_back();
        return v;
    };
    if (ann) b.record(values({"Ann", "Paris", "T", "surplus01"}));
    if (bob) b.record(values({"Bob", "Rome", "X", "surplus02"}));
    return b;
}

TEST(RepairHeader, SupplementaryFieldHoldsTheSurplusBytes) {
    struct Case {
        const char* name;
        DbfBuilder source;
        SetupKeys setup;
        DbfBuilder expectedRepaired;
        bool rejects;
        DbfBuilder expectedRejected;
    };
    // LngIsCorInHdr with CreateNewFld keeps the surplus in a new field. Without CreateNewFld the
    // repaired file loses it, while the rejected file keeps it either way.
    const SetupKeys kept = {{"LngIsCorInHdr", "Y"}, {"CreateNewFld", "Y"}};
    const SetupKeys keptAndChecked = {{"LngIsCorInHdr", "Y"}, {"CreateNewFld", "Y"}, {"ChkLgcEr", "Y"}};
    const SetupKeys droppedAndChecked = {{"LngIsCorInHdr", "Y"}, {"ChkLgcEr", "Y"}};
    // In the last case, offset 32 × 4 + 1 = 129 starts the three-field area, and "DBC" 5 bytes
    // into it must move to 32 × 5 + 1 + 5 once SURPLUS adds a descriptor. The rejected header is
    // 32 × 5 + 1 + 263 = 424 bytes, so 32 × 4 + 296 − 1 = 423 is its last byte, which is set to
    // 0x0D.
    const std::vector<Case> cases = {
        {"plain", Longer(), kept, LongerAsFields(0x03, true, true, true), false, {}},
        {"plain, rejected record keeps its surplus too", Longer(), keptAndChecked,
         LongerAsFields(0x03, true, true, false), true, LongerAsFields(0x03, true, false, true)},
        {"surplus dropped from the repaired file, kept in the rejected one", Longer(), droppedAndChecked,
         LongerAsFields(0x03, false, true, false), true, LongerAsFields(0x03, true, false, true)},
        {"Visual FoxPro keeps its whole backlink area", Longer(0x30).patch(32 * 4 + 1 + 5, "DBC"),
         keptAndChecked, LongerAsFields(0x30, true, true, false).patch(32 * 5 + 1 + 5, "DBC"), true,
         LongerAsFields(0x30, true, false, true)
             .patch(32 * 5 + 1 + 5, "DBC")
             .patch(32 * 4 + 296 - 1, "\x0D")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        r.repair(c.source.build(), c.setup);
        EXPECT_EQ(r.repaired().bytes, c.expectedRepaired.build());
        // The rejected-records path is set exactly when the case expects rejects and is empty
        // otherwise.
        EXPECT_EQ(!r.engine.LastPassResult().repair.rejectPath.empty(), c.rejects);
        if (c.rejects) {
            EXPECT_EQ(r.rejects().bytes, c.expectedRejected.build());
        }

        // Read again, the repaired file has all its fields and no record-length mismatch.
        Engine reader(r.dir.path() + "/");
        // A second engine reads the written file from scratch, so these checks rest on the file
        // alone and not on state the repairing engine kept.
        ASSERT_TRUE(reader.OpenDbf(r.engine.RepairTarget()));
        reader.CheckHeader(OpSilent);
        EXPECT_FALSE(reader.Header().HdrFatal);
        EXPECT_EQ(reader.FieldTable().size(), c.expectedRepaired.fieldCount());
        // With the surplus kept in a field both lengths are 60; with it dropped both are 51.
        EXPECT_EQ(reader.Header().CompRecLen, reader.Header().RecLen);
    }
}

TEST(RepairHeader, RejectedRecordsShorterThanTheirFieldsAreWrittenFull) {
    // A last numeric field without decimals: the missing bytes go before its value.
    DbfBuilder source;
    // The fields need 1 + 4 + 6 = 11 bytes, but each record has only 8, so NUM gets just its first
    // 3.
    source.field("NAME", 'C', 4).field("NUM", 'N', 6).recordLength(8);
    // Ann's NUM reads " 12" and Bob's reads "3.4". The decimal point in a field without decimals
    // is what ChkDcErr rejects.
    source.rawRecord(" Ann  12").rawRecord(" Bob 3.4");
    RepairRun r;
    r.repair(source.build(),
             {{"LngIsCorInHdr", "Y"}, {"ChkNmErr", "Y"}, {"ChkDcErr", "Y"}, {"NrMaxAcEr", "3"}});
    DbfBuilder full;
    full.field("NAME", 'C', 4).field("NUM", 'N', 6);
    DbfBuilder repaired = full;
    repaired.record({"Ann", "12"});
    DbfBuilder rejected = full;
    // The record holds 11 bytes in all, with "3.4" right-aligned in NUM's 6.
    rejected.rawRecord(std::string(" Bob ") + "   3.4");
    EXPECT_EQ(r.repaired().bytes, repaired.build());
    EXPECT_EQ(r.rejects().bytes, rejected.build());
}

// A header length is a 16-bit number, at most 65535. 2046 one-byte fields give 32 + 2046 × 32 + 1
// = 65505. 2038 fields with the 263-byte area give 65512. 2046 fields with the area would need
// 65768, which does not fit.
TEST(RepairHeader, LargestHeadersOfBothLayouts) {
    struct Case {
        const char* name;
        std::uint8_t version;
        int fields;
        SetupKeys setup;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"plain, 2046 fields", 0x03, 2046, {}, true},
        {"Visual FoxPro, 2038 fields", 0x30, 2038, {}, true},
        {"Visual FoxPro, 2038 fields made plain", 0x30, 2038, {{"ExclBit2", "Y"}}, true},
        {"plain, 2046 fields made Visual FoxPro", 0x03, 2046, {{"ExclBit3", "Y"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DbfBuilder source;
        source.version(c.version);
        std::vector<std::string> values;
        for (int i = 1; i <= c.fields; ++i) {
            source.field("F" + std::to_string(i), 'C', 1);
            // Field i holds 'a' + i % 26, so field 1 holds 'b' and field 26 holds 'a'.
            values.push_back(std::string(1, static_cast<char>('a' + i % 26)));
        }
        source.record(values).record(values);
        RepairRun r;
        // The returned lines are the run's report, which is searched below for the TOO LONG line.
        const repair_test::Lines lines = r.repair(source.build(), c.setup);
        EXPECT_EQ(r.engine.LastPassResult().repair.failed, !c.fits);
        if (c.fits) {
            const TableView out = r.repaired();
            EXPECT_EQ(out.count(), 2u);
            // Record 2 is rebuilt from the same values with a blank deletion flag, so a header
            // written even one byte off would shift it and fail.
            EXPECT_EQ(out.record(2), source.makeRecord(' ', {values.begin(), values.end()}));
            EXPECT_EQ(out.bytes.size(), out.expectedSize());
        } else {
            // A header that does not fit leaves no backup file behind.
            EXPECT_EQ(r.backupFiles(), std::vector<std::string>{}) << "nothing half-made is kept";
            EXPECT_NE(std::find(lines.begin(), lines.end(), "TOO LONG " + r.engine.RepairTarget()),
                      lines.end());
        }
    }
}

TEST(RepairHeader, SourceAreaIsHeaderAndDescriptorsAndEightBytes) {
    // The area ends 8 bytes past the header length or past the descriptors, whichever is later.
    // Three fields need 32 + 3 × 32 + 1 = 129, so a header of 129 gives 137, 392 gives 400, and
    // 100 still gives 137.
    EXPECT_EQ(SourceAreaLength(129, 3), 137);
    EXPECT_EQ(SourceAreaLength(392, 3), 400);
    EXPECT_EQ(SourceAreaLength(100, 3), 137) << "a header shorter than its descriptors";
}

}  // namespace
}  // namespace tabrelo
