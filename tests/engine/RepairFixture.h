/*
 * Builds the pieces every repair test needs: a People table with faulty dates, settings whose
 * report texts are short enough to match whole lines, a TableView that reads header fields and
 * records from a file's bytes, and RepairRun. A RepairRun owns a temporary folder with data and
 * bak subfolders, an engine whose file access goes through a FailingFileOpener, and memory sinks
 * for report lines, status panels and dialogs. A test writes the settings and the table, then
 * calls repair(). The stamp-based names take the engine's pass start, so they hold only after a
 * repair; StampsFromNow computes them ahead of it.
 */
#pragma once
// Shared pieces of the repair tests: a table in a data folder, a backup folder beside it, short
// report texts, and a run of the repair as the window calls it (settings, open, close, repair).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DataFixture.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "support/CallbackEventPump.h"
#include "support/ChangeOutputs.h"
#include "support/DbfBuilder.h"
#include "support/FailingFileOpener.h"
#include "support/IniBuilder.h"
#include "support/MemoryDialogs.h"
#include "support/MemoryStatusBar.h"
#include "support/TempDir.h"

namespace tabrelo::repair_test {

// People with a faulty date in every seventh record.
inline DbfBuilder People(int count) {
    DbfBuilder b = data_test::PeopleTable();
    // Records 1, 8, 15 and so on (k % 7 == 1) get 20230230, a 30 February; People(8) thus holds
    // two faulty dates, in records 1 and 8.
    for (int k = 1; k <= count; ++k)
        b.record({"N" + std::to_string(k), k % 7 == 1 ? "20230230" : "20240101", "T"});
    return b;
}

using SetupKeys = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// Settings with every check off and nothing limited, `setup` replacing any default. Report texts
// are short: "REPAIR T.DBF", "TO T_..DBF", a field line "F  3:" + value padded to 10 + message.
inline IniBuilder RepairSettings(const SetupKeys& setup, const std::string& backupFolder) {
    SetupKeys keys = {
        {"NrToAllowErr", "1000"}, {"NrToShowErr", "1000"},    {"NrMaxAcEr", "5"},   {"NrLogRecLoad", "All"},
        {"ErInDate", "3"},        {"ErInLgc", "7"},           {"ErInNum", "4"},     {"ErInChar", "2"},
        {"ErInChar2", "2"},       {"ErInNum2", "6"},          {"ErCdDtNull", "8"},  {"ChkCQntRec", "1"},
        {"NrLogRecSkip", "0"},    {"InclRDel", "Y"},          {"ExclDelRec", "N"},  {"RestDelRec", "N"},
        {"CmbBoxNT", "0"},        {"NmFldSuplim", "SURPLUS"}, {"DefLogicFld", "1"}, {"TransfLogFld", "0"},
    };
    IniBuilder ini;
    data_test::AddSetupSection(ini, setup, keys);
    // The log and the backup copies share one folder, the one RepairRun creates as bak.
    ini.section("Path").key("Log Path", backupFolder).key("OldDBF Path", backupFolder);
    ini.section("Ctrl DBF Fi CB")
        .key("1", "03 plain")
        .key("2", "30 vfp")
        .key("3", "83 memo")
        .key("4", "31 vfp");
    // Report templates in which <#n#> marks a value the engine fills in, so "REPAIR <#2#>" yields
    // a line such as REPAIR T.DBF.
    ini.section("File Header")
        .key("16", "REPAIR <#2#>")
        .key("20", "TO <#2#>")
        .key("21", "NOT OPEN <#2#>")
        .key("25", "REJECTED IN <#2#>")
        .key("MemoWritten", "MEMO WRITTEN <#2#>")
        .key("18", "END")
        .key("01", "V")
        .key("02", "D")
        .key("03", "N")
        .key("15", "L")
        .key("26", "READ AS VFP")
        .key("ReadAsPlain", "READ AS PLAIN")
        .key("27", "FOUND")
        .key("49", "WRITES");
    ini.section("Control DBF File")
        .key("0x03", "plain")
        .key("0x30", "vfp")
        .key("0x83", "memo")
        .key("0xF5", "foxpro 2");
    // Texts for record, field, memo, shapefile and failure reports; several values are wrapped in
    // double quotes and begin with a space inside them.
    ini.section("Other")
        .key("6", "DELETED")
        .key("7", "\"REC <#1#> \"")
        .key("27", "FLAG <#1#>")
        .key("18", "\" SUM OF FIELDS <#1#>\"")
        .key("19", "\" HEADER SAYS <#1#>\"")
        .key("48", "\" BY SIZE <#1#>\"")
        .key("33", "\" BAD <#1#>\"")
        .key("38", "\" OK <#1#>\"")
        .key("83", "\" NUM <#1#>\"")
        .key("84", "\" DEC <#1#>\"")
        .key("N-N2", "\" AS IS\"")
        .key("N-N4", "\" FMT <#1#>\"")
        .key("39", "RA<#1#>")
        .key("40", "F<#1#>:")
        .key("42", "STOPPED")
        .key("44", "NOT ALL")
        .key("46", "TOO MANY")
        .key("47", "ENOUGH SHOWN")
        .key("51", "SUM <#1#>")
        .key("52", "\" MAX <#1#>\"")
        .key("55", "\" MOVED <#1#>\"")
        .key("72", "WITH FAULTS <#1#>")
        .key("73", "FAULTS <#1#>")
        .key("78", "FAULTS <#1#> SHOWN <#2#>")
        .key("74", "NOT DONE <#1#> SKIP <#2#> LOAD <#3#>")
        .key("75", "REJECTED <#1#>")
        .key("76", "LEFT OUT <#1#>")
        .key("77", "WRITTEN <#1#> FROM <#2#> TO <#3#>")
        .key("MemoMissing", "MEMO MISSING")
        .key("MemoUnchecked", "MEMO UNCHECKED")
        .key("MemoCopyErr", "MEMO COPY FAILED <#1#> AS <#2#>")
        .key("MemoPtr", "\" MEMO <#1#> NEW[<#2#>]\"")
        .key("MemoNoFile", "\" NOFILE <#1#>\"")
        .key("MemoNotNumber", "\" NAN\"")
        .key("MemoNoBlockSize", "\" NOSIZE <#1#>\"")
        .key("MemoInHeader", "\" INHEADER <#1#>\"")
        .key("MemoPastEnd", "\" PASTEND <#1#>\"")
        .key("MemoCutShort", "\" CUT <#1#>\"")
        .key("MemoWrongType", "\" TYPE <#1#> <#2#>\"")
        .key("MemoWrongHead", "\" HEAD <#1#>\"")
        .key("MemoBadLength", "\" LENGTH <#1#> <#2#>\"")
        .key("MemoCutKept", "\" CUTKEPT <#1#> <#2#>\"")
        .key("MemoNoEndMark", "\" NOMARK <#1#> <#2#>\"")
        .key("MemoPastNextFree", "\" PASTFREE <#1#> <#2#>\"")
        .key("MemoShared", "\" SHARED <#1#>\"")
        .key("MemoOverlap", "\" OVERLAP <#1#> <#2#>\"")
        .key("MemoHeadBlockSize", "HEAD NOSIZE")
        .key("MemoHeadNextFree", "HEAD NEXTFREE <#2#> END <#3#>")
        .key("MemoRebuilt", "MEMO REBUILT <#1#>")
        .key("MemoOrphans", "MEMO ORPHANS <#2#> <#3#>")
        .key("MemoRebuildEmptied", "MEMO EMPTIED <#4#>")
        .key("MemoRebuildErr", "MEMO REBUILD FAILED <#1#>")
        .key("CpgCopyErr", "CPG COPY FAILED <#1#> AS <#2#>")
        .key("ShapeTable", "SHAPES <#1#> <#2#>")
        .key("ShapeNoCount", "NO SHAPE COUNT <#1#>")
        .key("ShapeExtra", "SHAPELESS <#1#> TO <#2#>")
        .key("ShapeFill", "BLANK FOR SHAPES <#1#>")
        .key("ShapeKeptRec", "\" KEPT FOR SHAPE <#1#>\"")
        .key("ShapeKept", "KEPT FOR SHAPES <#1#>")
        .key("ReadErr", "READ FAILED <#1#>")
        .key("CopyErr", "COPY FAILED <#1#> AS <#2#>")
        .key("WriteErr", "WRITE FAILED <#1#>")
        .key("RejectWriteErr", "REJECT FAILED <#1#>")
        .key("CopyChanged", "CHANGED DURING COPY <#1#> AS <#2#>")
        .key("NoBackupChanged", "changed during copy")
        .key("NameCut", "NAME CUT <#1#> IN <#2#>")
        .key("LayoutErr", "TOO LONG <#1#>")
        .key("KeptCopy", "LEFT <#1#>: <#2#>, KEPT <#3#>")
        .key("KeepStop", "stopped")
        .key("KeepLimit", "limit")
        .key("KeepRange", "range")
        .key("KeepChanged", "changed")
        .key("KeepLinks", "links")
        .key("KeepReadOnly", "read-only")
        .key("KeepOwner", "owner")
        .key("KeepReplace", "not replaced")
        .key("NoBackup", "no backup")
        .key("NoRepair", "no repair")
        .key("TmpGone", "REMOVED <#1#> FROM <#2#>");
    return ini;
}

// Reads a table file's parts.
struct TableView {
    std::string bytes;

