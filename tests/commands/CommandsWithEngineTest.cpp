// The commands and the group run over the real engine, with the installed settings texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "colouring/PaneColourer.h"
#include "commands/DbfDataSet.h"
#include "commands/GroupRun.h"
#include "commands/RecodingTable.h"
#include "commands/SingleFileCommands.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "platform/MemoryLogPane.h"
#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/EngineTestAccess.h"
#include "support/FailingFileOpener.h"
#include "support/MemoryChoiceList.h"
#include "support/MemoryProgressBar.h"
#include "support/MemoryStatusBar.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

// NAME C 10, AMOUNT N 8.2, BORN D 8 with two records of {amount, born} values.
std::string PeopleTable(const std::string& amount1, const std::string& born1, const std::string& amount2) {
    // The AMOUNT field is N 8.2, so callers pass amounts as eight-character right-aligned texts
    // such as "   12.50". Only the first record's amount and date and the second record's amount
    // vary; the names and the second date "19991231" are fixed.
    return DbfBuilder()
        .field("NAME", 'C', 10)
        .field("AMOUNT", 'N', 8, 2)
        .field("BORN", 'D', 8)
        .record({"Ana", amount1, born1})
        .record({"Ion", amount2, "19991231"})
        .build();
}

// Both amounts are well-formed and both dates are real dates. The tests use this table wherever a
// file must come through a check with no faults.
std::string SoundTable() { return PeopleTable("   12.50", "20010203", "    3.00"); }

// A month of 13 and a letter in a number.
std::string DamagedTable() { return PeopleTable("   12.50", "20011345", "   x3.00"); }

// Only three bytes long. The structure check marks it fatal: GrpFatal is set for it, and a group
// run counts it under counters.fatal.
std::string FatalTable() { return std::string("\x03\x01\x02", 3); }

// Each test gets a fresh temporary folder holding its own copy of the installed settings file and
// its own backup and logs folders. The single and group panes reach the commands through
// PaneColourer objects.
class CommandsWithEngine : public ::testing::Test {
protected:
    // The settings are written before LoadWindowState so that the loaded state carries the
    // temporary backup and log folders. A test that changes the file afterwards must load it
    // again, or set the state_ fields directly.
    void SetUp() override {
        // Every write goes to this copy, never to the Tabrelo.ini under TABRELO_BIN_DIR.
        fs::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", dir_.file("Tabrelo.ini"));
        fs::create_directories(dir_.file("backup"));
        fs::create_directories(dir_.file("logs"));
        state_.ExeDir = dir_.path() + "/";
        state_.IniPath = dir_.file("Tabrelo.ini");
        // Several tests later look for backup copies and logs in exactly these two folders.
        IniWriteValue(state_.IniPath, "Path", "OldDBF Path", dir_.file("backup"));
        IniWriteValue(state_.IniPath, "Path", "Log Path", dir_.file("logs"));
        IniWriteValue(state_.IniPath, "SETUP", "Mask_DBF", "");
        LoadWindowState(state_);
        // Both colourers are pointed at a file that the fixture never creates.
        pars_.ColorParsFile = dir_.file("none");
        (void)pars_.AttachPane(pane_);
        parsG_.ColorParsFile = dir_.file("none");
        (void)parsG_.AttachPane(paneG_);
    }

    // Each call returns a new set of pointers to fixture members, so the fixture must outlive any
    // commands built from it. Tests take this set and then drop the field list or add a recoding
    // table to vary what a command sees.
    CommandOutputs Outputs() {
        CommandOutputs out;
        out.singlePane = &pars_;
        out.groupPane = &parsG_;
        out.singleStatus = &status_;
        out.fieldList = &fields_;
        // barL_ takes the single-file progress and barG_ the group progress. Tests check that each
        // command touches only its own bar.
        out.singleProgress = &barL_;
        out.groupProgress = &barG_;
        return out;
    }

    // One group run over root with this fixture's engine and panes.
    GroupRunResult RunGroupOver(const std::string& root) {
        // GroupDir must be set before the GroupRun is built, because the run reads it from state_.
        state_.GroupDir = root;
        // A fresh commands object is built for each run, over the shared engine_.
        SingleFileCommands commands(state_, engine_, Outputs());
        GroupOutputs out;
        out.groupPane = &parsG_;
        // Only the group pane is given here. Unlike the tests that pass a FailingFileOpener in
        // out.files, the run keeps its own file access.
        return GroupRun(state_, commands, out).RunGroup();
    }

    // The pane's text is copied out so that tests can search it with standard algorithms. It is
    // read from index 0 up to lineCount() - 1.
    std::vector<std::string> Lines(const MemoryLogPane& pane) const {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < pane.lineCount(); ++i) lines.push_back(pane.lineText(i));
        return lines;
    }

    TempDir dir_;
    WindowState state_;
    // Shared by most tests. Tests that must make the file layer fail build their own Engine over a
    // FailingFileOpener instead.
    Engine engine_{std::string(TABRELO_BIN_DIR) + "/"};
    MemoryLogPane pane_, paneG_;
    PaneColourer pars_, parsG_;
    MemoryStatusBar status_;
    MemoryProgressBar barL_, barG_;
    MemoryChoiceList fields_;
};

