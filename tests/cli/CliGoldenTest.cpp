// tabrelo-cli run as a program on small tables copied to a temporary folder; its output compared
// with the expected reports under tests/cli/expected/ (the temporary folder shown as <ROOT>;
// scripts/update-golden rewrites them after a deliberate change).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CliSettingsFolder.h"
#include "GoldenFiles.h"
#include "platform/FileSystem.h"
#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

struct CliResult {
    int status = -1;
    std::string out, err;
};

std::string Quoted(const std::string& s) { return ShellQuoted(s); }

class CliGolden : public ::testing::Test {
protected:
    void SetUp() override {
        ini_ = SettingsInTestFolder(dir_);
        fs::create_directories(dir_.file("tree"));
        IniWriteValue(ini_, "Path", "PthGrpDbfFi", dir_.file("tree"));
        IniWriteValue(ini_, "SETUP", "Mask_DBF", "");
        // Group texts of our own, without the times of day, so that the report is the same each run.
        const std::pair<const char*, const char*> fileHeader[] = {
            {"31", "Group check of <#1#>"},
            {"35", "<^ni>Started^>"},
            {"44", "Legend <#-#>"},
            {"46", "Nothing is changed."},
            {"40", "<^R>Yes^>"},
            {"41", "<^G>No^>"},
            {"48", "n/a"},
            {"18", "-- end --"},
            {"43", "<^A><#3#>.^> <#8#><^N><#9#>^>Fatal:<#10#> Data:<#4#> Header:<#5#> Warning:<#6#>"}};
        for (const auto& [key, text] : fileHeader) IniWriteValue(ini_, "File Header", key, text);
        const std::pair<const char*, const char*> other[] = {{"91", "Tables checked: <#1#>"},
                                                             {"92", "With errors: <#1#>"},
                                                             {"93", "Fatal: <#1#>"},
                                                             {"94", "Data: <#1#>"},
                                                             {"95", "Header: <#1#>"},
                                                             {"96", "Warnings: <#1#> (<#2#>)"},
                                                             {"Er_HDR_", ""}};
        for (const auto& [key, text] : other) IniWriteValue(ini_, "Other", key, text);
    }

    CliResult Cli(const std::string& args) {
        CliResult run;
        const std::string out = dir_.file("stdout"), err = dir_.file("stderr");
        const std::string command = ShellProgram(TABRELO_BIN_DIR, "tabrelo-cli") + " " + args + " >" +
                                    Quoted(out) + " 2>" + Quoted(err) + " <" + NullDevice();
        run.status = RunCommandLine(command);
        run.out = TempDir::read(out);
        run.err = TempDir::read(err);
        return run;
    }

    std::string WithRoot(const std::string& text) const { return tabrelo::WithRoot(text, dir_.path()); }

    TempDir dir_;
    std::string ini_;
};

std::string DamagedTable() {
    return DbfBuilder()
        .field("NAME", 'C', 10)
        .field("AMOUNT", 'N', 8, 2)
        .record({"Ana", "   12.50"})
        .record({"Ion", "   x3.00"})
        .build();
}

TEST_F(CliGolden, GroupPrintsTheGroupPane) {
    dir_.write("tree/damaged.dbf", DamagedTable());
    dir_.write("tree/readme.txt", "not a table");
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {{"plain", "group_check.txt"}, {"markup", "group_check.markup"}};
    for (const auto& c : cases) {
        const CliResult run = Cli("--settings " + Quoted(ini_) + " --format " + c.format + " group");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_TRUE(MatchesGoldenFile(c.expected, WithRoot(run.out))) << c.format;
        EXPECT_EQ(run.err, "");
    }
}

