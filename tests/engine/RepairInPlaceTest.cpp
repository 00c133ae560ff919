// The repair in place replaces a table only by a complete result, on the real table, with the
// table's owner, group and permission bits, and only when nobody changed the table meanwhile.
// Otherwise the table stays byte for byte as it was and the result is kept as a copy. Every file
// the repair writes is no more readable than the table, lands under its final name only when
// complete, and takes a free stamped name even when another run takes one at the same moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RepairFixture.h"
#include "engine/Backup.h"
#include "engine/RepairNames.h"
#include "support/EngineTestAccess.h"
#include "support/MemoryFileSystem.h"
#include "support/SystemFiles.h"

namespace tabrelo {
namespace {

using data_test::PeopleTable;
using repair_test::Lines;
using repair_test::People;
using repair_test::RepairRun;
using repair_test::SetupKeys;
using repair_test::TableView;

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string KeptLine(const RepairRun& r, const std::string& reason) {
    return "LEFT " + r.table() + ": " + reason + ", KEPT " + r.stamped("_1");
}

TEST(RepairInPlace, IncompleteResultLeavesTheTableAndKeepsTheCopy) {
    struct Case {
        const char* name;
        SetupKeys setup;
        int stopAtPump;  // 0: no stop
        const char* reason;
        long long written;
        const char* notDone;
    };
    const std::vector<Case> cases = {
        {"stop", {}, 10, "stopped", 10, "NOT DONE 90 SKIP 0 LOAD All "},
        {"error limit", {{"NrToAllowErr", "2"}}, 0, "limit", 15, "NOT DONE 85 SKIP 0 LOAD All "},
        {"skip count", {{"NrLogRecSkip", "10"}}, 0, "range", 90, "NOT DONE 10 SKIP 10 LOAD All "},
        {"load count", {{"NrLogRecLoad", "5"}}, 0, "range", 5, "NOT DONE 95 SKIP 0 LOAD 5 "},
    };
    const std::string table = People(100).build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        SetupKeys setup = {{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}};
        setup.insert(setup.end(), c.setup.begin(), c.setup.end());
        r.pump.setCallback([&](int call) {
            if (call == c.stopAtPump) r.engine.Stop();
        });
        const Lines lines = r.repair(table, setup);

        EXPECT_EQ(TempDir::read(r.table()), table) << "the table is as it was";
        EXPECT_EQ(r.dataFiles(), std::vector<std::string>{"T.DBF"});
        EXPECT_EQ(TempDir::read(r.stamped()), table) << "the backup";
        const TableView kept{TempDir::read(r.stamped("_1"))};
        EXPECT_EQ(kept.count(), static_cast<std::uint32_t>(c.written));
        EXPECT_EQ(kept.bytes.size(), kept.expectedSize());
        EXPECT_TRUE(r.engine.LastPassResult().repair.tableLeftAsItWas);
        EXPECT_FALSE(r.engine.LastPassResult().repair.failed);
        EXPECT_EQ(r.engine.LastPassResult().repair.keptCopyPath, r.stamped("_1"));
        EXPECT_EQ(r.engine.LastPassResult().repair.notDoneReason, c.reason);
        EXPECT_EQ(lines.back(), KeptLine(r, c.reason));
        EXPECT_TRUE(Has(lines, c.notDone));
    }
}

TEST(RepairInPlace, CompleteResultStillReplacesTheTable) {
    RepairRun r;
    const Lines lines = r.repair(People(20).build(), {{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}});
    EXPECT_FALSE(r.engine.LastPassResult().repair.tableLeftAsItWas);
    EXPECT_EQ(r.engine.LastPassResult().repair.notDoneReason, "");
    EXPECT_EQ(TableView{TempDir::read(r.table())}.record(1),
              PeopleTable().makeRecord(' ', {"N1", "20230228", "T"}));
    EXPECT_EQ(r.backupFiles(), std::vector<std::string>{"T" + r.stamp() + ".DBF"});
    EXPECT_TRUE(Has(lines, "NOT DONE 0 SKIP 0 LOAD All "));
}

// Another program appends a record the usual way (end-of-file byte overwritten, the count raised)
// after the backup copy; or the final rename itself fails after a complete copy.
TEST(RepairInPlace, TableChangedOrNotReplaceableBeforeTheRenameIsLeftAsItWas) {
    struct Case {
        const char* name;
        bool append;
        bool refuseRename;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"record appended", true, false, "changed"},
        {"rename refused", false, true, "not replaced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        const std::string table = People(30).build();
        const std::string appended = People(31).build();
        r.opener.beforeRename([&](const std::string&, const std::string& to) {
            if (c.append && to == r.stamped()) RepairRun::WriteFile(r.table(), appended);
            return !(c.refuseRename && to == r.table());
        });
        const Lines lines = r.repair(table, {{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}});
        EXPECT_EQ(TempDir::read(r.table()), c.append ? appended : table);
        EXPECT_EQ(TempDir::read(r.stamped()), table);
        EXPECT_EQ(TableView{TempDir::read(r.stamped("_1"))}.count(), 30u);
        EXPECT_EQ(lines.back(), KeptLine(r, c.reason));
        EXPECT_EQ(r.dataFiles(), std::vector<std::string>{"T.DBF"});
    }
}

// Whatever the repair writes is no more readable than the table.
TEST(RepairInPlace, OutputsTakeTheTablesPermissionBits) {
    if (!HasPermissionBits()) GTEST_SKIP() << "no permission bits on this system";
    for (const std::uint32_t mode : {0600u, 0640u, 0604u}) {
        for (const char* inPlace : {"Y", "N"}) {
            SCOPED_TRACE(std::to_string(mode) + inPlace);
            RepairRun r;
            DbfBuilder source = People(20);
            source.record({"Bad", "20230230", "X"});
            r.writeSettings(
                {{"IndCreCopy", inPlace}, {"ChkDtErr", "Y"}, {"ChkLgcEr", "Y"}, {"NrMaxAcEr", "5"}});
            r.writeTable(source.build());
            ASSERT_TRUE(SetPermissionBits(r.table(), mode));
            r.pump.setCallback([&](int call) {
                if (call == 21) r.engine.Stop();  // after the rejected record: a kept copy too
            });
            r.repair();
            ASSERT_FALSE(r.engine.LastPassResult().repair.rejectPath.empty());
            EXPECT_EQ(PermissionBitsOf(r.engine.LastPassResult().repair.rejectPath), mode);
            EXPECT_EQ(PermissionBitsOf(r.table()), mode);
            for (const std::string& name : r.backupFiles())
                EXPECT_EQ(PermissionBitsOf(r.backupDir + "/" + name), mode) << name;
        }
    }
}

TEST(RepairInPlace, LinkedReadOnlyAndMultiplyNamedTables) {
    struct Case {
        const char* name;
        std::function<void(RepairRun&)> prepare;  // after the table is written
        const char* reason;                       // empty: repaired
    };
    auto readOnly = [](RepairRun& r) { ASSERT_TRUE(SetPermissionBits(r.table(), 0444)); };
    auto hardLink = [](RepairRun& r) {
        std::error_code ec;
        std::filesystem::create_hard_link(r.table(), r.dir.path() + "/other.dbf", ec);
        ASSERT_FALSE(ec) << ec.message();
    };
    const std::vector<Case> cases = {
        {"read-only table", readOnly, "read-only"},
        {"second hard link", hardLink, "links"},
    };
    const std::string table = People(20).build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        r.writeSettings({{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}});
        r.writeTable(table);
        c.prepare(r);
        const Lines lines = r.repair();
        EXPECT_EQ(TempDir::read(r.table()), table);
        EXPECT_EQ(lines.back(), KeptLine(r, c.reason));
        EXPECT_EQ(r.dataFiles(), std::vector<std::string>{"T.DBF"});
    }
}