TEST_F(CommandsWithEngine, StructureCheckReportsAndListsTheCharacterFields) {
    state_.CurDbfPath = dir_.write("sound.dbf", SoundTable());
    SingleFileCommands commands(state_, engine_, Outputs());
    // ASSERT rather than EXPECT, so the checks that follow are skipped when the command did not
    // finish.
    ASSERT_EQ(commands.CheckStructure(), CommandResult::Done);
    EXPECT_TRUE(commands.LastOutcome().opened);
    // The command closes the table before it returns, even after a successful pass.
    EXPECT_FALSE(engine_.IsFileOpen());
    EXPECT_GT(pane_.lineCount(), 5u);
    // NAME is the only 'C' field. AMOUNT (N) and BORN (D) are left out of the list.
    EXPECT_EQ(fields_.items(), std::vector<std::string>{"NAME"});
    EXPECT_EQ(fields_.selectedIndex(), 0);
}

// The window refreshes its field list after a pass, and that refresh reports a file it cannot open
// again; a face without a field list (the command line) gets the pass's own line only.
TEST_F(CommandsWithEngine, MissingFileStandsOnceMorePerFieldListRefresh) {
    // This path is never written, so every command fails to open it.
    state_.CurDbfPath = dir_.file("absent.dbf");
    using Click = CommandResult (SingleFileCommands::*)();
    struct Case {
        const char* name;
        Click click;
    } cases[] = {{"structure", &SingleFileCommands::CheckStructure},
                 {"data", &SingleFileCommands::CheckData},
                 {"show", &SingleFileCommands::ShowRecord}};
    // Each command runs twice: once with the fixture's field list and once with none.
    for (const auto& c : cases) {
        for (const bool withList : {true, false}) {
            // The "stale" item shows whether the refresh ran: with a list the count falls to 0,
            // and without one it stays at 1.
            fields_.addItem("stale");
            CommandOutputs out = Outputs();
            if (!withList) out.fieldList = nullptr;
            // pane_ is not cleared between runs. The expected counts of 2 and 1 therefore hold
            // only if each command starts its report on a fresh pane.
            SingleFileCommands commands(state_, engine_, out);
            // A missing file is still Done: it is reported in the pane and in
            // LastOutcome().opened, not through the result.
            ASSERT_EQ((commands.*c.click)(), CommandResult::Done) << c.name;
            EXPECT_FALSE(commands.LastOutcome().opened) << c.name;
            const auto lines = Lines(pane_);
            // Counts the lines that name the full path. With a list these are the pass's own line
            // and the refresh's line, so 2; without a list only the pass's line, so 1.
            const auto mentions = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(state_.CurDbfPath) != std::string::npos;
            });
            EXPECT_EQ(mentions, withList ? 2 : 1) << c.name << (withList ? " with" : " without") << " list";
            EXPECT_EQ(fields_.itemCount(), withList ? 0 : 1) << c.name;
            // Emptied here so that the next iteration's "stale" item is the only one.
            fields_.clearItems();
        }
    }
}

// Which bar each command colours, and what it leaves in ClearRichEdit for the next field-list
// refresh: only the repair leaves it set, so a refresh after it starts a fresh pane.
TEST_F(CommandsWithEngine, EachCommandPreparesItsBarAndLeavesClearRichEdit) {
    state_.CurDbfPath = dir_.write("sound.dbf", SoundTable());
    using Click = CommandResult (SingleFileCommands::*)();
    struct Case {
        const char* name;
        Click click;
        // The colours set on barL_ in order: none for the structure check and show, Navy for the
        // data check, Green for the repair.
        std::vector<ProgressColour> colours;
        bool clearAfter;
    } cases[] = {
        {"structure", &SingleFileCommands::CheckStructure, {}, false},
        {"data", &SingleFileCommands::CheckData, {ProgressColour::Navy}, false},
        {"repair", &SingleFileCommands::Repair, {ProgressColour::Green}, true},
        {"show", &SingleFileCommands::ShowRecord, {}, false},
    };
    for (const auto& c : cases) {
        // Fresh bars for each case, so no colour or position recorded by an earlier command is
        // counted.
        barL_ = MemoryProgressBar();
        barG_ = MemoryProgressBar();
        SingleFileCommands commands(state_, engine_, Outputs());
        ASSERT_EQ((commands.*c.click)(), CommandResult::Done) << c.name;
        EXPECT_EQ(barL_.colours(), c.colours) << c.name;
        // Every command moves its bar, even a command that sets no colour, and the first position
        // is always 0.
        ASSERT_FALSE(barL_.positions().empty()) << c.name;
        EXPECT_EQ(barL_.positions().front(), 0) << c.name;
        // A single-file command leaves the group bar wholly untouched.
        EXPECT_TRUE(barG_.positions().empty() && barG_.colours().empty()) << c.name;
        // Read from the engine after the command, because this flag is what the next field-list
        // refresh acts on.
        EXPECT_EQ(engine_.Outputs().ClearRichEdit, c.clearAfter) << c.name;
        EXPECT_FALSE(engine_.IsFileOpen()) << c.name;
    }
}