    // Reads n little-endian bytes starting at at, taking the highest byte first so each shift
    // makes room for the next lower one: bytes 0x81 and 0x00 with n = 2 give 0x0081 = 129. at + n
    // must lie within b.
    static std::uint32_t Le(const std::string& b, std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
        return v;
    }
    int version() const { return static_cast<unsigned char>(bytes[0]); }
    // The record count is the 4-byte value at offset 4, the header length 2 bytes at 8, the record
    // length 2 bytes at 10.
    std::uint32_t count() const { return Le(bytes, 4, 4); }
    std::uint32_t hdrLen() const { return Le(bytes, 8, 2); }
    std::uint32_t recLen() const { return Le(bytes, 10, 2); }
    // Record k (1-based) by the header's lengths.
    std::string record(std::size_t k) const { return bytes.substr(hdrLen() + (k - 1) * recLen(), recLen()); }
    // Takes as many records as the header counts; record() uses substr, which throws
    // std::out_of_range when a record would start past the end and returns a shorter string for a
    // cut-off last record.
    std::vector<std::string> records() const {
        std::vector<std::string> all;
        for (std::size_t k = 1; k <= count(); ++k) all.push_back(record(k));
        return all;
    }
    // The byte after the last record.
    int endByte() const {
        // With a 129-byte header and 4000 records of 20 bytes this is 80129; -1 for a file that
        // ends there keeps a missing end-of-file byte apart from any byte value.
        const std::size_t at = hdrLen() + static_cast<std::size_t>(count()) * recLen();
        return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : -1;
    }
    // One byte beyond the records for the end-of-file byte: 129 + 4000 * 20 + 1 = 80130.
    std::size_t expectedSize() const { return hdrLen() + static_cast<std::size_t>(count()) * recLen() + 1; }
};

// One repair in a temporary folder: data/T.DBF and the backup folder bak/. Paths are spelt with
// the system's separator, as the engine spells the names it makes.
struct RepairRun {
    // Members are built in declaration order, so dir must precede the paths and the engine made
    // from it, and opener must precede engine, which is constructed with it.
    TempDir dir;
    std::string sep = std::string(1, PathSeparator());
    std::string dataDir = dir.path() + sep + "data";
    std::string backupDir = dir.path() + sep + "bak";
    FailingFileOpener opener;
    // The engine's base folder is the temporary folder with a trailing separator; Tabrelo.ini
    // there is what writeSettings writes and repair() loads.
    Engine engine{dir.path() + sep, opener};
    LineSink sink;
    MemoryStatusBar status;
    MemoryDialogs dialogs;
    CallbackEventPump pump;
    // table() reads this on every call, so a test that changes it does so before writing or
    // repairing the table.
    std::string tableName = "T.DBF";