// A link to a table in another folder: the real table is repaired, with its temporary file beside
// it; the link stays a link.
TEST(RepairInPlace, SymbolicLinkIsFollowedToTheRealTable) {
    RepairRun r;
    const std::string realFolder = r.dir.path() + "/real";
    std::filesystem::create_directories(realFolder);
    const std::string real = realFolder + "/T.DBF";
    RepairRun::WriteFile(real, People(20).build());
    if (!MakeSymbolicLink(real, r.table())) GTEST_SKIP() << "no symbolic links on this system";
    r.writeSettings({{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}});
    r.repair();
    EXPECT_FALSE(r.engine.LastPassResult().repair.tableLeftAsItWas);
    EXPECT_TRUE(std::filesystem::is_symlink(r.table()));
    EXPECT_EQ(TableView{TempDir::read(real)}.record(1),
              PeopleTable().makeRecord(' ', {"N1", "20230228", "T"}));
    EXPECT_EQ(TempDir::read(r.stamped()), People(20).build());
    std::vector<std::string> inReal;
    for (const auto& entry : std::filesystem::directory_iterator(realFolder))
        inReal.push_back(entry.path().filename().string());
    EXPECT_EQ(inReal, std::vector<std::string>{"T.DBF"});
}

// The whole repair on files held in memory: a user who may write another user's table (its
// permission bits let everyone write) but cannot give the result to its owner leaves it as it was.
TEST(RepairInPlace, RunsOnAFileSystemInMemory) {
    for (const std::uint32_t owner : {1000u, 2000u}) {
        SCOPED_TRACE(owner);
        TempDir dir;
        repair_test::RepairSettings({{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}}, "/mem/bak")
            .writeTo(dir.file("Tabrelo.ini"));
        MemoryFileSystem fs;
        fs.addFolder("/mem/bak");
        const std::string table = People(20).build();
        MemoryFileSystem::File& file = fs.put("/mem/data/T.DBF", table, 0666);
        file.facts.Owner = file.facts.Group = owner;
        Engine engine(dir.path() + "/", fs);
        LineSink sink;
        engine.IniFileName = dir.file("Tabrelo.ini");
        engine.LoadSettings(engine.IniFileName);
        ChangeOutputs(engine, [&](EngineOutputs& o) {
            o.ParsCmpG = &sink;
            o.MsgInRichEdit = true;
        });
        EngineTestAccess::CurFileName(engine) = "/mem/data/T.DBF";
        engine.RepairData();

        const std::string stamp = PassLog::FileTimeStamp(engine.PassStart());
        EXPECT_EQ(fs.bytes("/mem/bak/T" + stamp + ".DBF"), table);
        if (owner == 1000) {
            EXPECT_FALSE(engine.LastPassResult().repair.tableLeftAsItWas);
            EXPECT_NE(fs.bytes("/mem/data/T.DBF"), table);
            EXPECT_EQ(fs.paths(),
                      (std::vector<std::string>{"/mem/bak/T" + stamp + ".DBF", "/mem/data/T.DBF"}));
        } else {
            EXPECT_TRUE(engine.LastPassResult().repair.tableLeftAsItWas);
            EXPECT_EQ(engine.LastPassResult().repair.notDoneReason, "owner");
            EXPECT_EQ(fs.bytes("/mem/data/T.DBF"), table);
            EXPECT_EQ(TableView{fs.bytes("/mem/bak/T" + stamp + "_1.DBF")}.count(), 20u);
            EXPECT_EQ(fs.find("/mem/bak/T" + stamp + "_1.DBF")->facts.Permissions, 0666u);
            EXPECT_EQ(fs.paths().size(), 3u);
        }
    }
}