TEST_F(CommandsWithEngine, GroupVariantsLeaveTheirResultsAndKeepStaleOnesWhereTheyRanNot) {
    const std::string sound = dir_.write("sound.dbf", SoundTable());
    const std::string damaged = dir_.write("damaged.dbf", DamagedTable());
    const std::string fatal = dir_.write("fatal.dbf", FatalTable());
    SingleFileCommands commands(state_, engine_, Outputs());

    // The group structure variant takes the path as an argument. It sets GrpFatal and GrpRecCnt,
    // and also moves CurDbfPath to that path.
    commands.ChkStruDBF(sound);
    EXPECT_FALSE(state_.GrpFatal);
    EXPECT_EQ(state_.GrpRecCnt, 2);
    EXPECT_EQ(state_.CurDbfPath, sound);
    commands.ChkStruDBF(fatal);
    EXPECT_TRUE(state_.GrpFatal);
    // The fatal header leaves GrpRecCnt at 2, the value the previous call left.
    EXPECT_EQ(state_.GrpRecCnt, 2);  // a fatal header has no record count of its own

    commands.ChkDataDBF(damaged);
    EXPECT_GT(state_.GrpDataErr, 0);
    // The group data variant colours the group bar Navy, and barL_ stays empty (see below).
    EXPECT_EQ(barG_.colours(), std::vector<ProgressColour>{ProgressColour::Navy});

    // A chosen path, an earlier report name and a backup folder that does not exist are set, so
    // the next calls can show what they leave alone.
    state_.CurDbfPath = "/chosen.dbf";
    state_.LastRepName = "earlier";
    state_.BackupDir = dir_.file("nowhere");
    // Without its backup folder the group repair does nothing. LastRepName, GrpRepairRan,
    // CurDbfPath and the bar all keep their earlier values.
    commands.StartRDBF(damaged);
    EXPECT_EQ(state_.LastRepName, "earlier");
    EXPECT_FALSE(state_.GrpRepairRan);
    EXPECT_EQ(state_.CurDbfPath, "/chosen.dbf");
    // Still only the Navy entry from the data check.
    EXPECT_EQ(barG_.colours().size(), 1u);  // no repair, no green bar

    state_.BackupDir = dir_.file("backup");
    // With the folder in place the repair runs. LastRepName now names the backup file, which must
    // exist in the backup folder.
    commands.StartRDBF(damaged);
    EXPECT_TRUE(state_.GrpRepairRan);
    EXPECT_NE(state_.LastRepName, "earlier");
    EXPECT_TRUE(fs::exists(dir_.file("backup") + "/" + state_.LastRepName)) << state_.LastRepName;
    EXPECT_EQ(barG_.colour(), ProgressColour::Green);
    // Unlike the structure variant, the repair variant does not move CurDbfPath.
    EXPECT_EQ(state_.CurDbfPath, "/chosen.dbf");
    EXPECT_TRUE(barL_.colours().empty());
    // Called directly, the group variants leave the engine marked as in a group run.
    EXPECT_TRUE(engine_.InGroupRun());
}

// With IndCreCopy on, the backup copy is made before the table is touched; when the repair fails
// after it, the copy stays in the backup folder but nothing was repaired.
TEST_F(CommandsWithEngine, RepairThatFailsAfterItsBackupIsNotReportedAsDone) {
    const std::string damaged = dir_.write("damaged.dbf", DamagedTable());
    // IndCreCopy on makes the repair write a backup copy first.
    IniWriteValue(state_.IniPath, "SETUP", "IndCreCopy", "Y");
    state_.repairInPlace = true;
    state_.CurDbfPath = damaged;
    FailingFileOpener opener;
    // A private engine over the opener, so that only this test's writes are cut off.
    Engine engine(std::string(TABRELO_BIN_DIR) + "/", opener);
    SingleFileCommands commands(state_, engine, Outputs());

    // Worked budget: the backup copy writes DamagedTable().size() bytes. That leaves 8 bytes for
    // the repaired output before writes fail.
    opener.failWritesAfter(static_cast<std::int64_t>(DamagedTable().size()) + 8);
    // A failed repair still returns Done. The failure shows in LastPassResult().repair.failed and
    // in a false repairOutput.
    ASSERT_EQ(commands.Repair(), CommandResult::Done);
    ASSERT_TRUE(engine.LastPassResult().repair.failed);
    ASSERT_TRUE(fs::exists(dir_.file("backup") + "/" + engine.LastPassResult().repair.outputName));
    EXPECT_FALSE(commands.LastOutcome().repairOutput);

    state_.LastRepName = "earlier";
    // The opener's count is cumulative, so the new budget is measured from bytesWritten() after
    // the first repair.
    opener.failWritesAfter(opener.bytesWritten() + static_cast<std::int64_t>(DamagedTable().size()) + 8);
    commands.StartRDBF(damaged);
    ASSERT_TRUE(engine.LastPassResult().repair.failed);
    EXPECT_FALSE(state_.GrpRepairRan);
    EXPECT_EQ(state_.LastRepName, "earlier");
    // The failed in-place repair leaves the table byte for byte as it was written.
    EXPECT_EQ(TempDir::read(damaged), DamagedTable());
}

