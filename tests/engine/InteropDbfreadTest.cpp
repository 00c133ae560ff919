// The repaired and rejected-records files open in an independent reader (dbfread) with the record
// counts, field names and values the repair meant: plain and Visual FoxPro tables, sound and
// damaged, layout conversions, the supplementary field and deleted records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RepairFixture.h"
#include "ShiftFixture.h"
#include "settings/IniFile.h"

namespace tabrelo {
namespace {

using repair_test::RepairRun;
using repair_test::SetupKeys;
using repair_test::TableView;
using Rows = std::vector<std::vector<std::string>>;

const std::string Script = std::string(TABRELO_SOURCE_DIR) + "/tests/engine/interop_read_dbf.py";
const std::string WriterScript = std::string(TABRELO_SOURCE_DIR) + "/tests/engine/write_memo_tables.py";

// A Python that has dbfread; empty when there is none.
const std::string& ReaderPython() {
    static const std::string found = [] {
        for (const char* python : {"/usr/bin/python3", "python3"}) {
            const std::string probe = std::string(python) + " -c 'import dbfread' >/dev/null 2>&1";
            if (std::system(probe.c_str()) == 0) return std::string(python);
        }
        return std::string();
    }();
    return found;
}

// Writes the tables of write_memo_tables.py into a folder; its messages (empty when all went well).
std::string WriteMemoTables(const std::string& folder);

// A Python with the `dbf` writer (Debian package python3-dbf); empty when there is none.
const std::string& WriterPython() {
    static const std::string found = [] {
        for (const char* python : {"/usr/bin/python3", "python3"}) {
            const std::string probe = std::string(python) + " -W ignore -c 'import dbf' >/dev/null 2>&1";
            if (std::system(probe.c_str()) == 0) return std::string(python);
        }
        return std::string();
    }();
    return found;
}

std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string WriteMemoTables(const std::string& folder) {
    return Run(WriterPython() + " -W ignore " + WriterScript + " '" + folder + "' 2>&1");
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string List(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + Quoted(items[i]);
    return out + "]";
}

std::string Json(int count, const std::vector<std::string>& fields, const Rows& live,
                 const Rows& deleted = {}) {
    const auto rows = [](const Rows& r) {
        std::string out = "[";
        for (std::size_t i = 0; i < r.size(); ++i) out += (i ? "," : "") + List(r[i]);
        return out + "]";
    };
    return "{\"count\":" + std::to_string(count) + ",\"fields\":" + List(fields) + ",\"live\":" + rows(live) +
           ",\"deleted\":" + rows(deleted) + "}";
}

std::string ReadWithDbfread(const std::string& path, bool raw) {
    return Run(ReaderPython() + " " + Script + " '" + path + "'" + (raw ? " --raw" : "") + " 2>&1");
}

// The live records as dbfread reads them (memo texts included), one JSON list each; a reader error
// comes back as its message lines.
std::vector<std::string> RowsWithDbfread(const std::string& path) {
    std::vector<std::string> rows;
    const std::string out = Run(ReaderPython() + " " + Script + " '" + path + "' --rows 2>&1");
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = std::min(out.find('\n', start), out.size());
        rows.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

DbfBuilder People(std::uint8_t version = 0x03) {
    DbfBuilder b;
    b.version(version)
        .field("NAME", 'C', 10)
        .field("BORN", 'D', 8)
        .field("QTY", 'N', 6, 2)
        .field("OK", 'L', 1);
    return b;
}

const std::vector<std::string> PeopleFields = {"NAME", "BORN", "QTY", "OK"};

struct Case {
    const char* name;
    DbfBuilder source;
    SetupKeys setup;
    std::string repaired;  // what dbfread reads from the repaired file
    std::string rejected;  // ... from the rejected-records file, raw; empty when none is written
};

std::vector<Case> Cases() {
    const SetupKeys checks = {{"ChkDtErr", "Y"}, {"ChkLgcEr", "Y"}, {"ChkNmErr", "Y"}, {"InfFmtNum", "Y"}};
    const Rows sound = {{"Ann", "2024-01-15", "12.5", "True"}, {"Bob", "1999-12-31", "0.25", "False"}};
    const auto soundTable = [](std::uint8_t version) {
        return People(version)
            .record({"Ann", "20240115", "12.50", "T"})
            .record({"Bob", "19991231", "0.25", "F"});
    };
    const auto damaged = [](std::uint8_t version) {
        return People(version)
            .record({"Ann", "20230229", "1.5", "T"})
            .record({"Bob", "20230230", "7", "X"})
            .deletedRecord({"Cid", "20240101", "3", "F"});
    };
    Rows damagedWritten = {{"Ann", "2023-02-28", "1.5", "True"}};
    const std::string bobRaw = Json(1, PeopleFields, {{"Bob       ", "20230230", "     7", "X"}});
    DbfBuilder longer;
    longer.field("NAME", 'C', 4).field("OK", 'L', 1).recordLength(10);
    longer.rawRecord(" Ann Txyzw").rawRecord(" Bob Xabcd");
    return {
        {"sound plain", soundTable(0x03), checks, Json(2, PeopleFields, sound), ""},
        {"sound Visual FoxPro", soundTable(0x30), checks, Json(2, PeopleFields, sound), ""},
        {"plain made Visual FoxPro", soundTable(0x03), {{"ExclBit3", "Y"}}, Json(2, PeopleFields, sound), ""},
        {"Visual FoxPro made plain", soundTable(0x30), {{"ExclBit2", "Y"}}, Json(2, PeopleFields, sound), ""},
        {"damaged plain", damaged(0x03), checks,
         Json(2, PeopleFields, damagedWritten, {{"Cid", "2024-01-01", "3.0", "False"}}), bobRaw},
        {"damaged Visual FoxPro, deleted record left out",
         damaged(0x30),
         {{"ChkDtErr", "Y"}, {"ChkLgcEr", "Y"}, {"InclRDel", "N"}, {"ExclDelRec", "Y"}},
         Json(1, PeopleFields, {{"Ann", "2023-02-28", "1.5", "True"}}),
         bobRaw},
        {"supplementary field in both files",
         longer,
         {{"LngIsCorInHdr", "Y"}, {"CreateNewFld", "Y"}, {"ChkLgcEr", "Y"}},
         Json(1, {"NAME", "OK", "SURPLUS"}, {{"Ann", "True", "xyzw"}}),
         Json(1, {"NAME", "OK", "SURPLUS"}, {{"Bob ", "X", "abcd"}})},
        {"surplus kept only with the rejected record",
         longer,
         {{"LngIsCorInHdr", "Y"}, {"ChkLgcEr", "Y"}},
         Json(1, {"NAME", "OK"}, {{"Ann", "True"}}),
         Json(1, {"NAME", "OK", "SURPLUS"}, {{"Bob ", "X", "abcd"}})},
    };
}

TEST(InteropDbfread, RepairedAndRejectedFilesReadAsIntended) {
    if (ReaderPython().empty()) {
        GTEST_SKIP() << "python3 with dbfread is not installed (Debian package python3-dbfread; "
                        "scripts/test installs it)";
    }
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        r.repair(c.source.build(), c.setup);
        ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
        EXPECT_EQ(ReadWithDbfread(r.engine.RepairTarget(), false), c.repaired);
        EXPECT_EQ(r.engine.LastPassResult().repair.rejectPath.empty(), c.rejected.empty());
        if (!c.rejected.empty()) {
            EXPECT_EQ(ReadWithDbfread(r.engine.LastPassResult().repair.rejectPath, true), c.rejected);
        }
    }
}

// A header that counts too many or too few records, and a file that ends inside its last record:
// repaired with the real quantity, each copy reads as the records the source holds, the cut one
// with the bytes that survived (the fields past the cut empty).
TEST(InteropDbfread, WrongRecordCountsAndACutLastRecordReadAsTheSourceHoldsThem) {
    if (ReaderPython().empty()) {
        GTEST_SKIP() << "python3 with dbfread is not installed (Debian package python3-dbfread; "
                        "scripts/test installs it)";
    }
    const auto fiveRecords = [] {
        DbfBuilder b = People();
        for (const char* name : {"Ann", "Bob", "Cid", "Dan", "Eve Adams"})
            b.record({name, "20240115", "1.50", "T"});
        return b;
    };
    const std::vector<std::string> whole = {"2024-01-15", "1.5", "True"};
    Rows five;
    for (const char* name : {"Ann", "Bob", "Cid", "Dan", "Eve Adams"}) {
        five.push_back({name});
        five.back().insert(five.back().end(), whole.begin(), whole.end());
    }
    Rows cut(five.begin(), five.begin() + 4);
    cut.push_back({"Eve Ad", "None", "None", "None"});
    DbfBuilder tooHigh = fiveRecords();
    tooHigh.recordCount(7);
    DbfBuilder tooLow = fiveRecords();
    tooLow.recordCount(4);
    DbfBuilder cutShort = fiveRecords();
    cutShort.noEndOfFile().truncateTo(cutShort.computedHeaderLength() + 4 * 26 + 7);
    const std::vector<std::pair<const char*, DbfBuilder>> sources = {
        {"count too high", tooHigh}, {"count too low", tooLow}, {"cut last record", cutShort}};
    const std::vector<Rows> expected = {five, five, cut};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(sources[i].first);
        RepairRun real;
        real.repair(sources[i].second.build(), {{"ChkCQntRec", "1"}});
        ASSERT_FALSE(real.engine.LastPassResult().repair.failed);
        EXPECT_EQ(ReadWithDbfread(real.engine.RepairTarget(), false), Json(5, PeopleFields, expected[i]));

        RepairRun onePlus;  // one blank record more, as asked
        onePlus.repair(sources[i].second.build(), {{"ChkCQntRec", "2"}});
        ASSERT_FALSE(onePlus.engine.LastPassResult().repair.failed);
        std::vector<std::string> rows;
        for (const std::vector<std::string>& row : expected[i]) rows.push_back(List(row));
        rows.push_back(List({"", "None", "0.0", "False"}));  // the blank-record template
        EXPECT_EQ(RowsWithDbfread(onePlus.engine.RepairTarget()), rows);
    }
}

// Records away from where the header puts them: the repaired copy reads as the sound table did
// (values, record count, no deleted records), and the record across inserted bytes goes to the
// rejected-records file whole, the inserted bytes after it.
TEST(InteropDbfread, ShiftedRecordsReadAsTheSoundTableAfterTheRepair) {
    if (ReaderPython().empty()) {
        GTEST_SKIP() << "python3 with dbfread is not installed (Debian package python3-dbfread; "
                        "scripts/test installs it)";
    }
    using shift_test::Towns;
    const SetupKeys checks = {{"ChkDtErr", "Y"}, {"ChkLgcEr", "Y"}, {"ChkNmErr", "Y"}, {"ChkFrstEr", "Y"}};
    const auto readAsBuilt = [](const DbfBuilder& table) {
        RepairRun sound;
        sound.writeTable(table.build());
        return ReadWithDbfread(sound.table(), false);
    };
    {
        SCOPED_TRACE("header length one too large");
        RepairRun r;
        r.repair(Towns(5).headerLength(Towns(0).computedHeaderLength() + 1).build(), checks);
        ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
        EXPECT_EQ(ReadWithDbfread(r.engine.RepairTarget(), false), readAsBuilt(Towns(5)));
        EXPECT_EQ(r.engine.LastPassResult().repair.written, 5);
        EXPECT_EQ(r.engine.LastPassResult().repair.rejected, 0);
        EXPECT_EQ(r.repaired().hdrLen(), Towns(0).computedHeaderLength());
    }
    {
        SCOPED_TRACE("40 bytes inserted after record 3");
        RepairRun r;
        r.repair(shift_test::Inserted(3, std::string(40, 'X')), checks);
        ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
        EXPECT_EQ(ReadWithDbfread(r.engine.RepairTarget(), false), readAsBuilt(Towns(10, 3)));
        EXPECT_EQ(r.engine.LastPassResult().repair.written, 9);
        EXPECT_EQ(r.engine.LastPassResult().repair.rejected, 1);
        EXPECT_EQ(ReadWithDbfread(r.engine.LastPassResult().repair.rejectPath, true),
                  Json(1, {"NAME", "BORN", "CITY", "QTY", "OK", "NOTE", "SURPLUS"},
                       {{"Name3   ", "20240113", "Town3       ", "      3.25", "T", "Note3-abcdef",
                         std::string(40, 'X')}}));
    }
}

// Tables another writer made with memo files (dBASE III with .DBT, FoxPro 2 with .FPT, Visual FoxPro
// with nullable fields and .FPT) pass the checks, memo pointers included, and read the same after a repair in
// place: every memo text as before.
TEST(InteropDbfread, TablesWithMemoFilesOfAnotherWriterReadTheSameAfterTheRepair) {
    if (ReaderPython().empty() || WriterPython().empty()) {
        GTEST_SKIP() << "python3 with dbfread and dbf is not installed (Debian packages python3-dbfread, "
                        "python3-dbf; scripts/test installs them)";
    }
    const SetupKeys checks = {{"ChkMemoEr", "Y"}, {"ErInMemo", "3"},  {"ChkNmErr", "Y"},  {"ChkChrEr", "Y"},
                              {"ChkChrEr2", "Y"}, {"ChkFrstEr", "Y"}, {"IndCreCopy", "Y"}};
    for (const char* name : {"DB3", "FP", "VFP"}) {
        SCOPED_TRACE(name);
        RepairRun r;
        r.tableName = std::string(name) + ".DBF";
        ASSERT_EQ(WriteMemoTables(r.dataDir), "");
        const std::string before = ReadWithDbfread(r.table(), false);
        ASSERT_NE(before.find("line 039 of a long memo"), std::string::npos) << before;
        const std::string sourceBytes = TempDir::read(r.table());
        r.writeSettings(checks);
        r.repair();
        ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
        EXPECT_FALSE(r.engine.Header().HdrFatal);
        EXPECT_EQ(r.engine.LastPassResult().header.nameErrors + r.engine.LastPassResult().header.typeErrors,
                  0);
        EXPECT_EQ(r.engine.LastPassResult().records.faults, 0);
        EXPECT_EQ(ReadWithDbfread(r.table(), false), before);
        // The version byte (0x83, FoxPro 2's 0xF5 over the extra header area, 0x30) and every header
        // byte after the record length stay as the writer made them.
        const std::string repaired = TempDir::read(r.table());
        const TableView source{sourceBytes};
        ASSERT_GE(repaired.size(), source.hdrLen());
        EXPECT_EQ(repaired[0], sourceBytes[0]);
        EXPECT_EQ(repaired.substr(8, source.hdrLen() - 8), sourceBytes.substr(8, source.hdrLen() - 8));
    }
}

// A Visual FoxPro version byte over a plain-size header (read as plain): the 4-byte memo pointers
// are block numbers all the same, so every memo text survives the repair.
TEST(InteropDbfread, FourBytePointersUnderAPlainSizeHeaderKeepTheirMemos) {
    if (ReaderPython().empty()) {
        GTEST_SKIP() << "python3 with dbfread is not installed (Debian package python3-dbfread; "
                        "scripts/test installs it)";
    }
    const auto bigEndian = [](std::uint32_t v) {
        std::string out;
        for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const auto binary = [](std::uint32_t v) {
        std::string out;
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    std::string fpt(512, '\0');  // block size 64: the memos in blocks 8 and 9
    fpt[7] = 64;
    for (const std::string memo : {"first memo", "second"}) {
        std::string block = bigEndian(1) + bigEndian(static_cast<std::uint32_t>(memo.size())) + memo;
        block.resize(64, '\0');
        fpt += block;
    }
    fpt.replace(0, 4, bigEndian(10));
    DbfBuilder table;
    table.version(0x30).backlink(false).field("NAME", 'C', 3).field("NOTES", 'M', 4);
    table.rawRecord(" Ann" + binary(8)).rawRecord(" Bob" + binary(0)).rawRecord(" Cid" + binary(9));

    RepairRun r;
    RepairRun::WriteFile(r.dataDir + "/T.FPT", fpt);
    r.writeTable(table.build());
    const std::string before = ReadWithDbfread(r.table(), false);
    ASSERT_NE(before.find("second"), std::string::npos) << before;
    r.writeSettings({{"ChkMemoEr", "Y"}, {"ErInMemo", "3"}});
    r.repair();
    ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
    EXPECT_EQ(r.engine.LastPassResult().records.faults, 0);
    EXPECT_EQ(ReadWithDbfread(r.engine.RepairTarget(), false), before);
}

// Every table file a repair writes opens in the peer reader with its memo file, each memo text as
// the source's: the repaired table or copy, the rejected-records file and the backup. The third
// record gets a control byte in its name and goes to the rejected-records file with its long memo.
TEST(InteropDbfread, EveryTableFileWrittenReadsWithItsMemoFile) {
    if (ReaderPython().empty() || WriterPython().empty()) {
        GTEST_SKIP() << "python3 with dbfread and dbf is not installed (Debian packages python3-dbfread, "
                        "python3-dbf; scripts/test installs them)";
    }
    struct Case {
        const char* table;  // as write_memo_tables.py writes it
        const char* memoExtension;
        bool lowerCase;  // table and memo file renamed to lower case before the repair
        const char* inPlace;
    };
    const std::vector<Case> cases = {
        {"DB3", ".DBT", false, "N"}, {"DB3", ".DBT", true, "Y"},  {"FP", ".FPT", false, "Y"},
        {"FP", ".FPT", true, "N"},   {"VFP", ".FPT", false, "N"}, {"VFP", ".FPT", false, "Y"},
    };
    for (const Case& c : cases) {
        const std::string trace =
            std::string(c.table) + (c.lowerCase ? " lower case" : "") + " IndCreCopy " + c.inPlace;
        SCOPED_TRACE(trace);
        RepairRun r;
        ASSERT_EQ(WriteMemoTables(r.dataDir), "");
        std::string stem = c.table;
        std::string memoExtension = c.memoExtension;
        if (c.lowerCase) {
            const auto lower = [](std::string text) {
                for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                return text;
            };
            std::filesystem::rename(r.dataDir + "/" + stem + ".DBF", r.dataDir + "/" + lower(stem) + ".dbf");
            std::filesystem::rename(r.dataDir + "/" + stem + memoExtension,
                                    r.dataDir + "/" + lower(stem) + lower(memoExtension));
            stem = lower(stem);
            memoExtension = lower(memoExtension);
        }
        r.tableName = stem + (c.lowerCase ? ".dbf" : ".DBF");
        std::string bytes = TempDir::read(r.table());
        const std::size_t cid = bytes.rfind("Cid");
        ASSERT_NE(cid, std::string::npos);
        bytes[cid + 1] = '\x01';
        RepairRun::WriteFile(r.table(), bytes);
        const std::string memo = r.dataDir + "/" + stem + memoExtension;
        const std::string memoBytes = TempDir::read(memo);
        const std::vector<std::string> source = RowsWithDbfread(r.table());
        ASSERT_EQ(source.size(), 3u) << source.front();
        ASSERT_NE(source[2].find("line 039 of a long memo"), std::string::npos) << source[2];

        r.writeSettings(
            {{"ChkMemoEr", "Y"}, {"ChkChrEr2", "Y"}, {"NrMaxAcEr", "1"}, {"IndCreCopy", c.inPlace}});
        r.repair();
        ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
        EXPECT_EQ(r.engine.LastPassResult().records.faults, 1)
            << "only the control byte; every memo pointer is sound";
        const std::vector<std::string> kept = {source[0], source[1]};
        EXPECT_EQ(RowsWithDbfread(r.engine.RepairTarget()), kept);
        EXPECT_EQ(RowsWithDbfread(r.engine.LastPassResult().repair.rejectPath),
                  std::vector<std::string>{source[2]});
        std::vector<std::string> written = {r.engine.LastPassResult().repair.rejectPath};
        if (std::string(c.inPlace) == "Y") {
            EXPECT_EQ(RowsWithDbfread(r.engine.RepairSource()), source) << "the backup is a whole table";
            written.push_back(r.engine.RepairSource());
        } else {
            written.push_back(r.engine.RepairTarget());
        }
        // The peer finds a memo file in any letter case; ours are spelled as the source's.
        for (const std::string& table : written) {
            const std::string copy = table.substr(0, table.rfind('.')) + memoExtension;
            EXPECT_EQ(TempDir::read(copy), memoBytes) << copy;
        }
        EXPECT_EQ(TempDir::read(memo), memoBytes);
    }
}

// GDAL's ogr2ogr, another independent reader; false when it is not installed.
bool HaveOgr2ogr() {
    static const bool found = std::system("ogr2ogr --version >/dev/null 2>&1") == 0;
    return found;
}

// The table as GDAL reads it: its CSV lines (the header line first). GDAL gives a logical field's
// byte as it stands and a date of zeros as "0000/00/00" (no calendar date): both are read here as
// the values they stand for, so that a source and its repaired copy compare value by value.
std::vector<std::string> ValuesWithGdal(const std::string& path, std::size_t logicalColumn,
                                        std::size_t dateColumn) {
    std::vector<std::string> lines;
    const std::string out = Run("ogr2ogr -f CSV /vsistdout/ '" + path + "' 2>&1");
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = std::min(out.find('\n', start), out.size());
        std::string line = out.substr(start, end - start);
        start = end + 1;
        if (lines.empty()) {
            lines.push_back(line);
            continue;
        }
        std::vector<std::string> cells;
        for (std::size_t at = 0;;) {
            const std::size_t comma = line.find(',', at);
            cells.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        if (cells.size() > std::max(logicalColumn, dateColumn)) {
            const std::string truth = cells[logicalColumn];
            cells[logicalColumn] = truth == "T" || truth == "t" || truth == "Y" || truth == "y"   ? "True"
                                   : truth == "F" || truth == "f" || truth == "N" || truth == "n" ? "False"
                                                                                                  : "None";
            if (cells[dateColumn] == "0000/00/00") cells[dateColumn].clear();
        }
        std::string joined;
        for (std::size_t i = 0; i < cells.size(); ++i) joined += (i ? "," : "") + cells[i];
        lines.push_back(joined);
    }
    return lines;
}

// A table as other programs write it: lower-case logical letters, missing numbers as blanks or
// "*", missing dates as zeros. Repaired with the installed settings, every value reads as before
// in both peers (true stays true, false false, empty empty, numbers the same), though each of
// those values is reported as a fault.
TEST(InteropDbfread, RepairWithTheInstalledSettingsKeepsWhatTheValuesMean) {
    if (ReaderPython().empty()) {
        GTEST_SKIP() << "python3 with dbfread is not installed (Debian package python3-dbfread; "
                        "scripts/test installs it)";
    }
    RepairRun r;
    const std::string settings = r.dir.file("Tabrelo.ini");
    std::filesystem::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", settings);
    IniWriteValues(settings, {{"Path", "OldDBF Path", r.backupDir}, {"Path", "Log Path", r.backupDir}});
    DbfBuilder source;
    source.field("NAME", 'C', 10)
        .field("OK", 'L', 1)
        .field("QTY", 'N', 8, 2)
        .field("CNT", 'N', 5)
        .field("BORN", 'D', 8);
    source.record({"Ann", "t", "12.50", "3", "20240115"})
        .record({"Bob", "f", "", "*****", "00000000"})
        .record({"Cid", "y", "********", "", "       0"})
        .record({"Dan", "n", "0.25", "-7", "19991231"})
        .record({"Eve", "T", "-1.00", "10", "20000229"})
        .record({"Fay", "F", "3.10", "0", ""})
        .record({"Gus", "?", "0.00", "1", "20230101"})
        .record({"Hal", " ", "99.99", "123", "20230102"});
    r.writeTable(source.build());
    r.repair();
    ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
    // Every lower-case letter, missing number, date of zeros and the blank date: reported.
    EXPECT_EQ(r.engine.LastPassResult().records.faults, 11);
    EXPECT_EQ(r.engine.LastPassResult().repair.written, 8);
    EXPECT_TRUE(r.engine.LastPassResult().repair.rejectPath.empty());

    const std::vector<std::string> before = RowsWithDbfread(r.table());
    ASSERT_EQ(before.size(), 8u);
    EXPECT_EQ(before[1], R"(["Bob","False","None","None","None"])");
    EXPECT_EQ(before[2], R"(["Cid","True","None","None","None"])");
    EXPECT_EQ(before[3], R"(["Dan","False","0.25","-7","1999-12-31"])");
    EXPECT_EQ(RowsWithDbfread(r.engine.RepairTarget()), before);

    if (!HaveOgr2ogr()) GTEST_SKIP() << "GDAL's ogr2ogr is not installed (Debian package gdal-bin)";
    const std::vector<std::string> gdalBefore = ValuesWithGdal(r.table(), 1, 4);
    ASSERT_EQ(gdalBefore.size(), 9u) << gdalBefore.front();
    EXPECT_EQ(gdalBefore[2], "Bob,False,,,");
    EXPECT_EQ(gdalBefore[3], "Cid,True,,,");
    EXPECT_EQ(ValuesWithGdal(r.engine.RepairTarget(), 1, 4), gdalBefore);
}

}  // namespace
}  // namespace tabrelo
