// tabrelo-cli --format json over every sample and over a damaged folder tree: each line of output
// is parsed by a JSON parser (python3, tests/cli/check_json_lines.py), has the documented shape,
// and the closing object agrees with what was printed and with the exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "CliSettingsFolder.h"
#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

// Single quotes keep each path one shell word.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Turns a std::system result into the exit code, or -1 when the child did not exit normally; the
// sample test treats -1 as a failure.
int ExitStatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

class CliJson : public ::testing::Test {
protected:
    void SetUp() override {
        ini_ = SettingsInTestFolder(dir_);
        IniWriteValue(ini_, "SETUP", "Mask_DBF", "");
    }

    // Runs the command with --format json and checks its output; the exit status.
    int RunAndCheck(const std::string& args, const char* kind) {
        const std::string out = dir_.file("out.jsonl");
        // stderr is dropped, so the checker sees only the JSON lines on stdout.
        const std::string command = Quoted(std::string(TABRELO_BIN_DIR) + "/tabrelo-cli") + " --settings " +
                                    Quoted(ini_) + " --format json " + args + " >" + Quoted(out) +
                                    " 2>/dev/null </dev/null";
        const int status = ExitStatusOf(std::system(command.c_str()));
        // The checker also gets the exit status and the kind, single or group, so it can compare
        // the closing object with both; a failed check is recorded without stopping the test, and
        // the tool's own status is returned.
        const std::string check = "python3 " +
                                  Quoted(std::string(TABRELO_SOURCE_DIR) + "/tests/cli/check_json_lines.py") +
                                  " " + Quoted(out) + " " + std::to_string(status) + " " + kind;
        EXPECT_EQ(ExitStatusOf(std::system(check.c_str())), 0) << args;
        output_ = TempDir::read(out);
        return status;
    }

    std::string Sample(const std::string& name) const {
        return std::string(TABRELO_BIN_DIR) + "/samples/" + name;
    }

    TempDir dir_;
    std::string ini_, output_;
};

TEST_F(CliJson, EverySampleWithEverySingleFileCommand) {
    for (const auto& entry : fs::directory_iterator(std::string(TABRELO_BIN_DIR) + "/samples")) {
        // Each sample is copied first so repair changes only the copy; the four commands run in
        // order on that one copy, so show sees the table as repair left it.
        const std::string table = dir_.file(entry.path().filename().string());
        fs::copy_file(entry.path(), table, fs::copy_options::overwrite_existing);
        for (const char* command : {"structure", "check", "repair", "show"}) {
            const int status = RunAndCheck(std::string(command) + " " + Quoted(table), "single");
            EXPECT_NE(status, -1) << command << " " << table;
        }
    }
}

TEST_F(CliJson, HostileBytesStayOnOneValidLine) {
    const std::string table =
        dir_.write("ODD.DBF", DbfBuilder()
                                  .field("NAME", 'C', 12)
                                  .field("AMOUNT", 'N', 6, 2)
                                  .record({std::string("\xE9\"\\\x01\x7F\n\r\t", 8) + "ab", "1x.00"})
                                  .record({std::string("ok\0ok", 5), "12.00"})
                                  .build());
    EXPECT_EQ(RunAndCheck("check " + Quoted(table), "single"), 1);
    EXPECT_NE(output_.find("\"type\":\"finding\""), std::string::npos) << output_;
    EXPECT_NE(output_.find("\\u00e9\\\"\\\\\\u0001\\u007f\\u000a\\u000d\\u0009ab"), std::string::npos)
        << output_;
    // Every output byte stays below 0x80, so the output is plain ASCII.
    for (const char c : output_) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
    EXPECT_EQ(RunAndCheck("repair " + Quoted(table), "single"), 1);
}

TEST_F(CliJson, GroupOverADamagedTreeCheckedAndRepaired) {
    // The samples sit one folder deeper to show that the group run walks subfolders; beside them
    // go a table cut to 40 bytes, an empty file and a file whose name holds a non-ASCII byte.
    fs::create_directories(dir_.file("tree/deeper"));
    for (const auto& entry : fs::directory_iterator(std::string(TABRELO_BIN_DIR) + "/samples"))
        fs::copy_file(entry.path(), dir_.file("tree/deeper/" + entry.path().filename().string()));
    const std::string sound = TempDir::read(Sample("SOUND.DBF"));
    dir_.write("tree/TRUNCATED.DBF", sound.substr(0, 40));
    dir_.write("tree/EMPTY.DBF", "");
    dir_.write("tree/ODD\xE9.DBF", DbfBuilder().field("NAME", 'C', 4).record({"\xFF\x01\"\\"}).build());

    EXPECT_EQ(RunAndCheck("group " + Quoted(dir_.file("tree")), "group"), 1);
    EXPECT_NE(output_.find("ODD\\u00e9.DBF"), std::string::npos) << output_;
    // With indGRepair set to Y the second group run repairs what it finds; its exit status is not
    // checked.
    IniWriteValue(ini_, "SETUP", "indGRepair", "Y");
    RunAndCheck("group " + Quoted(dir_.file("tree")), "group");
    EXPECT_NE(output_.find("\"repaired\":true"), std::string::npos) << output_;
}

}  // namespace
}  // namespace tabrelo