// The " R" button after each command: the repair leaves ClearRichEdit set, so only after it does
// the refresh's silent header check start a fresh pane.
TEST_F(CommandsWithEngine, FieldListRefreshClearsThePaneOnlyAfterARepair) {
    state_.CurDbfPath = dir_.write("sound.dbf", SoundTable());
    using Click = CommandResult (SingleFileCommands::*)();
    struct Case {
        const char* name;
        Click click;
        bool clears;
    } cases[] = {{"structure", &SingleFileCommands::CheckStructure, false},
                 {"data", &SingleFileCommands::CheckData, false},
                 {"repair", &SingleFileCommands::Repair, true},
                 {"show", &SingleFileCommands::ShowRecord, false}};
    // One commands object serves every case, and the pane is never reset between them. Each report
    // simply replaces or follows the last.
    SingleFileCommands commands(state_, engine_, Outputs());
    for (const auto& c : cases) {
        ASSERT_EQ((commands.*c.click)(), CommandResult::Done) << c.name;
        // The report's length is captured before the refresh, so the refresh's effect on the pane
        // can be measured.
        const std::size_t report = pane_.lineCount();
        ASSERT_GT(report, 0u) << c.name;
        fields_.clearItems();
        EXPECT_TRUE(commands.ListCharacterFields()) << c.name;
        // After the repair the refresh empties the pane to 0 lines. After any other command the
        // line count stays exactly as it was.
        EXPECT_EQ(pane_.lineCount(), c.clears ? 0u : report) << c.name;
        EXPECT_EQ(fields_.items(), std::vector<std::string>{"NAME"}) << c.name;
        EXPECT_FALSE(engine_.IsFileOpen()) << c.name;
    }
    // While commands are not idle, the refresh is refused: it returns false and fills no list.
    state_.CommandsIdle = false;
    fields_.clearItems();
    EXPECT_FALSE(commands.ListCharacterFields());
    EXPECT_EQ(fields_.itemCount(), 0);
}

TEST_F(CommandsWithEngine, GuardKeepsCommandsOutDuringAGroupRun) {
    state_.CurDbfPath = dir_.write("sound.dbf", SoundTable());
    // CommandsIdle is false here, as it is during a group run, so both commands are refused before
    // they write anything to the pane.
    state_.CommandsIdle = false;
    SingleFileCommands commands(state_, engine_, Outputs());
    EXPECT_EQ(commands.CheckData(), CommandResult::Refused);
    EXPECT_EQ(commands.Repair(), CommandResult::Refused);
    EXPECT_EQ(pane_.lineCount(), 0u);
}

TEST_F(CommandsWithEngine, RepairWithoutBackupFolderWritesOnlyTheBackupLine) {
    state_.CurDbfPath = dir_.write("sound.dbf", SoundTable());
    // A folder that does not exist, padded with spaces. The check below looks for the path without
    // the spaces.
    state_.BackupDir = " " + dir_.file("nowhere") + " ";
    // The marker shows whether a refused repair still writes the recoding table into the settings
    // file.
    IniWriteValue(state_.IniPath, "Table3", "1", "untouched");
    DbfDataSet table;
    // Any status but Unusable is accepted, because this test needs a table object and not a
    // particular state of it.
    ASSERT_NE(PrepareRecodingTable(table, dir_.file("TR_TAB.DBF")), RecodingTableStatus::Unusable);
    CommandOutputs out = Outputs();
    out.recodingTable = &table;
    // The pane holds one earlier line, so the expected two lines prove the pane was not cleared
    // before the backup line.
    pars_.AddLine("earlier report");
    SingleFileCommands commands(state_, engine_, out);
    EXPECT_EQ(commands.Repair(), CommandResult::BackupFolderMissing);
    const std::string expected =
        IniRead(state_.IniPath, "File Header", "22").find("<#1#>") != std::string::npos ? dir_.file("nowhere")
                                                                                        : "";
    ASSERT_EQ(pane_.lineCount(), 2u);  // the pane is not cleared
    EXPECT_NE(pane_.lineText(1).find(expected), std::string::npos);
    EXPECT_EQ(IniRead(state_.IniPath, "Table3", "1"), "untouched");
}

