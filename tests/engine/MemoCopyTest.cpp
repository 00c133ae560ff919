// The memo file goes with every table file a repair writes: the repaired copy, the rejected-records
// file and the backup, each under its own name with the memo extension spelled as the source's. A
// copy is complete or absent, never over an existing file, and a failed one is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "RepairFixture.h"
#include "platform/FileSystem.h"
#include "support/SystemFiles.h"

namespace tabrelo {
namespace {

using repair_test::Lines;
using repair_test::RepairRun;
using repair_test::StampsFromNow;

// A table with a logical field to fault and a memo field whose pointer leads to the memo's first
// block, and its memo file: dBASE III (.DBT, ASCII pointer), FoxPro 2 and Visual FoxPro (.FPT,
// ASCII or 4-byte pointer).
struct MemoTable {
    std::uint8_t version;

    bool fpt() const { return version != 0x83; }
    std::string pointer() const {
        if (version == 0x30) return std::string("\x08\0\0\0", 4);
        return fpt() ? "         8" : "         1";
    }
    // Records by their logical value: "T" is sound, "X" faulty (rejected with the fixture's codes).
    std::string table(const std::vector<std::string>& flags) const {
        DbfBuilder b;
        b.version(version).field("OK", 'L', 1).field("NOTES", 'M', static_cast<int>(pointer().size()));
        for (const std::string& flag : flags) b.rawRecord(" " + flag + pointer());
        return b.build();
    }
    std::string memo() const {
        std::string file(512, '\0');
        if (fpt()) {
            file[7] = 64;  // block size 64: block 8 starts at 512
            file += std::string("\0\0\0\1\0\0\0\5first", 13);
        } else {
            file[0] = 2;  // next free block
            file += "first\x1A\x1A";
        }
        file.resize(fpt() ? 576 : 1024, '\0');
        return file;
    }
};

const MemoTable VisualFoxPro{0x30};
const MemoTable FoxPro2{0xF5};
const MemoTable DbaseIII{0x83};

std::vector<std::string> Matching(const Lines& lines, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
}

std::string StemOf(const std::string& fileName) { return fileName.substr(0, fileName.rfind('.')); }

TEST(MemoCopy, EveryTableFileWrittenGetsTheMemoFile) {
    struct Case {
        const char* name;
        MemoTable kind;
        const char* table;
        const char* memo;
        const char* inPlace;
        bool readOnly;  // in place: the repaired table is kept as a copy beside the backup
    };
    const std::vector<Case> cases = {
        {"Visual FoxPro, repaired copy", VisualFoxPro, "T.DBF", "T.FPT", "N", false},
        {"Visual FoxPro, lower-case memo, in place", VisualFoxPro, "T.DBF", "T.fpt", "Y", false},
        {"FoxPro 2, in place", FoxPro2, "T.DBF", "T.FPT", "Y", false},
        {"dBASE III, repaired copy", DbaseIII, "T.DBF", "T.DBT", "N", false},
        {"dBASE III, lower case, in place", DbaseIII, "t.dbf", "t.dbt", "Y", false},
        {"read-only table, kept copy", VisualFoxPro, "T.DBF", "T.FPT", "Y", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        r.tableName = c.table;
        const std::string memo = c.kind.memo();
        RepairRun::WriteFile(r.dataDir + "/" + c.memo, memo);
        r.writeSettings({{"ChkLgcEr", "Y"}, {"IndCreCopy", c.inPlace}});
        r.writeTable(c.kind.table({"T", "X"}));
        if (c.readOnly) {
            ASSERT_TRUE(SetPermissionBits(r.table(), 0444));
        }
        const Lines lines = r.repair();
        ASSERT_FALSE(r.engine.LastPassResult().repair.failed);

        const std::string head = StemOf(c.table) + r.stamp();
        const std::string tableExt = ExtensionOf(c.table);
        const std::string memoExt = ExtensionOf(c.memo);
        // Written in this order: backup, rejected-records file, repaired copy (or kept copy).
        std::vector<std::string> tables = {head + tableExt, head + "_BAD" + tableExt};
        if (c.readOnly) tables.push_back(head + "_1" + tableExt);
        std::vector<std::string> expected, said;
        for (const std::string& table : tables) {
            const std::string copy = StemOf(table) + memoExt;
            expected.push_back(table);
            expected.push_back(copy);
            said.push_back("MEMO WRITTEN " + copy);
            EXPECT_EQ(TempDir::read(r.backupDir + "/" + copy), memo) << copy;
        }
        if (std::string(c.inPlace) == "N") std::swap(said[0], said[1]);  // the repaired copy comes last
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(r.backupFiles(), expected);
        EXPECT_EQ(Matching(lines, "MEMO WRITTEN"), said);
        std::vector<std::string> data = {c.table, c.memo};
        std::sort(data.begin(), data.end());
        EXPECT_EQ(r.dataFiles(), data);
        EXPECT_EQ(TempDir::read(r.dataDir + "/" + c.memo), memo) << "the repaired table points into it";
    }
}

// Only a table with memo fields takes a memo file along; one without its memo file is said once
// and repaired all the same.
TEST(MemoCopy, MemoFileGoesOnlyWithATableThatHasMemoFields) {
    struct Case {
        const char* name;
        bool memoField;
        bool memoFile;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {"memo field without memo file", true, false, {"MEMO MISSING"}},
        {"memo file beside a table without memo field", false, true, {}},
    };
    for (const Case& c : cases) {
        for (const char* inPlace : {"Y", "N"}) {
            SCOPED_TRACE(std::string(c.name) + " IndCreCopy " + inPlace);
            RepairRun r;
            if (c.memoFile) RepairRun::WriteFile(r.dataDir + "/T.FPT", VisualFoxPro.memo());
            DbfBuilder plain;
            plain.version(0x30).field("OK", 'L', 1).rawRecord(" T").rawRecord(" X");
            const std::string table = c.memoField ? VisualFoxPro.table({"T", "X"}) : plain.build();
            const Lines lines = r.repair(table, {{"ChkLgcEr", "Y"}, {"IndCreCopy", inPlace}});
            ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
            EXPECT_EQ(Matching(lines, "MEMO"), c.said);
            EXPECT_EQ(r.engine.LastPassResult().records.faults, 1);
            EXPECT_EQ(r.rejects().count(), 1u);
            const std::string head = "T" + r.stamp();
            EXPECT_EQ(r.backupFiles(), (std::vector<std::string>{head + ".DBF", head + "_BAD.DBF"}));
        }
    }
}

// Memo names already taken move every output to the next counter; a memo name taken while the
// repair runs leaves that copy out (said), and the file under that name stays as it was.
TEST(MemoCopy, NamesTakenInTheBackupFolderAreNeverReplaced) {
    RepairRun before;
    std::vector<std::string> earlier;
    for (const std::string& stamp : StampsFromNow(5)) {
        earlier.push_back(before.backupDir + "/T" + stamp + ".FPT");
        earlier.push_back(before.backupDir + "/T" + stamp + "_BAD.FPT");
    }
    for (const std::string& path : earlier) RepairRun::WriteFile(path, "earlier");
    RepairRun::WriteFile(before.dataDir + "/T.FPT", VisualFoxPro.memo());
    const Lines beforeLines = before.repair(VisualFoxPro.table({"T", "X"}), {{"ChkLgcEr", "Y"}});
    for (const std::string& path : earlier) EXPECT_EQ(TempDir::read(path), "earlier") << path;
    EXPECT_EQ(before.engine.RepairTarget(), before.stamped("_1"));
    EXPECT_EQ(before.engine.LastPassResult().repair.rejectPath, before.rejected("_1"));
    EXPECT_EQ(Matching(beforeLines, "MEMO WRITTEN").size(), 2u);
    EXPECT_EQ(TempDir::read(before.backupDir + "/T" + before.stamp() + "_1.FPT"), VisualFoxPro.memo());

    struct Case {
        const char* name;
        const char* inPlace;
        bool rejected;  // the memo name of the rejected-records file is taken, else the stamped one's
        const char* said;
    };
    const std::vector<Case> cases = {
        {"repaired copy's memo name", "N", false, "MEMO COPY FAILED"},
        {"rejected-records file's memo name", "N", true, "MEMO COPY FAILED"},
        {"backup's memo name", "Y", false, "COPY FAILED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRun r;
        const std::string memo = VisualFoxPro.memo();
        const std::string table = VisualFoxPro.table({"T", "X"});
        RepairRun::WriteFile(r.dataDir + "/T.FPT", memo);
        std::string taken;
        // Another program takes the memo name just as the table file gets its final name.
        r.opener.beforeRename([&](const std::string&, const std::string& to) {
            if (to == (c.rejected ? r.rejected() : r.stamped())) {
                taken = StemOf(to) + ".FPT";
                RepairRun::WriteFile(taken, "another program's");
            }
            return true;
        });
        const Lines lines = r.repair(table, {{"ChkLgcEr", "Y"}, {"IndCreCopy", c.inPlace}});
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(TempDir::read(taken), "another program's");
        EXPECT_EQ(Matching(lines, c.said), (std::vector<std::string>{std::string(c.said) + " " + r.dataDir +
                                                                     PathSeparator() + "T.FPT AS " + taken}));
        EXPECT_EQ(TempDir::read(r.dataDir + "/T.FPT"), memo);
        if (std::string(c.inPlace) == "Y") {
            // A backup without its memo file is no backup: it goes again, the table is not touched.
            EXPECT_TRUE(r.engine.LastPassResult().repair.failed);
            EXPECT_EQ(TempDir::read(r.table()), table);
            EXPECT_EQ(r.backupFiles(), std::vector<std::string>{FileNameOf(taken)});
        } else {
            EXPECT_FALSE(r.engine.LastPassResult().repair.failed);
            EXPECT_EQ(Matching(lines, "MEMO WRITTEN").size(), 1u);
            EXPECT_EQ(r.backupFiles().size(), 4u)
                << "both table files, one memo copy, the other program's file";
        }
    }
}

// A memo copy that fails through the file system (source unreadable, no file in the backup folder)
// is said; nothing half-written stays, the user's files are as they were, and the table files
// written stay (a repair in place does not start without the backup's memo file).
TEST(MemoCopy, FailedCopyIsSaidAndNothingIsLost) {
    struct Case {
        const char* name;
        std::function<bool(const std::string& path, OpenMode mode)> refuse;
    };
    const std::vector<Case> cases = {
        {"memo file cannot be read",
         [](const std::string& path, OpenMode mode) {
             return mode == OpenMode::ReadShared && path.size() > 4 && path.substr(path.size() - 4) == ".FPT";
         }},
        {"backup folder refuses the memo copy",
         [](const std::string& path, OpenMode mode) {
             return mode == OpenMode::CreatePrivate && path.find(".FPT.") != std::string::npos;
         }},
    };
    for (const Case& c : cases) {
        for (const char* inPlace : {"Y", "N"}) {
            SCOPED_TRACE(std::string(c.name) + " IndCreCopy " + inPlace);
            RepairRun r;
            const std::string memo = VisualFoxPro.memo();
            const std::string table = VisualFoxPro.table({"T", "X"});
            RepairRun::WriteFile(r.dataDir + "/T.FPT", memo);
            r.opener.failOpenWhen(c.refuse);
            const Lines lines = r.repair(table, {{"ChkLgcEr", "Y"}, {"IndCreCopy", inPlace}});
            const std::string head = r.backupDir + PathSeparator() + "T" + r.stamp();
            EXPECT_EQ(TempDir::read(r.dataDir + "/T.FPT"), memo);
            EXPECT_EQ(r.dataFiles(), (std::vector<std::string>{"T.DBF", "T.FPT"}));
            EXPECT_TRUE(Matching(lines, "MEMO WRITTEN").empty());
            if (std::string(inPlace) == "Y") {
                EXPECT_TRUE(r.engine.LastPassResult().repair.failed);
                EXPECT_EQ(Matching(lines, "COPY FAILED"),
                          (std::vector<std::string>{"COPY FAILED " + r.dataDir + PathSeparator() +
                                                    "T.FPT AS " + head + ".FPT"}));
                EXPECT_EQ(TempDir::read(r.table()), table);
                EXPECT_EQ(r.backupFiles(), std::vector<std::string>{});
            } else {
                EXPECT_FALSE(r.engine.LastPassResult().repair.failed);
                EXPECT_EQ(
                    Matching(lines, "MEMO COPY FAILED"),
                    (std::vector<std::string>{
                        "MEMO COPY FAILED " + r.dataDir + PathSeparator() + "T.FPT AS " + head + "_BAD.FPT",
                        "MEMO COPY FAILED " + r.dataDir + PathSeparator() + "T.FPT AS " + head + ".FPT"}));
                EXPECT_EQ(r.repaired().count(), 1u);
                EXPECT_EQ(r.rejects().count(), 1u);
                EXPECT_EQ(r.backupFiles(),
                          (std::vector<std::string>{"T" + r.stamp() + ".DBF", "T" + r.stamp() + "_BAD.DBF"}));
            }
        }
    }
}

}  // namespace
}  // namespace tabrelo
