// Exit status 2 for every failure of the job, judged on the program itself: a report that cannot
// reach standard output (a full disk, a reader that closed the pipe) is one line on standard error
// and status 2, whatever the command and the format.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "CliSettingsFolder.h"
#include "settings/IniFile.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

struct Ended {
    int status = -1;  // -1: ended by a signal
    std::string err;
};

class CliExitStatus : public ::testing::Test {
protected:
    void SetUp() override {
        ini_ = SettingsInTestFolder(dir_);
        fs::create_directories(dir_.file("group"));
        IniWriteValue(ini_, "SETUP", "Mask_DBF", "");
        for (const char* sample : {"SOUND.DBF", "BAD_NUMBERS.DBF"})
            fs::copy_file(Sample(sample), dir_.file("group/") + sample);
    }

    static std::string Sample(const std::string& name) {
        return std::string(TABRELO_BIN_DIR) + "/samples/" + name;
    }

    // Runs tabrelo-cli with `args` (after --settings); standard output goes to `outPath`, or into a
    // pipe whose reader has gone when `outPath` is empty. Standard error is kept.
    Ended Run(const std::vector<std::string>& args, const std::string& outPath) const {
        int pipeEnds[2] = {-1, -1};
        if (outPath.empty() && pipe(pipeEnds) != 0) return {};
        const std::string errPath = dir_.file("stderr");
        const std::string cli = std::string(TABRELO_BIN_DIR) + "/tabrelo-cli";
        std::vector<std::string> all = {cli, "--settings", ini_};
        all.insert(all.end(), args.begin(), args.end());
        const pid_t child = fork();
        if (child == 0) {
            const int out = outPath.empty() ? pipeEnds[1] : open(outPath.c_str(), O_WRONLY);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0 || dup2(out, 1) != 1 || dup2(err, 2) != 2) _exit(97);
            if (outPath.empty()) close(pipeEnds[0]);
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(cli.c_str(), argv.data());
            _exit(98);
        }
        if (outPath.empty()) {
            close(pipeEnds[0]);  // the reader leaves before the first line
            close(pipeEnds[1]);
        }
        int raw = 0;
        Ended ended;
        if (child > 0 && waitpid(child, &raw, 0) == child && WIFEXITED(raw)) ended.status = WEXITSTATUS(raw);
        ended.err = TempDir::read(errPath);
        return ended;
    }

    TempDir dir_;
    std::string ini_;
};

TEST_F(CliExitStatus, AReportThatCannotBeWrittenIsOneLineOnStandardErrorAndStatusTwo) {
    const std::string table = dir_.file("T.DBF");
    const std::vector<std::vector<std::string>> commands = {
        {"--format", "plain", "check", table},
        {"--format", "plain", "structure", table},
        {"--format", "json", "check", table},
        {"--format", "plain", "repair", table},
        {"--format", "plain", "group", dir_.file("group")},
        {"--format", "json", "group", dir_.file("group")},
        {"--version"}};
    for (const std::string& destination : {std::string("/dev/full"), std::string()}) {
        for (const std::vector<std::string>& args : commands) {
            SCOPED_TRACE((destination.empty() ? "closed pipe: " : destination + ": ") +
                         args[args.size() > 1 ? 2 : 0]);
            fs::copy_file(Sample("BAD_NUMBERS.DBF"), table, fs::copy_options::overwrite_existing);
            const Ended ended = Run(args, destination);
            EXPECT_EQ(ended.status, 2);
            EXPECT_NE(ended.err.find("the report could not be written to standard output"), std::string::npos)
                << ended.err;
            EXPECT_EQ(std::count(ended.err.begin(), ended.err.end(), '\n'), 1) << ended.err;
        }
    }
}

// "_YYMMDD_hhmmss" of a moment `ahead` seconds from now, as the program stamps its log files.
std::string StampIn(int ahead) {
    const std::time_t moment = std::time(nullptr) + ahead;
    std::tm local{};
    localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, "_%y%m%d_%H%M%S", &local);
    return text;
}

// A log file that cannot be written fails the job: a folder already holds the name of every log the
// run could make in the next half minute, so no log can take its name.
TEST_F(CliExitStatus, ALogFileThatCannotBeWrittenIsStatusTwoAndLeavesNothing) {
    IniWriteValues(ini_, {{"SETUP", "IndToCrLogD", "Y"},
                          {"SETUP", "IndToCrLogS", "Y"},
                          {"SETUP", "indGLogLst", "Y"},
                          {"SETUP", "indGLogChk", "Y"}});
    const std::string logs = dir_.file("logs");
    std::set<std::string> taken;
    for (int ahead = -1; ahead < 30; ++ahead) {
        for (const char* name : {"T", "SOUND", "BAD_NUMBERS"})
            for (const char kind : {'S', 'D'}) taken.insert(name + StampIn(ahead) + kind + ".Log");
        taken.insert("ListDBF" + StampIn(ahead) + "L.Log");
    }
    for (const std::string& name : taken) fs::create_directories(logs + "/" + name + "/x");
    const std::string table = dir_.file("T.DBF");
    fs::copy_file(Sample("SOUND.DBF"), table);
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--format", "plain", "structure", table},
                                               {"--format", "plain", "check", table},
                                               {"--format", "json", "check", table},
                                               {"--format", "plain", "group", dir_.file("group")}}) {
        SCOPED_TRACE(args[1] + " " + args[2]);
        const Ended ended = Run(args, "/dev/null");
        EXPECT_EQ(ended.status, 2) << ended.err;
        std::set<std::string> left;
        for (const auto& entry : fs::directory_iterator(logs)) left.insert(entry.path().filename().string());
        EXPECT_EQ(left, taken);
    }
}

// A repair whose output cannot be written (a backup folder no file can be made in) says so once, in
// the report, naming the file that failed; no message-box line goes before it, on either stream.
TEST_F(CliExitStatus, AFailedRepairIsSaidOnceInTheReport) {
    if (!fs::is_directory("/proc")) GTEST_SKIP() << "no folder that refuses every new file";
    IniWriteValues(ini_, {{"SETUP", "IndCreCopy", "N"}, {"Path", "OldDBF Path", "/proc"}});
    const std::string table = dir_.file("T.DBF");
    fs::copy_file(Sample("BAD_NUMBERS.DBF"), table);
    const std::string out = dir_.file("stdout");
    { std::ofstream create(out); }
    const Ended ended = Run({"--format", "plain", "repair", table}, out);
    EXPECT_EQ(ended.status, 2);
    const std::string report = TempDir::read(out);
    EXPECT_EQ(report.find("Error: File"), std::string::npos) << report;
    EXPECT_EQ(ended.err.find("Error: File"), std::string::npos) << ended.err;
    const std::string line = "The repaired table could not be written: /proc/T_";
    const std::size_t at = report.find(line);
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_EQ(report.find(line, at + 1), std::string::npos) << "once";
}

}  // namespace
}  // namespace tabrelo
