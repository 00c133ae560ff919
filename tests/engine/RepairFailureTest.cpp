// Failures of the repair: a backup copy that cannot be made, a disk that fills up in the middle of
// the walk, a source that stops reading. The table is never left changed unless the repaired
// file is complete, and nothing half-written is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RepairFixture.h"

namespace tabrelo {
namespace {

using repair_test::Lines;
using repair_test::RepairRun;

// 4000 records of 20 bytes: more than one output buffer and more than one read block.
std::string LargeTable() {
    DbfBuilder b;
    b.field("NAME", 'C', 10).field("BORN", 'D', 8).field("OK", 'L', 1);
    for (int k = 1; k <= 4000; ++k)
        b.record({"N" + std::to_string(k), k % 7 == 0 ? "20230230" : "20240101", "T"});
    return b.build();
}

// A read budget that lets the header check and the first block of LargeTable's records through
// and fails the read of the second block (the last 14,440 of its 80,000 record bytes).
constexpr std::int64_t ReadsUpToTheSecondBlock = 2000 + 65568 + 14440 / 2;

// "/name/" with the system's separator, as the engine spells the paths it makes.
std::string InFolder(const std::string& name) { return PathSeparator() + name + PathSeparator(); }

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(RepairFailure, BackupThatCannotBeMadeLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        std::function<void(FailingFileOpener&)> damage;
    };
    const std::vector<Case> cases = {
        {"disk full during the copy", [](FailingFileOpener& o) { o.failWritesAfter(1000); }},
        {"copy cannot be flushed", [](FailingFileOpener& o) { o.failFlush(true); }},
        {"backup folder refuses the file",
         [](FailingFileOpener& o) {
             o.failOpenWhen([](const std::string& path, OpenMode) {
                 return path.find(InFolder("bak")) != std::string::npos;
             });
         }},
        {"table cannot be read for the copy", [](FailingFileOpener& o) { o.failReadsAfter(100); }},
    };
    const std::string table = LargeTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        r.writeSettings({{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}});
        r.writeTable(table);
        c.damage(r.opener);
        const Lines lines = r.repair();
        EXPECT_EQ(lines, (Lines{"COPY FAILED " + r.table() + " AS " + r.stamped()}));
        EXPECT_TRUE(r.engine.LastPassResult().repair.failed);
        EXPECT_EQ(TempDir::read(r.table()), table);
        EXPECT_EQ(r.backupFiles(), std::vector<std::string>{});
        EXPECT_EQ(r.dataFiles(), std::vector<std::string>{"T.DBF"});
        EXPECT_EQ(r.engine.CurrentFileName(), r.table());
    }
}

// Bytes the repair of LargeTable writes to its repaired file: header, records, end-of-file byte
// and the header rewritten at the end.
constexpr std::int64_t RepairedBytes = 129 + 4000 * 20 + 1 + 32;

TEST(RepairFailure, FailedWriteLeavesNoRepairedFileAndTheTableUntouched) {
    struct Case {
        const char* name;
        std::int64_t budget;  // bytes of the repaired file that can still be written
    };
    const std::vector<Case> cases = {
        {"header area", 10},
        {"first block of records", 129 + 1000},
        {"end-of-file byte", RepairedBytes - 33},
        {"completed header", RepairedBytes - 1},
    };
    const std::string table = LargeTable();
    for (const char* inPlace : {"Y", "N"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (inPlace[0] == 'Y' ? ", in place" : ", into the backup folder"));
            RepairRun r;
            r.writeSettings({{"IndCreCopy", inPlace}, {"ChkDtErr", "Y"}});
            r.writeTable(table);
            const std::int64_t copy = inPlace[0] == 'Y' ? static_cast<std::int64_t>(table.size()) : 0;
            r.opener.failWritesAfter(copy + c.budget);
            const Lines lines = r.repair();

            EXPECT_TRUE(r.engine.LastPassResult().repair.failed);
            EXPECT_TRUE(Has(lines, "WRITE FAILED " + r.engine.RepairTarget()));
            EXPECT_TRUE(Has(lines, "END")) << "closing lines follow the failure";
            ASSERT_EQ(r.dialogs.messages().size(), 1u);
            // The file that failed: the repaired table, not the backup it was read from.
            EXPECT_EQ(r.dialogs.messages()[0].text, "File " + r.engine.RepairTarget() + " Error");
            EXPECT_EQ(TempDir::read(r.table()), table);
            EXPECT_EQ(r.dataFiles(), std::vector<std::string>{"T.DBF"}) << "no temporary file is left";
            if (inPlace[0] == 'Y') {
                EXPECT_EQ(r.backupFiles(), std::vector<std::string>{"T" + r.stamp() + ".DBF"});
                EXPECT_EQ(TempDir::read(r.stamped()), table) << "the backup is whole";
            } else {
                EXPECT_EQ(r.backupFiles(), std::vector<std::string>{});
            }
        }
    }
}

