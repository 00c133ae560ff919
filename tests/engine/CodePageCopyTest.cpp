// The code page file (.cpg) that GIS programs read goes with every table file a repair writes, as
// the memo file does: the repaired copy, the rejected-records file, the backup and a kept copy,
// each under its own stem with the extension spelled as the source spells it, no more readable
// than the table, complete or absent, never over an existing file, a failed copy said.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RepairFixture.h"
#include "platform/FileSystem.h"
#include "support/SystemFiles.h"

namespace tabrelo {
namespace {

using repair_test::Lines;
using repair_test::RepairRun;
using repair_test::StampsFromNow;

const std::string CodePage = "1252";

// One sound and one faulty record ("X" in a logical field: rejected with the fixture's codes).
std::string Table() { return DbfBuilder().field("OK", 'L', 1).rawRecord(" T").rawRecord(" X").build(); }

std::vector<std::string> Matching(const Lines& lines, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
}

std::string StemOf(const std::string& fileName) { return fileName.substr(0, fileName.rfind('.')); }

TEST(CodePageCopy, EveryTableFileWrittenGetsTheCodePageFile) {
    struct Case {
        const char* name;
        const char* table;
        const char* codePage;
        const char* inPlace;
        bool readOnly;  // in place: the repaired table is kept as a copy beside the backup
        bool memo;      // a memo field and its memo file as well
    };
    const std::vector<Case> cases = {
        {"repaired copy", "T.DBF", "T.CPG", "N", false, false},
        {"lower-case code page file, in place", "T.DBF", "T.cpg", "Y", false, false},
        {"lower case, repaired copy", "t.dbf", "t.cpg", "N", false, false},
        {"mixed case like the table's, in place", "T.Dbf", "T.Cpg", "Y", false, false},
        {"read-only table, kept copy", "T.DBF", "T.cpg", "Y", true, false},
        {"with a memo file, in place", "T.DBF", "T.cpg", "Y", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        r.tableName = c.table;
        RepairRun::WriteFile(r.dataDir + "/" + c.codePage, CodePage);
        std::string table = Table();
        std::vector<std::string> data = {c.table, c.codePage};
        if (c.memo) {
            DbfBuilder b;
            b.version(0x83).field("OK", 'L', 1).field("NOTES", 'M', 10);
            b.rawRecord(" T         1").rawRecord(" X         1");
            table = b.build();
            std::string memo(512, '\0');
            memo[0] = 2;
            memo += "first\x1A\x1A";
            memo.resize(1024, '\0');
            RepairRun::WriteFile(r.dataDir + "/T.DBT", memo);
            data.push_back("T.DBT");
        }
        r.writeSettings({{"ChkLgcEr", "Y"}, {"IndCreCopy", c.inPlace}});
        r.writeTable(table);
        if (c.readOnly) {
            ASSERT_TRUE(SetPermissionBits(r.table(), 0444));
        }
        const Lines lines = r.repair();
        ASSERT_FALSE(r.engine.LastPassResult().repair.failed);

        const std::string head = StemOf(c.table) + r.stamp();
        const std::string tableExt = ExtensionOf(c.table);
        std::vector<std::string> tables = {head + tableExt, head + "_BAD" + tableExt};
        if (c.readOnly) tables.push_back(head + "_1" + tableExt);
        std::vector<std::string> expected;
        for (const std::string& written : tables) {
            const std::string copy = StemOf(written) + ExtensionOf(c.codePage);
            expected.push_back(written);
            expected.push_back(copy);
            if (c.memo) expected.push_back(StemOf(written) + ".DBT");
            EXPECT_EQ(TempDir::read(r.backupDir + "/" + copy), CodePage) << copy;
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(r.backupFiles(), expected);
        EXPECT_TRUE(Matching(lines, "CPG COPY FAILED").empty());
        std::sort(data.begin(), data.end());
        EXPECT_EQ(r.dataFiles(), data);
        EXPECT_EQ(TempDir::read(r.dataDir + "/" + c.codePage), CodePage) << "the table keeps its own";
    }
}

// Code page names already taken move every output to the next counter; one taken while the repair
// runs leaves that copy out (said), the file under that name stays as it was, and the table files
// written stay.
TEST(CodePageCopy, NamesTakenInTheBackupFolderAreNeverReplaced) {
    {
        RepairRun r;
        std::vector<std::string> earlier;
        for (const std::string& stamp : StampsFromNow(5))
            earlier.push_back(r.backupDir + "/T" + stamp + "_BAD.CPG");
        for (const std::string& path : earlier) RepairRun::WriteFile(path, "earlier");
        RepairRun::WriteFile(r.dataDir + "/T.CPG", CodePage);
        r.repair(Table(), {{"ChkLgcEr", "Y"}});
        for (const std::string& path : earlier) EXPECT_EQ(TempDir::read(path), "earlier") << path;
        EXPECT_EQ(r.engine.RepairTarget(), r.stamped("_1"));
        EXPECT_EQ(TempDir::read(StemOf(r.stamped("_1")) + ".CPG"), CodePage);
        EXPECT_EQ(TempDir::read(StemOf(r.rejected("_1")) + ".CPG"), CodePage);
    }
    for (const char* inPlace : {"N", "Y"}) {
        SCOPED_TRACE(std::string("IndCreCopy ") + inPlace);
        RepairRun r;
        RepairRun::WriteFile(r.dataDir + "/T.CPG", CodePage);
        std::string taken;
        r.opener.beforeRename([&](const std::string&, const std::string& to) {
            if (to == r.rejected()) {
                taken = StemOf(to) + ".CPG";
                RepairRun::WriteFile(taken, "another program's");
            }
            return true;
        });
        const Lines lines = r.repair(Table(), {{"ChkLgcEr", "Y"}, {"IndCreCopy", inPlace}});
        ASSERT_FALSE(taken.empty());
        EXPECT_FALSE(r.engine.LastPassResult().repair.failed);
        EXPECT_EQ(TempDir::read(taken), "another program's");
        EXPECT_EQ(Matching(lines, "CPG COPY FAILED"),
                  (std::vector<std::string>{"CPG COPY FAILED " + r.dataDir + PathSeparator() + "T.CPG AS " +
                                            taken}));
        EXPECT_EQ(r.rejects().count(), 1u);
        EXPECT_EQ(TempDir::read(StemOf(r.stamped()) + ".CPG"), CodePage)
            << "the other table file has its copy";
    }
}

// A copy that the file system refuses is said; nothing half-written stays, and the repair is done
// all the same (the table's own code page file is where it was).
TEST(CodePageCopy, FailedCopyIsSaidAndTheRepairGoesOn) {
    for (const char* inPlace : {"Y", "N"}) {
        SCOPED_TRACE(std::string("IndCreCopy ") + inPlace);
        RepairRun r;
        RepairRun::WriteFile(r.dataDir + "/T.cpg", CodePage);
        r.opener.failOpenWhen([](const std::string& path, OpenMode mode) {
            return mode == OpenMode::ReadShared && path.size() > 4 && path.substr(path.size() - 4) == ".cpg";
        });
        const Lines lines = r.repair(Table(), {{"ChkLgcEr", "Y"}, {"IndCreCopy", inPlace}});
        EXPECT_FALSE(r.engine.LastPassResult().repair.failed);
        const std::string source = r.dataDir + PathSeparator() + "T.cpg";
        const std::string head = r.backupDir + PathSeparator() + "T" + r.stamp();
        std::vector<std::string> said = Matching(lines, "CPG COPY FAILED");
        std::sort(said.begin(), said.end());
        EXPECT_EQ(said, (std::vector<std::string>{"CPG COPY FAILED " + source + " AS " + head + ".cpg",
                                                  "CPG COPY FAILED " + source + " AS " + head + "_BAD.cpg"}));
        EXPECT_EQ(r.backupFiles(),
                  (std::vector<std::string>{"T" + r.stamp() + ".DBF", "T" + r.stamp() + "_BAD.DBF"}));
        EXPECT_EQ(r.dataFiles(), (std::vector<std::string>{"T.DBF", "T.cpg"}));
    }
}

// Every copy is no more readable than the table, however open the code page file is.
TEST(CodePageCopy, CopiesAreNoMoreReadableThanTheTable) {
    if (!HasPermissionBits()) GTEST_SKIP() << "the system keeps no permission bits";
    for (const char* inPlace : {"Y", "N"}) {
        SCOPED_TRACE(std::string("IndCreCopy ") + inPlace);
        RepairRun r;
        RepairRun::WriteFile(r.dataDir + "/T.CPG", CodePage);
        ASSERT_TRUE(SetPermissionBits(r.dataDir + "/T.CPG", 0644));
        r.writeSettings({{"ChkLgcEr", "Y"}, {"IndCreCopy", inPlace}});
        r.writeTable(Table());
        ASSERT_TRUE(SetPermissionBits(r.table(), 0600));
        r.repair();
        ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
        int copies = 0;
        for (const std::string& name : r.backupFiles()) {
            if (ExtensionOf(name) != ".CPG") continue;
            ++copies;
            EXPECT_EQ(PermissionBitsOf(r.backupDir + "/" + name) & 0077u, 0u) << name;
        }
        EXPECT_EQ(copies, 2);
    }
}

}  // namespace
}  // namespace tabrelo
