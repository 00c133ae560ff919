// The recoding table file: its preparation, the correction before a row is stored, Table3.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "commands/DbfDataSet.h"
#include "commands/RecodingTable.h"
#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/FailingFileOpener.h"
#include "support/IniBuilder.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

// Two uppercase hexadecimal digits of n, for n in 0..255. For example, 200 gives "C8".
std::string Hex2(int n) {
    static const char* digits = "0123456789ABCDEF";
    return {digits[n >> 4], digits[n & 15]};
}

// A recoding table of `rows` rows; row n gets `newValue(n)` as NEW_VAL and junk in the derived fields.
std::string RecodingFile(int rows, const std::function<std::string(int)>& newValue) {
    // The same four-field layout as the real table, with NEW_VAL two characters wide. S1, OLD_VAL
    // and S2 hold junk, so the tests can see the preparation rewrite them.
    DbfBuilder builder;
    builder.field("S1", 'C', 1).field("OLD_VAL", 'C', 2).field("S2", 'C', 1).field("NEW_VAL", 'C', 2);
    for (int n = 0; n < rows; ++n) builder.record({"x", "zz", "y", newValue(n)});
    return builder.build();
}

struct Row {
    std::string s1, oldVal, s2, newVal;
};

// The order from directory_iterator is unspecified, so callers compare only against an empty list
// or a single name.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Opens a fresh data set and walks it with First/Next until either returns false. EXPECT rather
// than ASSERT is used because the helper returns a value.
std::vector<Row> ReadRows(const std::string& path) {
    DbfDataSet table;
    EXPECT_TRUE(table.Open(path));
    std::vector<Row> rows;
    for (bool has = table.First(); has; has = table.Next())
        rows.push_back({table.FieldByName("S1"), table.FieldByName("OLD_VAL"), table.FieldByName("S2"),
                        table.FieldByName("NEW_VAL")});
    return rows;
}

// The text is trimmed, uppercased, and a single digit gets a leading zero. Empty text gives "00".
// Anything that is not one or two hexadecimal digits, such as "G1", "1 2" or "zz", gives the
// fallback.
TEST(TstFrmHex, NormalisesOrFallsBack) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {{"a", "0A"},   {" 4f ", "4F"}, {"", "00"},  {"G1", "41"},
                 {"1 2", "41"}, {"ff", "FF"},   {"zz", "41"}};
    for (const auto& c : cases) EXPECT_EQ(TstFrm_Hex(c.text, "41"), c.expected) << c.text;
}

TEST(PrepareRecodingTable, CreatesAMissingTableWith256IdentityRows) {
    TempDir dir;
    DbfDataSet table;
    // A missing file is created with one row per code 0..255.
    EXPECT_EQ(PrepareRecodingTable(table, dir.file("TR_TAB.DBF")), RecodingTableStatus::Created);
    table.Close();
    const auto rows = ReadRows(dir.file("TR_TAB.DBF"));
    ASSERT_EQ(rows.size(), 256u);
    for (int n : {0, 31, 32, 65, 255}) {
        EXPECT_EQ(rows[n].oldVal, Hex2(n));
        EXPECT_EQ(rows[n].newVal, Hex2(n));
        // Codes 0..31 show a blank. Any other code shows its own character, so row 65 shows "A".
        const std::string shown = n <= 31 ? " " : std::string(1, static_cast<char>(n));
        EXPECT_EQ(rows[n].s1, shown);
        EXPECT_EQ(rows[n].s2, shown);
    }
}

// Against the existing ten rows, OLD_VAL, S1 and S2 are rebuilt from the row position. NEW_VAL is
// corrected with the row's own code as fallback, so "QQ" in row 5 becomes "05". Rows 10..255 are
// appended as identities.
TEST(PrepareRecodingTable, RewritesDerivedFieldsCorrectsCodesAndAppendsMissingRows) {
    TempDir dir;
    const std::string path = dir.write("TR_TAB.DBF", RecodingFile(10, [](int n) {
                                           if (n == 5) return std::string("QQ");  // not hexadecimal
                                           if (n == 2) return std::string("a");   // one digit
                                           return n == 3 ? std::string("41") : Hex2(n);
                                       }));
    DbfDataSet table;
    EXPECT_EQ(PrepareRecodingTable(table, path), RecodingTableStatus::Ready);
    table.Close();
    const auto rows = ReadRows(path);
    ASSERT_EQ(rows.size(), 256u);
    EXPECT_EQ(rows[5].newVal, "05");
    EXPECT_EQ(rows[2].newVal, "0A");
    // S2 follows the corrected NEW_VAL: 0A is 10, which is 31 or less, so it shows a blank.
    EXPECT_EQ(rows[2].s2, " ");  // code 10 shows a blank
    EXPECT_EQ(rows[3].newVal, "41");
    EXPECT_EQ(rows[3].s2, "A");
    EXPECT_EQ(rows[3].oldVal, "03");  // rewritten from the position
    EXPECT_EQ(rows[3].s1, " ");
    EXPECT_EQ(rows[200].newVal, "C8");
    EXPECT_EQ(rows[200].s1, std::string(1, static_cast<char>(200)));
}

