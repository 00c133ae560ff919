// End to end over the installed settings file: every command on every sample table, and on tables
// made to reach the rarer findings, must print only texts that the settings file holds. A missing
// text would show as "Error in INI-file" in the report.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliApp.h"
#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

std::string RunAndCapture(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (out == nullptr || err == nullptr) return "<no temporary file>";
    RunCli(args, out, err);
    std::string text;
    std::rewind(out);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    std::fclose(out);
    std::fclose(err);
    return text;
}

DbfBuilder Customers() {
    return DbfBuilder()
        .field("NAME", 'C', 12)
        .field("AMOUNT", 'N', 8, 2)
        .field("COUNT", 'N', 4)
        .field("SINCE", 'D', 8)
        .field("OK", 'L', 1)
        .field("MEMO", 'M', 10);
}

// Tables that reach the findings the samples do not show.
void WriteExtraTables(const std::string& folder) {
    const auto at = [&](const char* name) { return folder + "/" + name; };
    DbfBuilder().version(0x03).writeTo(at("TINY.DBF"));  // below 64 bytes: unusable header
    Customers().writeTo(at("EMPTY.DBF"));
    // Out-of-range dates (for the range checks), numbers in every class, a deleted record.
    Customers()
        .record({"Early", "   12.50", "  1", "18991231", "T"})
        .record({"Late", "12.5", "3.", "21000101", "?"})
        .record({"Layout", "  1250  ", "1.5", "20200101", "F"})
        .deletedRecord({"Gone", "12.345", "  12", "        ", " "})
        .writeTo(at("RANGES.DBF"));
    // Its memo file (header only: every memo empty), copied beside every table file a repair writes.
    std::ofstream(at("RANGES.DBT"), std::ios::binary) << std::string(512, '\0');
    // Visual FoxPro layout under a plain version byte: read again in that layout.
    Customers().backlink(true).version(0x03).record({"A"}).writeTo(at("VFP_AS_PLAIN.DBF"));
    // Unknown version byte, flags beyond 7, unknown code page, extra header bytes, odd terminator.
    Customers()
        .version(0x99)
        .flags(0x17)
        .languageDriver(0xEE)
        .terminator(0x00)
        .headerPadding(5)
        .record({"A"})
        .writeTo(at("ODD_HEADER.DBF"));
    // Fewer records than counted; more data than counted; record length unlike the fields.
    Customers().record({"A"}).recordCount(5).writeTo(at("SHORT_DATA.DBF"));
    Customers().record({"A"}).record({"B"}).recordCount(1).trailingBytes("xyz").writeTo(at("LONG_DATA.DBF"));
    Customers().record({"A"}).recordLength(50).writeTo(at("RECORD_LENGTH.DBF"));
}

class InstalledTexts : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string installed = std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini";
        ASSERT_TRUE(fs::exists(installed)) << installed;
        settings_ = dir_.file("Tabrelo.ini");
        fs::copy_file(installed, settings_);
        for (const char* sub : {"tables", "backup", "logs"}) fs::create_directory(dir_.file(sub));
        for (const auto& entry : fs::directory_iterator(std::string(TABRELO_SOURCE_DIR) + "/samples"))
            fs::copy_file(entry.path(), dir_.file("tables") + "/" + entry.path().filename().string());
        WriteExtraTables(dir_.file("tables"));
        IniWriteValue(settings_, "Path", "OldDBF Path", dir_.file("backup"));
        IniWriteValue(settings_, "Path", "Log Path", dir_.file("logs"));
        IniWriteValue(settings_, "Path", "PthGrpDbfFi", dir_.file("tables"));
    }

    void Set(const char* key, const std::string& value) { IniWriteValue(settings_, "SETUP", key, value); }

    std::vector<std::string> Tables() const {
        std::vector<std::string> tables;
        for (const auto& entry : fs::directory_iterator(dir_.file("tables")))
            tables.push_back(entry.path().string());
        tables.push_back(dir_.file("tables") + "/NO_SUCH_TABLE.DBF");
        return tables;
    }

    // Every command on every table; the failures name the command, the table and the line.
    void ExpectNoMissingText() {
        std::vector<std::vector<std::string>> runs;
        for (const std::string& table : Tables()) {
            for (const char* command : {"structure", "check", "repair"}) runs.push_back({command, table});
            runs.push_back({"show", table, "500"});  // beyond the last record: the last one, with a note
        }
        runs.push_back({"group"});
        for (std::vector<std::string> run : runs) {
            run.insert(run.begin(), {"--settings", settings_, "--format", "markup"});
            const std::string report = RunAndCapture(run);
            // An empty report would pass for the wrong reason (every pass prints at least a title).
            EXPECT_FALSE(report.empty())
                << run[4] << " " << (run.size() > 5 ? run[5] : "") << ": empty report";
            const std::size_t at = report.find("Error in INI-file");
            if (at == std::string::npos) continue;
            const std::size_t begin = report.rfind('\n', at) + 1;
            ADD_FAILURE() << run[4] << " " << (run.size() > 5 ? run[5] : "") << ": "
                          << report.substr(begin, report.find('\n', at) - begin);
        }
    }

    TempDir dir_;
    std::string settings_;
};

TEST_F(InstalledTexts, AsInstalled) { ExpectNoMissingText(); }

TEST_F(InstalledTexts, WithEveryListingAndExplanationSwitchedOn) {
    Set("AfisParMemo", "Y");  // the settings listing after every report
    Set("IndRezInHex", "Y");
    Set("AfSuplMsg", "Y");
    Set("ChkDtLess", "Y");
    Set("ChkDtMore", "Y");
    Set("DateLess", "01.01.1900");
    Set("DateMore", "31.12.2099");
    Set("IndCreCopy", "Y");
    Set("NrMaxAcEr", "0");  // every faulty record goes to the rejected records
    Set("NrToShowErr", "2");
    Set("LngIsCorInHdr", "Y");
    Set("CreateNewFld", "Y");
    Set("FrmDatIncl", "19000101");
    Set("IndToCrLogS", "Y");
    Set("IndToCrLogD", "Y");
    Set("IndToCrLogR", "Y");
    Set("IndToCrLogV", "Y");
    Set("indGRepair", "Y");
    Set("indGLogLst", "Y");
    ExpectNoMissingText();
}

TEST_F(InstalledTexts, WithNumberFormattingAndEarlyStops) {
    Set("InfFmtNum", "Y");
    Set("NrToAllowErr", "0");
    Set("NrLogRecSkip", "1");
    Set("NrLogRecLoad", "1");
    Set("ExclBit2", "Y");
    Set("ExclBit4", "Y");
    Set("ExclDelRec", "Y");
    Set("InclRDel", "N");
    ExpectNoMissingText();
}

}  // namespace
}  // namespace tabrelo
