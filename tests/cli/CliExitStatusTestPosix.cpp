// Exit status 2 for every failure of the job, judged on the program itself: a report that cannot
// reach standard output (a full disk, a reader that closed the pipe) is one line on standard error
// and status 2, whatever the command and the format.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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
        ini_ = dir_.file("Tabrelo.ini");
        fs::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", ini_);
        fs::create_directories(dir_.file("backup"));
        fs::create_directories(dir_.file("logs"));
        fs::create_directories(dir_.file("group"));
        IniWriteValues(ini_, {{"Path", "OldDBF Path", dir_.file("backup")},
                              {"Path", "Log Path", dir_.file("logs")},
                              {"SETUP", "Mask_DBF", ""}});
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

}  // namespace
}  // namespace tabrelo
