// The data check pass: whole reports, line by line, for the limits, ranges and record rules of the
// pass, with the status panels, the progress bar and the event pump it drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "support/CallbackEventPump.h"
#include "support/EngineTestAccess.h"
#include "support/MemoryProgressBar.h"
#include "support/MemoryStatusBar.h"

namespace tabrelo {
namespace {

using data_test::Concat;
using data_test::DataCheckHeader;
using data_test::EngineInTempDir;
using data_test::FieldLine;
using data_test::Head;
using data_test::PeopleTable;
using data_test::ReportSettings;
using Lines = std::vector<std::string>;
using SetupKeys = std::vector<std::pair<std::string, std::string>>;

// One data check run over a fresh temporary folder, with in-memory status panels, progress bar and
// event pump. Each test builds its own run, so the sink, the panel texts, the progress positions
// and the pump count start empty.
struct DataCheckRun {
    EngineInTempDir t;
    MemoryStatusBar status;
    MemoryProgressBar progress;
    CallbackEventPump pump;

    // Writes the settings and the table, then runs the pass as the window calls it.
    Lines run(const DbfBuilder& table, const SetupKeys& setup) {
        // The temporary folder is passed as the log folder, so a saved report lands beside the
        // table. The settings are loaded before the table is opened, and FileNotOpen repeats the
        // same order by hand.
        ReportSettings(setup, t.dir.path()).writeTo(t.dir.file("Tabrelo.ini"));
        Engine& e = t.engine;
        e.IniFileName = t.dir.file("Tabrelo.ini");
        e.LoadSettings(e.IniFileName);
        t.open(table);
        // The outputs are attached only after the table is open and just before CheckData. The
        // pump, panel and progress counts therefore hold only what the pass itself did.
        attach();
        e.CheckData();
        // The returned lines are everything the sink kept. This is why every expected list starts
        // with the header block from DataCheckHeader.
        return t.sink.lines;
    }
    void attach() {
        Engine& e = t.engine;
        // Only these five outputs are written in the callback. The sink that EngineInTempDir
        // attached is left in place, and the report keeps reaching it.
        ChangeOutputs(e, [&](EngineOutputs& o) {
            o.StatusPanels = &status;
            o.Progress = &progress;
            o.Pump = &pump;
            o.MsgInRichEdit = true;
            o.ClearRichEdit = true;
        });
    }
    // Returns the text that the pass last left in the given panel, not a history of the texts it
    // showed there.
    std::string panel(int index) const { return status.panelText(index); }
};

TEST(DataCheck, RecordWithCodesAboveTheAcceptedMaximum) {
    DataCheckRun r;
    DbfBuilder table = PeopleTable();
    // Only Bob's record is faulty. 20230230 is no date, which gives code 3 under ErInDate. X is no
    // logical value, which gives code 7 under ErInLgc. The records of Ann and Cid pass both
    // checks.
    table.record({"Ann", "20240115", "T"}).record({"Bob", "20230230", "X"}).record({"Cid", "19991231", "F"});
    const Lines lines = r.run(table, {{"ChkDtErr", "Y"}, {"ChkLgcEr", "Y"}});

    // In "SUM 2 MAX 7 OVER 5" the record has two faults and its highest code is 7. That is above
    // NrMaxAcEr 5, so the record counts once under "OVER MAX 1".
    EXPECT_EQ(lines, Concat({DataCheckHeader(3, 20),
                             {Head(2), FieldLine(2, "20230230", " BAD 3"), FieldLine(3, "X", " BAD 7"),
                              "SUM 2 MAX 7 OVER 5", "END", "DONE 3 FROM 1 TO 3 ", "WITH FAULTS 1", "FAULTS 2",
                              "NOT DONE 0 SKIP 0 LOAD All ", "OVER MAX 1", "LEFT OUT 0", "FAULTY"}}));
    // Faults are counted per field (2), while faulty records and records over the accepted code
    // are counted per record (1 each).
    EXPECT_EQ(r.t.engine.LastPassResult().records.faults, 2);
    EXPECT_EQ(r.t.engine.LastPassResult().records.faultyRecords, 1);
    EXPECT_EQ(r.t.engine.LastPassResult().records.overAcceptedCode, 1);
    EXPECT_EQ(r.panel(PassPanel::Total), "Total:3");
    EXPECT_EQ(r.panel(PassPanel::State), "End Check");
    EXPECT_EQ(r.panel(PassPanel::Current), "3");
    EXPECT_EQ(r.progress.total(), 3);
    // The bar starts at 0 and moves one step per record. Three records give positions 0 to 3.
    EXPECT_EQ(r.progress.positions(), (std::vector<std::int64_t>{0, 1, 2, 3}));
    // With three records the pump is called once per record.
    // ShortRecordsGetTheBlankPrefixInEveryBlock shows that above 1000 records it is called once
    // every 10 records.
    EXPECT_EQ(r.pump.calls(), 3);
}

// A wrong deletion byte is the record's head line and one counted fault, never a record with errors;
// which records a repair would leave out follows the deleted-record mode.
TEST(DataCheck, DeletionFlagsAndTheDeletedRecordMode) {
    struct Case {
        SetupKeys mode;
        const char* leftOut;
    };
    // Each case pairs a deleted-record mode with its expected LEFT OUT line. Only excluding
    // deleted records leaves any out: two records with IndDelInSp N and one with Y.
    for (const Case& c : {Case{{{"InclRDel", "Y"}}, "LEFT OUT 0"},
                          Case{{{"InclRDel", "N"}, {"ExclDelRec", "Y"}, {"IndDelInSp", "N"}}, "LEFT OUT 2"},
                          Case{{{"InclRDel", "N"}, {"ExclDelRec", "Y"}, {"IndDelInSp", "Y"}}, "LEFT OUT 1"},
                          Case{{{"InclRDel", "N"}, {"RestDelRec", "Y"}}, "LEFT OUT 0"}}) {
        DataCheckRun r;
        DbfBuilder table = PeopleTable();
        table.recordWithFlag('?', {"Ann", "20240115", "T"})
            .deletedRecord({"Bob", "20240115", "T"})
            .record({"Cid"});
        SetupKeys setup = c.mode;
        setup.push_back({"ChkFrstEr", "Y"});
        const Lines lines = r.run(table, setup);
        // The wrong flag '?' (63) yields the head line and FAULTS 1, but "WITH FAULTS 0". Record 2
        // is deleted with a correct flag and gets no line at all.
        EXPECT_EQ(lines, Concat({DataCheckHeader(3, 20),
                                 {"REC 1 FLAG 63", "END", "DONE 3 FROM 1 TO 3 ", "WITH FAULTS 0", "FAULTS 1",
                                  "NOT DONE 0 SKIP 0 LOAD All ", "OVER MAX 0", c.leftOut, "FAULTY"}}))
            << c.leftOut;
    }
}

// Character faults in a record with a control byte, and dates around an inclusive lower limit.
TEST(DataCheck, CharacterAndDateRangeFaults) {
    DataCheckRun r;
    DbfBuilder table = PeopleTable();
    // The literal is split after \x01 because \x01B would be read as one hex escape.
    // std::string("A\0B", 3) keeps its zero byte, which the char-pointer constructor would cut.
    // Each name is padded to 10, giving 1 + 10 + 8 + 1 = 20 bytes per record.
    for (const std::string& name : {std::string("A\x01"
                                                "B"),
                                    std::string("Ann"), std::string("Bob"), std::string("A\0B", 3)})
        table.rawRecord(" " + name + std::string(10 - name.size(), ' ') +
                        (name == "Ann" ? "19991231" : "20000101") + "T");
    // The two character checks give different codes. The 0x01 byte of record 1 is reported under
    // ErInChar2 (9). The zero byte of record 4 is reported under ErInChar (2) and is shown as '?'.
    // Bob's 20000101 equals the limit and is not reported.
    const Lines lines = r.run(table, {{"ChkChrEr", "Y"},
                                      {"ChkChrEr2", "Y"},
                                      {"ErInChar2", "9"},
                                      {"ChkDtLess", "Y"},
                                      {"DtIsLess", "5"},
                                      {"DateLess", "01.01.2000"}});
    EXPECT_EQ(lines, Concat({DataCheckHeader(4, 20),
                             {Head(1),
                              FieldLine(1,
                                        "A\x01"
                                        "B",
                                        " BAD 9"),
                              "SUM 1 MAX 9 OVER 5", Head(2), FieldLine(2, "19991231", " EARLY 01.01.2000"),
                              "SUM 1 MAX 5", Head(4), FieldLine(1, "A?B", " BAD 2"), "SUM 1 MAX 2", "END",
                              "DONE 4 FROM 1 TO 4 ", "WITH FAULTS 3", "FAULTS 3",
                              "NOT DONE 0 SKIP 0 LOAD All ", "OVER MAX 1", "LEFT OUT 0", "FAULTY"}}));
}

// Five records whose logical field holds X. With ChkLgcEr each has one code-7 fault, above the
// default NrMaxAcEr of 5.
DbfBuilder FiveFaultyRecords() {
    DbfBuilder table = PeopleTable();
    for (const char* name : {"A", "B", "C", "D", "E"}) table.record({name, "20240115", "X"});
    return table;
}

// With NrToShowErr 2, records 1 and 2 are shown in full. Record 3 still gets its head and field
// line, then ENOUGH SHOWN takes the place of its summary. Records 4 and 5 are checked and counted
// without output: FAULTS 5 SHOWN 3, OVER MAX 5.
TEST(DataCheck, ShowsFindingsUpToNrToShowErrAndCountsTheRest) {
    DataCheckRun r;
    const Lines lines = r.run(FiveFaultyRecords(), {{"ChkLgcEr", "Y"}, {"NrToShowErr", "2"}});
    const std::string fault = FieldLine(3, "X", " BAD 7");
    EXPECT_EQ(lines, Concat({DataCheckHeader(5, 20),
                             {Head(1), fault, "SUM 1 MAX 7 OVER 5", Head(2), fault, "SUM 1 MAX 7 OVER 5",
                              Head(3), fault, "ENOUGH SHOWN", "END", "DONE 5 FROM 1 TO 5 ", "WITH FAULTS 5",
                              "FAULTS 5 SHOWN 3 ", "NOT DONE 0 SKIP 0 LOAD All ", "OVER MAX 5", "LEFT OUT 0",
                              "FAULTY"}}));
}

// A display limit below zero is passed before the first record: nothing is shown, and the closing
// line says that none of the faults were.
TEST(DataCheck, DisplayLimitPassedBeforeTheFirstRecord) {
    DataCheckRun r;
    // With -1 the limit is already passed at the first faulty record, which prints no head line.
    // All five records are still checked and counted.
    const Lines lines = r.run(FiveFaultyRecords(), {{"ChkLgcEr", "Y"}, {"NrToShowErr", "-1"}});
    EXPECT_EQ(lines,
              Concat({DataCheckHeader(5, 20),
                      {"ENOUGH SHOWN", "END", "DONE 5 FROM 1 TO 5 ", "WITH FAULTS 5", "FAULTS 5 SHOWN 0 ",
                       "NOT DONE 0 SKIP 0 LOAD All ", "OVER MAX 5", "LEFT OUT 0", "FAULTY"}}));
}

TEST(DataCheck, StopsAfterTheRecordThatPassedNrToAllowErr) {
    DataCheckRun r;
    // NrToAllowErr 0 is passed by the first faulty record. Its full output is written, then TOO
    // MANY, and the walk ends after 1 of 5 records.
    const Lines lines = r.run(FiveFaultyRecords(), {{"ChkLgcEr", "Y"}, {"NrToAllowErr", "0"}});
    EXPECT_EQ(lines, Concat({DataCheckHeader(5, 20),
                             {Head(1), FieldLine(3, "X", " BAD 7"), "SUM 1 MAX 7 OVER 5", "TOO MANY", "END",
                              "DONE 1 FROM 1 TO 5 ", "WITH FAULTS 1", "FAULTS 1",
                              "NOT DONE 0 SKIP 0 LOAD All ", "OVER MAX 1", "LEFT OUT 0", "FAULTY"}}));
    // The stop state starts with the number of records done, followed by two blanks.
    EXPECT_EQ(r.panel(PassPanel::State), "1  Stop of Check");
    EXPECT_EQ(r.panel(PassPanel::Current), "1");
}

TEST(DataCheck, StopRequestSeenAtTheEventPump) {
    DataCheckRun r;
    // The pump is called once per record. A stop requested during call 2 ends the walk after
    // record 2, and there is no third call.
    r.pump.setCallback([&](int call) {
        if (call == 2) r.t.engine.Stop();
    });
    const Lines lines = r.run(FiveFaultyRecords(), {});
    // With every check off there are no faults and no closing FAULTY line, the same as in the
    // range cases.
    EXPECT_EQ(lines, Concat({DataCheckHeader(5, 20),
                             {"STOPPED", "END", "DONE 2 FROM 1 TO 5 ", "WITH FAULTS 0", "FAULTS 0",
                              "NOT DONE 0 SKIP 0 LOAD All ", "OVER MAX 0", "LEFT OUT 0"}}));
    EXPECT_EQ(r.panel(PassPanel::State), "2  Stop of Check");
    EXPECT_EQ(r.pump.calls(), 2);
}

// headerCount is written into the header, and records is how many records the file really holds.
// countNote is added to the header's count line when the file size disagrees with the header.
struct RangeCase {
    const char* what;
    std::uint32_t headerCount;
    int records;
    SetupKeys setup;
    Lines expected;  // after the header block
    std::string countNote = "";
};

TEST(DataCheck, RecordRangeAndCountCorrections) {
    // Worked examples: skip 10 and load 5 gives FROM 11 TO 15 and NOT DONE 100 - 5 = 95. Skip 90
    // of 97 real records gives 7 done and 93 not done. A load of "7x" counts as All. The BY SIZE
    // note appears whether ChkCQntRec is 0 or 1. Only with ChkCQntRec 1 and more real records
    // (103) does the walk go past the header count.
    const RangeCase cases[] = {
        {"skip 10 load 5",
         100,
         100,
         {{"NrLogRecSkip", "10"}, {"NrLogRecLoad", "5"}},
         {"NOT ALL", "END", "DONE 5 FROM 11 TO 15 ", "WITH FAULTS 0", "FAULTS 0",
          "NOT DONE 95 SKIP 10 LOAD 5 ", "OVER MAX 0", "LEFT OUT 0"}},
        {"real quantity",
         100,
         103,
         {{"ChkCQntRec", "1"}},
         {"END", "DONE 103 FROM 1 TO 103 ", "WITH FAULTS 0", "FAULTS 0", "NOT DONE 0 SKIP 0 LOAD All ",
          "OVER MAX 0", "LEFT OUT 0"},
         " BY SIZE 103"},
        // The three records the header counts beyond the end of the file were not checked.
        {"header quantity",
         100,
         97,
         {{"ChkCQntRec", "0"}},
         {"NOT ALL", "END", "DONE 97 FROM 1 TO 97 ", "WITH FAULTS 0", "FAULTS 0",
          "NOT DONE 3 SKIP 0 LOAD All ", "OVER MAX 0", "LEFT OUT 0"},
         " BY SIZE 97"},
        {"header quantity, file size trusted",
         100,
         97,
         {{"ChkCQntRec", "1"}},
         {"NOT ALL", "END", "DONE 97 FROM 1 TO 97 ", "WITH FAULTS 0", "FAULTS 0",
          "NOT DONE 3 SKIP 0 LOAD All ", "OVER MAX 0", "LEFT OUT 0"},
         " BY SIZE 97"},
        {"skip 90 of a header quantity",
         100,
         97,
         {{"ChkCQntRec", "0"}, {"NrLogRecSkip", "90"}},
         {"NOT ALL", "END", "DONE 7 FROM 91 TO 97 ", "WITH FAULTS 0", "FAULTS 0",
          "NOT DONE 93 SKIP 90 LOAD All ", "OVER MAX 0", "LEFT OUT 0"},
         " BY SIZE 97"},
        {"load not a number",
         4,
         4,
         {{"NrLogRecLoad", "7x"}},
         {"END", "DONE 4 FROM 1 TO 4 ", "WITH FAULTS 0", "FAULTS 0", "NOT DONE 0 SKIP 0 LOAD All ",
          "OVER MAX 0", "LEFT OUT 0"}},
        {"empty table",
         0,
         0,
         {},
         {"END", "DONE 0 FROM 0 TO 0 ", "WITH FAULTS 0", "FAULTS 0", "NOT DONE 0 SKIP 0 LOAD All ",
          "OVER MAX 0", "LEFT OUT 0"}},
    };
    for (const RangeCase& c : cases) {
        DataCheckRun r;
        DbfBuilder table = PeopleTable();
        for (int k = 1; k <= c.records; ++k) table.record({"N" + std::to_string(k), "20240115", "T"});
        // Overrides the header count after the records were added. Otherwise the builder writes
        // the real count.
        table.recordCount(c.headerCount);
        const Lines lines = r.run(table, c.setup);
        EXPECT_EQ(lines, Concat({DataCheckHeader(c.headerCount, 20, c.countNote), c.expected})) << c.what;
        // A header that counts records the file does not hold is a fault of the structure.
        const long long beyondTheFile =
            std::max<long long>(static_cast<long long>(c.headerCount) - c.records, 0);
        // For example, 100 - 97 gives 3 missing records, while 100 - 103 is clamped to 0.
        EXPECT_EQ(r.t.engine.LastPassResult().records.missing, beyondTheFile) << c.what;
        EXPECT_FALSE(r.t.engine.LastPassResult().records.readFailed) << c.what;
    }
}

// Records of 13 bytes under fields of 15 (C 10, N 4) with the header's length trusted: the numeric
// last field is read with two blanks in front, also for the first record of the second block.
TEST(DataCheck, ShortRecordsGetTheBlankPrefixInEveryBlock) {
    const int count = 5100;
    // One block holds RecordBlockSize / 13 whole records of 13 bytes, so the next record number is
    // the first one of the second block.
    const int firstOfSecondBlock = RecordBlockSize / 13 + 1;
    // The header states 13 bytes while the flag and fields add up to 1 + 10 + 4 = 15.
    // LngIsCorInHdr makes the pass trust the 13.
    DbfBuilder table = DbfBuilder().field("NAME", 'C', 10).field("QTY", 'N', 4).recordLength(13);
    for (int k = 1; k <= count; ++k) {
        const bool faulty = k == 1 || k == firstOfSecondBlock;
        // Each raw record is the flag, 10 name bytes and 2 digits, which is 13 bytes. Only records
        // 1 and firstOfSecondBlock hold the non-numeric "1A".
        table.rawRecord(" NAME      " + std::string(faulty ? "1A" : "12"));
    }
    DataCheckRun r;
    const Lines lines = r.run(table, {{"ChkNmErr", "Y"}, {"LngIsCorInHdr", "Y"}});
    // The 4-byte numeric field reads the 2 stored bytes behind 2 blanks, so "1A" is checked as "
    // 1A". Code 4 is ErInNum and is not above 5, so the summary has no OVER part.
    const std::string fault = FieldLine(2, "  1A", " NUM 4");
    EXPECT_EQ(lines, Concat({DataCheckHeader(count, 13, "", " SUM OF FIELDS 15"),
                             {Head(1), fault, "SUM 1 MAX 4", Head(firstOfSecondBlock), fault, "SUM 1 MAX 4",
                              "END", "DONE 5100 FROM 1 TO 5100 ", "WITH FAULTS 2", "FAULTS 2",
                              "NOT DONE 0 SKIP 0 LOAD All ", "OVER MAX 0", "LEFT OUT 0", "FAULTY"}}));
    // For example, 5100 / 10 = 510 pump calls.
    EXPECT_EQ(r.pump.calls(), count / 10) << "more than 1000 records: progress every 10";
}

// Records of 65535 bytes, the longest a header can state: each block holds one whole record, and
// a fault in the last byte of the middle record is found and shown trimmed.
TEST(DataCheck, RecordsOfTheLargestLength) {
    // A flag byte plus one character field of 65534 gives 65535 bytes per record. The last byte of
    // each record differs: B, 0x01 and C.
    const std::string name(65533, 'A');
    DbfBuilder table = DbfBuilder().field("TEXT", 'C', 65534);
    // The third record is marked deleted. Deleted records are included by default, and its bytes
    // are printable.
    table.rawRecord(" " + name + "B").rawRecord(" " + name + "\x01").rawRecord("*" + name + "C");
    DataCheckRun r;
    const Lines lines = r.run(table, {{"ChkChrEr2", "Y"}, {"ErInChar2", "9"}});
    // FieldLine pads only values shorter than 10, so the whole 65534-byte value is expected in the
    // line.
    EXPECT_EQ(lines, Concat({DataCheckHeader(3, 65535),
                             {Head(2), FieldLine(1, name + "\x01", " BAD 9"), "SUM 1 MAX 9 OVER 5", "END",
                              "DONE 3 FROM 1 TO 3 ", "WITH FAULTS 1", "FAULTS 1",
                              "NOT DONE 0 SKIP 0 LOAD All ", "OVER MAX 1", "LEFT OUT 0", "FAULTY"}}));
}

// The input fails when the second block is read: one line, the closing lines, and the pass ends.
TEST(DataCheck, InputFailureInTheMiddleOfTheWalk) {
    const int count = 10000;
    DbfBuilder table = PeopleTable();
    for (int k = 1; k <= count; ++k) table.record({"N", "20240115", "T"});
    // Records per block for 20-byte records. blocks rounds up, so a partly filled last block is
    // counted too.
    const int perBlock = RecordBlockSize / 20;
    const int blocks = (count + perBlock - 1) / perBlock;

    DataCheckRun sound;
    sound.run(table, {});
    // A sound run of the same table under the same steps makes the same other reads. Taking one
    // read per block away leaves the reads made before the walk.
    const int headerReads = sound.t.opener.reads - blocks;

    DataCheckRun r;
    // Read headerReads + 1 loads the first block. From headerReads + 2, the second block, every
    // read fails, so exactly perBlock records are checked.
    r.t.opener.failFrom = headerReads + 2;
    const Lines lines = r.run(table, {});
    const std::string done = std::to_string(perBlock);
    EXPECT_EQ(lines, Concat({DataCheckHeader(count, 20),
                             {"READ FAILED " + std::to_string(perBlock + 1), "END",
                              "DONE " + done + " FROM 1 TO 10000 ", "WITH FAULTS 0", "FAULTS 0",
                              "NOT DONE 0 SKIP 0 LOAD All ", "OVER MAX 0", "LEFT OUT 0"}}));
    EXPECT_EQ(r.panel(PassPanel::State), done + "  Stop of Check");
    EXPECT_TRUE(r.t.engine.LastPassResult().records.readFailed) << "a failure of the job, not a fault found";
}

TEST(DataCheck, FileNotOpen) {
    DataCheckRun r;
    // Nothing is written as T.DBF, so the open below finds no table.
    ReportSettings({}).writeTo(r.t.dir.file("Tabrelo.ini"));
    r.t.engine.LoadSettings(r.t.dir.file("Tabrelo.ini"));
    r.t.engine.OpenDbf(r.t.dir.file("T.DBF"));
    r.attach();
    r.t.engine.CheckData();
    // The pass writes only the NOT OPEN line with the file name, and no header block or closing
    // lines.
    EXPECT_EQ(r.t.sink.lines, Lines{"NOT OPEN T.DBF"});
}

TEST(DataCheck, SavesTheReportAsADataLog) {
    DataCheckRun r;
    DbfBuilder table = PeopleTable();
    table.record({"Ann", "20240115", "T"});
    // run set the temporary folder as the log path, so the saved report is looked for there.
    r.run(table, {{"IndToCrLogD", "Y"}});
    std::vector<std::string> logs;
    for (const auto& entry : std::filesystem::directory_iterator(r.t.dir.path())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests for a prefix. The size check keeps substr from starting
        // before the first character.
        if (name.rfind("T_", 0) == 0 && name.size() > 5 && name.substr(name.size() - 5) == "D.Log")
            logs.push_back(name);
    }
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(TempDir::read(r.t.dir.file(logs[0])).find("DONE 1 FROM 1 TO 1"), std::string::npos);
}

}  // namespace
}  // namespace tabrelo