TEST(PrepareRecodingTable, RefusesATableItCannotUse) {
    TempDir dir;
    DbfDataSet table;
    const std::string noFields = dir.write("a.dbf", DbfBuilder().field("NAME", 'C', 5).record({"x"}).build());
    EXPECT_EQ(PrepareRecodingTable(table, noFields), RecodingTableStatus::Unusable);
    // Permission bits are checked only where they actually block reading.
    if (PermissionBitsBind()) {  // permissions do not stop a privileged user, nor Windows
        const std::string locked = dir.write("b.dbf", "locked away");
        fs::permissions(locked, fs::perms::none);
        EXPECT_EQ(PrepareRecodingTable(table, locked), RecodingTableStatus::Unusable);
        // Permissions are restored before the check so that the content can be read and TempDir
        // can remove the file. The unusable file must be left unchanged.
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_EQ(TempDir::read(locked), "locked away");
    }
    // A code field wider than two digits would shift every later code of Table3.
    DbfBuilder wide;
    wide.field("S1", 'C', 1).field("OLD_VAL", 'C', 2).field("S2", 'C', 1).field("NEW_VAL", 'C', 4);
    const std::string wideCodes = dir.write("d.dbf", wide.record({"x", "00", "y", "4142"}).build());
    EXPECT_EQ(PrepareRecodingTable(table, wideCodes), RecodingTableStatus::Unusable);
    // After an Unusable result the data set is left closed.
    EXPECT_FALSE(table.IsOpen());
}

// What is no table at all (left empty by a full disk, cut short, junk) is made anew; a line says so.
TEST(PrepareRecodingTable, AnEmptyOrUnreadableTableIsMadeAnew) {
    TempDir dir;
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""},
        {"truncated", RecodingFile(3, Hex2).substr(0, 40)},
        {"absurd header length", DbfBuilder().headerLength(60000).field("S1", 'C', 1).build()},
        {"junk", "not a table at all"},
    };
    for (const auto& [what, bytes] : files) {
        const std::string path = dir.write("TR_TAB.DBF", bytes);
        DbfDataSet table;
        EXPECT_EQ(PrepareRecodingTable(table, path), RecodingTableStatus::Remade) << what;
        EXPECT_TRUE(table.IsOpen()) << what;
        table.Close();
        EXPECT_EQ(ReadRows(path).size(), 256u) << what;
        EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"TR_TAB.DBF"}) << what;
    }
    // The Remade line names the table's path on a single line. Created reports nothing.
    const std::string line = RecodingTableStatusLine(RecodingTableStatus::Remade, dir.file("TR_TAB.DBF"));
    EXPECT_NE(line.find(dir.file("TR_TAB.DBF")), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(RecodingTableStatusLine(RecodingTableStatus::Created, "x"), "");
}

