// Windows: tables under UTF-16 names, tables other programs hold, and stamped names on a file
// system that does not tell letter cases apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/RepairNames.h"
#include "platform/ByteStream.h"
#include "platform/Utf8Path.h"
#include "support/DbfBuilder.h"
#include "support/TempDir.h"
#include "support/WindowsHandles.h"

namespace tabrelo {
namespace {

std::string SmallTable() { return DbfBuilder().field("NAME", 'C', 10).record({"Ann"}).build(); }

TEST(WindowsTables, TableUnderAUtf16NameOpens) {
    TempDir dir;
    const std::string folder = dir.path() + "\\Daten\\M\xC3\xBCller\\";
    ASSERT_TRUE(std::filesystem::create_directories(Utf8Path(folder)));
    dir.write(
        "Daten/M\xC3\xBCller/\xC3\x9C"
        "bersicht.DBF",
        SmallTable());
    Engine engine(dir.path() + "\\");
    EXPECT_TRUE(engine.OpenDbf(folder + "\xC3\x9C"
                                        "bersicht.DBF"));
    EXPECT_EQ(engine.LastOpenResult(), 0);
    EXPECT_TRUE(engine.IsFileOpen());
}

// Others reading and writing the table do not stop a check; a program holding it exclusively does,
// and the open reports the file as one that cannot be opened.
TEST(WindowsTables, ExclusiveHolderMakesTheTableOneThatCannotBeOpened) {
    TempDir dir;
    const std::string table = dir.write("T.DBF", SmallTable());
    {
        const HeldFile sharing(table, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(sharing.held());
        Engine engine(dir.path() + "\\");
        EXPECT_TRUE(engine.OpenDbf(table));
        EXPECT_EQ(engine.LastOpenResult(), 0);
    }
    const HeldFile exclusive(table, GENERIC_READ | GENERIC_WRITE, 0);
    ASSERT_TRUE(exclusive.held());
    Engine engine(dir.path() + "\\");
    EXPECT_FALSE(engine.OpenDbf(table));
    EXPECT_EQ(engine.LastOpenResult(), 2);
    EXPECT_FALSE(engine.IsFileOpen());
}

// "orders_261212_053734.dbf" and "ORDERS_261212_053734.DBF" are one file here: the counter moves
// on rather than write over an earlier backup.
TEST(WindowsTables, StampedNamesTakenInAnyLetterCase) {
    TempDir dir;
    const std::string folder = dir.path() + "\\";
    dir.write("orders_261212_053734.dbf", "earlier backup");
    FileOpener& fs = DefaultFileOpener();
    EXPECT_TRUE(fs.exists(folder + "ORDERS_261212_053734.DBF"));
    EXPECT_EQ(FirstFreeCounter(fs, folder, "ORDERS.DBF", "_261212_053734"), 1);
    dir.write("ORDERS_261212_053734_bad_1.dbf", "earlier rejects");
    EXPECT_EQ(FirstFreeCounter(fs, folder, "ORDERS.DBF", "_261212_053734"), 2);
}

}  // namespace
}  // namespace tabrelo