TEST_F(CommandsWithEngine, RepairWritesTable3FromTheRecodingTable) {
    state_.CurDbfPath = dir_.write("sound.dbf", SoundTable());
    DbfDataSet table;
    ASSERT_NE(PrepareRecodingTable(table, dir_.file("TR_TAB.DBF")), RecodingTableStatus::Unusable);
    // Moves to the next record and edits NEW_VAL. Post must succeed, or the repair would read an
    // unchanged table.
    table.Next();
    table.Edit();
    table.SetFieldByName("NEW_VAL", "41");
    ASSERT_TRUE(table.Post());
    CommandOutputs out = Outputs();
    out.recodingTable = &table;
    SingleFileCommands commands(state_, engine_, out);
    // Repair writes the recoding table into the [Table3] section of the settings file. Rows 1 and
    // 16 are then compared with fixed texts.
    EXPECT_EQ(commands.Repair(), CommandResult::Done);
    EXPECT_EQ(IniRead(state_.IniPath, "Table3", "1"), "004102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(IniRead(state_.IniPath, "Table3", "16"), "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF");
}

TEST_F(CommandsWithEngine, GroupCheckOfATreeCountsEachFileOnce) {
    // The root ends in a separator, as the walk expects its folders to.
    const std::string root = dir_.path() + "/tree/";
    fs::create_directories(root + "sub");
    fs::create_directories(root + "locked");
    dir_.write("tree/sound.dbf", SoundTable());
    dir_.write("tree/damaged.dbf", DamagedTable());
    dir_.write("tree/fatal.dbf", FatalTable());
    dir_.write("tree/sub/sound.dbf", SoundTable());
    // Not a table, so it is neither processed nor listed.
    dir_.write("tree/readme.txt", "not a table");
    dir_.write("tree/locked/hidden.dbf", SoundTable());
    // A link inside sub that points back at root. The walk must neither loop through it nor count
    // the tables below root a second time.
    MakeFolderLink(root, root + "sub/loop");  // a loop, where the system makes links
    // The locked folder is restored right after the run, so it can be read and removed again.
    fs::permissions(root + "locked", fs::perms::none);
    const GroupRunResult result = RunGroupOver(root);
    fs::permissions(root + "locked", fs::perms::owner_all);

    // Worked count: sound, damaged, fatal and sub/sound make 4. When permission bits do not stop
    // this process, locked/hidden.dbf is read too and makes 5.
    const bool locked = PermissionBitsBind();
    EXPECT_EQ(result.counters.processed, locked ? 4 : 5);
    EXPECT_EQ(result.counters.listed, result.counters.processed);
    EXPECT_EQ(result.counters.fatal, 1);
    EXPECT_EQ(result.counters.dataErrors, 1);
    // withErrors is 2: the fatal table plus the table with data errors.
    EXPECT_EQ(result.counters.withErrors, 2);
    EXPECT_EQ(result.unreadableFolders, locked ? 1 : 0);
    EXPECT_EQ(result.counters.repaired, 0);
    EXPECT_TRUE(state_.CommandsIdle);
    EXPECT_FALSE(engine_.IsFileOpen());
    // No group line may report an error in the settings file, so every text the run asked for was
    // found.
    for (const auto& line : Lines(paneG_))
        EXPECT_EQ(line.find("Error in INI-file"), std::string::npos) << line;
}

TEST_F(CommandsWithEngine, UnreadableFileIsListedAsNotExaminedAndNeverRepaired) {
    const std::string root = dir_.path() + "/tree/";
    fs::create_directories(root);
    dir_.write("tree/damaged.dbf", DamagedTable());
    // Unreadable for an ordinary user; for root, whom permissions do not stop, a table that vanished.
    if (!PermissionBitsBind()) {
        // locked.dbf is made a link to vanished.dbf, which is never written, so opening locked.dbf
        // fails.
        if (!MakeSymbolicLink(root + "vanished.dbf", root + "locked.dbf"))
            GTEST_SKIP() << "neither permission bits nor symbolic links on this system";
    } else {
        dir_.write("tree/locked.dbf", DamagedTable());
        // A damaged table with no permission bits at all.
        fs::permissions(root + "locked.dbf", fs::perms::none);
    }
    state_.Group.indGRepair = true;
    const GroupRunResult result = RunGroupOver(root);
    // Restored so the temporary folder can be removed.
    if (PermissionBitsBind()) fs::permissions(root + "locked.dbf", fs::perms::owner_all);
    EXPECT_EQ(result.notExamined, 1);
    // The unexamined table still counts as a table with errors, beside the readable damaged one.
    EXPECT_EQ(result.counters.withErrors, 2);
    EXPECT_EQ(result.counters.repaired, 1);  // the readable damaged table only
    const auto lines = Lines(paneG_);
    const auto locked = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("locked.dbf") != std::string::npos;
    });
    ASSERT_NE(locked, lines.end());
    // The unreadable table's listing line carries no "Rep:" entry.
    EXPECT_EQ(locked->find("Rep:"), std::string::npos) << *locked;
}

