#pragma once
// Shared pieces of the record reader, data check and record display tests: a table file and a
// settings file in a temporary folder, an engine reading through a counting opener, and a report
// sink that keeps every line as the engine handed it over.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "platform/ByteStream.h"
#include "platform/MemoryLogPane.h"
#include "platform/ReportSink.h"
#include "support/DbfBuilder.h"
#include "support/IniBuilder.h"
#include "support/LineSink.h"
#include "support/TempDir.h"

namespace tabrelo::data_test {

// Counts the reads of every stream it opens; from read call number `failFrom` on (1-based, over
// all streams) every read reports a failure.
class CountingOpener : public FileOpener {
public:
    std::unique_ptr<ByteStream> open(const std::string& path, OpenMode mode) override {
        auto inner = DefaultFileOpener().open(path, mode);
        if (!inner) return nullptr;
        return std::make_unique<Stream>(std::move(inner), *this);
    }
    int reads = 0;
    std::vector<std::size_t> asked;  // the byte count of each read, in order
    int failFrom = 0;                // 0: never fail

private:
    class Stream : public ByteStream {
    public:
        Stream(std::unique_ptr<ByteStream> inner, CountingOpener& owner)
            : inner_(std::move(inner)), owner_(owner) {}
        std::int64_t size() override { return inner_->size(); }
        std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) override {
            ++owner_.reads;
            owner_.asked.push_back(n);
            if (owner_.failFrom > 0 && owner_.reads >= owner_.failFrom) return -1;
            return inner_->readAt(offset, buffer, n);
        }
        bool writeAt(std::int64_t offset, const void* buffer, std::size_t n) override {
            return inner_->writeAt(offset, buffer, n);
        }
        bool flush() override { return inner_->flush(); }

    private:
        std::unique_ptr<ByteStream> inner_;
        CountingOpener& owner_;
    };
};

// An engine over a temporary folder, reading through a CountingOpener.
struct EngineInTempDir {
    TempDir dir;
    CountingOpener opener;
    Engine engine{dir.path() + "/", opener};
    LineSink sink;

    EngineInTempDir() { engine.AttachOutputs({.ParsCmpG = &sink}); }

    // Writes the table as T.DBF and opens it.
    bool open(const DbfBuilder& table, const std::string& name = "T.DBF") {
        table.writeTo(dir.file(name));
        return engine.OpenDbf(dir.file(name));
    }
    bool open(const std::string& bytes, const std::string& name = "T.DBF") {
        dir.write(name, bytes);
        return engine.OpenDbf(dir.file(name));
    }
};

// Section SETUP: the keys of `setup`, then each default that `setup` does not give.
inline void AddSetupSection(IniBuilder& ini, const std::vector<std::pair<std::string, std::string>>& setup,
                            const std::vector<std::pair<std::string, std::string>>& defaults) {
    ini.section("SETUP");
    for (const auto& [key, value] : setup) ini.key(key, value);
    for (const auto& [key, value] : defaults) {
        const bool given =
            std::any_of(setup.begin(), setup.end(), [&](const auto& s) { return s.first == key; });
        if (!given) ini.key(key, value);
    }
}

