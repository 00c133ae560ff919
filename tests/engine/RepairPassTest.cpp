// The repair pass: whole reports and the repaired and rejected-records files, byte for byte,
// for the record rules of the pass (rejection, deleted records, fillers, stop, recoding, value
// rewrites), the stamped names and the repair in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RepairFixture.h"
#include "engine/RepairNames.h"
#include "platform/FileSystem.h"
#include "platform/Utf8Text.h"
#include "support/EngineTestAccess.h"
#include "support/SystemFiles.h"

namespace tabrelo {
namespace {

using data_test::Concat;
using data_test::FieldLine;
using data_test::Head;
using data_test::Label;
using data_test::PeopleTable;
using repair_test::Lines;
using repair_test::RepairRun;
using repair_test::SetupKeys;
using repair_test::StampsFromNow;
using repair_test::TableView;

// The six opening report lines of a repair of T.DBF: the target name, then labelled values for the
// record count and record length among others.
Lines RepairHeader(const std::string& target, long long count, long long recLen) {
    return {"REPAIR T.DBF",
            "TO " + target,
            Label("V") + "plain",
            Label("D") + "<^M>15.01.2024^>",
            Label("N") + "<^M>" + std::to_string(count) + "^>",
            Label("L") + "<^M>" + std::to_string(recLen) + "^>"};
}

// Bob has two faults, a date of code 3 and a logical of code 7, so his highest code 7 sends him to
// the rejected file under the default accepted code. Cid has only the code-3 date, so he is kept
// and his 2023-02-29 is written as the 28th.
TEST(RepairPass, RecordOverTheAcceptedCodeMovesAsReadToTheRejectedRecords) {
    RepairRun r;
    DbfBuilder source = PeopleTable();
    source.record({"Ann", "20240115", "T"}).record({"Bob", "20230230", "X"}).record({"Cid", "20230229", "F"});
    const Lines lines = r.repair(source.build(), {{"ChkDtErr", "Y"}, {"ChkLgcEr", "Y"}});

    // With IndCreCopy off, the repaired file gets a stamped name and the table keeps its own.
    const std::string target = "T" + r.stamp() + ".DBF";
    EXPECT_EQ(lines, Concat({RepairHeader(target, 3, 20),
                             {Head(2), FieldLine(2, "20230230", " BAD 3"), FieldLine(3, "X", " BAD 7"),
                              "SUM 2 MAX 7 MOVED 5", Head(3), FieldLine(2, "20230229", " BAD 3"),
                              "SUM 1 MAX 3", "END", "WRITTEN 2 FROM 1 TO 3 ", "WITH FAULTS 2", "FAULTS 3",
                              "NOT DONE 0 SKIP 0 LOAD All ", "REJECTED 1", "LEFT OUT 0",
                              "REJECTED IN T" + r.stamp() + "_BAD.DBF"}}));

    DbfBuilder repaired = PeopleTable();
    repaired.record({"Ann", "20240115", "T"}).record({"Cid", "20230228", "F"});
    EXPECT_EQ(r.repaired().bytes, repaired.build());
    DbfBuilder rejected = PeopleTable();
    rejected.record({"Bob", "20230230", "X"});
    EXPECT_EQ(r.rejects().bytes, rejected.build());
    EXPECT_EQ(r.engine.LastPassResult().repair.rejectPath, r.rejected());
    EXPECT_EQ(r.engine.LastPassResult().repair.outputName, target);
    // Out of place, the table must stay byte for byte as it was.
    EXPECT_EQ(TempDir::read(r.table()), source.build()) << "the table itself is only read";
    EXPECT_FALSE(r.engine.LastPassResult().repair.failed);
    EXPECT_EQ(r.engine.CurrentFileName(), r.table());
}

// Ann is sound, Bob's logical value has code 7, Cid's date code 3. A record goes out of the
// repaired file only when it goes into the rejected-records file, so none is ever lost.
TEST(RepairPass, AcceptedCodeDecidesOnlyAboutFaultyRecords) {
    // One accepted-code value with the names expected in each file.
    struct Case {
        const char* nrMaxAcEr;
        std::vector<std::string> kept, rejected;
    };
    // -1 and 0 reject both faulty records; 3 accepts Cid's code 3 but not Bob's 7; 7 accepts both,
    // and no rejected file is made.
    const std::vector<Case> cases = {
        {"-1", {"Ann"}, {"Bob", "Cid"}},
        {"0", {"Ann"}, {"Bob", "Cid"}},
        {"3", {"Ann", "Cid"}, {"Bob"}},
        {"7", {"Ann", "Bob", "Cid"}, {}},
    };
    // Characters 1..3 of a record: the flag byte is skipped, leaving the first three name bytes.
    const auto names = [](const std::vector<std::string>& records) {
        std::vector<std::string> out;
        for (const std::string& record : records) out.push_back(record.substr(1, 3));
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nrMaxAcEr);
        RepairRun r;
        DbfBuilder source = PeopleTable();
        source.record({"Ann", "20240115", "T"})
            .record({"Bob", "20240115", "X"})
            .record({"Cid", "20230230", "F"});
        r.repair(source.build(), {{"ChkDtErr", "Y"}, {"ChkLgcEr", "Y"}, {"NrMaxAcEr", c.nrMaxAcEr}});
        EXPECT_EQ(names(r.repaired().records()), c.kept);
        EXPECT_EQ(r.engine.LastPassResult().repair.written, static_cast<long long>(c.kept.size()));
        EXPECT_EQ(r.engine.LastPassResult().records.overAcceptedCode,
                  static_cast<long long>(c.rejected.size()));
        // With nothing rejected, the pass leaves the reject path empty instead of making an empty
        // file.
        if (c.rejected.empty()) {
            EXPECT_TRUE(r.engine.LastPassResult().repair.rejectPath.empty());
        } else {
            EXPECT_EQ(names(r.rejects().records()), c.rejected);
        }
    }
}

// Three records with one fault each; the display limit is tested before each record.
TEST(RepairPass, ClosingLineTellsHowManyFaultsWereShown) {
    struct Case {
        const char* nrToShowErr;
        std::string faultsLine;
    };
    // With limit 1, zero faults shown is not over 1 before record 1, one is not over 1 before
    // record 2, and two is over 1 before record 3, so 2 are shown. Under a limit above the fault
    // count, no SHOWN part is added.
    const std::vector<Case> cases = {
        {"1000", "FAULTS 3"},
        {"1", "FAULTS 3 SHOWN 2 "},
        {"-1", "FAULTS 3 SHOWN 0 "},  // passed before the first record: none was shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nrToShowErr);
        RepairRun r;
        DbfBuilder source = PeopleTable();
        source.record({"Ann", "", "X"}).record({"Bob", "", "X"}).record({"Cid", "", "X"});
        // NrMaxAcEr 100 keeps every record, so no rejected file is made and no REJECTED IN line
        // follows.
        const Lines lines = r.repair(
            source.build(), {{"ChkLgcEr", "Y"}, {"NrMaxAcEr", "100"}, {"NrToShowErr", c.nrToShowErr}});
        ASSERT_GE(lines.size(), 4u);
        // The faults line is fourth from the end, before NOT DONE, REJECTED and LEFT OUT.
        EXPECT_EQ(lines[lines.size() - 4], c.faultsLine);
    }
}

TEST(RepairPass, DeletedRecordRules) {
    struct Case {
        const char* name;
        SetupKeys setup;
        std::string flagsWritten;  // the deletion flags of the repaired records, in order
        long long leftOut;
    };
    // Records: live, deleted, flag "?".
    const std::vector<Case> cases = {
        {"included", {{"InclRDel", "Y"}}, " *?", 0},
        {"restored", {{"InclRDel", "N"}, {"RestDelRec", "Y"}}, "  ?", 0},
        {"left out", {{"InclRDel", "N"}, {"ExclDelRec", "Y"}}, " ?", 1},
        {"faulty flag to blank", {{"ChkFrstEr", "Y"}, {"IndDelInSp", "Y"}}, " * ", 0},
        {"faulty flag to deleted", {{"ChkFrstEr", "Y"}, {"IndDelInSp", "N"}}, " **", 0},
        {"faulty flag deleted, left out",
         {{"ChkFrstEr", "Y"}, {"InclRDel", "N"}, {"ExclDelRec", "Y"}},
         " ",
         2},
        {"faulty flag deleted, restored",
         {{"ChkFrstEr", "Y"}, {"InclRDel", "N"}, {"RestDelRec", "Y"}},
         "   ",
         0},
    };
    // Each case repairs the same three records: one live, one deleted, one with the flag '?'.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        DbfBuilder source = PeopleTable();
        // Under ChkFrstEr with IndDelInSp off, '?' becomes '*', so with ExclDelRec both Bob and
        // Cid are left out.
        source.record({"Ann"}).deletedRecord({"Bob"}).recordWithFlag('?', {"Cid"});
        r.repair(source.build(), c.setup);
        std::string flags;
        for (const std::string& record : r.repaired().records()) flags += record.front();
        EXPECT_EQ(flags, c.flagsWritten);
        EXPECT_EQ(r.engine.LastPassResult().records.deletedLeftOut, c.leftOut);
        // Written records plus left-out ones must always make all three.
        EXPECT_EQ(r.repaired().count() + static_cast<std::uint32_t>(c.leftOut), 3u);
        // With nothing rejected, the report ends on the left-out count.
        EXPECT_EQ(r.sink.lines.back(), "LEFT OUT " + std::to_string(c.leftOut));
    }
}