TEST_F(CommandsWithEngine, SameNamedTablesRepairedInOneSecondKeepBothBackups) {
    const std::string root = dir_.path() + "/tree/";
    fs::create_directories(root + "a");
    fs::create_directories(root + "b");
    // Two tables with the same name and the same bytes in different folders, repaired within the
    // same run.
    dir_.write("tree/a/orders.dbf", DamagedTable());
    dir_.write("tree/b/orders.dbf", DamagedTable());
    IniWriteValue(state_.IniPath, "SETUP", "IndCreCopy", "Y");
    state_.repairInPlace = true;
    state_.Group.indGRepair = true;
    const GroupRunResult result = RunGroupOver(root);
    EXPECT_EQ(result.counters.repaired, 2);
    std::size_t backups = 0;
    // Counts the backups that hold the damaged bytes. Two means the second backup did not replace
    // the first.
    for (const auto& entry : fs::directory_iterator(dir_.file("backup")))
        if (TempDir::read(entry.path().string()) == DamagedTable()) ++backups;
    EXPECT_EQ(backups, 2u);
}

// A double quote is a character of a name here: q"u.dbf is its own table, never qu.dbf.
TEST_F(CommandsWithEngine, QuoteInsideANameIsPartOfItInRepairAndGroup) {
    // Skipped where the path separator is a backslash.
    if (PathSeparator() == '\\') GTEST_SKIP() << "no Windows name holds a double quote";
    const std::string root = dir_.path() + "/tree/";
    fs::create_directories(root);
    // Written next to qu.dbf, so a quote dropped from the name would make the repair hit the wrong
    // table.
    const std::string quoted = dir_.write("tree/q\"u.dbf", DamagedTable());
    const std::string plain = dir_.write("tree/qu.dbf", SoundTable());
    IniWriteValue(state_.IniPath, "SETUP", "IndCreCopy", "Y");
    state_.repairInPlace = true;

    // Typed with a pair of quotes around the whole path, as a shell or a dialog may hand it over.
    state_.CurDbfPath = "\"" + quoted + "\"";
    SingleFileCommands single(state_, engine_, Outputs());
    // The outer pair of quotes is taken off but the inner quote is kept: the quoted table is
    // repaired and qu.dbf keeps its bytes.
    ASSERT_EQ(single.Repair(), CommandResult::Done);
    EXPECT_TRUE(single.LastOutcome().repairOutput);
    EXPECT_NE(TempDir::read(quoted), DamagedTable());
    EXPECT_EQ(TempDir::read(plain), SoundTable());
    std::size_t backups = 0;
    // Exactly one backup, and it holds the damaged bytes of the quoted table.
    for (const auto& entry : fs::directory_iterator(dir_.file("backup"))) {
        EXPECT_EQ(TempDir::read(entry.path().string()), DamagedTable()) << entry.path();
        ++backups;
    }
    EXPECT_EQ(backups, 1u);

    // Written damaged again, because the single repair above changed it.
    dir_.write("tree/q\"u.dbf", DamagedTable());
    state_.Group.indGRepair = true;
    const GroupRunResult result = RunGroupOver(root);
    // Both tables are processed; only the damaged one with the quote in its name is repaired.
    EXPECT_EQ(result.counters.processed, 2);
    EXPECT_EQ(result.counters.repaired, 1);
    EXPECT_NE(TempDir::read(quoted), DamagedTable());
    EXPECT_EQ(TempDir::read(plain), SoundTable());
}

// Backups made by the run land in a folder the run walks: they are neither checked nor repaired,
// and the listing says once per folder that it passed them over.
TEST_F(CommandsWithEngine, GroupRunPassesOverItsOwnBackupAndLogFolders) {
    const std::string root = dir_.path() + "/tree/";
    // The backup folder and a logs folder lie inside the walked tree, each already holding a
    // damaged table.
    fs::create_directories(root + "backup");
    fs::create_directories(root + "sub/logs");
    const std::string damaged = dir_.write("tree/damaged.dbf", DamagedTable());
    dir_.write("tree/backup/older.dbf", DamagedTable());
    dir_.write("tree/sub/logs/stray.dbf", DamagedTable());
    IniWriteValue(state_.IniPath, "SETUP", "IndCreCopy", "Y");
    state_.repairInPlace = true;
    IniWriteValue(state_.IniPath, "Path", "OldDBF Path", root + "backup");
    // The log folder is given with surrounding spaces and a sub/../sub detour. The run must still
    // recognise it as the same folder it walks into.
    IniWriteValue(state_.IniPath, "Path", "Log Path", " " + root + "sub/../sub/logs/ ");  // spelt another way
    LoadWindowState(state_);
    state_.Group.indGRepair = true;
    const GroupRunResult result = RunGroupOver(root);

    // Only tree/damaged.dbf is processed. older.dbf and stray.dbf sit in folders the run passes
    // over.
    EXPECT_EQ(result.counters.processed, 1);
    EXPECT_EQ(result.counters.repaired, 1);
    EXPECT_NE(TempDir::read(damaged), DamagedTable());
    EXPECT_EQ(TempDir::read(root + "sub/logs/stray.dbf"), DamagedTable());
    // Two backups: older.dbf plus the copy made by this run's repair, both holding the damaged
    // bytes.
    std::size_t backups = 0;
    for (const auto& entry : fs::directory_iterator(root + "backup")) {
        EXPECT_EQ(TempDir::read(entry.path().string()), DamagedTable()) << entry.path();
        ++backups;
    }
    EXPECT_EQ(backups, 2u);
    std::vector<std::string> passedOver;
    for (const auto& line : Lines(paneG_))
        if (line.find("passed over") != std::string::npos) passedOver.push_back(line);
    // Exactly one passed-over line for each of the two folders.
    ASSERT_EQ(passedOver.size(), 2u);
    const auto names = [&](const std::string& folder) {
        return std::count_if(passedOver.begin(), passedOver.end(),
                             [&](const std::string& line) { return line.find(folder) != std::string::npos; });
    };
    const std::string sep(1, PathSeparator());  // the walk names the folders it enters so
    EXPECT_EQ(names(root + "backup" + sep), 1);
    EXPECT_EQ(names(root + "sub" + sep + "logs" + sep), 1);
}