    RepairRun() {
        // create_directories throws std::filesystem::filesystem_error if a folder cannot be made,
        // so construction fails rather than leaving a run without both folders.
        std::filesystem::create_directories(dataDir);
        std::filesystem::create_directories(backupDir);
    }

    std::string table() const { return dataDir + sep + tableName; }

    void writeSettings(const SetupKeys& setup) {
        RepairSettings(setup, backupDir).writeTo(dir.file("Tabrelo.ini"));
    }
    void writeTable(const std::string& bytes) const { WriteFile(table(), bytes); }

    // Binary mode keeps end-of-file and zero bytes as given; an existing file is truncated and
    // replaced.
    static void WriteFile(const std::string& path, const std::string& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) throw std::runtime_error("cannot write " + path);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // The window's calling order for the repair: settings, date format, open, field list, close,
    // outputs, repair.
    Lines repair(bool groupMode = false) {
        Engine& e = engine;
        e.LoadSettings(dir.file("Tabrelo.ini"));
        // The table is opened and closed again before RepairData, so the repair starts with no
        // table open.
        e.OpenDbf(table());
        e.CloseDbf();
        // Report lines, status panel texts, message boxes and event pumping all go to this run's
        // memory objects, which tests read afterwards.
        ChangeOutputs(e, [&](EngineOutputs& o) {
            o.ParsCmpG = &sink;
            o.StatusPanels = &status;
            o.MessageBoxes = &dialogs;
            o.Pump = &pump;
            o.MsgInRichEdit = true;
            o.ClearRichEdit = true;
        });
        e.SetGroupMode(groupMode);
        e.RepairData();
        // The sink is never cleared here, so a second call returns the lines of both runs.
        return sink.lines;
    }
    Lines repair(const std::string& tableBytes, const SetupKeys& setup, bool groupMode = false) {
        writeSettings(setup);
        writeTable(tableBytes);
        return repair(groupMode);
    }

