// The record display: one record listed field by field, with most checks switched on for the
// listing only, whole reports compared line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFixture.h"
#include "support/EngineTestAccess.h"

namespace tabrelo {
namespace {

using data_test::EngineInTempDir;
using data_test::Label;
using data_test::ReportSettings;
using Lines = std::vector<std::string>;
using SetupKeys = std::vector<std::pair<std::string, std::string>>;

// NAME C 10, BORN D 8, OK L 1, AMT N 6.2, QTY N 4, MEMO M 10: records of 40 bytes.
DbfBuilder ShowTable() {
    // The flag byte plus fields of 10, 8, 1, 6, 4 and 10 bytes make the 40-byte records.
    return DbfBuilder()
        .field("NAME", 'C', 10)
        .field("BORN", 'D', 8)
        .field("OK", 'L', 1)
        .field("AMT", 'N', 6, 2)
        .field("QTY", 'N', 4)
        .field("MEMO", 'M', 10);
}

// Record 1 sound (QTY left-aligned), 2 deleted, 3 with a wrong deletion byte and a wrong logical value.
DbfBuilder ThreeRecords() {
    // Each raw record starts with its deletion byte (' ', '*' or '?'), followed by the fields in
    // table order.
    DbfBuilder table = ShowTable();
    table.rawRecord(" Smith     20240115T  1.5012  0000000001")
        .rawRecord("*Jones     20231231F 12.00   7          ")
        .rawRecord("?Brown     20230101X  0.00   3         9");
    return table;
}

// Pads the shown value to 10 characters, so Field(3, "T") gives "F  3:T" and nine blanks; anything
// after the field is appended by the caller.
std::string Field(int i, const std::string& shown) {
    std::string value = shown;
    if (value.size() < 10) value.resize(10, ' ');
    return "F  " + std::to_string(i) + ":" + value;
}

// The opening lines of every listing of the three-record table; only the record count varies, and
// it is 0 for the empty table.
Lines ShowHeader(long long count) {
    return {"SHOW T.DBF",
            Label("V") + "plain",
            Label("D") + "<^M>15.01.2024^>",
            Label("N") + "<^M>" + std::to_string(count) + "^>",
            Label("L") + "<^M>40^>",
            "SHOW T.DBF"};
}

// A fresh engine in its own temporary folder for each listing, so no settings or open file pass
// from one case to the next.
struct ShowRun {
    EngineInTempDir t;

