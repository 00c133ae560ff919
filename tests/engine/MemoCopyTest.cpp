// The memo file goes with every table file a repair writes: the repaired copy, the rejected-records
// file and the backup, each under its own name with the memo extension spelled as the source's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RepairFixture.h"

namespace tabrelo {
namespace {

using repair_test::Lines;
using repair_test::RepairRun;
using repair_test::SetupKeys;

std::string Binary(std::uint32_t block) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((block >> (8 * i)) & 0xFF);
    return out;
}

// A Visual FoxPro table whose memo field points to block 8 of its .FPT; a logical field to fault.
std::string Table(const std::vector<std::string>& flags) {
    DbfBuilder b;
    b.version(0x30).field("OK", 'L', 1).field("NOTES", 'M', 4);
    for (const std::string& flag : flags) b.rawRecord(" " + flag + Binary(8));
    return b.build();
}

std::string Fpt() {
    std::string file(512, '\0');
    file[7] = 64;
    file += std::string("\0\0\0\1\0\0\0\5first", 13);
    file.resize(576, '\0');
    return file;
}

bool Said(const Lines& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(MemoCopy, RepairedAndRejectedFilesGetTheMemoFile) {
    RepairRun r;
    RepairRun::WriteFile(r.dataDir + "/T.FPT", Fpt());
    const Lines lines = r.repair(Table({"T", "X"}), {{"ChkLgcEr", "Y"}, {"NrMaxAcEr", "5"}});
    const std::string stamp = r.stamp();
    EXPECT_EQ(r.backupFiles(), (std::vector<std::string>{"T" + stamp + ".DBF", "T" + stamp + ".FPT",
                                                         "T" + stamp + "_BAD.DBF", "T" + stamp + "_BAD.FPT"}));
    EXPECT_EQ(TempDir::read(r.backupDir + "/T" + stamp + ".FPT"), Fpt());
    EXPECT_EQ(TempDir::read(r.backupDir + "/T" + stamp + "_BAD.FPT"), Fpt());
    EXPECT_TRUE(Said(lines, "MEMO WRITTEN T" + stamp + ".FPT"));
    EXPECT_TRUE(Said(lines, "MEMO WRITTEN T" + stamp + "_BAD.FPT"));
    EXPECT_EQ(r.dataFiles(), (std::vector<std::string>{"T.DBF", "T.FPT"}));
}

TEST(MemoCopy, RepairInPlaceKeepsTheMemoFileAndBacksItUp) {
    RepairRun r;
    RepairRun::WriteFile(r.dataDir + "/T.fpt", Fpt());
    const Lines lines = r.repair(Table({"T", "?"}), {{"ChkLgcEr", "Y"}, {"IndCreCopy", "Y"}});
    ASSERT_FALSE(r.engine.RepairFailed);
    const std::string stamp = r.stamp();
    EXPECT_EQ(r.backupFiles(), (std::vector<std::string>{"T" + stamp + ".DBF", "T" + stamp + ".fpt"}));
    EXPECT_EQ(r.dataFiles(), (std::vector<std::string>{"T.DBF", "T.fpt"}));
    EXPECT_EQ(TempDir::read(r.dataDir + "/T.fpt"), Fpt()) << "the repaired table points into it";
    EXPECT_EQ(TempDir::read(r.backupDir + "/T" + stamp + ".fpt"), Fpt());
    EXPECT_TRUE(Said(lines, "MEMO WRITTEN T" + stamp + ".fpt"));
}

TEST(MemoCopy, MissingMemoFileIsSaidOnceAndTheRepairGoesOn) {
    RepairRun r;
    const Lines lines = r.repair(Table({"T", "X"}), {{"ChkLgcEr", "Y"}});
    ASSERT_FALSE(r.engine.RepairFailed);
    int said = 0;
    for (const std::string& line : lines) said += line == "MEMO MISSING" ? 1 : 0;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(r.engine.ErrTotal, 1);
    EXPECT_EQ(r.backupFiles(), (std::vector<std::string>{"T" + r.stamp() + ".DBF"}));
}

}  // namespace
}  // namespace tabrelo