    // Depends on engine.PassStart(), so it is meaningful only once a repair has started a pass.
    std::string stamp() const { return PassLog::FileTimeStamp(engine.PassStart()); }
    // Names in the backup folder for this run's stamp.
    std::string stamped(const std::string& counter = "") const {
        // The base name is always T, matching the default tableName; counter goes between the
        // stamp and the extension.
        return backupDir + sep + "T" + stamp() + counter + ".DBF";
    }
    std::string rejected(const std::string& counter = "") const {
        // Same shape as stamped with _BAD before the counter, e.g. T<stamp>_BAD2.DBF for counter
        // 2.
        return backupDir + sep + "T" + stamp() + "_BAD" + counter + ".DBF";
    }
    std::vector<std::string> backupFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(backupDir)) {
            names.push_back(entry.path().filename().string());
        }
        // Sorted so tests can compare with an expected vector whatever order the directory listing
        // gives; every file in the folder counts.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> dataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The repaired file of a run with IndCreCopy off.
    TableView repaired() const { return {TempDir::read(engine.RepairTarget())}; }
    TableView rejects() const { return {TempDir::read(engine.LastPassResult().repair.rejectPath)}; }
};

// The stamps of this second and the next few, so a test can take the names a repair started now
// will want.
inline std::vector<std::string> StampsFromNow(int seconds) {
    // A seconds value of 0 or less yields an empty list; with 3, the stamps of now, now + 1 and
    // now + 2 seconds.
    std::vector<std::string> stamps;
    const std::time_t now = std::time(nullptr);
    for (int s = 0; s < seconds; ++s) {
        const std::time_t t = now + s;
        // One thread: the C library's shared result is copied at once (localtime_r is POSIX only).
        const std::tm local = *std::localtime(&t);
        DateTime moment;
        // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values.
        moment.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
        moment.hour = local.tm_hour;
        moment.minute = local.tm_min;
        moment.second = local.tm_sec;
        stamps.push_back(PassLog::FileTimeStamp(moment));
    }
    return stamps;
}

}  // namespace tabrelo::repair_test