// Several jobs check the tables ahead of the listing; what the run prints and its list log are
// those of one job, table by table in the walk's order, over sound, damaged, unusable and
// unopenable tables in several folders, beside a backup folder the run passes over.
TEST_F(CliGolden, GroupWithSeveralJobsPrintsWhatOneJobPrints) {
    const std::string sound =
        DbfBuilder().field("NAME", 'C', 10).field("BORN", 'D', 8).record({"Ana", "20200101"}).build();
    for (const char* folder : {"tree/f0", "tree/f1", "tree/f2", "tree/backup"})
        fs::create_directories(dir_.file(folder));
    for (int i = 0; i < 12; ++i) {
        const std::string folder = "tree/f" + std::to_string(i % 3) + "/";
        dir_.write(folder + "sound" + std::to_string(i) + ".dbf", sound);
        if (i % 4 == 0) dir_.write(folder + "damaged" + std::to_string(i) + ".dbf", DamagedTable());
    }
    dir_.write("tree/cut.dbf", DamagedTable().substr(0, 20));
    dir_.write("tree/readme.txt", "not a table");
    // A link to no file is a table that cannot be opened (not on systems where no link can be made).
    const bool dangling = MakeSymbolicLink(dir_.file("nowhere.dbf"), dir_.file("tree/absent.dbf"));
    dir_.write("tree/backup/old.dbf", DamagedTable());
    IniWriteValue(ini_, "Path", "OldDBF Path", dir_.file("tree/backup"));
    IniWriteValue(ini_, "SETUP", "indGLogLst", "Y");
    IniWriteValue(ini_, "SETUP", "indGLogChk", "N");

    struct Run {
        std::string jobs, format;
        CliResult result;
        std::string listLog;
    };
    std::vector<Run> runs;
    for (const char* format : {"plain", "markup", "json"}) {
        for (const char* jobs : {"1", "2", "3"}) {
            Run run{jobs, format, {}, {}};
            const std::string logs = dir_.file("logs-" + run.format + "-" + run.jobs);
            fs::create_directories(logs);
            IniWriteValue(ini_, "Path", "Log Path", logs);
            run.result =
                Cli("--settings " + Quoted(ini_) + " --format " + run.format + " group --jobs " + run.jobs);
            for (const auto& entry : fs::directory_iterator(logs))
                run.listLog += TempDir::read(entry.path().string());
            runs.push_back(run);
        }
    }
    for (const Run& run : runs) {
        const Run& oneJob = runs[run.format == "plain" ? 0 : (run.format == "markup" ? 3 : 6)];
        EXPECT_EQ(run.result.status, 1) << run.format << " " << run.jobs << ": " << run.result.err;
        EXPECT_EQ(run.result.err, "");
        EXPECT_EQ(run.result.out, oneJob.result.out) << run.format << " " << run.jobs;
        EXPECT_EQ(run.listLog, oneJob.listLog) << run.format << " " << run.jobs;
    }
    const std::string& listing = runs[0].result.out;
    EXPECT_NE(listing.find(dangling ? "Tables checked: 17" : "Tables checked: 16"), std::string::npos)
        << listing;
    EXPECT_EQ(listing.find("absent.dbf") != std::string::npos, dangling) << listing;
    EXPECT_NE(listing.find("cut.dbf"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("old.dbf"), std::string::npos) << listing;
    EXPECT_FALSE(runs[0].listLog.empty());
}

// A repair in place that leaves the table as it was could not do its job: status 2, one line why.
TEST_F(CliGolden, RepairInPlaceThatLeavesTheTableExitsWithTwo) {
    // Named with the system's separators, as the report names it.
    const std::string damaged =
        dir_.write(std::string("tree") + PathSeparator() + "damaged.dbf", DamagedTable());
    IniWriteValue(ini_, "SETUP", "IndCreCopy", "Y");
    IniWriteValue(ini_, "SETUP", "NrLogRecSkip", "1");
    const CliResult run = Cli("--settings " + Quoted(ini_) + " --format plain repair " + Quoted(damaged));
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(TempDir::read(damaged), DamagedTable());
    EXPECT_NE(run.out.find("The table was left as it was: " + damaged), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(IniRead(ini_, "Other", "KeepRange")), std::string::npos) << run.out;
}

TEST_F(CliGolden, ExitStatusesFollowTheContract) {
    const std::string sound =
        dir_.write("tree/sound.dbf", DbfBuilder().field("NAME", 'C', 10).record({"Ana"}).build());
    const std::string damaged = dir_.write("tree/damaged.dbf", DamagedTable());
    const std::string settings = "--settings " + Quoted(ini_) + " ";
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {settings + "structure " + Quoted(sound), 0},
        {settings + "check " + Quoted(sound), 0},
        {settings + "check " + Quoted(damaged), 1},
        {settings + "show " + Quoted(sound) + " 1", 0},
        {settings + "check " + Quoted(dir_.file("absent.dbf")), 2},
        {settings + "structure " + Quoted(dir_.file("tree")), 2},
        {"--settings " + Quoted(dir_.file("absent.ini")) + " check " + Quoted(sound), 2},
        {settings + "group " + Quoted(dir_.file("absent")), 2},
    };
    for (const auto& c : cases) {
        const CliResult run = Cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
    }
    IniWriteValue(ini_, "Path", "OldDBF Path", dir_.file("nowhere"));
    const CliResult repair = Cli(settings + "repair " + Quoted(damaged));
    EXPECT_EQ(repair.status, 2);
    EXPECT_NE(repair.out.find(dir_.file("nowhere")), std::string::npos) << repair.out;
    // The stored group folder is taken as the run takes it, surrounding blanks and all.
    IniWriteValue(ini_, "Path", "PthGrpDbfFi", "\" " + dir_.file("tree") + " \"");
    const CliResult blanks = Cli(settings + "group");
    EXPECT_EQ(blanks.status, 1) << blanks.err;
    EXPECT_EQ(blanks.err, "");
    IniWriteValue(ini_, "SETUP", "Mask_DBF", "[abc");
    const CliResult mask = Cli(settings + "group");
    EXPECT_EQ(mask.status, 2);
    EXPECT_NE(mask.out.find("[abc"), std::string::npos) << mask.out;
}

