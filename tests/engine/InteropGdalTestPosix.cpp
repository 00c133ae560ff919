// A GIS reader (GDAL's ogr2ogr) reads what the repair wrote as the source meant it: the text of a
// cp1252 table through the code page file copied beside the repaired copy, and a shapefile whose
// attribute table was repaired in place with every feature on its own shape (dbfread too reads
// every record of it). Skipped where
// ogr2ogr is not installed (Debian package gdal-bin; scripts/test installs it).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RepairFixture.h"
#include "platform/Text.h"
#include "support/SystemFiles.h"

namespace tabrelo {
namespace {

using repair_test::RepairRun;
using repair_test::SetupKeys;
using repair_test::TableView;

const std::string DbfreadScript = std::string(TABRELO_SOURCE_DIR) + "/tests/engine/interop_read_dbf.py";

bool HaveOgr2ogr() {
    static const bool found = RunCommandLine("ogr2ogr --version >/dev/null 2>&1") == 0;
    return found;
}

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    pclose(pipe);
    return out;
}

// The rows GDAL reads from a table or shapefile, as CSV lines (a header line first; geometry as WKT).
std::vector<std::string> GdalRows(const std::string& path) {
    const std::string csv =
        Output("ogr2ogr -f CSV /vsistdout/ " + ShellQuoted(path) + " -lco GEOMETRY=AS_WKT 2>/dev/null");
    std::vector<std::string> rows;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
    }
    return rows;
}

// Cp1252 bytes of text with letters beyond ASCII, and the same text in UTF-8.
const std::string Cp1252Text = "Caf\xE9 \x80 \xFC";
const std::string Utf8Text = "Caf\xC3\xA9 \xE2\x82\xAC \xC3\xBC";

TEST(InteropGdal, CodePageFileBesideTheRepairedCopyGivesTheTextItsCodePage) {
    if (!HaveOgr2ogr()) GTEST_SKIP() << "ogr2ogr is not installed (Debian package gdal-bin)";
    RepairRun r;
    RepairRun::WriteFile(r.dataDir + "/T.cpg", "1252");
    DbfBuilder b;
    b.field("NAME", 'C', 20).field("OK", 'L', 1);
    std::string name = Cp1252Text;
    name.resize(20, ' ');
    b.rawRecord(" " + name + "X").rawRecord(" " + std::string(20, 'A') + "T");
    r.repair(b.build(), {{"ChkLgcEr", "Y"}, {"NrMaxAcEr", "9"}});
    ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
    const std::string repaired = r.engine.RepairTarget();
    const std::vector<std::string> rows = GdalRows(repaired);
    ASSERT_EQ(rows.size(), 3u) << "a header and both records";
    EXPECT_EQ(rows[1].rfind(Utf8Text, 0), 0u) << rows[1];
    // Without the code page file beside it GDAL reads other characters: the copy is what matters.
    const std::string alone = r.dir.path() + "/ALONE.DBF";
    std::filesystem::copy_file(repaired, alone);
    const std::vector<std::string> without = GdalRows(alone);
    ASSERT_EQ(without.size(), 3u);
    EXPECT_NE(without[1].rfind(Utf8Text, 0), 0u) << without[1];
}

// Offset of field `name` in a record (deletion flag at 0), by the table's descriptors.
std::size_t FieldOffset(const std::string& table, const std::string& name) {
    std::size_t offset = 1;
    for (std::size_t at = 32; at + 32 <= table.size() && table[at] != '\x0D'; at += 32) {
        if (table.compare(at, name.size(), name) == 0 && table[at + name.size()] == '\0') return offset;
        offset += static_cast<unsigned char>(table[at + 16]);
    }
    return std::string::npos;
}