// A settings file whose texts make report lines short and easy to read (texts with blanks at an
// end are quoted, as the settings file keeps them):
//   field line   "F  3:" + the value padded to 10 (no highlighting) + " BAD 7" (the code)
//   head line    "REC 2 " + 68 "-" (or "DELETED"), "REC 1 FLAG 63" for a wrong deletion flag
// `setup` holds SETUP keys that replace the defaults below (every check off, nothing limited).
inline IniBuilder ReportSettings(const std::vector<std::pair<std::string, std::string>>& setup,
                                 const std::string& logFolder = "") {
    std::vector<std::pair<std::string, std::string>> keys = {
        {"NrToAllowErr", "1000"}, {"NrToShowErr", "1000"}, {"NrMaxAcEr", "5"},  {"NrLogRecLoad", "All"},
        {"ErInDate", "3"},        {"ErInLgc", "7"},        {"ErInNum", "4"},    {"ErInChar", "2"},
        {"ErInNum2", "6"},        {"ErCdDtNull", "8"},     {"ChkCQntRec", "0"}, {"NrLogRecSkip", "0"},
        {"InclRDel", "Y"},        {"ExclDelRec", "N"},     {"RestDelRec", "N"},
    };
    IniBuilder ini;
    AddSetupSection(ini, setup, keys);
    ini.section("Path").key("Log Path", logFolder).key("OldDBF Path", logFolder);
    ini.section("File Header")
        .key("14", "CHECK <#2#>")
        .key("17", "SHOW <#2#>")
        .key("21", "NOT OPEN <#2#>")
        .key("29", "DATA")
        .key("18", "END")
        .key("30", "FAULTY")
        .key("01", "V")
        .key("02", "D")
        .key("03", "N")
        .key("15", "L");
    ini.section("Control DBF File").key("0x03", "plain");
    ini.section("Other")
        .key("6", "DELETED")
        .key("7", "\"REC <#1#> \"")
        .key("27", "FLAG <#1#>")
        .key("18", "\" SUM OF FIELDS <#1#>\"")
        .key("48", "\" BY SIZE <#1#>\"")
        .key("26", "\"RECORD <#1#> LEN <#2#> \"")
        .key("29", "\" ASKED <#1#> OF <#2#>\"")
        .key("30", "EMPTY <#1#>")
        .key("33", "\" BAD <#1#>\"")
        .key("35", "\" EARLY <#2#>\"")
        .key("38", "\" OK <#1#>\"")
        .key("83", "\" NUM <#1#>\"")
        .key("84", "\" DEC <#1#>\"")
        .key("N-N2", "\" AS IS\"")
        .key("N-N4", "\" FMT <#1#>\"")
        .key("39", "RA<#1#>")
        .key("40", "F<#1#>:")
        .key("41", "STOPPED")
        .key("43", "NOT ALL")
        .key("45", "TOO MANY")
        .key("47", "ENOUGH SHOWN")
        .key("51", "SUM <#1#>")
        .key("52", "\" MAX <#1#>\"")
        .key("53", "\" OVER <#1#>\"")
        .key("62", "WITH FAULTS <#1#>")
        .key("63", "FAULTS <#1#>")
        .key("68", "FAULTS <#1#> SHOWN <#2#>")
        .key("64", "NOT DONE <#1#> SKIP <#2#> LOAD <#3#>")
        .key("65", "OVER MAX <#1#>")
        .key("66", "LEFT OUT <#1#>")
        .key("67", "DONE <#1#> FROM <#2#> TO <#3#>")
        .key("ReadErr", "READ FAILED <#1#>");
    return ini;
}

// A short header label as the header block shows it: the text padded with "." to 42, one blank.
inline std::string Label(const std::string& text) { return text + std::string(42 - text.size(), '.') + " "; }

// The short header block of a data check of a plain table T.DBF (version 0x03, last update
// 15.01.2024 as the table builder writes it).
inline std::vector<std::string> DataCheckHeader(long long count, long long recLenUsed,
                                                const std::string& countNote = "",
                                                const std::string& lengthNote = "") {
    return {"CHECK T.DBF",
            "DATA",
            Label("V") + "plain",
            Label("D") + "<^M>15.01.2024^>",
            Label("N") + "<^M>" + std::to_string(count) + "^>" + countNote,
            Label("L") + "<^M>" + std::to_string(recLenUsed) + "^>" + lengthNote};
}

using Lines = std::vector<std::string>;

// Report lines of the data passes under the report settings.
// NAME C 10, BORN D 8, OK L 1: records of 20 bytes.
inline DbfBuilder PeopleTable() {
    return DbfBuilder().field("NAME", 'C', 10).field("BORN", 'D', 8).field("OK", 'L', 1);
}

inline std::string Head(long long k) { return "REC " + std::to_string(k) + " " + std::string(68, '-'); }

// A field line under the report settings: number, value padded to 10, message.
inline std::string FieldLine(int i, const std::string& value, const std::string& message) {
    std::string number = std::to_string(i);
    std::string shown = value;
    if (shown.size() < 10) shown.resize(10, ' ');
    return "F" + std::string(3 - number.size(), ' ') + number + ":" + shown + message;
}

inline Lines Concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace tabrelo::data_test
