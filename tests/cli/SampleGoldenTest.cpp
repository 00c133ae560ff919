// Every command of tabrelo-cli on every table in samples/, in plain and markup form, compared with
// the reports kept under tests/cli/expected/samples/<table>/: the report with its exit status, and
// for the repair (as installed, with every faulty record rejected, and in place) also the list of
// files it wrote with their sizes and the bytes of each (<command>-output/, "/" in a path as "-"). These
// files are the proof that a change of code left the output as it was; after a deliberate change of output,
// scripts/update-golden rewrites them.
//
// Each run gets a fresh temporary folder with the installed settings file (folders pointed into the
// temporary folder) and a copy of the table. What differs from run to run is replaced before the
// comparison:
//   the temporary folder                         -> <ROOT>
//   the time stamp in the names of repair output -> _STAMP (in the report and in file names)
// The repaired table keeps the header date of the original (SetLastUpd is off in the installed
// settings), so its bytes are compared as they are. The recoding table TR_TAB.DBF, which the repair
// creates beside the settings file, carries today's date: only its name and size are compared.
// Dates shown the user's way follow the C locale (on Windows: the user's regional settings, which
// scripts/test-windows sets to dd.MM.yyyy).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "GoldenFiles.h"
#include "platform/DateTime.h"
#include "settings/IniFile.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& s) { return ShellQuoted(s); }

std::vector<std::string> SampleTables() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(std::string(TABRELO_SOURCE_DIR) + "/samples"))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string WithoutStamps(const std::string& text) {
    static const std::regex stamp("_[0-9]{6}_[0-9]{6}");
    return std::regex_replace(text, stamp, "_STAMP");
}

// One run of one command on a fresh copy of one sample table.
class SampleRun {
public:
    SampleRun(const std::string& table, const std::vector<std::pair<const char*, const char*>>& setup)
        : table_(table) {
        const std::string ini = dir_.file("Tabrelo.ini");
        fs::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", ini);
        fs::create_directories(dir_.file("backup"));
        fs::create_directories(dir_.file("logs"));
        fs::create_directories(dir_.file("tree"));
        IniWriteValue(ini, "Path", "OldDBF Path", dir_.file("backup"));
        IniWriteValue(ini, "Path", "Log Path", dir_.file("logs"));
        IniWriteValue(ini, "Path", "PthGrpDbfFi", dir_.file("tree"));
        for (const auto& [key, value] : setup) IniWriteValue(ini, "SETUP", key, value);
        original_ = TempDir::read(std::string(TABRELO_SOURCE_DIR) + "/samples/" + table);
        dir_.write("tree/" + table, original_);
    }

    // The normalised report followed by a line with the exit status.
    std::string Report(const std::string& command, const std::string& format) {
        const std::string out = dir_.file("stdout"), err = dir_.file("stderr");
        const std::string line = InFixedLocale(ShellProgram(TABRELO_BIN_DIR, "tabrelo-cli")) +
                                 " --settings " + Quoted(dir_.file("Tabrelo.ini")) + " --format " + format +
                                 " " + command + " " + Quoted(dir_.file("tree/" + table_)) + " >" +
                                 Quoted(out) + " 2>" + Quoted(err) + " <" + NullDevice();
        const int status = RunCommandLine(line);
        const std::string report = TempDir::read(out);
        errors_ = TempDir::read(err);
        fs::remove(out);
        fs::remove(err);
        return Normalised(report) + "exit status " + std::to_string(status) + "\n";
    }

    const std::string& Errors() const { return errors_; }

    // Every file below the folder other than the settings file (the table only when it changed):
    // normalised path relative to the folder, and bytes.
    std::vector<std::pair<std::string, std::string>> WrittenFiles() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
            if (!entry.is_regular_file()) continue;
            const std::string relative = fs::relative(entry.path(), dir_.path()).generic_string();
            if (relative == "Tabrelo.ini") continue;
            std::string bytes = TempDir::read(entry.path().string());
            if (relative == "tree/" + table_ && bytes == original_) continue;
            files.emplace_back(WithoutStamps(relative), std::move(bytes));
        }
        std::sort(files.begin(), files.end());
        return files;
    }

private:
    std::string Normalised(const std::string& text) const {
        return WithoutStamps(tabrelo::WithRoot(text, dir_.path()));
    }

    TempDir dir_;
    std::string table_;
    std::string original_;
    std::string errors_;
};

// One command of the test: a command of tabrelo-cli, under a name of its own when it runs with
// options other than the installed ones.
struct GoldenCommand {
    const char* name;
    const char* command;
    std::vector<std::pair<const char*, const char*>> setup;  // SETUP keys changed for this run
    bool writes;                                             // expected to write files
};

const GoldenCommand Commands[] = {
    {"structure", "structure", {}, false},
    {"check", "check", {}, false},
    {"show", "show", {}, false},
    {"repair", "repair", {}, true},
    // Every faulty record goes to the rejected-records file.
    {"repair-rejecting", "repair", {{"NrMaxAcEr", "0"}}, true},
    // The original is backed up and the repaired table takes its place.
    {"repair-in-place", "repair", {{"NrMaxAcEr", "0"}, {"IndCreCopy", "Y"}}, true},
};

// "name size" for each written file, one a line.
std::string Listing(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string listing;
    for (const auto& [name, bytes] : files) listing += name + " " + std::to_string(bytes.size()) + "\n";
    return listing;
}

class SampleGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleGolden, ReportsAndRepairOutputStayAsKept) {
    // Windows has no per-program locale: the user's own short date must be the fixed one there.
    ASSERT_EQ(UserDateFormatFromSystemSettings().shortDateFormat, "dd.mm.yyyy")
        << "the kept reports show dates as dd.mm.yyyy; set the user's short date format to dd.MM.yyyy "
           "(scripts/test-windows does in its Wine prefix)";
    const std::string table = GetParam();
    const std::string folder = "samples/" + table + "/";
    struct Format {
        const char* name;
        const char* extension;
    } formats[] = {{"plain", ".txt"}, {"markup", ".markup"}};
    for (const GoldenCommand& command : Commands) {
        for (const auto& format : formats) {
            SCOPED_TRACE(std::string(command.name) + " " + format.name);
            SampleRun run(table, command.setup);
            const std::string report = run.Report(command.command, format.name);
            EXPECT_TRUE(MatchesGoldenFile(folder + command.name + format.extension, report));
            EXPECT_EQ(run.Errors(), "");
            const auto written = run.WrittenFiles();
            if (!command.writes) {
                EXPECT_EQ(Listing(written), "");
                continue;
            }
            EXPECT_TRUE(MatchesGoldenFile(folder + command.name + ".files", Listing(written)));
            for (const auto& [name, bytes] : written) {
                // The recoding table beside the settings carries the day it was made: name and size only.
                if (name == "TR_TAB.DBF") continue;
                const std::string kept = folder + command.name + "-output/" + ReplacedAll(name, "/", "-");
                EXPECT_TRUE(MatchesGoldenFile(kept, bytes));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleGolden, ::testing::ValuesIn(SampleTables()),
                         [](const ::testing::TestParamInfo<std::string>& test) {
                             std::string name = fs::path(test.param).stem().string();
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

}  // namespace
}  // namespace tabrelo
