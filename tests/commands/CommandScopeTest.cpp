// Commands and the group run ended by an exception out of a pass: the engine is closed and the
// window state put back, so the next command runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "commands/CommandScope.h"
#include "commands/GroupRun.h"
#include "commands/SettingsAccess.h"
#include "commands/SingleFileCommands.h"
#include "engine/Engine.h"
#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/LineSink.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

// Throws at the given line (counting from 1) while armed; 0 never throws.
class ThrowingSink final : public LineSink {
public:
    void AddLine(const std::string& line) override {
        if (throwAt > 0 && ++seen >= throwAt) throw std::runtime_error("the pane failed");
        LineSink::AddLine(line);
    }
    int throwAt = 0;
    int seen = 0;
};

std::string DamagedTable(int records) {
    DbfBuilder builder;
    builder.field("NAME", 'C', 10).field("BORN", 'D', 8);
    for (int i = 0; i < records; ++i) builder.record({"row", "20011345"});
    return builder.build();
}

class CommandScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", dir_.file("Tabrelo.ini"));
        fs::create_directories(dir_.file("backup"));
        state_.ExeDir = dir_.path() + "/";
        state_.IniPath = dir_.file("Tabrelo.ini");
        IniWriteValue(state_.IniPath, "Path", "OldDBF Path", dir_.file("backup"));
        IniWriteValue(state_.IniPath, "Path", "Log Path", dir_.path());
        IniWriteValue(state_.IniPath, "Path", "PthGrpDbfFi", dir_.path());
        IniWriteValue(state_.IniPath, "SETUP", "ChkDtErr", "Y");
        IniWriteValue(state_.IniPath, "SETUP", "NrToShowErr", "1000");
        IniWriteValue(state_.IniPath, "SETUP", "Mask_DBF", "");
        LoadWindowState(state_);
        state_.CurDbfPath = dir_.write("DAMAGED.DBF", DamagedTable(50));
    }

    CommandOutputs Outputs() {
        CommandOutputs out;
        out.singlePane = &sink_;
        out.groupPane = &groupSink_;
        return out;
    }

    TempDir dir_;
    WindowState state_;
    Engine engine_{std::string(TABRELO_BIN_DIR) + "/"};
    ThrowingSink sink_, groupSink_;
};

TEST_F(CommandScopeTest, StepsRunInReverseOrderAndPastAFailingOne) {
    std::string order;
    {
        CommandScope scope;
        scope.onExit([&order] { order += "a"; });
        scope.onExit([] { throw std::runtime_error("step failed"); });
        scope.onExit([&order] { order += "c"; });
    }
    EXPECT_EQ(order, "ca");
}

// The repair reports a pass that failed on its way itself, so a throwing sink may or may not end
// it by an exception; either way the next command runs.
TEST_F(CommandScopeTest, EveryCommandEndedByAThrowingSinkLetsTheNextOneRun) {
    using Click = CommandResult (SingleFileCommands::*)();
    const struct {
        const char* name;
        Click click;
        bool escapes;
    } commands[] = {{"structure", &SingleFileCommands::CheckStructure, true},
                    {"data", &SingleFileCommands::CheckData, true},
                    {"repair", &SingleFileCommands::Repair, false},
                    {"show", &SingleFileCommands::ShowRecord, true}};
    SingleFileCommands run(state_, engine_, Outputs());
    for (const auto& command : commands) {
        sink_.seen = 0;
        sink_.throwAt = 2;  // mid-pass: after the first line
        bool threw = false;
        try {
            (run.*command.click)();
        } catch (const std::runtime_error&) {
            threw = true;
        }
        if (command.escapes) {
            EXPECT_TRUE(threw) << command.name;
        }
        EXPECT_FALSE(engine_.IsFileOpen()) << command.name;
        sink_.throwAt = 0;
        EXPECT_EQ(run.CheckStructure(), CommandResult::Done) << command.name;
        EXPECT_TRUE(run.LastOutcome().opened) << command.name;
    }
}

TEST_F(CommandScopeTest, GroupRunEndedByAThrowingPaneGivesBackWhatItChanged) {
    IniWriteValue(state_.IniPath, "SETUP", "IndToCrLogD", "N");
    IniWriteValue(state_.IniPath, "SETUP", "IndToCrLogR", "Y");
    LoadWindowState(state_);
    state_.Group.indGLogChk = true;  // the run switches the data-check logs on for its files
    state_.Group.indGLogRep = false;
    const std::string current = dir_.file("CURRENT.DBF");
    state_.CurDbfPath = current;
    dir_.write("OTHER.DBF", DamagedTable(5));

    SingleFileCommands passes(state_, engine_, Outputs());
    GroupOutputs outputs;
    outputs.groupPane = &groupSink_;
    groupSink_.throwAt = 10;  // inside the walk, and again for every closing line
    EXPECT_THROW(GroupRun(state_, passes, outputs).RunGroup(), std::runtime_error);

    EXPECT_TRUE(state_.CommandsIdle);
    EXPECT_EQ(state_.CurDbfPath, current);
    EXPECT_FALSE(state_.InToCrLogD);
    EXPECT_TRUE(state_.InToCrLogR);
    EXPECT_EQ(GetValoareIni(state_.IniPath, "SETUP", "IndToCrLogD"), "N");
    EXPECT_EQ(GetValoareIni(state_.IniPath, "SETUP", "IndToCrLogR"), "Y");
    EXPECT_FALSE(engine_.IsFileOpen());

    groupSink_.throwAt = 0;
    EXPECT_TRUE(GroupRun(state_, passes, outputs).RunGroup().ran);
    EXPECT_EQ(passes.CheckData(), CommandResult::Done);
}

}  // namespace
}  // namespace tabrelo
