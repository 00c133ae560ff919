// A repair leaves nothing for the same checks to find: the data check of a repaired copy, under
// the settings the repair ran with (the installed ones), finds no fault in the header, the
// deletion flags or any value, except a value the repair reported and kept as it was on purpose
// (where the settings keep a value rather than replace it, or no replacement exists). Over the
// sample tables, and tables of our own that a repair treats specially (the attribute table of a
// shapefile, a table with a code page file).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RepairFixture.h"
#include "settings/IniFile.h"

namespace tabrelo {
namespace {

using repair_test::RepairRun;

const std::string InstalledSettings = std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini";
const std::string Samples = std::string(TABRELO_SOURCE_DIR) + "/samples";

struct Finding {
    std::int32_t record;
    std::string field, oldValue, newValue;
    int code;
};

std::string Describe(const Finding& f) {
    return "record " + std::to_string(f.record) + " field " + f.field + " code " + std::to_string(f.code) +
           " value [" + f.oldValue + "] -> [" + f.newValue + "]";
}

// One table: repaired under the installed settings into a copy, then that copy checked.
struct RepairThenCheck {
    RepairRun r;
    std::vector<Finding> repairFindings, checkFindings;
    PassResult repair, check;
    repair_test::TableView repaired;  // the repaired copy
    std::string blankRecord;          // the blank record of its layout

    explicit RepairThenCheck(const std::string& tableName) {
        r.tableName = tableName;
        const std::string ini = r.dir.file("Tabrelo.ini");
        std::filesystem::copy_file(InstalledSettings, ini);
        // Only where the files go and how many findings are told differ from the installed file.
        IniWriteValues(ini, {{"Path", "OldDBF Path", r.backupDir},
                             {"Path", "Log Path", r.backupDir},
                             {"SETUP", "IndCreCopy", "N"},
                             {"SETUP", "NrToShowErr", "100000000"}});
    }

    void Run() {
        Engine& e = r.engine;
        e.OnFinding = [this](const FieldFinding& f) {
            repairFindings.push_back({f.Record, f.FieldName, f.OldValue, f.NewValue, f.Code});
        };
        r.repair();
        repair = e.LastPassResult();
        ASSERT_FALSE(repair.repair.failed) << repair.repair.notDoneReason;
        e.OnFinding = [this](const FieldFinding& f) {
            checkFindings.push_back({f.Record, f.FieldName, f.OldValue, f.NewValue, f.Code});
        };
        e.LoadSettings(e.IniFileName);
        ASSERT_TRUE(e.OpenDbf(e.RepairTarget()));
        check = e.CheckData();
        blankRecord = e.Header().BlankRecord;
        e.CloseDbf();
        repaired = repair_test::TableView{TempDir::read(e.RepairTarget())};
        e.OnFinding = nullptr;
    }

    // A value the repair reported and then wrote on purpose: back unchanged (the settings keep it,
    // or no replacement exists), or as the format's empty value (blanks, for a value other writers
    // leave for "missing"). Judged by value: the records of the copy need not be numbered as the
    // source's.
    bool KeptOnPurpose(const Finding& found) const {
        const auto blank = [](const std::string& value) {
            return std::all_of(value.begin(), value.end(), [](char c) { return c == ' '; });
        };
        return std::any_of(repairFindings.begin(), repairFindings.end(), [&](const Finding& reported) {
            return reported.field == found.field && reported.newValue == found.oldValue &&
                   (reported.oldValue == reported.newValue || blank(reported.newValue));
        });
    }

    // A blank record the count setting asked the repair to add (no source record behind it; the
    // check judges its blank values like any other).
    bool AddedBlank(const Finding& found) const {
        if (found.record < 1 || static_cast<std::uint32_t>(found.record) > repaired.count()) return false;
        std::string blank = blankRecord;
        blank.resize(repaired.recLen(), ' ');
        return repaired.record(static_cast<std::size_t>(found.record)) == blank;
    }

    void ExpectNothingLeftToFind() const {
        EXPECT_FALSE(check.header.fatal);
        EXPECT_EQ(check.header.errors, 0);
        EXPECT_EQ(check.header.nameErrors, 0);
        EXPECT_EQ(check.header.typeErrors, 0);
        long long faults = 0;
        for (const Finding& found : checkFindings) {
            if (found.code <= 0) continue;  // a note, no fault
            ++faults;
            if (KeptOnPurpose(found) || AddedBlank(found)) continue;
            ADD_FAILURE() << "left in the repaired copy: " << Describe(found);
        }
        EXPECT_EQ(check.records.faults, faults) << "every fault is a value's (no faulty deletion flag)";
    }
};

std::vector<std::string> SampleTables() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Samples)) {
        const std::string name = entry.path().filename().string();
        if (ExtensionOf(name) == ".DBF") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RepairCheckProperty, RepairedSampleTablesHoldNoFaultTheRepairCouldMend) {
    const std::vector<std::string> samples = SampleTables();
    ASSERT_GE(samples.size(), 5u);
    for (const std::string& name : samples) {
        SCOPED_TRACE(name);
        RepairThenCheck t(name);
        std::filesystem::copy_file(Samples + "/" + name, t.r.table());
        t.Run();
        if (::testing::Test::HasFatalFailure()) continue;
        t.ExpectNothingLeftToFind();
    }
}

void PutBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

// Faults of every kind the value checks know, in a table that a repair treats specially.
TEST(RepairCheckProperty, RepairedTablesOfOurOwnHoldNoFaultTheRepairCouldMend) {
    DbfBuilder b;
    b.field("NAME", 'C', 10).field("BORN", 'D', 8).field("AMOUNT", 'N', 6, 2).field("OK", 'L', 1);
    const std::vector<std::string> records = {
        " Anna      20240101  1.50T",
        " Bert      20231345  x.50T",     // an impossible date, letters in a number
        "*Cleo      20240101123456X",     // deleted, a number too long for its decimals, no logical
        " Dora\x01     00000000 -1.00F",  // a control byte, a date of zeros
        "?Emil                3.00 ",     // a faulty deletion flag, blank date and logical
        " Fritz     20240101******F",     // a number of stars (how some writers leave it empty)
        " Gina             0      T",     // a date of a zero (likewise), a blank number
    };
    for (const std::string& record : records) {
        ASSERT_EQ(record.size(), 26u) << record;
        b.rawRecord(record);
    }
    const std::string table = b.build();
    struct Case {
        const char* name;
        std::vector<std::string> besides;  // extensions of files written beside the table
    };
    const std::vector<Case> cases = {
        {"a plain table", {}},
        {"a table with a code page file", {".cpg"}},
        {"the attribute table of a shapefile", {".shp", ".shx"}},
    };
    std::string index(100 + 7 * 8, '\0');
    PutBigEndian32(index, 0, 9994);
    PutBigEndian32(index, 24, static_cast<std::uint32_t>(index.size() / 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairThenCheck t("T.dbf");
        t.r.writeTable(table);
        for (const std::string& extension : c.besides)
            RepairRun::WriteFile(t.r.dataDir + "/T" + extension, extension == ".shx" ? index : "1252");
        t.Run();
        if (::testing::Test::HasFatalFailure()) continue;
        t.ExpectNothingLeftToFind();
        EXPECT_FALSE(t.repairFindings.empty()) << "the table has faults to repair";
    }
}

}  // namespace
}  // namespace tabrelo