TEST(InteropGdal, ShapefileRepairedInPlaceKeepsEveryFeatureOnItsShape) {
    if (!HaveOgr2ogr()) GTEST_SKIP() << "ogr2ogr is not installed (Debian package gdal-bin)";
    RepairRun r;
    r.tableName = "T.dbf";
    const std::string csv = r.dir.path() + "/points.csv";
    RepairRun::WriteFile(csv,
                         "id,name,born,amount,x,y\n"
                         "1,Anna,2020-01-02,12.5,1,2\n"
                         "2,Bert,2021-03-04,7.25,3,4\n"
                         "3,Cleo,2022-05-06,3,5,6\n"
                         "4,Dora,2023-07-08,4.5,7,8\n"
                         "5,Emil,2024-09-10,1,9,10\n");
    ASSERT_EQ(RunCommandLine("ogr2ogr -f 'ESRI Shapefile' " + ShellQuoted(r.dataDir + "/T.shp") + " " +
                             ShellQuoted(csv) +
                             " -oo X_POSSIBLE_NAMES=x -oo Y_POSSIBLE_NAMES=y -oo AUTODETECT_TYPE=YES"
                             " >/dev/null 2>&1"),
              0);
    // Damage: an impossible date in record 2, letters in a number of record 4, record 5 deleted.
    std::string table = TempDir::read(r.table());
    TableView view{table};
    const auto at = [&](std::size_t k, const std::string& field) {
        return view.hdrLen() + (k - 1) * view.recLen() + FieldOffset(table, field);
    };
    ASSERT_NE(FieldOffset(table, "born"), std::string::npos);
    ASSERT_NE(FieldOffset(table, "amount"), std::string::npos);
    table.replace(at(2, "born"), 8, "20211345");
    table.replace(at(4, "amount"), 3, "1x2");
    table[view.hdrLen() + 4 * view.recLen()] = '*';
    RepairRun::WriteFile(r.table(), table);
    const std::vector<std::string> before = GdalRows(r.dataDir + "/T.shp");
    ASSERT_EQ(before.size(), 5u) << "a header and the four records GDAL takes (the deleted one it skips)";

    // Settings under which records 2 and 4 are rejected and record 5 left out in any other table.
    const SetupKeys setup = {{"ChkDtErr", "Y"}, {"ChkNmErr", "Y"},   {"NrMaxAcEr", "1"},
                             {"InclRDel", "N"}, {"ExclDelRec", "Y"}, {"IndCreCopy", "Y"}};
    r.writeSettings(setup);
    r.repair();
    ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
    ASSERT_FALSE(r.engine.LastPassResult().repair.tableLeftAsItWas);
    EXPECT_EQ(TableView{TempDir::read(r.table())}.count(), 5u) << "one record per shape";
    EXPECT_TRUE(r.engine.LastPassResult().repair.rejectPath.empty());

    const std::vector<std::string> after = GdalRows(r.dataDir + "/T.shp");
    ASSERT_EQ(after.size(), before.size());
    // The repair writes field names in capitals.
    EXPECT_TRUE(SameIgnoringAsciiCase(after[0], before[0])) << after[0];
    for (std::size_t i = 1; i < after.size(); ++i) {
        SCOPED_TRACE(before[i]);
        // Geometry, id and name of each feature as before; the damaged values (Bert's, Dora's)
        // repaired, every other value as it was.
        const std::size_t nameEnd = before[i].find(',', before[i].find(',', before[i].find("\",") + 2) + 1);
        EXPECT_EQ(after[i].substr(0, nameEnd), before[i].substr(0, nameEnd)) << after[i];
        const bool damaged =
            before[i].find("Bert") != std::string::npos || before[i].find("Dora") != std::string::npos;
        EXPECT_EQ(after[i] == before[i], !damaged) << after[i];
    }

    // dbfread, which reads the table alone, finds the same five records: four live, one deleted.
    if (RunCommandLine("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 with dbfread is not installed (Debian package python3-dbfread)";
    const std::string json =
        Output("/usr/bin/python3 " + ShellQuoted(DbfreadScript) + " " + ShellQuoted(r.table()));
    EXPECT_EQ(json.rfind("{\"count\":5,", 0), 0u) << json;
    const std::size_t deleted = json.find("\"deleted\":");
    ASSERT_NE(deleted, std::string::npos) << json;
    for (const char* name : {"Anna", "Bert", "Cleo", "Dora"}) EXPECT_LT(json.find(name), deleted) << name;
    EXPECT_GT(json.find("Emil"), deleted) << json;
}

}  // namespace
}  // namespace tabrelo
