// Empty values kept empty (KeepEmptyVal), through tabrelo-cli on a table with the marks other
// programs leave for a missing value: on (as installed) the repair writes them as blanks; off, or
// missing from the settings file (as in a file from before the option), every report and every
// repaired byte is as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/Utf8Path.h"
#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& s) { return ShellQuoted(s); }

// Missing numbers as blanks and "*", missing dates as zeros, beside sound values.
std::string TableWithMissingValues() {
    return DbfBuilder()
        .field("NAME", 'C', 6)
        .field("QTY", 'N', 8, 2)
        .field("BORN", 'D', 8)
        .record({"Ann", "12.50", "20240115"})
        .record({"Bob", "", "00000000"})
        .record({"Cid", "********", "       0"})
        .record({"Dan", "1,5", "20230230"})
        .build();
}

class EmptyValuesCli : public ::testing::Test {
protected:
    void SetUp() override {
        ini_ = dir_.file("Tabrelo.ini");
        fs::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", ini_);
        for (const char* folder : {"backup", "logs"}) fs::create_directories(dir_.file(folder));
        IniWriteValue(ini_, "Path", "OldDBF Path", dir_.file("backup"));
        IniWriteValue(ini_, "Path", "Log Path", dir_.file("logs"));
        IniWriteValue(ini_, "SETUP", "AfisParMemo", "Y");  // the settings listing too
        table_ = dir_.write("T.DBF", TableWithMissingValues());
    }

    // What each command prints, and the bytes of the repaired table.
    struct Outputs {
        std::vector<std::string> reports;
        std::string repaired;
    };

    Outputs Run() {
        Outputs outputs;
        for (const std::string command : {"check", "show", "repair"}) {
            fs::remove_all(dir_.file("backup"));
            fs::create_directories(dir_.file("backup"));
            const std::string out = dir_.file("stdout");
            const std::string args = command + " " + Quoted(table_) + (command == "show" ? " 3" : "");
            RunCommandLine(ShellProgram(TABRELO_BIN_DIR, "tabrelo-cli") + " --settings " + Quoted(ini_) +
                           " --format markup " + args + " >" + Quoted(out) + " 2>" + NullDevice() + " <" +
                           NullDevice());
            outputs.reports.push_back(WithoutTimes(TempDir::read(out)));
        }
        for (const auto& entry : fs::directory_iterator(dir_.file("backup")))
            outputs.repaired = TempDir::read(entry.path().string());
        return outputs;
    }

    // The settings file without the option's key, as an earlier installation has it.
    void RemoveOptionKey() {
        std::istringstream in(TempDir::read(ini_));
        std::string kept, line;
        while (std::getline(in, line))
            if (!line.starts_with("KeepEmptyVal=")) kept += line + "\n";
        std::ofstream(Utf8Path(ini_), std::ios::binary | std::ios::trunc) << kept;
    }

    // Times of day and stamped file names differ from run to run.
    static std::string WithoutTimes(const std::string& text) {
        static const std::regex stamp("_[0-9]{6}_[0-9]{6}(_[0-9]+)?");
        static const std::regex time("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
        return std::regex_replace(std::regex_replace(text, stamp, "_STAMP"), time, "TIME");
    }

    // Field `field` (1-based) of record k of a repaired table of TableWithMissingValues.
    static std::string FieldOf(const std::string& table, int k, int field) {
        const std::size_t header = 32 + 3 * 32 + 1, recordLength = 1 + 6 + 8 + 8;
        const std::size_t offsets[] = {1, 7, 15}, lengths[] = {6, 8, 8};
        const std::size_t at = header + static_cast<std::size_t>(k - 1) * recordLength +
                               offsets[static_cast<std::size_t>(field - 1)];
        return at < table.size() ? table.substr(at, lengths[static_cast<std::size_t>(field - 1)]) : "";
    }

    TempDir dir_;
    std::string ini_, table_;
};

TEST_F(EmptyValuesCli, InstalledSettingsKeepMissingValuesEmptyAndStillReportThem) {
    ASSERT_EQ(IniRead(ini_, "SETUP", "KeepEmptyVal"), "Y");
    const Outputs on = Run();
    ASSERT_FALSE(on.repaired.empty());
    EXPECT_EQ(FieldOf(on.repaired, 2, 2), "        ");
    EXPECT_EQ(FieldOf(on.repaired, 2, 3), "        ");
    EXPECT_EQ(FieldOf(on.repaired, 3, 2), "        ");
    EXPECT_EQ(FieldOf(on.repaired, 3, 3), "        ");
    EXPECT_EQ(FieldOf(on.repaired, 4, 2), "     105");  // any other fault is repaired as before
    EXPECT_EQ(FieldOf(on.repaired, 4, 3), "20230228");
    // Every mark is still a finding with its code, in the check and the repair alike.
    for (std::size_t k : {0u, 2u}) {
        const std::string& report = on.reports[k];
        EXPECT_NE(report.find("Record^> <^M>2^> -"), std::string::npos) << report;
        EXPECT_NE(report.find("Record^> <^M>3^> -"), std::string::npos) << report;
        EXPECT_NE(report.find("new:^>[<^G>        ^>]"), std::string::npos) << report;
    }
    EXPECT_NE(on.reports[2].find("Empty numbers and dates stay empty"), std::string::npos);
}

TEST_F(EmptyValuesCli, OptionOffAndMissingGiveTheSameReportsAndBytes) {
    IniWriteValue(ini_, "SETUP", "KeepEmptyVal", "N");
    const Outputs off = Run();
    ASSERT_FALSE(off.repaired.empty());
    EXPECT_EQ(FieldOf(off.repaired, 2, 2), "    0.00");
    EXPECT_EQ(FieldOf(off.repaired, 2, 3), "00010101");
    EXPECT_EQ(FieldOf(off.repaired, 3, 3), "00010101");
    EXPECT_EQ(off.reports[2].find("Empty numbers and dates stay empty"), std::string::npos);
    RemoveOptionKey();
    ASSERT_EQ(IniRead(ini_, "SETUP", "KeepEmptyVal"), "");
    const Outputs missing = Run();
    EXPECT_EQ(missing.reports, off.reports);
    EXPECT_EQ(missing.repaired, off.repaired);
}

}  // namespace
}  // namespace tabrelo