// A file's own reports are not shown in a group run: a log of them that cannot be written is said in
// the listing, as is a list log that cannot be.
TEST_F(CommandsWithEngine, GroupListingSaysWhichLogsCouldNotBeWritten) {
    const std::string root = dir_.path() + "/tree/";
    fs::create_directories(root);
    dir_.write("tree/damaged.dbf", DamagedTable());
    state_.GroupDir = root;
    // Both the tables' data-check logs and the list log are asked for.
    state_.Group.indGLogChk = true;
    state_.Group.indGLogLst = true;
    FailingFileOpener opener;
    // A log is first written under a temporary name that holds its own.
    opener.failOpenWhen(
        [](const std::string& path, OpenMode) { return path.find(".Log") != std::string::npos; });
    Engine engine(std::string(TABRELO_BIN_DIR) + "/", opener);
    SingleFileCommands commands(state_, engine, Outputs());
    GroupOutputs out;
    out.groupPane = &parsG_;
    // Given the same opener, so the run's own list log fails to open like the table logs.
    out.files = &opener;
    GroupRun run(state_, commands, out);
    // Worked count: one data-check log for damaged.dbf plus the list log makes 2.
    EXPECT_EQ(run.RunGroup().logFailures, 2);
    std::vector<std::string> failures;
    for (const auto& line : Lines(paneG_))
        if (line.find("could not be written; none was left") != std::string::npos) failures.push_back(line);
    ASSERT_EQ(failures.size(), 2u);
    // The first failure names the damaged table's log in the logs folder, and its name holds
    // D.Log.
    EXPECT_NE(failures[0].find(dir_.file("logs") + PathSeparator() + "damaged_"), std::string::npos)
        << failures[0];
    EXPECT_NE(failures[0].find("D.Log"), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find(dir_.file("logs") + PathSeparator() + "ListDBF_"), std::string::npos)
        << failures[1];
    // No partial or temporary log is left behind.
    EXPECT_TRUE(fs::is_empty(dir_.file("logs")));
}

// A table whose data check ends at a record it cannot read is a failure of the job, not a fault
// of the table: the run counts it so the command line can say the job was not done.
TEST_F(CommandsWithEngine, GroupRunCountsADataCheckThatCouldNotReadItsRecords) {
    const std::string root = dir_.path() + "/tree/";
    fs::create_directories(root);
    DbfBuilder large;
    large.field("NAME", 'C', 60);
    // 3000 records of a 60-character field, so the data check reads the table in many blocks.
    for (int k = 0; k < 3000; ++k) large.record({"row " + std::to_string(k)});
    dir_.write("tree/large.dbf", large.build());
    state_.GroupDir = root;
    // Each run builds a fresh opener and engine, so each run's count of bytes read starts at zero.
    auto run = [&](std::int64_t readBudget) {
        FailingFileOpener opener;
        opener.failReadsAfter(readBudget);
        Engine engine(std::string(TABRELO_BIN_DIR) + "/", opener);
        SingleFileCommands commands(state_, engine, Outputs());
        GroupOutputs out;
        out.groupPane = &parsG_;
        out.files = &opener;
        GroupRun group(state_, commands, out);
        const GroupRunResult result = group.RunGroup();
        return std::make_pair(result, opener.bytesRead());
    };
    // The first run passes -1 and must see no read failure. The bytes it reads give the total for
    // a full run.
    const auto [sound, bytesRead] = run(-1);
    ASSERT_EQ(sound.readFailures, 0);
    // The data check reads last; its last block is refused.
    const auto [failed, _] = run(bytesRead - 1);
    EXPECT_EQ(failed.readFailures, 1);
    // The table still counts as processed once, beside the read failure.
    EXPECT_EQ(failed.counters.processed, 1);
}

