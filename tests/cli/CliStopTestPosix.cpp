// Ctrl+C is the stop button: a pass interrupted by SIGINT stops between records, prints its stop
// line and its closing lines, and exits with a status of the contract (not killed by the signal).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "settings/IniFile.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// One C field of 9 bytes, `count` sound records: large enough that checking it takes seconds.
void WriteLargeTable(const std::string& path, std::uint32_t count) {
    std::string header(65, '\0');
    header[0] = 0x03;
    header[1] = 126;
    header[2] = 1;
    header[3] = 1;
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    header[8] = 65;   // header length
    header[10] = 10;  // record length
    header.replace(32, 4, "NAME");
    header[32 + 11] = 'C';
    header[32 + 16] = 9;
    header[64] = 0x0D;
    std::ofstream out(path, std::ios::binary);
    out << header;
    const std::string record = " ABCDEFGHI";
    std::string block;
    for (int i = 0; i < 100000; ++i) block += record;
    for (std::uint32_t done = 0; done < count; done += 100000) out << block;
    out << '\x1A';
}

// Whether process `pid` has a handler of its own for SIGINT (Linux: the SigCgt mask in /proc).
bool CatchesInterrupt(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
    return false;
}

TEST(CliStop, InterruptStopsThePassWhichStillPrintsItsClosingLines) {
    TempDir dir;
    const std::string ini = dir.file("Tabrelo.ini");
    std::filesystem::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", ini);
    IniWriteValue(ini, "Path", "Log Path", dir.path());
    const std::string table = dir.file("LARGE.DBF");
    WriteLargeTable(table, 3000000);
    const std::string outPath = dir.file("stdout");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!freopen(outPath.c_str(), "w", stdout)) _exit(99);
        if (!freopen("/dev/null", "w", stderr)) _exit(99);
        const std::string cli = std::string(TABRELO_BIN_DIR) + "/tabrelo-cli";
        execl(cli.c_str(), cli.c_str(), "--settings", ini.c_str(), "--format", "plain", "check",
              table.c_str(), static_cast<char*>(nullptr));
        _exit(98);
    }
    // Interrupt once the program has taken over SIGINT (before that the signal would simply end it),
    // and a little later, when it is inside the record walk.
    for (int tries = 0; tries < 1000 && !CatchesInterrupt(child); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) GTEST_SKIP() << "the check ended before the interrupt";
    kill(child, SIGINT);
    ASSERT_EQ(waitpid(child, &status, 0), child);

    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_LE(WEXITSTATUS(status), 1);
    const std::string out = TempDir::read(outPath);
    EXPECT_NE(out.find("The check was stopped."), std::string::npos) << out;
    EXPECT_NE(out.find("end of report"), std::string::npos) << out;
    EXPECT_NE(out.find("Records checked"), std::string::npos) << out;
    EXPECT_EQ(out.find("Records checked ............................ 3000000"), std::string::npos) << out;
}

}  // namespace
}  // namespace tabrelo
