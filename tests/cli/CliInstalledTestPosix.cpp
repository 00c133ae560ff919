// tabrelo-cli run from an installed layout (bin/ and share/tabrelo/ in a temporary prefix) with an
// empty home folder: the per-user settings file is made on first start, backups land in the
// user's data folder, the installed files stay as they are, and the overrides win.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/FileSystem.h"
#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

// Outcome of one run: status is the exit code, or -1 when the process did not exit normally, and
// out and err hold what it wrote to stdout and stderr.
struct CliRun {
    int status = -1;
    std::string out, err;
};

// Wraps text in single quotes so the shell passes a path as one word even with spaces; the text
// must not contain a single quote itself.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

class CliInstalled : public ::testing::Test {
protected:
    // Builds an install prefix in the temporary folder: usr/bin holds the binary,
    // usr/share/tabrelo holds Pars.txt and Tabrelo.ini, and home starts empty, so no per-user
    // settings exist yet.
    void SetUp() override {
        fs::create_directories(dir_.file("usr/bin"));
        fs::create_directories(dir_.file("usr/share/tabrelo"));
        fs::create_directories(dir_.file("home"));
        fs::copy_file(std::string(TABRELO_BIN_DIR) + "/tabrelo-cli", dir_.file("usr/bin/tabrelo-cli"));
        fs::copy_file(std::string(TABRELO_BIN_DIR) + "/Pars.txt", dir_.file("usr/share/tabrelo/Pars.txt"));
        installedIni_ = dir_.file("usr/share/tabrelo/Tabrelo.ini");
        fs::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", installedIni_);
        // Blank backup and log paths leave the folder choice to the tool, which the first test
        // expects under the user's data folder.
        IniWriteValues(installedIni_, {{"Path", "OldDBF Path", ""}, {"Path", "Log Path", ""}});
        // No one has write permission, so an attempt to rewrite the installed settings in place
        // fails.
        fs::permissions(installedIni_,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        installedBytes_ = TempDir::read(installedIni_);
        // The second AMOUNT has an x where a digit belongs, so check and repair have damage to
        // report and the tests expect exit status 1 from both; "   12.50" fills width 8 with 2
        // decimals.
        table_ = dir_.write("T.DBF", DbfBuilder()
                                         .field("NAME", 'C', 10)
                                         .field("AMOUNT", 'N', 8, 2)
                                         .record({"Ana", "   12.50"})
                                         .record({"Ion", "   x3.00"})
                                         .build());
    }

    CliRun Cli(const std::string& environment, const std::string& args) {
        CliRun run;
        const std::string out = dir_.file("stdout"), err = dir_.file("stderr");
        // env -u drops inherited XDG_CONFIG_HOME, XDG_DATA_HOME and TABRELO_SETTINGS, so only HOME
        // decides where files go; environment comes after them so a test can set them again, and
        // stdin from /dev/null keeps the tool from waiting for input.
        const std::string command =
            "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u TABRELO_SETTINGS HOME=" + Quoted(home()) + " " +
            environment + " " + Quoted(dir_.file("usr/bin/tabrelo-cli")) + " " + args + " >" + Quoted(out) +
            " 2>" + Quoted(err) + " </dev/null";
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = TempDir::read(out);
        run.err = TempDir::read(err);
        return run;
    }

    std::string home() const { return dir_.file("home"); }
    std::string userIni() const { return home() + "/.config/tabrelo/Tabrelo.ini"; }

    TempDir dir_;
    std::string installedIni_, installedBytes_, table_;
};

TEST_F(CliInstalled, FirstRepairMakesTheUserFileAndBacksUpIntoTheDataFolder) {
    const CliRun help = Cli("", "--help");
    EXPECT_EQ(help.status, 0);
    // --help names the per-user file even before that file exists.
    EXPECT_NE(help.out.find("settings file in use: " + userIni() + " (per-user)"), std::string::npos)
        << help.out;
    EXPECT_FALSE(FileExists(userIni())) << "--help makes nothing";

    const CliRun repair = Cli("", "repair " + Quoted(table_));
    // The first run that does real work creates the per-user settings, fills OldDBF Path with the
    // backup folder under ~/.local/share/tabrelo, and leaves a copy of the table there.
    EXPECT_EQ(repair.status, 1) << repair.err;
    EXPECT_TRUE(FileExists(userIni()));
    EXPECT_EQ(IniRead(userIni(), "Path", "OldDBF Path"), home() + "/.local/share/tabrelo/backup");
    const std::string backup = home() + "/.local/share/tabrelo/backup";
    ASSERT_TRUE(FolderExists(backup));
    EXPECT_FALSE(fs::is_empty(backup));
    EXPECT_TRUE(FolderExists(home() + "/.local/share/tabrelo/logs"));
    // TR_TAB.DBF appears beside the per-user settings and not beside the installed files, and no
    // settings file lands next to the binary.
    EXPECT_TRUE(FileExists(home() + "/.config/tabrelo/TR_TAB.DBF"));
    EXPECT_EQ(TempDir::read(installedIni_), installedBytes_);
    EXPECT_FALSE(FileExists(dir_.file("usr/share/tabrelo/TR_TAB.DBF")));
    EXPECT_FALSE(FileExists(dir_.file("usr/bin/Tabrelo.ini")));
}

TEST_F(CliInstalled, XdgFoldersAreHonoured) {
    // With both XDG variables set, settings go under XDG_CONFIG_HOME/tabrelo and backups under
    // XDG_DATA_HOME/tabrelo instead of ~/.config and ~/.local/share.
    const CliRun run =
        Cli("XDG_CONFIG_HOME=" + Quoted(dir_.file("cfg")) + " XDG_DATA_HOME=" + Quoted(dir_.file("dat")),
            "repair " + Quoted(table_));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(FileExists(dir_.file("cfg/tabrelo/Tabrelo.ini")));
    EXPECT_FALSE(fs::is_empty(dir_.file("dat/tabrelo/backup")));
}

TEST_F(CliInstalled, OptionAndVariableOverrideThePerUserFile) {
    const std::string chosen = dir_.file("chosen.ini");
    // copy_file keeps the read-only bits set in SetUp, so owner write is added back before the
    // tool uses this copy.
    fs::copy_file(installedIni_, chosen);
    fs::permissions(chosen, fs::perms::owner_write, fs::perm_options::add);
    const CliRun byVariable = Cli("TABRELO_SETTINGS=" + Quoted(chosen), "--help");
    EXPECT_NE(byVariable.out.find("settings file in use: " + chosen + " (TABRELO_SETTINGS)"),
              std::string::npos);
    // --settings wins over TABRELO_SETTINGS even when the variable names a file that does not
    // exist.
    const CliRun byOption =
        Cli("TABRELO_SETTINGS=" + Quoted(dir_.file("other.ini")), "--settings " + Quoted(chosen) + " --help");
    EXPECT_NE(byOption.out.find("settings file in use: " + chosen + " (--settings)"), std::string::npos);

    const CliRun check = Cli("TABRELO_SETTINGS=" + Quoted(chosen), "check " + Quoted(table_));
    EXPECT_EQ(check.status, 1) << check.err;
    EXPECT_FALSE(FileExists(userIni())) << "an override makes no per-user file";
}

// A later version's installed values reach a user's file only for keys it lacks: what the user
// chose (or an earlier version installed) stays, and an option the file does not know yet comes
// with its installed value, as every new option of a later version does.
TEST_F(CliInstalled, AnEarlierUserFileKeepsItsValuesAndGainsTheNewOptions) {
    fs::create_directories(home() + "/.config/tabrelo");
    // Builds an earlier user file by cutting the KeepEmptyVal line out of the installed text: for
    // "\nKeepEmptyVal=Y\nX" the next newline is at 15, and erase(1, 15) removes
    // "KeepEmptyVal=Y\n", leaving "\nX"; the key must not be on the first line.
    std::string earlier = installedBytes_;
    const std::size_t newOption = earlier.find("\nKeepEmptyVal=");
    ASSERT_NE(newOption, std::string::npos);
    earlier.erase(newOption + 1, earlier.find('\n', newOption + 1) - newOption);
    dir_.write("home/.config/tabrelo/Tabrelo.ini", earlier);
    // These two user values both differ from the installed ones, as the assertions below make
    // sure, so a run that replaced them would be caught.
    IniWriteValues(userIni(), {{"SETUP", "ChkCQntRec", "0"}, {"SETUP", "DefLogicFld", "0"}});
    ASSERT_NE(IniRead(installedIni_, "SETUP", "ChkCQntRec"), "0");
    ASSERT_NE(IniRead(installedIni_, "SETUP", "DefLogicFld"), "0");
    ASSERT_EQ(IniRead(userIni(), "SETUP", "KeepEmptyVal"), "");

    const CliRun check = Cli("", "check " + Quoted(table_));
    EXPECT_EQ(check.status, 1) << check.err;
    EXPECT_EQ(IniRead(userIni(), "SETUP", "ChkCQntRec"), "0");
    EXPECT_EQ(IniRead(userIni(), "SETUP", "DefLogicFld"), "0");
    // The missing key arrives with its installed value while the chosen ones stay.
    EXPECT_EQ(IniRead(userIni(), "SETUP", "KeepEmptyVal"), "Y");
}

TEST_F(CliInstalled, VersionIsPrinted) {
    const CliRun run = Cli("", "--version");
    EXPECT_EQ(run.status, 0);
    // rfind at position 0 matches only at the start, so this checks that the output begins with
    // the program name and a space.
    EXPECT_EQ(run.out.rfind("tabrelo-cli ", 0), 0u);
    EXPECT_NE(run.out.find('.'), std::string::npos);
    EXPECT_EQ(run.out.back(), '\n');
}

}  // namespace
}  // namespace tabrelo