// A full disk while the missing table is made leaves nothing behind, so the next start makes it.
TEST(PrepareRecodingTable, AFailedCreationLeavesNoFileBehind) {
    // Writes fail after 0, 100 and 1000 bytes. Each attempt leaves the folder empty, so a later
    // preparation with a working opener still reports Created rather than finding a broken file.
    for (const std::int64_t budget : {0, 100, 1000}) {
        TempDir dir;
        const std::string path = dir.file("TR_TAB.DBF");
        FailingFileOpener opener;
        opener.failWritesAfter(budget);
        DbfDataSet failing(opener);
        EXPECT_EQ(PrepareRecodingTable(failing, path), RecodingTableStatus::Unusable) << budget;
        EXPECT_FALSE(failing.IsOpen());
        EXPECT_TRUE(FilesIn(dir.path()).empty()) << budget;
        DbfDataSet table;
        EXPECT_EQ(PrepareRecodingTable(table, path), RecodingTableStatus::Created) << budget;
    }
    TempDir dir;
    FailingFileOpener opener;
    // A failed flush counts as a failed creation too, and also leaves no file.
    opener.failFlush(true);
    DbfDataSet unflushed(opener);
    EXPECT_EQ(PrepareRecodingTable(unflushed, dir.file("TR_TAB.DBF")), RecodingTableStatus::Unusable);
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

// Here the file already exists and its rewrite fails partway.
TEST(PrepareRecodingTable, AWriteFailureLeavesNoHalfPreparedTableOpen) {
    TempDir dir;
    const std::string path = dir.write("TR_TAB.DBF", RecodingFile(10, Hex2));
    FailingFileOpener opener;
    opener.failWritesAfter(100);
    DbfDataSet table(opener);
    EXPECT_EQ(PrepareRecodingTable(table, path), RecodingTableStatus::Unusable);
    EXPECT_GT(opener.failedWrites(), 0);
    EXPECT_FALSE(table.IsOpen());  // a caller must not write Table3 from it
}

TEST(RecodingBeforePost, AnInvalidEntryRevertsToTheIdentity) {
    TempDir dir;
    DbfDataSet table;
    ASSERT_NE(PrepareRecodingTable(table, dir.file("TR_TAB.DBF")), RecodingTableStatus::Unusable);
    // The data set is positioned on the first row, so 0x41 steps land on row 65, whose code is
    // "41".
    for (int n = 0; n < 0x41; ++n) table.Next();
    ASSERT_EQ(table.FieldByName("OLD_VAL"), "41");
    struct Case {
        const char* typed;
        const char* stored;
        const char* s2;
    } cases[] = {{"a", "0A", " "}, {"xy", "41", "A"}, {"62", "62", "b"}};
    for (const auto& c : cases) {
        table.Edit();
        table.SetFieldByName("NEW_VAL", c.typed);
        ASSERT_TRUE(table.Post());
        table.Close();
        ASSERT_TRUE(table.Open(dir.file("TR_TAB.DBF")));
        for (int n = 0; n < 0x41; ++n) table.Next();
        EXPECT_EQ(table.FieldByName("NEW_VAL"), c.stored) << c.typed;
        EXPECT_EQ(table.FieldByName("S2"), c.s2) << c.typed;
        // The hook is assigned again after each reopen, so the next case's Post still goes through
        // the correction.
        table.BeforePost = RecodingBeforePost;
    }
}

// JoinNewValues takes two characters from each of at most 256 rows. WriteTable3 cuts the result
// into 32-character keys "1".."16". For example, 10 rows give 20 characters, filling key 1 only.
// 17 rows give 34 characters, so key 2 holds the last 2. 300 rows are capped at 512 characters,
// filling all 16 keys.
TEST(WriteTable3, TakesAtMost256CodesIn32CharacterKeys) {
    TempDir dir;
    struct Case {
        int rows;
        int filledKeys;
    } cases[] = {{300, 16}, {256, 16}, {10, 1}, {17, 2}};
    for (const auto& c : cases) {
        // Key 16 starts as "old", so a join shorter than 481 characters must clear it.
        const std::string ini = IniBuilder().section("Table3").key("16", "old").writeTo(dir.file("t.ini"));
        // Taking n % 256 keeps rows past 255 at valid codes.
        const std::string path =
            dir.write("r.dbf", RecodingFile(c.rows, [](int n) { return Hex2(n % 256); }));
        DbfDataSet table;
        ASSERT_TRUE(table.Open(path));
        const std::string joined = JoinNewValues(table);
        EXPECT_EQ(joined.size(), 2u * static_cast<unsigned>(std::min(c.rows, 256)));
        WriteTable3(ini, joined);
        for (int k = 1; k <= 16; ++k) {
            const std::string value = IniRead(ini, "Table3", std::to_string(k));
            const std::size_t from = 32u * static_cast<unsigned>(k - 1);
            EXPECT_EQ(value, from < joined.size() ? joined.substr(from, 32) : "")
                << c.rows << " rows, key " << k;
            EXPECT_EQ(!value.empty(), k <= c.filledKeys) << c.rows << " rows, key " << k;
        }
    }
}

}  // namespace
}  // namespace tabrelo