TEST(RepairFailure, RejectedRecordsFileThatCannotBeCreatedEndsTheRepair) {
    RepairRun r;
    r.writeSettings({{"ChkDtErr", "Y"}, {"NrMaxAcEr", "1"}});
    r.writeTable(LargeTable());
    r.opener.failOpenWhen(
        [](const std::string& path, OpenMode) { return path.find("_BAD") != std::string::npos; });
    const Lines lines = r.repair();
    EXPECT_TRUE(r.engine.LastPassResult().repair.failed);
    // The file that failed is named, not the repaired table.
    EXPECT_TRUE(Has(lines, "REJECT FAILED " + r.rejected())) << testing::PrintToString(lines);
    EXPECT_FALSE(Has(lines, "WRITE FAILED " + r.engine.RepairTarget()));
    ASSERT_EQ(r.dialogs.messages().size(), 1u);
    EXPECT_EQ(r.dialogs.messages()[0].text, "File " + r.rejected() + " Error");
    EXPECT_EQ(r.backupFiles(), std::vector<std::string>{});
    EXPECT_TRUE(r.engine.LastPassResult().repair.rejectPath.empty());
}

// A table that another program cuts short while its backup copy is being made: the copy fails and
// the report says the table changed, not only that the copy could not be made.
TEST(RepairFailure, TableChangedDuringTheBackupCopyIsSaidAsSuch) {
    RepairRun r;
    DbfBuilder big = repair_test::People(0);
    for (int k = 1; k <= 60000; ++k) big.record({"N" + std::to_string(k), "20240101", "T"});
    const std::string table = big.build();
    ASSERT_GT(table.size(), std::size_t{1} << 20) << "the copy takes more than one block";
    r.writeSettings({{"IndCreCopy", "Y"}});
    r.writeTable(table);
    bool cut = false;
    r.opener.afterWrite([&](std::int64_t) {
        if (cut) return;
        cut = true;
        std::filesystem::resize_file(r.table(), 100000);
    });
    const Lines lines = r.repair();
    EXPECT_TRUE(r.engine.LastPassResult().repair.failed);
    EXPECT_EQ(r.engine.LastPassResult().repair.notDoneReason, "changed during copy");
    EXPECT_TRUE(Has(lines, "CHANGED DURING COPY " + r.table() + " AS " + r.stamped()))
        << testing::PrintToString(lines);
    EXPECT_EQ(r.backupFiles(), std::vector<std::string>{});
}

TEST(RepairFailure, SourceThatStopsReadingEndsTheWalk) {
    RepairRun r;
    const std::string table = LargeTable();
    r.writeSettings({{"ChkDtErr", "Y"}});
    r.writeTable(table);
    // The header check and the first block of records read well; the second block fails.
    r.opener.failReadsAfter(ReadsUpToTheSecondBlock);
    const Lines lines = r.repair();
    EXPECT_TRUE(r.engine.LastPassResult().repair.failed);
    const std::string line = "READ FAILED " + std::to_string(65568 / 20 + 1);
    EXPECT_TRUE(Has(lines, line)) << "expected " << line;
    EXPECT_EQ(r.backupFiles(), std::vector<std::string>{});
    EXPECT_EQ(TempDir::read(r.table()), table);
}

// A failure is no stop: the closing lines follow it in full, the note about records the header
// counts beyond the range included, and the state panel says that the repair has ended.
TEST(RepairFailure, FailureIsFollowedByTheClosingLinesOfAnEndedWalk) {
    struct Case {
        const char* load;
        std::string last;
        bool notAll;
    };
    const std::vector<Case> cases = {{"All", "4000", false}, {"3500", "3500", true}};
    const std::string table = LargeTable();
    const std::string done = std::to_string(65568 / 20);  // the records of the block that was read
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        RepairRun r;
        r.writeSettings({{"ChkDtErr", "Y"}, {"NrLogRecLoad", c.load}});
        r.writeTable(table);
        r.opener.failReadsAfter(ReadsUpToTheSecondBlock);
        const Lines lines = r.repair();
        ASSERT_TRUE(r.engine.LastPassResult().repair.failed);
        EXPECT_EQ(Has(lines, "NOT ALL"), c.notAll);
        EXPECT_TRUE(Has(lines, "WRITTEN " + done + " FROM 1 TO " + c.last + " "));
        EXPECT_EQ(r.status.panelText(PassPanel::State), "End Repair");
        EXPECT_EQ(r.status.panelText(PassPanel::Current), done);
    }
}

TEST(RepairFailure, TemporaryFileThatCannotBeCreatedLeavesTheTableBesideItsBackup) {
    RepairRun r;
    const std::string table = LargeTable();
    r.writeSettings({{"IndCreCopy", "Y"}});
    r.writeTable(table);
    r.opener.failOpenWhen([](const std::string& path, OpenMode) {
        return path.find(InFolder("data") + ".") != std::string::npos;
    });
    const Lines lines = r.repair();
    EXPECT_TRUE(r.engine.LastPassResult().repair.failed);
    EXPECT_TRUE(Has(lines, "WRITE FAILED " + r.table()));
    EXPECT_EQ(TempDir::read(r.table()), table);
    EXPECT_EQ(TempDir::read(r.stamped()), table);
    EXPECT_EQ(r.dataFiles(), std::vector<std::string>{"T.DBF"});
}

}  // namespace
}  // namespace tabrelo