TEST(RepairPass, FillerRecordsCompleteTheCount) {
    struct Case {
        const char* name;
        const char* chkCQntRec;
        std::uint32_t headerCount;
        std::size_t recordsInFile;
        std::uint32_t written;
        std::size_t fillers;
    };
    // Count 0 trusts the header and fills 97 up to 100. Count 1 uses the records really present.
    // Count 2 adds one filler to the real count even when the header was right, 5 becoming 6.
    const std::vector<Case> cases = {
        {"header count trusted", "0", 100, 97, 100, 3},
        {"real count", "1", 100, 97, 97, 0},
        {"real count and one more", "2", 100, 97, 98, 1},
        {"one more after a sound count", "2", 5, 5, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        DbfBuilder source = PeopleTable();
        for (std::size_t k = 0; k < c.recordsInFile; ++k)
            source.record({"N" + std::to_string(k), "20240101", "T"});
        // The header count is set apart from the records written, to make it disagree with the
        // file.
        source.recordCount(c.headerCount);
        r.repair(source.build(), {{"ChkCQntRec", c.chkCQntRec}, {"FrmDatIncl", "19000101"}});

        const TableView out = r.repaired();
        ASSERT_EQ(out.count(), c.written);
        EXPECT_EQ(out.bytes.size(), out.expectedSize());
        EXPECT_EQ(out.endByte(), 0x1A);
        // A filler record of the people table: blank flag, 10 blank name bytes, the initial date
        // from FrmDatIncl, and F for the logical.
        const std::string blank = " " + std::string(10, ' ') + "19000101" + "F";
        // Every filler comes after the real records; when there are no fillers, the loop runs zero
        // times.
        for (std::size_t k = c.written - c.fillers + 1; k <= c.written; ++k) EXPECT_EQ(out.record(k), blank);
        // The record just before the fillers is the last real one.
        EXPECT_EQ(
            out.record(c.written - c.fillers),
            PeopleTable().makeRecord(' ', {"N" + std::to_string(c.recordsInFile - 1), "20240101", "T"}));
    }
}

// A file that ends inside its last record keeps that record: the bytes that survived, completed
// with blanks, checked like any other (the date the cut reached is faulty, the name is not). Fillers
// stand only for records entirely missing. The data check judges the same record the repair writes.
TEST(RepairPass, TheRecordTheFileEndsInsideIsKeptCompleted) {
    struct Case {
        const char* chkCQntRec;
        std::uint32_t headerCount;
        std::uint32_t written;  // the kept cut record is record 5; fillers after it
    };
    // ChkCQntRec 0 trusts the header, so a header count of 4 drops the cut record and 7 adds two
    // fillers after it. Count 1 keeps exactly the 5 records present. Count 2 keeps them and adds
    // one filler.
    const std::vector<Case> cases = {
        {"0", 5, 5}, {"1", 5, 5}, {"2", 5, 6}, {"0", 7, 7},
        {"1", 7, 5}, {"2", 7, 6}, {"1", 4, 5}, {"0", 4, 4},
    };
    const SetupKeys checks = {{"ChkDtErr", "Y"}, {"ChkLgcEr", "Y"}, {"FrmDatIncl", "19000101"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ChkCQntRec ") + c.chkCQntRec + " header count " +
                     std::to_string(c.headerCount));
        DbfBuilder source = PeopleTable();
        for (int k = 1; k <= 5; ++k) source.record({"N" + std::to_string(k), "20240101", "T"});
        const std::size_t recordsStart = source.computedHeaderLength();
        // Cut after four whole 20-byte records plus 15 bytes of the fifth: flag, the 10 name bytes
        // and only 4 of the 8 date bytes survive.
        source.recordCount(c.headerCount).noEndOfFile().truncateTo(recordsStart + 4 * 20 + 15);
        SetupKeys setup = checks;
        setup.push_back({"ChkCQntRec", c.chkCQntRec});

        RepairRun r;
        std::vector<std::pair<std::int32_t, int>> repairFindings, checkFindings;
        // Each finding is collected as a pair of record and field number, to compare with what the
        // plain data check finds later.
        r.engine.OnFinding = [&](const FieldFinding& f) {
            repairFindings.push_back({f.Record, f.FieldNumber});
        };
        r.repair(source.build(), setup);
        ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
        const TableView out = r.repaired();
        ASSERT_EQ(out.count(), c.written);
        EXPECT_EQ(out.bytes.size(), out.expectedSize());
        for (std::size_t k = 1; k <= 4; ++k)
            EXPECT_EQ(out.record(k),
                      PeopleTable().makeRecord(' ', {"N" + std::to_string(k), "20240101", "T"}));
        // The cut record is kept unless the header is trusted and counts fewer than 5 records.
        const bool cutKept = c.headerCount >= 5 || std::string(c.chkCQntRec) != "0";
        if (cutKept) {
            EXPECT_EQ(out.record(5).substr(0, 11), " N5        ");
        }
        const std::string blank = " " + std::string(10, ' ') + "19000101" + "F";
        for (std::size_t k = cutKept ? 6 : 5; k <= c.written; ++k) EXPECT_EQ(out.record(k), blank) << k;
        // Field 2, the date the cut reached, of record 5 must be reported exactly when that record
        // is kept.
        const bool dateOfCutFound = std::find(repairFindings.begin(), repairFindings.end(),
                                              std::make_pair(5, 2)) != repairFindings.end();
        EXPECT_EQ(dateOfCutFound, cutKept);
        // The name, field 1, survived whole and must never be reported.
        EXPECT_EQ(std::count(repairFindings.begin(), repairFindings.end(), std::make_pair(5, 1)), 0);

        // The table itself was only read, so checking it now must give exactly the findings of the
        // repair.
        r.engine.OnFinding = [&](const FieldFinding& f) {
            checkFindings.push_back({f.Record, f.FieldNumber});
        };
        r.engine.OpenDbf(r.table());
        r.engine.CheckData();
        r.engine.CloseDbf();
        EXPECT_EQ(checkFindings, repairFindings);
    }
}

// Bytes after the whole records that hold no record: the end-of-file mark (with anything after
// it) and zero bytes. Nothing is added for them.
TEST(RepairPass, BytesAfterTheRecordsThatAreNoRecordAddNone) {
    // Each tail follows two whole records: an end mark, an end mark followed by bytes that look
    // like a record, or zero bytes.
    const std::vector<std::pair<const char*, std::string>> tails = {
        {"end mark", "\x1A"},
        {"end mark and more", std::string("\x1A") + " N9  "},
        {"zeros", std::string(7, '\0')}};
    for (const auto& [name, tail] : tails) {
        SCOPED_TRACE(name);
        DbfBuilder source = PeopleTable();
        source.record({"Ann", "20240101", "T"}).record({"Bob", "20240101", "F"}).noEndOfFile();
        RepairRun r;
        // Counting the real records from the file size must not turn the tail into a cut third
        // record.
        r.repair(source.build() + tail, {{"ChkCQntRec", "1"}});
        EXPECT_FALSE(r.engine.Header().LastRecordCut);
        EXPECT_EQ(r.repaired().count(), 2u);
    }
}

TEST(RepairPass, StopCompletesTheFilesWithTheRecordsDone) {
    RepairRun r;
    DbfBuilder source = PeopleTable();
    for (int k = 1; k <= 100; ++k) source.record({"N" + std::to_string(k), "20240101", "T"});
    // Stopping at the tenth pump call leaves ten records written, and the files must still be
    // complete.
    r.pump.setCallback([&](int call) {
        if (call == 10) r.engine.Stop();
    });
    const Lines lines = r.repair(source.build(), {{"ChkCQntRec", "0"}});

    const TableView out = r.repaired();
    EXPECT_EQ(out.count(), 10u);
    EXPECT_EQ(out.bytes.size(), out.expectedSize());
    EXPECT_EQ(out.endByte(), 0x1A);
    EXPECT_EQ(out.record(10), PeopleTable().makeRecord(' ', {"N10", "20240101", "T"}));
    EXPECT_EQ(r.status.panelText(PassPanel::State), "11  Stop of Repair");
    // The 90 records the stop left unread are counted as not processed.
    const Lines tail(lines.end() - 8, lines.end());
    EXPECT_EQ(tail, (Lines{"STOPPED", "END", "WRITTEN 10 FROM 1 TO 100 ", "WITH FAULTS 0", "FAULTS 0",
                           "NOT DONE 90 SKIP 0 LOAD All ", "REJECTED 0", "LEFT OUT 0"}));
}

TEST(RepairPass, ErrorLimitStopsTheWalkAndStillCompletesTheFiles) {
    RepairRun r;
    DbfBuilder source = PeopleTable();
    source.record({"A", "20230230"}).record({"B", "20230230"}).record({"C", "20240101"});
    // A and B each carry a faulty date, which exceeds the allowed count of 1, so the walk ends
    // before C. Both records stay written because their code 3 is accepted.
    const Lines lines = r.repair(source.build(), {{"ChkDtErr", "Y"}, {"NrToAllowErr", "1"}});
    EXPECT_EQ(r.repaired().count(), 2u);
    EXPECT_EQ(r.repaired().endByte(), 0x1A);
    EXPECT_EQ(r.status.panelText(PassPanel::State), "2  Stop of Repair");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TOO MANY"), lines.end());
}

// A table of 256 identity bytes as the sixteen keys of a recoding section, with some bytes changed.
IniBuilder& CodeSection(IniBuilder& ini, const std::string& section,
                        std::vector<std::pair<int, int>> changes) {
    // Starts from identity, so only the listed bytes are recoded.
    std::uint8_t table[256];
    for (int b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(b);
    for (auto [from, to] : changes) table[from] = static_cast<std::uint8_t>(to);
    ini.section(section);
    static const char* hex = "0123456789ABCDEF";
    // Sixteen keys, 1..16, each holding 32 hex digits for 16 bytes. For example, 'a' (0x61) falls
    // under key 7 at position 1, where the change to 'A' writes "41".
    for (int line = 0; line < 16; ++line) {
        std::string digits;
        for (int b = 0; b < 16; ++b) {
            digits += hex[table[line * 16 + b] >> 4];
            digits += hex[table[line * 16 + b] & 15];
        }
        ini.key(std::to_string(line + 1), digits);
    }
    return ini;
}

TEST(RepairPass, RecodingTranslatesOnlyTheNamedCharacterField) {
    RepairRun r;
    // Recoding is asked for the NAME field only.
    IniBuilder ini = repair_test::RepairSettings({{"Recoding", "Y"}, {"RecodingFld", "NAME"}}, r.backupDir);
    CodeSection(ini, "Table3", {{'a', 'A'}, {'b', 'B'}});
    ini.writeTo(r.dir.file("Tabrelo.ini"));
    DbfBuilder source = DbfBuilder().field("NAME", 'C', 6).field("CITY", 'C', 6).field("CODE", 'N', 3);
    source.record({"abc", "abc", "1"});
    r.writeTable(source.build());
    r.repair();
    // NAME "abc" becomes "ABc", with 'c' left untouched by the table, while CITY keeps "abc" and
    // the number keeps "  1".
    EXPECT_EQ(r.repaired().record(1), " ABc   abc     1");
}

TEST(RepairPass, ValuesAreWrittenAsTheChecksReplaceThem) {
    struct Case {
        const char* name;
        char type;
        unsigned length, decimals;
        SetupKeys setup;
        std::string value, written;
    };
    const SetupKeys fmt = {{"ChkNmErr", "Y"}, {"InfFmtNum", "Y"}};
    const SetupKeys kept = {{"ChkNmErr", "Y"}, {"ChkNmErr2", "Y"}, {"InfFmtNum", "Y"}, {"KeepEmptyVal", "Y"}};
    const SetupKeys keptUnreported = {{"ChkNmErr", "Y"}, {"InfFmtNum", "Y"}, {"KeepEmptyVal", "Y"}};
    // For a number of length 5 with 2 decimals, the integer part holds 5-2-1 = 2 digits, so 12345
    // keeps "45" and gets ".00". In a field of 4 with no decimals, 12.7 rounds to 13,
    // right-aligned.
    const std::vector<Case> cases = {
        {"date clamped", 'D', 8, 0, {{"ChkDtErr", "Y"}}, "20230229", "20230228"},
        {"invalid date counted though not shown", 'D', 8, 0, {{"ChkDtNull", "Y"}}, "20241345", "20241231"},
        {"blank date gets the initial date",
         'D',
         8,
         0,
         {{"ChkDtNull", "Y"}, {"FrmDatIncl", "19000101"}},
         "        ",
         "19000101"},
        {"logical replaced", 'L', 1, 0, {{"ChkLgcEr", "Y"}}, "x", "F"},
        {"number with a comma cleaned", 'N', 6, 2, {{"ChkNmErr", "Y"}}, " 12,50", " 12050"},
        {"left-aligned number aligned", 'N', 6, 2, fmt, "1.5   ", "  1.50"},
        {"valid number laid out too", 'N', 6, 2, fmt, "001.50", "  1.50"},
        {"misplaced point laid out", 'N', 6, 2, fmt, "   1.5", "  1.50"},
        {"too long integer part cut", 'N', 5, 2, fmt, "12345", "45.00"},
        {"fraction rounded away", 'N', 4, 0, fmt, "12.7", "  13"},
        {"number untouched without checks", 'N', 6, 2, {}, "1.5   ", "1.5   "},
        {"float never checked", 'F', 6, 2, fmt, "1.5   ", "1.5   "},
        {"control byte replaced", 'C', 4, 0, {{"ChkChrEr2", "Y"}}, std::string("a\tb "), "a b "},
        {"lower-case false stays false", 'L', 1, 0, {{"ChkLgcEr", "Y"}, {"DefLogicFld", "0"}}, "f", "F"},
        {"blank number becomes 0", 'N', 6, 2, {{"ChkNmErr", "Y"}, {"ChkNmErr2", "Y"}}, "      ", "  0.00"},
        {"blank number kept empty, formatting on too", 'N', 6, 2, kept, "      ", "      "},
        {"blank number kept empty with no finding", 'N', 6, 2, keptUnreported, "      ", "      "},
        {"number of * kept empty", 'N', 6, 2, kept, "******", "      "},
        {"number of * becomes 0", 'N', 6, 2, fmt, "******", "  0.00"},
        {"sound number still formatted", 'N', 6, 2, kept, "001.50", "  1.50"},
        {"date of zeros kept empty",
         'D',
         8,
         0,
         {{"ChkDtErr", "Y"}, {"KeepEmptyVal", "Y"}},
         "00000000",
         "        "},
        {"date of zeros corrected", 'D', 8, 0, {{"ChkDtErr", "Y"}}, "       0", "00010101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        SetupKeys setup = c.setup;
        // An accepted code of 100 keeps every record, so the repaired file always holds the value
        // to compare.
        setup.push_back({"NrMaxAcEr", "100"});
        IniBuilder ini = repair_test::RepairSettings(setup, r.backupDir);
        // The control-byte case expects a tab to come out as the blank that this Table2 section
        // maps it to.
        CodeSection(ini, "Table2", {{'\t', ' '}});
        ini.writeTo(r.dir.file("Tabrelo.ini"));
        DbfBuilder source = DbfBuilder().field("V", c.type, c.length, c.decimals);
        source.rawRecord(" " + c.value);
        r.writeTable(source.build());
        r.repair();
        EXPECT_EQ(r.repaired().record(1), " " + c.written);
    }
}

TEST(RepairPass, SkipAndLoadCountsLimitTheRecordsWritten) {
    RepairRun r;
    DbfBuilder source = PeopleTable();
    for (int k = 1; k <= 20; ++k) source.record({"N" + std::to_string(k)});
    // Skipping 10 and loading 5 writes records 11..15; NOT DONE counts the 20 minus the 5 written.
    const Lines lines = r.repair(source.build(), {{"NrLogRecSkip", "10"}, {"NrLogRecLoad", "5"}});
    const TableView out = r.repaired();
    ASSERT_EQ(out.count(), 5u);
    EXPECT_EQ(out.record(1), PeopleTable().makeRecord(' ', {"N11"}));
    EXPECT_EQ(out.record(5), PeopleTable().makeRecord(' ', {"N15"}));
    const Lines tail(lines.end() - 8, lines.end());
    EXPECT_EQ(tail.front(), "NOT ALL");
    EXPECT_EQ(tail[2], "WRITTEN 5 FROM 11 TO 15 ");
    EXPECT_EQ(tail[5], "NOT DONE 15 SKIP 10 LOAD 5 ");
}

TEST(RepairPass, FileThatDoesNotExistGetsTheNotOpenLineOnly) {
    RepairRun r;
    r.writeSettings({});
    r.engine.IniFileName = r.dir.file("Tabrelo.ini");
    r.engine.LoadSettings(r.engine.IniFileName);
    // Only the report sink is replaced, so the lines the pass writes can be read back.
    ChangeOutputs(r.engine, [&](EngineOutputs& o) { o.ParsCmpG = &r.sink; });
    // The current file name is set straight through test access, since no table is opened for a
    // file that is not there.
    EngineTestAccess::CurFileName(r.engine) = r.dataDir + "/NONE.DBF";
    r.engine.RepairData();
    EXPECT_EQ(r.sink.lines, (Lines{"NOT OPEN NONE.DBF"}));
    // No backup is made for a file that could not be opened, and the current name stays as it was
    // set.
    EXPECT_TRUE(r.backupFiles().empty());
    EXPECT_EQ(r.engine.CurrentFileName(), r.dataDir + "/NONE.DBF");
}

TEST(RepairPass, UnusableHeaderWritesNothingButTheBackup) {
    for (const char* copy : {"N", "Y"}) {
        SCOPED_TRACE(copy);
        RepairRun r;
        // A record length of 0 makes the header unusable.
        const std::string broken = PeopleTable().recordLength(0).record({"A"}).build();
        r.repair(broken, {{"IndCreCopy", copy}});
        const bool inPlace = std::string(copy) == "Y";
        // In place, the backup is made before the header is judged, so one backup file exists; out
        // of place, nothing is made. In both cases the table stays as it was, alone in the data
        // folder.
        EXPECT_EQ(r.backupFiles().size(), inPlace ? 1u : 0u);
        EXPECT_EQ(TempDir::read(r.table()), broken);
        EXPECT_EQ(r.dataFiles(), (std::vector<std::string>{"T.DBF"}));
    }
}

TEST(RepairNames, StampedAndRejectedNames) {
    struct Case {
        std::string file;
        int counter;
        std::string stamped, rejected;
    };
    const std::string ext50 = "." + std::string(49, 'X');
    // Blanks around the name are dropped and the stamp goes before the first dot. A counter adds
    // "_2" after the stamp and after "_BAD". An extension longer than 50 bytes loses its excess,
    // here "YZ".
    const std::vector<Case> cases = {
        {"ORDERS.DBF", 0, "B/ORDERS_S.DBF", "B/ORDERS_S_BAD.DBF"},
        {"ORDERS", 0, "B/ORDERS_S", "B/ORDERS_S_BAD"},
        {"  A.B.DBF ", 0, "B/A_S.B.DBF", "B/A_S_BAD.B.DBF"},
        {"ORDERS.DBF", 2, "B/ORDERS_S_2.DBF", "B/ORDERS_S_BAD_2.DBF"},
        {"L" + ext50 + "YZ", 0, "B/L_S" + ext50, "B/L_S_BAD" + ext50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const StampedNameSet names = StampedNames("B/", c.file, "_S", c.counter);
        EXPECT_EQ(names.Stamped, c.stamped);
        EXPECT_EQ(names.Rejected, c.rejected);
        EXPECT_FALSE(names.StemShortened);
    }
}

// A table whose name leaves no room for the stamp within the name limit gets its stem shortened,
// at a whole character; the stamp, the counter and the extension stay. Every name the repair makes
// from it, temporary ones included, fits.
TEST(RepairPass, StampedNamesOfALongTableNameFitTheNameLimit) {
    const std::string stamp = "_261214_053000";
    // Stems of 185 and 186 bytes end in two two-byte characters, so a shortened stem may have to
    // stop before a whole character rather than inside it.
    const std::string e = "\xC3\xA9";  // a two-byte character
    for (const std::string& stem : {std::string(250, 'L'), std::string(200, 'L'),
                                    std::string(181, 'L') + e + e, std::string(182, 'L') + e + e}) {
        for (const std::string& extension :
             {std::string(".DBF"), "." + std::string(49, 'X'), std::string()}) {
            SCOPED_TRACE(std::to_string(stem.size()) + " " + extension);
            // Counter 9999 adds the longest counter part to the stamp.
            for (const int counter : {0, 9999}) {
                const StampedNameSet names = StampedNames("B/", stem + extension, stamp, counter);
                const std::string count = counter > 0 ? "_" + std::to_string(counter) : "";
                for (const std::string& name : {FileNameOf(names.Stamped), FileNameOf(names.Rejected)}) {
                    EXPECT_LE(name.size(), MaxFileNameBytes) << name;
                    // Valid UTF-8 proves that no two-byte character was split by the shortening.
                    EXPECT_TRUE(IsValidUtf8(name)) << name;
                    EXPECT_TRUE(name.ends_with(extension)) << name;
                }
                EXPECT_TRUE(names.Stamped.ends_with(stamp + count + extension));
                EXPECT_TRUE(names.Rejected.ends_with(stamp + "_BAD" + count + extension));
                const std::string file = FileNameOf(names.Stamped);
                // The kept stem is what remains after removing the stamp, the counter and the
                // extension. It must be the start of the original stem, and it is shorter only
                // when StemShortened is set.
                const std::string kept =
                    file.substr(0, file.size() - stamp.size() - count.size() - extension.size());
                EXPECT_EQ(stem.rfind(kept, 0), 0u) << "the stem's start";
                EXPECT_EQ(names.StemShortened, kept.size() < stem.size());
            }
        }
    }
    EXPECT_TRUE(StampedNames("B/", std::string(250, 'L') + ".DBF", stamp, 0).StemShortened);
    EXPECT_FALSE(StampedNames("B/", std::string(150, 'L') + ".DBF", stamp, 0).StemShortened);
}

TEST(RepairPass, ExistingOutputsAreNeverReplaced) {
    struct Case {
        const char* name;
        const char* indCreCopy;
        bool takeStamped, takeRejected;
    };
    const std::vector<Case> cases = {
        {"repaired name taken", "N", true, false},
        {"rejected name taken", "N", false, true},
        {"backup name taken", "Y", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        std::vector<std::string> earlier;
        // Each of the next five stamps is taken in advance, so the run cannot use a free stamp and
        // must fall back to a counter.
        for (const std::string& stamp : StampsFromNow(5)) {
            if (c.takeStamped) earlier.push_back(r.backupDir + r.sep + "T" + stamp + ".DBF");
            if (c.takeRejected) earlier.push_back(r.backupDir + r.sep + "T" + stamp + "_BAD.DBF");
        }
        for (const std::string& path : earlier) RepairRun::WriteFile(path, "earlier " + path);
        DbfBuilder source = PeopleTable();
        source.record({"Ann", "20240115", "T"}).record({"Bob", "20240115", "X"});
        r.repair(source.build(), {{"IndCreCopy", c.indCreCopy}, {"ChkLgcEr", "Y"}});

        // The earlier files must keep their contents.
        for (const std::string& path : earlier) EXPECT_EQ(TempDir::read(path), "earlier " + path);
        // Even when only the rejected name was taken, the repaired and rejected names share the
        // counter _1.
        EXPECT_EQ(r.engine.LastPassResult().repair.outputName, "T" + r.stamp() + "_1.DBF");
        EXPECT_EQ(r.engine.LastPassResult().repair.rejectPath, r.rejected("_1"));
        EXPECT_EQ(r.rejects().count(), 1u);
        // In place, the stamped name belongs to the backup copy; out of place, it belongs to the
        // repaired output.
        const std::string copy =
            std::string(c.indCreCopy) == "Y" ? r.engine.RepairSource() : r.engine.RepairTarget();
        EXPECT_EQ(copy, r.stamped("_1"));
    }
}

TEST(RepairPass, InPlaceRepairKeepsABackupAndTheTablesPermissionsAndTime) {
    RepairRun r;
    DbfBuilder source = PeopleTable();
    source.record({"Ann", "20230230", "T"});
    r.writeSettings({{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}});
    r.writeTable(source.build());
    ASSERT_TRUE(SetPermissionBits(r.table(), 0640));
    // A fixed write time that the repair must carry over to both the repaired table and the
    // backup.
    const std::int64_t oldTime = 1'600'000'000'000'000'000;
    ASSERT_TRUE(SetLastWriteTime(r.table(), oldTime));
    r.repair();

    DbfBuilder repaired = PeopleTable();
    repaired.record({"Ann", "20230228", "T"});
    EXPECT_EQ(TempDir::read(r.table()), repaired.build());
    EXPECT_EQ(TempDir::read(r.stamped()), source.build());
    EXPECT_EQ(r.engine.RepairSource(), r.stamped());
    EXPECT_EQ(r.engine.RepairTarget(), r.table());
    // Permission bits are compared only where the platform has them.
    if (HasPermissionBits()) {
        EXPECT_EQ(PermissionBitsOf(r.table()), 0640u);
    }
    EXPECT_EQ(LastWriteTime(r.table()), oldTime);
    EXPECT_EQ(LastWriteTime(r.stamped()), oldTime);
    // Apart from the table, the data folder holds nothing, so any temporary file was removed.
    EXPECT_EQ(r.dataFiles(), (std::vector<std::string>{"T.DBF"})) << "no temporary file is left";
    EXPECT_EQ(r.engine.CurrentFileName(), r.table());
}

TEST(RepairPass, LastWrittenTimeIsTheSourcesUnlessAskedOtherwise) {
    for (const char* setLastUpdW : {"N", "Y"}) {
        SCOPED_TRACE(setLastUpdW);
        RepairRun r;
        r.writeSettings({{"SetLastUpdW", setLastUpdW}});
        DbfBuilder source = PeopleTable();
        r.writeTable(source.record({"A"}).build());
        const std::int64_t oldTime = 1'500'000'000'000'000'000;
        ASSERT_TRUE(SetLastWriteTime(r.table(), oldTime));
        r.repair();
        // With SetLastUpdW N, the output keeps the source's write time; with Y, it must differ
        // from it.
        EXPECT_EQ(LastWriteTime(r.engine.RepairTarget()) == oldTime, std::string(setLastUpdW) == "N");
    }
}

}  // namespace
}  // namespace tabrelo