    // The order matters: the settings file is written, named and loaded before the table is
    // opened, and the outputs are switched to messages before ShowRecord runs. The returned lines
    // are everything the sink captured.
    Lines run(const DbfBuilder& table, SetupKeys setup) {
        ReportSettings(setup, t.dir.path()).writeTo(t.dir.file("Tabrelo.ini"));
        Engine& e = t.engine;
        e.IniFileName = t.dir.file("Tabrelo.ini");
        e.LoadSettings(e.IniFileName);
        t.open(table);
        ChangeOutputs(e, [&](EngineOutputs& o) {
            o.MsgInRichEdit = true;
            o.ClearRichEdit = true;
        });
        e.ShowRecord();
        return t.sink.lines;
    }
};

struct ShowCase {
    const char* what;
    SetupKeys setup;
    Lines body;  // between the titles and the closing line
    // The record number the settings hold after the listing: an asked 500 ends as 3 and an asked 0
    // as 1.
    std::int32_t shownSetting;
};

TEST(RecordDisplay, ListsEveryFieldWithItsVerdict) {
    // The memo field's line for record 1, shared by the cases that list that record.
    const std::string memo = "F  6:<^ni> Val:^><^A>0000000001^>";
    const ShowCase cases[] = {
        {"sound record",
         {{"NrShowRecord", "1"}},
         {"RECORD 1 LEN 40 ", Field(1, "Smith"), Field(2, "20240115"), Field(3, "T"), Field(4, "  1.50"),
          Field(5, "12  ") + " OK -22 AS IS", memo},
         1},
        {"with hexadecimal bytes",
         {{"NrShowRecord", "1"}, {"IndRezInHex", "Y"}},
         {"RECORD 1 LEN 40 ", Field(1, "Smith") + " OK 0", Field(2, "20240115") + " OK 0",
          Field(3, "T") + " OK 0", Field(4, "  1.50") + " OK ", Field(5, "12  ") + " OK -22 AS IS",
          memo + "<^ni>  Hex:^>(<^R>30303030303030303031^>)"},
         1},
        {"formatted left-aligned integer",
         {{"NrShowRecord", "1"}, {"InfFmtNum", "Y"}},
         {"RECORD 1 LEN 40 ", Field(1, "Smith"), Field(2, "20240115"), Field(3, "T"), Field(4, "  1.50"),
          Field(5, "12  ") + " OK -22 FMT   12", memo},
         1},
        {"deleted record",
         {{"NrShowRecord", "2"}},
         {"RECORD 2 LEN 40 DELETED", Field(1, "Jones"), Field(2, "20231231"), Field(3, "F"),
          Field(4, " 12.00"), Field(5, "   7"), "F  6:<^ni> Val:^><^A>          ^>"},
         2},
        // The checks are switched on for the listing although the settings have them all off.
        {"beyond the count, faults shown",
         {{"NrShowRecord", "500"}},
         {"RECORD 3 LEN 40 FLAG 63 ASKED 500 OF 3", Field(1, "Brown"), Field(2, "20230101"),
          Field(3, "X") + " BAD 7", Field(4, "  0.00"), Field(5, "   3"),
          "F  6:<^ni> Val:^><^A>9         ^>"},
         3},
        {"record number 0 shows the first",
         {{"NrShowRecord", "0"}},
         {"RECORD 1 LEN 40 ", Field(1, "Smith"), Field(2, "20240115"), Field(3, "T"), Field(4, "  1.50"),
          Field(5, "12  ") + " OK -22 AS IS", memo},
         1},
    };
    for (const ShowCase& c : cases) {
        // A new run for each case, because each case loads its own settings.
        ShowRun r;
        // The expected listing is the header for three records, then the case body, then "END".
        Lines expected = ShowHeader(3);
        expected.insert(expected.end(), c.body.begin(), c.body.end());
        expected.push_back("END");
        EXPECT_EQ(r.run(ThreeRecords(), c.setup), expected) << c.what;
        EXPECT_EQ(r.t.engine.Settings().recordToShow, c.shownSetting) << c.what;
    }
}

// Only date errors and dates above the limit are switched on. After the listing, those two must
// still be on and every other check off, both for a table with records and for an empty one.
TEST(RecordDisplay, ChecksGetTheirSettingsBackAfterTheListing) {
    for (const bool emptyTable : {false, true}) {
        ShowRun r;
        DbfBuilder table = emptyTable ? ShowTable() : ThreeRecords();
        const Lines lines = r.run(table, {{"NrShowRecord", "1"}, {"ChkDtErr", "Y"}, {"ChkDtMore", "Y"}});
        const PassSettings& s = r.t.engine.Settings();
        EXPECT_TRUE(s.checkDateErrors);
        EXPECT_TRUE(s.checkDatesAboveLimit);
        for (const bool flag : {s.checkEmptyDates, s.checkNumberErrors, s.checkDecimalPlaces,
                                s.checkEmptyNumbers, s.checkNulCharacters, s.checkControlCharacters,
                                s.checkLogicals, s.checkDeletionFlags, s.checkDatesBelowLimit})
            EXPECT_FALSE(flag);
        // An empty table lists no record; the listing holds only the header for 0 records, "EMPTY
        // 1" and "END".
        if (emptyTable) {
            Lines expected = ShowHeader(0);
            expected.insert(expected.end(), {"EMPTY 1", "END"});
            EXPECT_EQ(lines, expected);
        }
    }
}

TEST(RecordDisplay, RecordCutShortOrUnreadable) {
    // The header counts three records; the file holds two and 15 bytes of the third.
    ShowRun cut;
    DbfBuilder table = ThreeRecords();
    // No end-of-file byte is written, so the 15 bytes left of record 3 are the whole tail of the
    // file.
    table.noEndOfFile().truncateTo(table.computedHeaderLength() + 2 * 40 + 15);
    const Lines lines = cut.run(table, {{"NrShowRecord", "3"}});
    // Guards the index below, so a short listing fails here instead of reading past the end.
    ASSERT_GT(lines.size(), ShowHeader(3).size());
    EXPECT_EQ(lines[ShowHeader(3).size()], "RECORD 3 LEN 15 FLAG 63");
    EXPECT_EQ(lines.back(), "END");

    // Built by hand rather than through run, so that the failure can be armed after the header
    // check has read the file.
    ShowRun failing;
    ReportSettings({{"NrShowRecord", "2"}}, failing.t.dir.path()).writeTo(failing.t.dir.file("Tabrelo.ini"));
    Engine& e = failing.t.engine;
    e.IniFileName = failing.t.dir.file("Tabrelo.ini");
    e.LoadSettings(e.IniFileName);
    failing.t.open(ThreeRecords());
    ChangeOutputs(e, [&](EngineOutputs& o) { o.MsgInRichEdit = true; });
    e.CheckHeader(OpShowRecord);
    // Drops the header check's output, so only what ShowRecordFields writes is compared.
    failing.t.sink.lines.clear();
    // The next read of the file and every later one fail.
    failing.t.opener.failFrom = failing.t.opener.reads + 1;
    e.ShowRecordFields(2);
    EXPECT_EQ(failing.t.sink.lines, Lines{"READ FAILED 2"});
}

}  // namespace
}  // namespace tabrelo
