// Windows: tabrelo-cli takes file names beyond the legacy code page from its command line, prints
// them as UTF-8, writes its output byte for byte (no LF to CRLF translation), and takes Ctrl+C
// through the console's control handler.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "cli/Console.h"
#include "cli/StopSignal.h"
#include "platform/Utf8Path.h"
#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/WindowsHandles.h"

namespace tabrelo {
namespace {

// Each test gets a fresh folder holding a copy of the installed settings file. Its log and backup
// paths are pointed into that folder, so a run writes nothing outside it.
class CliWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ini_ = dir_.file("Tabrelo.ini");
        std::filesystem::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", ini_);
        IniWriteValue(ini_, "Path", "Log Path", dir_.path());
        IniWriteValue(ini_, "Path", "OldDBF Path", dir_.path());
    }

    // Runs tabrelo-cli through the shell in plain format. It captures stdout and stderr in files
    // inside dir_ and takes stdin from the null device, so the program cannot wait on input. The
    // result is whatever RunCommandLine returns.
    int Cli(const std::string& args) {
        const std::string command = ShellProgram(TABRELO_BIN_DIR, "tabrelo-cli") + " --settings " +
                                    ShellQuoted(ini_) + " --format plain " + args + " >" +
                                    ShellQuoted(dir_.file("stdout")) + " 2>" +
                                    ShellQuoted(dir_.file("stderr")) + " <" + NullDevice();
        return RunCommandLine(command);
    }

    TempDir dir_;
    std::string ini_;
};

TEST_F(CliWindows, TableNamedBeyondTheLegacyCodePage) {
    // A UTF-8 folder name. Utf8Path is used for it because a plain std::string would be read in
    // the legacy code page on Windows.
    const std::string folder = dir_.path() + "\\Daten\\M\xC3\xBCller\\";
    ASSERT_TRUE(std::filesystem::create_directories(Utf8Path(folder)));
    const std::string table = folder +
                              "\xC3\x9C"
                              "bersicht.DBF";
    DbfBuilder().field("NAME", 'C', 10).record({"Ann"}).writeTo(Utf8Path(table));

    EXPECT_EQ(Cli("check " + ShellQuoted(table)), 0) << TempDir::read(dir_.file("stderr"));
    const std::string out = TempDir::read(dir_.file("stdout"));
    EXPECT_NE(out.find("\xC3\x9C"
                       "bersicht.DBF"),
              std::string::npos)
        << out;
    // A single CRLF anywhere would mean text-mode translation had turned an LF into CRLF.
    EXPECT_EQ(out.find("\r\n"), std::string::npos) << "output is written byte for byte";
    EXPECT_EQ(TempDir::read(dir_.file("stderr")), "");
}

TEST_F(CliWindows, TableHeldExclusivelyIsReportedAsNotOpen) {
    const std::string table = dir_.file("T.DBF");
    DbfBuilder().field("NAME", 'C', 10).record({"Ann"}).writeTo(Utf8Path(table));
    // The table's name starts with "Ü" (the UTF-8 bytes C3 9C). The literal is split in two
    // because "\x9Cb" would read the "b" as one more hex digit.
    const HeldFile exclusive(table, GENERIC_READ | GENERIC_WRITE, 0);
    ASSERT_TRUE(exclusive.held());
    EXPECT_EQ(Cli("check " + ShellQuoted(table)), 2);
    const std::string out = TempDir::read(dir_.file("stdout"));
    EXPECT_NE(out.find("The table file is not open"), std::string::npos) << out;
    EXPECT_NE(out.find("T.DBF"), std::string::npos) << out;
}

// A temporary file is not a console, so every terminal test answers no and the width falls back to
// 80 columns.
TEST(WindowsConsole, FilesAreNoTerminals) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(IsTerminal(file));
    EXPECT_FALSE(IsColourTerminal(file));
    EXPECT_EQ(TerminalColumns(file), 80u);
    std::fclose(file);
}

// Clearing after installing keeps a flag left by an earlier test from passing this one. Without an
// attached console the event cannot be sent, so the test is skipped.
TEST(WindowsConsole, CtrlCPressesTheStopButton) {
    InstallStopSignal();
    ClearStopSignal();
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) GTEST_SKIP() << "no console to send Ctrl+C in";
    // The console handler runs on another thread, so the flag is polled for up to 200 × 10 ms = 2
    // s.
    for (int i = 0; i < 200 && !StopSignalled(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(StopSignalled());
    // Leaves the flag clear for the tests that follow.
    ClearStopSignal();
}

}  // namespace
}  // namespace tabrelo
