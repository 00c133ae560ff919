// Text in the user's own language: a cp1251 table in a folder named "Müller файлы", run through
// every command and the group run by tabrelo-cli, with the display option on (as installed), off,
// and missing from the settings file (which must give exactly the bytes of "off").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/Utf8Path.h"
#include "platform/Utf8Text.h"
#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

const std::string Folder = "Müller файлы";
// "Привет мир" and "Ошибка" in code page 1251.
const std::string HelloCp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0";
const std::string FaultCp1251 = "\xCE\xF8\xE8\xE1\xEA\xE0";

std::string Quoted(const std::string& s) { return ShellQuoted(s); }

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Record 1 sound; record 2 with a 0x00 after six Cyrillic letters and a broken date.
std::string Cp1251Table(std::uint8_t driver = 0xC9) {
    return DbfBuilder()
        .languageDriver(driver)
        .field("NAME", 'C', 10)
        .field("BORN", 'D', 8)
        .record({HelloCp1251, "20240115"})
        .record({FaultCp1251 + std::string(1, '\0') + "x", "2024013X"})
        .build();
}

class CodePageCli : public ::testing::Test {
protected:
    void SetUp() override {
        ini_ = dir_.file("Tabrelo.ini");
        fs::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", ini_);
        for (const char* folder : {"backup", "logs", "tree"}) fs::create_directories(dir_.file(folder));
        // The folder's name is UTF-8; a plain std::string would be read in the legacy code page on Windows.
        fs::create_directories(Utf8Path(dir_.file("tree/" + Folder)));
        IniWriteValue(ini_, "Path", "OldDBF Path", dir_.file("backup"));
        IniWriteValue(ini_, "Path", "Log Path", dir_.file("logs"));
        IniWriteValue(ini_, "Path", "PthGrpDbfFi", dir_.file("tree"));
        IniWriteValue(ini_, "SETUP", "Mask_DBF", "");
        table_ = dir_.write("tree/" + Folder + "/kunden.dbf", Cp1251Table());
    }

    std::string Cli(const std::string& args) {
        const std::string out = dir_.file("stdout");
        const std::string command = ShellProgram(TABRELO_BIN_DIR, "tabrelo-cli") + " --settings " +
                                    Quoted(ini_) + " " + args + " >" + Quoted(out) + " 2>" + NullDevice() +
                                    " <" + NullDevice();
        [[maybe_unused]] const int status = RunCommandLine(command);
        return TempDir::read(out);
    }

    // The settings file without the display option's keys, as an older installation has it.
    void RemoveDisplayKeys() {
        std::istringstream in(TempDir::read(ini_));
        std::string kept, line;
        while (std::getline(in, line))
            if (!line.starts_with("ShowInCodePg=") && !line.starts_with("UserCodePage=")) kept += line + "\n";
        std::ofstream(Utf8Path(ini_), std::ios::binary | std::ios::trunc) << kept;
    }