// The backup folder on another device than the table: the kept copy cannot be renamed there and is
// copied instead; nothing is left beside the table.
TEST(RepairInPlace, KeptCopyCrossesDevicesAsACopy) {
    TempDir dir;
    repair_test::RepairSettings({{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}}, "/mem/bak")
        .writeTo(dir.file("Tabrelo.ini"));
    MemoryFileSystem fs;
    fs.addFolder("/mem/bak");
    const std::string table = People(20).build();
    fs.put("/mem/data/T.DBF", table, 0444);
    fs.beforeRename = [](const std::string& from, const std::string& to) {
        return !(from.rfind("/mem/data", 0) == 0 && to.rfind("/mem/bak", 0) == 0);
    };
    Engine engine(dir.path() + "/", fs);
    engine.IniFileName = dir.file("Tabrelo.ini");
    engine.LoadSettings(engine.IniFileName);
    EngineTestAccess::CurFileName(engine) = "/mem/data/T.DBF";
    engine.RepairData();

    const std::string stamp = PassLog::FileTimeStamp(engine.PassStart());
    EXPECT_EQ(engine.LastPassResult().repair.notDoneReason, "read-only");
    // The engine joins the backup folder and the name with the system's separator.
    EXPECT_EQ(engine.LastPassResult().repair.keptCopyPath,
              "/mem/bak" + std::string(1, PathSeparator()) + "T" + stamp + "_1.DBF");
    EXPECT_EQ(TableView{fs.bytes(engine.LastPassResult().repair.keptCopyPath)}.count(), 20u);
    EXPECT_EQ(fs.find(engine.LastPassResult().repair.keptCopyPath)->facts.Permissions, 0444u);
    EXPECT_EQ(fs.bytes("/mem/data/T.DBF"), table);
    EXPECT_EQ(fs.paths(), (std::vector<std::string>{"/mem/bak/T" + stamp + ".DBF",
                                                    "/mem/bak/T" + stamp + "_1.DBF", "/mem/data/T.DBF"}));
}