// A settings file without settings would switch every check off and pass a faulty table as clean.
TEST_F(CliGolden, UnusableSettingsFileIsAFailureNamedOnOneLine) {
    const std::string damaged = dir_.write("tree/damaged.dbf", DamagedTable());
    const std::string huge = dir_.write("huge.ini", "[SETUP]\nChkDtErr=Y\n");
    fs::resize_file(huge, 64ull * 1024 * 1024 + 1);
    const std::string unusable[] = {
        dir_.write("empty.ini", ""),
        dir_.write("junk.ini", std::string("\x01\x02junk\0[SETUP\xff", 12)),
        dir_.write("cr_only.ini", "[SETUP]\rChkDtErr=Y\rErInDate=3\r"),
        huge,
        dir_.file("tree"),
    };
    for (const std::string& settings : unusable) {
        const CliResult run = Cli("--settings " + Quoted(settings) + " check " + Quoted(damaged));
        EXPECT_EQ(run.status, 2) << settings;
        EXPECT_EQ(run.out, "") << settings;
        EXPECT_EQ(run.err.rfind("tabrelo-cli: the settings file " + settings + " cannot be used: ", 0), 0u)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// Another program's file that happens to hold a [SETUP] section would give reports made of
// "Error in INI-file" texts, and the run would write its keys into it: every command refuses it
// with one line, exit 2, and leaves it byte for byte and with its time.
TEST_F(CliGolden, AFileThatIsNoSettingsFileIsRefusedAndLeftAsItWas) {
    const std::string damaged = dir_.write("tree/damaged.dbf", DamagedTable());
    const std::string foreign = dir_.write(
        "foreign.ini", "; another program's settings\n[SETUP]\nListen=8080\n[Database]\nName=db\n");
    const std::string sectionsOnly = dir_.write(
        "sections_only.ini", "[SETUP]\nInclRDel=N\nExclDelRec=N\nRestDelRec=N\n[Other]\n[File Header]\n");
    const std::string commands[] = {"check " + Quoted(damaged), "structure " + Quoted(damaged),
                                    "repair " + Quoted(damaged), "show " + Quoted(damaged) + " 1",
                                    "group " + Quoted(dir_.file("tree"))};
    for (const std::string& settings : {foreign, sectionsOnly}) {
        const std::string before = TempDir::read(settings);
        const fs::file_time_type stamp = fs::last_write_time(settings);
        for (const std::string& command : commands) {
            const CliResult run = Cli("--settings " + Quoted(settings) + " " + command);
            EXPECT_EQ(run.status, 2) << settings << " " << command << "\n" << run.out;
            EXPECT_EQ(run.out, "") << command;
            EXPECT_EQ(run.err, "tabrelo-cli: the settings file " + settings +
                                   " cannot be used: it lacks the report texts of a settings file ([File "
                                   "Header], [Other], [Parametri])\n")
                << command;
            EXPECT_EQ(TempDir::read(settings), before) << command;
            EXPECT_EQ(fs::last_write_time(settings), stamp) << command;
        }
    }
    EXPECT_EQ(TempDir::read(damaged), DamagedTable());
}

// "show" judges the record it lists with the listing's own checks: a fault it shows is a fault,
// whatever the user switched off for the data check.
TEST_F(CliGolden, ShowExitsOneForAFaultInTheShownRecord) {
    const std::string damaged = dir_.write("tree/damaged.dbf", DamagedTable());
    const std::string flagged =
        dir_.write("tree/flagged.dbf",
                   DbfBuilder().field("NAME", 'C', 10).record({"Ana"}).recordWithFlag('?', {"Ion"}).build());
    const std::string settings = "--settings " + Quoted(ini_) + " show ";
    IniWriteValue(ini_, "SETUP", "ChkNmErr", "N");
    IniWriteValue(ini_, "SETUP", "ChkFrstEr", "N");
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {Quoted(damaged) + " 1", 0},
        {Quoted(damaged) + " 2", 1},
        {Quoted(damaged) + " 9", 1},  // beyond the count: the last record is shown
        {Quoted(flagged) + " 1", 0},
        {Quoted(flagged) + " 2", 1},  // a deletion flag that is neither blank nor "*"
    };
    for (const auto& c : cases) {
        const CliResult run = Cli(settings + c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out << run.err;
    }
}

// A Visual FoxPro 9 table: the null-flags system field and the types V, Q and W are accepted in
// that layout and pass every command untouched.
TEST_F(CliGolden, VisualFoxPro9TableGoesThroughEveryCommand) {
    std::string nullFlags = std::string("_NullFlags") + '\0' + "0";
    nullFlags.resize(32, '\0');
    nullFlags[16] = 1;
    nullFlags[18] = 0x05;  // system field, nullable
    DbfBuilder b;
    b.version(0x30).field("NAME", 'C', 6).field("VC", 'V', 5).field("VB", 'Q', 4).field("BLOB", 'W', 4);
    b.descriptorBytes(nullFlags);
    b.rawRecord(" Ann   " + std::string("ab\x03\x00\x01", 5) + std::string("\x02\x03\x04\x01", 4) +
                std::string(4, '\0') + '\x02');
    const std::string table = dir_.write("tree/vfp9.dbf", b.build());
    const std::string settings = "--settings " + Quoted(ini_) + " --format plain ";
    for (const char* command : {"structure", "check", "show", "repair"}) {
        const CliResult run = Cli(settings + command + " " + Quoted(table));
        EXPECT_EQ(run.status, 0) << command << "\n" << run.out << run.err;
        EXPECT_EQ(run.out.find("Error in INI-file"), std::string::npos) << command << "\n" << run.out;
    }
    EXPECT_EQ(TempDir::read(table), b.build()) << "a repair with IndCreCopy off only reads the table";
}

// The command line has no field list to refresh after a pass, so a file that cannot be opened is
// reported once, by the pass itself.
TEST_F(CliGolden, MissingFileIsReportedOnce) {
    const std::string absent = dir_.file("absent.dbf");
    for (const char* command : {"structure", "check", "repair", "show"}) {
        const CliResult run =
            Cli("--settings " + Quoted(ini_) + " --format plain " + command + " " + Quoted(absent));
        EXPECT_EQ(run.status, 2) << command;
        std::size_t mentions = 0;
        for (auto at = run.out.find(absent); at != std::string::npos; at = run.out.find(absent, at + 1))
            ++mentions;
        EXPECT_EQ(mentions, 1u) << command << "\n" << run.out;
    }
}

TEST_F(CliGolden, WrongCommandLineGivesUsageOnStandardError) {
    for (const char* args : {"", "frobnicate", "show x.dbf 0", "--format html check x.dbf"}) {
        const CliResult run = Cli(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_NE(run.err.find("usage: tabrelo-cli"), std::string::npos) << args;
    }
    const CliResult help = Cli("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"structure FILE", "check FILE", "repair FILE", "show FILE [N]", "group [FOLDER]",
                             "--settings FILE", "--format", "exit status"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace tabrelo
