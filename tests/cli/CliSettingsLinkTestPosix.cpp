// tabrelo-cli with a settings file that is a symbolic link: the keys a run writes back (here the
// deleted-record mode, which the file leaves unsettled) follow the link only when it stays in its
// folder or the user named the file with --settings. A link found any other way (TABRELO_SETTINGS
// here, the per-user or portable file alike) that leads elsewhere leaves the file it leads to as
// it was, and the run goes on with the values read through it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

class CliSettingsLink : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"settings", "elsewhere", "backup", "logs"})
            fs::create_directories(dir_.file(folder));
        table_ = dir_.write("sound.dbf", DbfBuilder().field("NAME", 'C', 10).record({"Ana"}).build());
    }

    // A full settings file at `name` whose deleted-record mode is unsettled (every mode off).
    std::string Settings(const std::string& name) {
        const std::string path = dir_.file(name);
        fs::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", path);
        IniWriteValues(path, {{"Path", "OldDBF Path", dir_.file("backup")},
                              {"Path", "Log Path", dir_.file("logs")},
                              {"SETUP", "InclRDel", "N"},
                              {"SETUP", "ExclDelRec", "N"},
                              {"SETUP", "RestDelRec", "N"}});
        return path;
    }

    int Cli(const std::string& variable, const std::string& args) {
        const std::string command = (variable.empty() ? "" : "TABRELO_SETTINGS=" + Quoted(variable) + " ") +
                                    Quoted(std::string(TABRELO_BIN_DIR) + "/tabrelo-cli") +
                                    " --format plain " + args + " >/dev/null 2>" +
                                    Quoted(dir_.file("stderr")) + " </dev/null";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    TempDir dir_;
    std::string table_;
};

TEST_F(CliSettingsLink, ALinkOutOfTheSettingsFolderIsWrittenThroughOnlyWhenNamed) {
    const std::string real = Settings("elsewhere/real.ini");
    const std::string link = dir_.file("settings/Tabrelo.ini");
    ASSERT_EQ(::symlink("../elsewhere/real.ini", link.c_str()), 0);
    const std::string before = TempDir::read(real);

    EXPECT_EQ(Cli(link, "check " + Quoted(table_)), 0) << TempDir::read(dir_.file("stderr"));
    EXPECT_EQ(TempDir::read(real), before);
    EXPECT_TRUE(fs::is_symlink(link));

    EXPECT_EQ(Cli("", "--settings " + Quoted(link) + " check " + Quoted(table_)), 0);
    EXPECT_EQ(IniRead(real, "SETUP", "InclRDel"), "Y");
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(CliSettingsLink, ALinkWithinTheSettingsFolderIsWrittenThrough) {
    const std::string real = Settings("settings/Tabrelo-main.ini");
    const std::string link = dir_.file("settings/Tabrelo.ini");
    ASSERT_EQ(::symlink("Tabrelo-main.ini", link.c_str()), 0);
    EXPECT_EQ(Cli(link, "check " + Quoted(table_)), 0) << TempDir::read(dir_.file("stderr"));
    EXPECT_EQ(IniRead(real, "SETUP", "InclRDel"), "Y");
    EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace
}  // namespace tabrelo