// Temporary files of runs that died are removed by the next run (one line per folder); one that a
// live run holds stays.
TEST(RepairInPlace, LeftoversOfEndedRunsAreRemoved) {
    RepairRun r;
    const std::string deadBeside = r.dataDir + "/.T.DBF.0.tabrelo-tmp";
    const std::string deadBackup = r.backupDir + "/.T_260101_000000.DBF.0.tabrelo-tmp";
    const std::string live = r.backupDir + "/.T_260101_000000.DBF.1.tabrelo-tmp";
    const std::string foreign = r.dataDir + "/.T.DBF.tmp";
    RepairRun::WriteFile(deadBeside, "partial");
    RepairRun::WriteFile(deadBackup, "partial");
    RepairRun::WriteFile(foreign, "not ours");
    std::unique_ptr<ByteStream> held = DefaultFileOpener().open(live, OpenMode::CreatePrivate);
    ASSERT_NE(held, nullptr);
    const Lines lines = r.repair(People(5).build(), {{"IndCreCopy", "Y"}});
    EXPECT_TRUE(Has(lines, "REMOVED 1 FROM " + r.dataDir + PathSeparator()));
    EXPECT_TRUE(Has(lines, "REMOVED 1 FROM " + r.backupDir + PathSeparator()));
    EXPECT_FALSE(std::filesystem::exists(deadBeside));
    EXPECT_FALSE(std::filesystem::exists(deadBackup));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(foreign));
}

// A real kill at each stage of a repair in place: the table is never touched, the backup is
// complete or absent under its final name, and the next run clears what the killed one left.
// Another run takes the stamped name between this run's choice and its rename: the next counter
// is taken, and the other run's file stays as it is.
TEST(RepairInPlace, StampedNameTakenMeanwhileMovesToTheNextCounter) {
    for (const char* inPlace : {"Y", "N"}) {
        SCOPED_TRACE(inPlace);
        RepairRun r;
        bool taken = false;
        std::string other;
        r.opener.beforeRename([&](const std::string&, const std::string& to) {
            if (!taken && to.find(r.sep + "bak" + r.sep) != std::string::npos) {
                taken = true;
                other = to;
                RepairRun::WriteFile(to, "other run");
            }
            return true;
        });
        const std::string table = People(20).build();
        r.repair(table, {{"IndCreCopy", inPlace}, {"ChkDtErr", "Y"}});
        EXPECT_FALSE(r.engine.LastPassResult().repair.failed);
        EXPECT_EQ(other, r.stamped());
        EXPECT_EQ(TempDir::read(other), "other run");
        const std::string ours =
            std::string(inPlace) == "Y" ? r.engine.RepairSource() : r.engine.RepairTarget();
        EXPECT_EQ(ours, r.stamped("_1"));
        EXPECT_EQ(r.engine.LastPassResult().repair.outputName, "T" + r.stamp() + "_1.DBF");
        if (std::string(inPlace) == "Y") {
            EXPECT_EQ(TempDir::read(ours), table);
        }
    }
}

// A table whose name is as long as the system allows is repaired, in place and into the backup
// folder: the backup and the rejected records under a shortened stem, a line saying so.
TEST(RepairInPlace, TableWithTheLongestNameIsRepaired) {
    for (const char* inPlace : {"Y", "N"}) {
        SCOPED_TRACE(inPlace);
        RepairRun r;
        r.tableName = std::string(251, 'L') + ".DBF";
        const std::string source = People(20).build();
        const Lines lines =
            r.repair(source, {{"IndCreCopy", inPlace}, {"ChkDtErr", "Y"}, {"NrMaxAcEr", "1"}});
        ASSERT_FALSE(r.engine.LastPassResult().repair.failed) << testing::PrintToString(lines);
        EXPECT_FALSE(r.engine.LastPassResult().repair.rejectPath.empty());
        EXPECT_TRUE(Has(lines, "NAME CUT " + r.tableName + " IN " + r.backupDir + r.sep))
            << testing::PrintToString(lines);
        for (const std::string& name : r.backupFiles()) EXPECT_LE(name.size(), MaxFileNameBytes) << name;
        EXPECT_EQ(r.backupFiles().size(), 2u);
        if (inPlace[0] == 'Y') {
            EXPECT_NE(TempDir::read(r.table()), source) << "repaired in place";
        }
    }
}

}  // namespace
}  // namespace tabrelo