// The list log names the tables it lists: it is no more readable than the most private of them,
// and only its owner's when it names none; a table's own log takes that table's bits.
TEST_F(CommandsWithEngine, ListLogIsAsPrivateAsTheMostPrivateTableItNames) {
    if (!HasPermissionBits()) GTEST_SKIP() << "no permission bits on this system";
    // With the creation mask at zero, the bits the code gives new logs are seen unreduced.
    const ScopedCreationMask noMask(0);
    struct Case {
        std::vector<std::uint32_t> tables;
        bool onlyFaulty;  // the sound tables are not listed
        std::uint32_t listLog;
    };
    // Worked cases: {0644, 0600} gives 0600; {0640, 0604} gives 0600, the bits both tables grant;
    // {0644, 0640} gives 0640. With no tables the log is 0600. When only faulty tables are listed,
    // only t0 at 0644 is named, so the log is 0644.
    for (const Case& c :
         {Case{{0644, 0600}, false, 0600}, Case{{0644, 0640}, false, 0640}, Case{{0640, 0604}, false, 0600},
          Case{{0644, 0644}, false, 0644}, Case{{0644, 0600}, true, 0644}, Case{{}, false, 0600}}) {
        SCOPED_TRACE(testing::PrintToString(c.tables) + (c.onlyFaulty ? " only faulty listed" : ""));
        const std::string root = dir_.path() + "/tree/";
        // Tree and logs are rebuilt for each case, so no earlier case's log is counted.
        fs::remove_all(root);
        fs::remove_all(dir_.file("logs"));
        fs::create_directories(root);
        fs::create_directories(dir_.file("logs"));
        for (std::size_t i = 0; i < c.tables.size(); ++i) {
            // The first table is damaged, the others sound.
            const std::string table =
                dir_.write("tree/t" + std::to_string(i) + ".dbf", i == 0 ? DamagedTable() : SoundTable());
            ASSERT_TRUE(SetPermissionBits(table, c.tables[i]));
        }
        state_.Group.indGLogLst = true;
        state_.Group.indGLogChk = true;
        state_.Group.indGOnlyEr = c.onlyFaulty;
        EXPECT_EQ(RunGroupOver(root).logFailures, 0);
        std::size_t listLogs = 0;
        for (const auto& entry : fs::directory_iterator(dir_.file("logs"))) {
            const std::string name = entry.path().filename().string();
            // Logs starting with ListDBF_ are list logs. Any other log is a table's own log, whose
            // second character is the table's index digit.
            if (name.rfind("ListDBF_", 0) == 0) {
                ++listLogs;
                EXPECT_EQ(PermissionBitsOf(entry.path().string()), c.listLog) << name;
            } else {
                const std::size_t table = static_cast<std::size_t>(name[1] - '0');
                ASSERT_LT(table, c.tables.size()) << name;
                EXPECT_EQ(PermissionBitsOf(entry.path().string()), c.tables[table]) << name;
            }
        }
        // One list log per run.
        EXPECT_EQ(listLogs, 1u);
    }
}

// A repair in place that may not replace the table (here: no write bit) is not done: the command
// says so in its outcome, and the group listing names the reason instead of the output.
TEST_F(CommandsWithEngine, TableLeftAsItWasIsNoRepairAndTheGroupLineSaysWhy) {
    const std::string root = dir_.path() + "/tree/";
    fs::create_directories(root);
    const std::string table = dir_.write("tree/damaged.dbf", DamagedTable());
    // Read-only for everyone, so an in-place repair may not replace the table.
    fs::permissions(table, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    IniWriteValue(state_.IniPath, "SETUP", "IndCreCopy", "Y");
    state_.repairInPlace = true;
    state_.CurDbfPath = table;
    SingleFileCommands commands(state_, engine_, Outputs());
    // Still Done; the outcome shows that the table was left as it was and that no repair output
    // was made.
    ASSERT_EQ(commands.Repair(), CommandResult::Done);
    EXPECT_TRUE(engine_.LastPassResult().repair.tableLeftAsItWas);
    EXPECT_FALSE(commands.LastOutcome().repairOutput);

    state_.GroupDir = root;
    state_.Group.indGRepair = true;
    GroupOutputs out;
    out.groupPane = &parsG_;
    // The same commands object serves the group run after the single repair.
    GroupRun run(state_, commands, out);
    const GroupRunResult result = run.RunGroup();
    EXPECT_EQ(result.counters.repaired, 0);
    // The table counts as a repair not done, not as repaired.
    EXPECT_EQ(result.repairsNotDone, 1);
    const auto lines = Lines(paneG_);
    const auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("damaged.dbf") != std::string::npos;
    });
    ASSERT_NE(line, lines.end());
    const std::string reason = IniRead(state_.IniPath, "Other", "KeepReadOnly");
    // Worked length: the last reason.size() + 3 characters hold a space, the opening and closing
    // brackets, and the reason itself.
    EXPECT_EQ(line->substr(line->size() - reason.size() - 3), " (" + reason + ")") << *line;
    // The table keeps its damaged bytes after both repairs.
    EXPECT_EQ(TempDir::read(table), DamagedTable());
}

}  // namespace
}  // namespace tabrelo
