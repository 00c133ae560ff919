// The attribute table of a shapefile (a .shp and a .shx beside the table) keeps one record per
// shape through a repair: record N stays record N, deleted records too, none is rejected for its
// errors (its values are repaired in place), records past the last shape go to the rejected-records
// file, shapes without a record get a blank one, and the report says so. The shape count comes
// from the .shx only when it is a sound index file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RepairFixture.h"
#include "engine/ShapeTable.h"
#include "platform/FileSystem.h"

namespace tabrelo {
namespace {

using repair_test::Lines;
using repair_test::RepairRun;
using repair_test::SetupKeys;

void PutBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

// A shape index of `shapes` entries: file code 9994, its own length in 16-bit words.
std::string ShapeIndex(std::uint32_t shapes) {
    std::string bytes(100 + 8 * static_cast<std::size_t>(shapes), '\0');
    PutBigEndian32(bytes, 0, 9994);
    PutBigEndian32(bytes, 24, static_cast<std::uint32_t>(bytes.size() / 2));
    return bytes;
}

TEST(ShapeTable, ShapeCountComesOnlyFromASoundIndexFile) {
    struct Case {
        const char* name;
        std::string index;
        std::int64_t shapes;  // -1: no count
    };
    std::string wrongCode = ShapeIndex(3);
    PutBigEndian32(wrongCode, 0, 9995);
    std::string lengthDisagrees = ShapeIndex(3);
    PutBigEndian32(lengthDisagrees, 24, (100 + 8 * 4) / 2);
    std::string partEntry = ShapeIndex(3) + "four";
    PutBigEndian32(partEntry, 24, static_cast<std::uint32_t>(partEntry.size() / 2));
    std::string huge = ShapeIndex(0);
    PutBigEndian32(huge, 24, 0xFFFFFFFFu);
    const std::vector<Case> cases = {
        {"no shapes", ShapeIndex(0), 0},
        {"three shapes", ShapeIndex(3), 3},
        {"empty file", "", -1},
        {"header cut short", ShapeIndex(0).substr(0, 99), -1},
        {"not a shape index", wrongCode, -1},
        {"header states another length", lengthDisagrees, -1},
        {"part of an entry", partEntry, -1},
        {"header states a length far past the file", huge, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* header = reinterpret_cast<const unsigned char*>(c.index.data());
        EXPECT_EQ(ShapeCountOfIndex(static_cast<std::int64_t>(c.index.size()), header, c.index.size()),
                  c.shapes);
        RepairRun r;
        RepairRun::WriteFile(r.dataDir + "/T.SHP", "shapes");
        RepairRun::WriteFile(r.dataDir + "/T.SHX", c.index);
        const ShapeTableFacts found = FindShapeTable(r.opener, r.table());
        EXPECT_TRUE(found.Found);
        EXPECT_EQ(found.Counted, c.shapes >= 0);
        EXPECT_EQ(found.Counted ? found.Shapes : -1, c.shapes);
    }
    // Counts past what a table can hold are no count either.
    std::string many(100, '\0');
    PutBigEndian32(many, 0, 9994);
    const std::int64_t length = 100 + 8 * (std::int64_t{INT32_MAX} + 1);
    PutBigEndian32(many, 24, static_cast<std::uint32_t>(length / 2));
    EXPECT_EQ(ShapeCountOfIndex(length, reinterpret_cast<const unsigned char*>(many.data()), many.size()),
              -1);
}

// Records by deletion flag and first letter of the name; "  " is a blank record.
std::vector<std::string> FlagsAndNames(const repair_test::TableView& table) {
    std::vector<std::string> out;
    for (const std::string& record : table.records()) out.push_back(record.substr(0, 2));
    return out;
}

TEST(ShapeTable, RepairKeepsOneRecordPerShape) {
    struct Case {
        const char* name;
        std::int64_t shapes;  // -1: an index that gives no count
        bool shapesFile;      // the .shp beside the table
        SetupKeys setup;
        std::uint32_t headerCount;  // 0: the records written
        std::vector<std::string> repaired;
        std::vector<std::string> rejected;
        std::vector<std::string> said;  // lines the report holds (SHAPES names the index)
    };
    const SetupKeys leaveOut = {{"InclRDel", "N"}, {"ExclDelRec", "Y"}};
    const std::vector<Case> cases = {
        {"as many records as shapes",
         3,
         true,
         leaveOut,
         0,
         {" A", "*B", " C"},
         {},
         {"SHAPES", "REC 3", "SUM 1 MAX 7 KEPT FOR SHAPE 5", "REJECTED 0", "KEPT FOR SHAPES 1",
          "LEFT OUT 0"}},
        {"more records than shapes",
         2,
         true,
         leaveOut,
         0,
         {" A", "*B"},
         {" C         X"},
         {"SHAPES", "SHAPELESS 3 TO 3", "REJECTED 1", "KEPT FOR SHAPES 0"}},
        {"fewer records than shapes",
         5,
         true,
         leaveOut,
         0,
         {" A", "*B", " C", "  ", "  "},
         {},
         {"SHAPES", "BLANK FOR SHAPES 2", "WRITTEN 5 FROM 1 TO 3"}},
        {"header counts more records than the file holds",
         3,
         true,
         {{"ChkCQntRec", "0"}},
         5,
         {" A", "*B", " C"},
         {},
         {"SHAPES"}},
        {"header counts fewer records than the file holds",
         3,
         true,
         {{"ChkCQntRec", "0"}},
         2,
         {" A", "*B", " C"},
         {},
         {"SHAPES"}},
        {"index without a count",
         -1,
         true,
         leaveOut,
         0,
         {" A", "*B", " C"},
         {},
         {"NO SHAPE COUNT", "REJECTED 0", "KEPT FOR SHAPES 1"}},
        {"index without its shapes: a table like any other",
         3,
         false,
         leaveOut,
         0,
         {" A"},
         {" C         X"},
         {"REJECTED 1", "LEFT OUT 1"}},
    };
    for (const Case& c : cases) {
        for (const char* inPlace : {"N", "Y"}) {
            SCOPED_TRACE(std::string(c.name) + ", IndCreCopy " + inPlace);
            RepairRun r;
            DbfBuilder b;
            b.field("NAME", 'C', 10).field("OK", 'L', 1);
            b.rawRecord(" A         T").rawRecord("*B         T").rawRecord(" C         X");
            if (c.headerCount > 0) b.recordCount(c.headerCount);
            const std::string shx = r.dataDir + PathSeparator() + "T.SHX";
            if (c.shapesFile) RepairRun::WriteFile(r.dataDir + "/T.SHP", "shapes");
            std::string index = ShapeIndex(static_cast<std::uint32_t>(c.shapes < 0 ? 3 : c.shapes));
            if (c.shapes < 0) index += "x";
            RepairRun::WriteFile(shx, index);
            SetupKeys setup = c.setup;
            setup.push_back({"ChkLgcEr", "Y"});
            setup.push_back({"IndCreCopy", inPlace});
            const Lines lines = r.repair(b.build(), setup);
            ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
            const repair_test::TableView repaired =
                std::string(inPlace) == "Y" ? repair_test::TableView{TempDir::read(r.table())} : r.repaired();
            EXPECT_EQ(FlagsAndNames(repaired), c.repaired);
            EXPECT_EQ(repaired.bytes.size(), repaired.expectedSize());
            for (const std::string& record : repaired.records())
                EXPECT_NE(record.back(), 'X') << "repaired in place";
            EXPECT_EQ(r.engine.LastPassResult().repair.rejected, static_cast<long long>(c.rejected.size()));
            if (c.rejected.empty()) {
                EXPECT_TRUE(r.engine.LastPassResult().repair.rejectPath.empty());
            } else {
                EXPECT_EQ(r.rejects().records(), c.rejected);
            }
            for (const std::string& line : c.said) {
                const std::string expected = line == "SHAPES"
                                                 ? "SHAPES " + shx + " " + std::to_string(c.shapes)
                                             : line == "NO SHAPE COUNT" ? "NO SHAPE COUNT " + shx
                                                                        : line;
                const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& said) {
                    return said.find(expected) != std::string::npos;
                });
                EXPECT_TRUE(found) << expected;
            }
            if (!c.shapesFile) {
                for (const std::string& said : lines)
                    EXPECT_EQ(said.find("SHAPE"), std::string::npos) << said;
            }
        }
    }
}

// A walk that ends early (a stop, the error limit) adds no blank records for the shapes it did not
// reach: they would stand after records of other shapes.
TEST(ShapeTable, EarlyEndAddsNoBlankRecords) {
    RepairRun r;
    RepairRun::WriteFile(r.dataDir + "/T.SHP", "shapes");
    RepairRun::WriteFile(r.dataDir + "/T.SHX", ShapeIndex(5));
    DbfBuilder b;
    b.field("NAME", 'C', 10).field("OK", 'L', 1);
    b.rawRecord(" A         X").rawRecord(" B         X").rawRecord(" C         T");
    const Lines lines = r.repair(b.build(), {{"ChkLgcEr", "Y"}, {"NrToAllowErr", "0"}});
    ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TOO MANY"), 1);
    EXPECT_EQ(FlagsAndNames(r.repaired()), (std::vector<std::string>{" A"}));
}

// The data check foresees what the repair does with the table: no record left out for its errors,
// no deleted record left out, the table named as a shapefile's.
TEST(ShapeTable, DataCheckForeseesThatTheRepairKeepsEveryRecord) {
    for (const bool shapesFile : {true, false}) {
        SCOPED_TRACE(shapesFile ? "shapefile" : "a .shx without its .shp");
        RepairRun r;
        if (shapesFile) RepairRun::WriteFile(r.dataDir + "/T.SHP", "shapes");
        RepairRun::WriteFile(r.dataDir + "/T.SHX", ShapeIndex(3));
        r.writeSettings({{"ChkLgcEr", "Y"}, {"InclRDel", "N"}, {"ExclDelRec", "Y"}});
        DbfBuilder b;
        b.field("NAME", 'C', 10).field("OK", 'L', 1);
        b.rawRecord(" A         T").rawRecord("*B         T").rawRecord(" C         X");
        r.writeTable(b.build());
        Engine& e = r.engine;
        e.IniFileName = r.dir.file("Tabrelo.ini");
        e.LoadSettings(e.IniFileName);
        ASSERT_TRUE(e.OpenDbf(r.table()));
        ChangeOutputs(e, [&](EngineOutputs& o) { o.ParsCmpG = &r.sink; });
        const PassResult result = e.CheckData();
        EXPECT_EQ(result.records.overAcceptedCode, shapesFile ? 0 : 1);
        EXPECT_EQ(result.records.deletedLeftOut, shapesFile ? 0 : 1);
        const Lines& lines = r.sink.lines;
        const auto says = [&](const std::string& text) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        EXPECT_EQ(says("SHAPES " + r.dataDir + PathSeparator() + "T.SHX 3"), shapesFile);
        EXPECT_EQ(says("KEPT FOR SHAPE 5"), shapesFile);
    }
}

// A shapefile's names in lower case, as GIS programs often write them, are found like the memo file.
TEST(ShapeTable, LowerCaseNamesAreFound) {
    RepairRun r;
    r.tableName = "t.dbf";
    RepairRun::WriteFile(r.dataDir + "/t.shp", "shapes");
    RepairRun::WriteFile(r.dataDir + "/t.shx", ShapeIndex(2));
    DbfBuilder b;
    b.field("NAME", 'C', 10).field("OK", 'L', 1).rawRecord(" A         X").rawRecord(" B         T");
    r.repair(b.build(), {{"ChkLgcEr", "Y"}});
    EXPECT_EQ(r.repaired().count(), 2u);
    EXPECT_TRUE(r.engine.LastPassResult().repair.rejectPath.empty());
}

}  // namespace
}  // namespace tabrelo