    // Times of day and stamped file names differ from run to run.
    static std::string WithoutTimes(const std::string& text) {
        static const std::regex stamp("_[0-9]{6}_[0-9]{6}(_[0-9]+)?");
        static const std::regex time("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
        return std::regex_replace(std::regex_replace(text, stamp, "_STAMP"), time, "TIME");
    }

    std::vector<std::string> Commands() const {
        return {"structure " + Quoted(table_), "check " + Quoted(table_), "show " + Quoted(table_) + " 2",
                "repair " + Quoted(table_), "group"};
    }

    TempDir dir_;
    std::string ini_, table_;
};

TEST_F(CodePageCli, InstalledSettingsShowTheTablesLettersAndTheFolderName) {
    for (const std::string& command : Commands()) {
        const std::string out = Cli("--format plain " + command);
        EXPECT_TRUE(IsValidUtf8(out)) << command << "\n" << out;
        EXPECT_TRUE(Contains(out, Folder)) << command << "\n" << out;
        EXPECT_FALSE(Contains(out, "Ã")) << command;
        if (command.starts_with("show")) {
            EXPECT_TRUE(Contains(out, "Ошибка")) << out;
        }
        if (command.starts_with("check") || command.starts_with("repair")) {
            EXPECT_TRUE(Contains(out, "Ошибка?x")) << command << "\n" << out;
            EXPECT_FALSE(Contains(out, FaultCp1251)) << command;
        }
    }
    // The terminal gets the same letters, in colour.
    EXPECT_TRUE(Contains(Cli("--format ansi show " + Quoted(table_) + " 1"), "Привет мир"));
}

TEST_F(CodePageCli, HighlightMarksTheFaultyCharacterAfterNonAsciiLetters) {
    const std::string out = Cli("--format markup check " + Quoted(table_));
    // The 0x00 is the seventh character (the 13th byte in UTF-8): the mark is around it alone.
    EXPECT_TRUE(Contains(out, "[<^A>Ошибка^><^R>?^><^A>x")) << out;
}

TEST_F(CodePageCli, LogFilesAreUtf8) {
    IniWriteValue(ini_, "SETUP", "IndToCrLogD", "Y");
    Cli("--format plain check " + Quoted(table_));
    int logs = 0;
    for (const auto& entry : fs::directory_iterator(dir_.file("logs"))) {
        const std::string log = TempDir::read(entry.path().string());
        EXPECT_TRUE(IsValidUtf8(log));
        EXPECT_TRUE(Contains(log, "Ошибка")) << log;
        EXPECT_TRUE(Contains(log, Folder)) << log;
        ++logs;
    }
    EXPECT_EQ(logs, 1);
}

TEST_F(CodePageCli, OptionOffAndMissingKeepTheTablesBytes) {
    IniWriteValue(ini_, "SETUP", "ShowInCodePg", "N");
    std::vector<std::string> off;
    for (const std::string& command : Commands()) {
        off.push_back(Cli("--format markup " + command));
        EXPECT_TRUE(Contains(off.back(), Folder)) << command;
        if (command.starts_with("check")) {
            EXPECT_TRUE(Contains(off.back(), FaultCp1251)) << off.back();
        }
        if (command.starts_with("show")) {
            EXPECT_FALSE(Contains(off.back(), "Ошибка"));
        }
    }
    RemoveDisplayKeys();
    const std::vector<std::string> commands = Commands();
    for (std::size_t k = 0; k < commands.size(); ++k)
        EXPECT_EQ(WithoutTimes(Cli("--format markup " + commands[k])), WithoutTimes(off[k])) << commands[k];
}

// What a repair writes is the table's own bytes whatever the display option says.
TEST_F(CodePageCli, RepairedFilesDoNotDependOnTheOption) {
    auto repairedBytes = [&](const char* option) {
        IniWriteValue(ini_, "SETUP", "ShowInCodePg", option);
        fs::remove_all(dir_.file("backup"));
        fs::create_directories(dir_.file("backup"));
        Cli("--format plain repair " + Quoted(table_));
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir_.file("backup")))
            files.push_back(TempDir::read(entry.path().string()));
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::string> on = repairedBytes("Y");
    ASSERT_FALSE(on.empty());
    EXPECT_TRUE(Contains(on.front() + (on.size() > 1 ? on.back() : ""), HelloCp1251));
    EXPECT_EQ(on, repairedBytes("N"));
}

TEST_F(CodePageCli, TheUsersCodePageOverridesTheTablesByte) {
    // A cp866 table whose byte says nothing: the user names the page.
    const std::string cp866 = "\x8F\xE0\xA8\xA2\xA5\xE2";  // "Привет"
    const std::string path = dir_.write(
        "cp866.dbf", DbfBuilder().languageDriver(0x00).field("NAME", 'C', 10).record({cp866}).build());
    const std::string unmarked = Cli("--format plain structure " + Quoted(path));
    EXPECT_TRUE(Contains(unmarked, "values shown one Latin-1 character per byte")) << unmarked;
    EXPECT_TRUE(Contains(Cli("--format plain show " + Quoted(path) + " 1"), "\xC2\x8F\xC3\xA0"));

    IniWriteValue(ini_, "SETUP", "UserCodePage", "866");
    EXPECT_TRUE(Contains(Cli("--format plain show " + Quoted(path) + " 1"), "Привет"));
    EXPECT_FALSE(Contains(Cli("--format plain structure " + Quoted(path)), "Latin-1 character per byte"));
}

TEST_F(CodePageCli, NamesThatAreNotUtf8ShowReplacementCharacters) {
    const std::string name =
        "tree/bad\xFF"
        "name.dbf";
    if (Utf8Path(dir_.file(name)).empty())
        GTEST_SKIP() << "the system's names are text: none is invalid UTF-8";
    const std::string path = dir_.write(name, Cp1251Table());
    for (const std::string& command : {"structure " + Quoted(path), std::string("group")}) {
        const std::string out = Cli("--format plain " + command);
        EXPECT_TRUE(Contains(out, "bad\xEF\xBF\xBDname.dbf")) << command << "\n" << out;
        EXPECT_TRUE(IsValidUtf8(out)) << command;
    }
}

}  // namespace
}  // namespace tabrelo
