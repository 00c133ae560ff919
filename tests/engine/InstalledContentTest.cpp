// The installed settings file (the copy beside the executables, with its folders filled in) must
// hold every key the engine and the window read, in the form each reader expects. A missing text
// would show up in a report as "Error in INI-file", a placeholder the caller never fills would be
// printed literally, and an unbalanced colour mark would leave raw codes in the log pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "settings/IniFile.h"
#include "support/IniKeys.h"

namespace tabrelo {
namespace {

// The path is built once, on first use, from the build-time TABRELO_BIN_DIR, so every test reads
// the same installed copy rather than the source-tree file.
const std::string& InstalledIni() {
    static const std::string path = std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini";
    return path;
}

// Every test reads through this, with section and key passed unchanged, so keys with trailing
// blanks are looked up exactly as spelled.
std::string Read(const std::string& section, const std::string& key) {
    return IniRead(InstalledIni(), section, key);
}

// Placeholders "<#...#>" that a text holds, by their inner name ("1", "10", "X").
std::set<std::string> PlaceholdersIn(const std::string& text) {
    // A set removes duplicates: for "a <#1#> b <#2#> c <#1#>" the result is {"1", "2"}.
    std::set<std::string> found;
    // Each search resumes two characters past the last opener, so a closer is never taken for the
    // next opener.
    for (std::size_t at = text.find("<#"); at != std::string::npos; at = text.find("<#", at + 2)) {
        const std::size_t end = text.find("#>", at + 2);
        // An opener with no closer ends the scan, and any placeholders after it go unreported.
        if (end == std::string::npos) break;
        found.insert(text.substr(at + 2, end - at - 2));
    }
    return found;
}

// Colour marks must open before they close and all be closed by the end of the text.
bool MarksBalanced(const std::string& text) {
    // The depth is opens minus closes so far. A close seen at depth zero fails at once, so "^>x<^"
    // is rejected even though its counts match.
    int depth = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '<' && text[i + 1] == '^') ++depth;
        // The check on the previous character means the "^>" inside "<^>" is not read as a close,
        // so "<^>" counts only as an open.
        if (text[i] == '^' && text[i + 1] == '>' && (i == 0 || text[i - 1] != '<')) {
            if (--depth < 0) return false;
        }
    }
    // The loop looks at character pairs, so a text shorter than two characters is always balanced.
    return depth == 0;
}

// One key to check. Its placeholders set is a whitelist: a listed placeholder missing from the
// text is not an error. mayBeEmpty only lifts the non-empty check.
struct MessageKey {
    const char* section;
    const char* key;
    std::set<std::string> placeholders;  // those its caller fills; none other may appear
    bool mayBeEmpty = false;
};

// These sets are shared by the add calls below. Keys of one section are spread over several calls,
// grouped by which placeholders their callers fill.
const std::set<std::string> None{};
const std::set<std::string> P1{"1"};
const std::set<std::string> P12{"1", "2"};
const std::set<std::string> P123{"1", "2", "3"};
const std::set<std::string> FieldMessage{"1", "2", "3", "X"};

std::vector<MessageKey> MessageKeys() {
    std::vector<MessageKey> keys;
    // The lambda appends to keys by reference. Each name in the list gets the same section,
    // placeholder set and empty flag.
    const auto add = [&](const char* section, std::initializer_list<const char*> names,
                         const std::set<std::string>& placeholders, bool mayBeEmpty = false) {
        for (const char* name : names) keys.push_back({section, name, placeholders, mayBeEmpty});
    };
    const char* fh = "File Header";
    add(fh, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "15", "27"}, None);
    add(fh, {"13", "28", "49", "18", "24", "26", "29", "30"}, None);
    add(fh, {"14", "16", "17", "19", "20", "21", "25"}, P12);
    add(fh, {"22", "23", "31", "32", "33", "34", "35"}, P1);
    // Keys 36 and 43 are the only ones allowed placeholders numbered beyond 3, up to 10.
    add(fh, {"36", "43"}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    add(fh, {"37", "38"}, P123);
    add(fh, {"40", "41", "44", "45", "46", "47", "48"}, None);
    add(fh, {"GrpUnreadDir", "GrpBadMask", "GrpRunFail", "GrpOwnDir"}, P1);  // group-run failures of our own

    const char* ot = "Other";
    add(ot, {"1", "2", "4", "6", "10", "17", "22", "41", "42", "43", "44", "45", "46", "47", "49", "50"},
        None);
    add(ot, {"85", "86", "N-1", "N-24", "N-26", "N-33", "N-44", "N-55", "N-66", "N-N2"}, None);
    add(ot, {"3", "5", "7", "11", "12", "13", "14", "15", "16", "18", "19", "27", "30", "48"}, P1);
    add(ot, {"39", "51", "52", "53", "55", "62", "63", "65", "66", "72", "73", "75", "76"}, P1);
    add(ot, {"92", "93", "94", "95", "98", "N-N1", "N-N4", "ReadErr", "LogWriteErr"}, P1);
    add(ot, {"23", "25", "26", "29", "54", "68", "78", "91", "96"}, P12);
    add(ot, {"64", "67", "74", "77"}, P123);
    add(ot, {"31", "32", "33", "34", "35", "36", "37", "83"}, FieldMessage);
    add(ot, {"84"}, {"1", "3", "X"});  // a layout fault: no new value is shown
    // Also the head of a field-name note, where only <#3#> is filled.
    add(ot, {"38"}, {"3"});
    add(ot, {"40"}, {"1", "2", "3", "4"});
    // This is the only key allowed to be empty. When filled, it still must have no placeholders,
    // balanced marks and no comment markers.
    add(ot, {"Er_HDR_"}, None, true);
    add(ot,
        {"Er_HDR_01", "Er_HDR_04", "Er_HDR_05", "Er_HDR_06", "Er_HDR_07", "Er_HDR_08", "Er_HDR_09",
         "Er_HDR_10"},
        None);

    // This key is also checked by MessageBoxTextCarriesNoColourMarks.
    add("Err_Msg", {"4"}, None);

    const char* pa = "Parametri";
    add(pa, {"ErCode", "SETUP", "LINEND", "IndCreCopy0"}, None);
    add(pa,
        {"ChkDtNull", "ChkDtErr", "ChkNmErr", "ChkDcErr", "ChkNmErr2", "ChkChrEr", "ChkChrEr2", "ChkLgcEr",
         "ChkFrstEr"},
        P12);
    add(pa, {"ChkDtLess", "ChkDtMore"}, P123);
    // Looked up exactly as written, trailing blanks included.
    add(pa,
        {"NameReadFileDbf", "LogDir",        "IndCreCopy",    "OldDir",       "NewDir",       "InclRDel",
         "ExclDelRec",      "RestDelRec",    "NrMaxAcEr",     "FrmDatIncl",   "TransfLogFld", "DefLogicFld",
         "ChkCQntRec",      "SetLastUpd",    "SetLastUpdW",   "InfFmtNum",    "KeepEmptyVal", "IndDelInSp   ",
         "LngIsCorInHdr",   "CreateNewFld ", "AfSuplMsg    ", "ExclIndex",    "ExclBit1 ",    "ExclBit2 ",
         "ExclBit3 ",       "TCmbBoxNT ",    "ExclBit4 ",     "NrToAllowErr", "NrToShowErr ", "NrLogRecSkip",
         "NrLogRecLoad",    "IndToCrLogS",   "IndToCrLogD",   "IndToCrLogR",  "IndToCrLogV",  "IndRezInHex"},
        P1);
    return keys;
}

TEST(InstalledContent, EveryMessageIsPresentWithOnlyItsOwnPlaceholdersAndBalancedMarks) {
    // Asserting first stops the test if the file is missing. Otherwise every key below would fail
    // separately as empty.
    ASSERT_TRUE(std::filesystem::exists(InstalledIni())) << InstalledIni();
    for (const MessageKey& m : MessageKeys()) {
        // The trace attaches the section and key to every failure raised in this iteration.
        SCOPED_TRACE(std::string("[") + m.section + "] " + m.key);
        std::string text = Read(m.section, m.key);
        if (!m.mayBeEmpty) {
            EXPECT_FALSE(text.empty());
        }
        // Only [Other] 39 gets this prefix check. Its other checks run on the text after the two
        // letters are removed.
        if (std::string(m.section) == "Other" && std::string(m.key) == "39") {
            ASSERT_GE(text.size(), 3u);  // two colour letters, then the value template
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(text[0])) &&
                        std::isalpha(static_cast<unsigned char>(text[1])));
            // The two letters are dropped so that only the template is scanned. For "ab<#1#> x",
            // the template "<#1#> x" then fails the next check.
            text = text.substr(2);
            EXPECT_NE(text.find("<#1#>"), 0u)
                << "a value template starting with its placeholder is never highlighted";
        }
        // Only placeholders outside the whitelist fail. For a P1 key, the text "<#2#>" fails,
        // while a text with no placeholder passes.
        for (const std::string& p : PlaceholdersIn(text))
            EXPECT_TRUE(m.placeholders.count(p)) << "<#" << p << "#>";
        EXPECT_TRUE(MarksBalanced(text)) << text;
        // The log pane paints everything after these markers as a comment.
        EXPECT_EQ(text.find("--"), std::string::npos) << text;
        EXPECT_EQ(text.find("/*"), std::string::npos) << text;
        EXPECT_EQ(text.find("*/"), std::string::npos) << text;
    }
}

TEST(InstalledContent, LabelsLeaveRoomForTheirDotsAndLineStartsLineUpWithThem) {
    constexpr std::size_t LabelWidth = 42;  // labels are padded with dots to this width, then a blank
    for (const char* key :
         {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "15", "27"}) {
        const std::string label = Read("File Header", key);
        // Strictly less, so that at least one dot fits: a label of 41 characters gets exactly one.
        EXPECT_LT(label.size(), LabelWidth) << key;
        EXPECT_EQ(label.find("<^"), std::string::npos) << key << ": marks would count toward the padding";
    }
    // These three must be exactly 43 characters, the padded width plus the blank, so that they
    // begin where the values do.
    for (const char* key : {"13", "28", "49"})
        EXPECT_EQ(Read("File Header", key).size(), LabelWidth + 1) << key;
}

TEST(InstalledContent, MessageBoxTextCarriesNoColourMarks) {
    EXPECT_EQ(Read("Err_Msg", "4").find("<^"), std::string::npos);
}

// Only uppercase hex passes, so a row written with "a" to "f" fails the check.
bool IsUpperHex(char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'); }

// The pair is read in base 16, so "1F" gives 31.
unsigned HexValue(const std::string& pair) { return static_cast<unsigned>(std::stoul(pair, nullptr, 16)); }

// The 256 codes of a translation section, in byte order.
std::vector<unsigned> TableCodes(const std::string& section) {
    std::vector<unsigned> codes;
    // Sixteen rows of 32 hex digits give 16 bytes each. Row k holds bytes 16*(k-1) to 16*k-1, so
    // row 2 covers bytes 16 to 31.
    for (int k = 1; k <= 16; ++k) {
        const std::string row = Read(section, std::to_string(k));
        EXPECT_EQ(row.size(), 32u) << section << " " << k;
        EXPECT_TRUE(std::all_of(row.begin(), row.end(), IsUpperHex)) << section << " " << k;
        // A short row adds fewer codes, which the callers catch with their size assertion.
        for (std::size_t i = 0; i + 1 < row.size(); i += 2) codes.push_back(HexValue(row.substr(i, 2)));
    }
    return codes;
}

TEST(InstalledContent, CharacterFieldTablesBlankControlBytesAndKeepTheRest) {
    for (const char* section : {"Table1", "Table2"}) {
        const std::vector<unsigned> codes = TableCodes(section);
        // Asserting the size keeps the indexing below in range.
        ASSERT_EQ(codes.size(), 256u) << section;
        for (unsigned b = 0; b < 256; ++b)
            EXPECT_EQ(codes[b], b < 0x20 ? 0x20u : b) << section << " byte " << b;
    }
}

TEST(InstalledContent, RecodingTableStartsAsTheIdentity) {
    const std::vector<unsigned> codes = TableCodes("Table3");
    ASSERT_EQ(codes.size(), 256u);
    // Every byte must map to itself, so no recoding happens until the table is edited.
    for (unsigned b = 0; b < 256; ++b) EXPECT_EQ(codes[b], b) << "byte " << b;
}

TEST(InstalledContent, TypeChoicesHaveNoGapsAndEachBeginsWithAVersionByte) {
    int filled = 0;
    // At most 25 slots are read, and the first empty one ends the list.
    for (int k = 1; k <= 25; ++k) {
        const std::string entry = Read("Ctrl DBF Fi CB", std::to_string(k));
        if (entry.empty()) break;
        ++filled;
        ASSERT_GE(entry.size(), 3u) << k;
        // The first two characters are the version byte. An entry starting "30" is looked up as
        // "0x30" in the structure-check section.
        EXPECT_TRUE(IsUpperHex(entry[0]) && IsUpperHex(entry[1])) << entry;
        // Every type a repair can write is a type the structure check knows.
        EXPECT_FALSE(Read("Control DBF File", "0x" + entry.substr(0, 2)).empty()) << entry;
    }
    EXPECT_GT(filled, 0);
    // Every slot after the first empty one must also be empty, so a filled entry after a gap
    // fails.
    for (int k = filled + 1; k <= 25; ++k)
        EXPECT_TRUE(Read("Ctrl DBF Fi CB", std::to_string(k)).empty()) << k;
    // CmbBoxNT indexes the filled entries: with five filled, it must be 0 to 4.
    const int chosen = std::stoi(Read("SETUP", "CmbBoxNT"));
    EXPECT_TRUE(chosen >= 0 && chosen < filled) << chosen;
}

TEST(InstalledContent, CodeSectionsUseTheirKeyFormAndDescribeUnknownBytes) {
    for (const char* section : {"Control DBF File", "Language Driver", "Index Exists"}) {
        const std::vector<std::string> keys = IniSectionKeys(InstalledIni(), section);
        EXPECT_FALSE(keys.empty()) << section;
        for (const std::string& key : keys) {
            // rfind at position 0 tests for the "0x" prefix. The key must be four characters long,
            // so "0x3a" and "0x030" are rejected.
            const bool hexKey =
                key.size() == 4 && key.rfind("0x", 0) == 0 && IsUpperHex(key[2]) && IsUpperHex(key[3]);
            // "0xXX" is the one key allowed outside the hex form. It holds the wording for bytes
            // with no key of their own and must carry <#1#>.
            EXPECT_TRUE(hexKey || key == "0xXX") << section << " " << key;
            EXPECT_TRUE(MarksBalanced(Read(section, key))) << section << " " << key;
        }
        EXPECT_NE(Read(section, "0xXX").find("<#1#>"), std::string::npos) << section;
    }
    // The bytes of both layouts that every table-making program writes are known.
    for (const char* key : {"0x03", "0x30", "0x31", "0x32", "0x83", "0x8B", "0xF5"})
        EXPECT_FALSE(Read("Control DBF File", key).empty()) << key;
    // This builds the keys "0x00" to "0x07", each of which must hold the <#1#> placeholder.
    for (int b = 0; b <= 7; ++b) {
        const std::string key = "0x0" + std::to_string(b);
        EXPECT_NE(Read("Index Exists", key).find("<#1#>"), std::string::npos) << key;
    }
}

// --- SETUP ------------------------------------------------------------------------------------

const std::vector<std::string> FlagKeys = {
    "ChkDtErr",    "ChkDtNull",   "ChkDtLess",   "ChkDtMore",  "ChkNmErr",    "ChkNmErr2",     "ChkDcErr",
    "ChkChrEr",    "ChkChrEr2",   "ChkLgcEr",    "ChkFrstEr",  "AfisParMemo", "InclRDel",      "ExclDelRec",
    "RestDelRec",  "SetLastUpd",  "SetLastUpdW", "InfFmtNum",  "IndDelInSp",  "LngIsCorInHdr", "CreateNewFld",
    "AfSuplMsg",   "ExclIndex",   "ExclBit1",    "ExclBit2",   "ExclBit3",    "ExclBit4",      "IndToCrLogS",
    "IndToCrLogD", "IndToCrLogR", "IndToCrLogV", "IndCreCopy", "IndRezInHex", "Recoding",      "indGRepair",
    "indExRep",    "indGOnlyEr",  "indGErExS",   "indGErExSN", "indGLogLst",  "indGLogRep",    "indGLogChk"};

// Only an exact "Y" counts as on, so "y" or "Yes" reads as off.
bool On(const std::string& key) { return Read("SETUP", key) == "Y"; }

long Number(const std::string& key) {
    const std::string text = Read("SETUP", key);
    // Empty text or any non-digit, including a sign, gives -1, which every range below rejects
    // because each lower bound is at least 0.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(c); }))
        return -1;
    return std::stol(text);
}

TEST(InstalledContent, OptionsHoldValuesEveryReaderAccepts) {
    for (const std::string& key : FlagKeys) {
        const std::string value = Read("SETUP", key);
        EXPECT_TRUE(value == "Y" || value == "N") << key << "=" << value;
    }
    struct Range {
        const char* key;
        long low, high;
    };
    // Bounds are inclusive. The upper bound of the three counters is the largest 32-bit signed
    // value.
    const Range ranges[] = {{"ErInDate", 1, 999},
                            {"ErCdDtNull", 1, 999},
                            {"DtIsLess", 1, 999},
                            {"DtIsMore", 1, 999},
                            {"ErInNum", 1, 999},
                            {"ErInDecP", 1, 999},
                            {"ErInNum2", 1, 999},
                            {"ErInChar", 1, 999},
                            {"ErInChar2", 1, 999},
                            {"ErInLgc", 1, 999},
                            {"ErInFirstB", 1, 999},
                            {"NrMaxAcEr", 0, 999},
                            {"TransfLogFld", 0, 2},
                            {"DefLogicFld", 0, 3},
                            {"ChkCQntRec", 0, 2},
                            {"CmbBoxNT", 0, 24},
                            {"NrToAllowErr", 0, 2147483647},
                            {"NrToShowErr", 0, 2147483647},
                            {"NrLogRecSkip", 0, 2147483647},
                            {"NrShowRecord", 1, 999999999}};
    for (const Range& r : ranges) {
        const long value = Number(r.key);
        EXPECT_TRUE(value >= r.low && value <= r.high) << r.key << "=" << Read("SETUP", r.key);
    }
    const std::string load = Read("SETUP", "NrLogRecLoad");
    // The value may be empty, the word "All", or a non-negative number.
    EXPECT_TRUE(load.empty() || load == "All" || Number("NrLogRecLoad") >= 0) << load;
    const std::string initialDate = Read("SETUP", "FrmDatIncl");
    // Only the length is checked here: empty, or exactly eight characters.
    EXPECT_TRUE(initialDate.empty() || initialDate.size() == 8) << initialDate;
    for (const char* key : {"NmFldSuplim", "Y", "N", "Cl_Y", "Cl_N"})
        EXPECT_FALSE(Read("SETUP", key).empty()) << key;
    // The name is limited to ten characters.
    EXPECT_LE(Read("SETUP", "NmFldSuplim").size(), 10u);
}

// The wording of a date fault is chosen by comparing its code with the four date codes; with two
// codes equal, the later one's wording stands for both.
TEST(InstalledContent, DateChecksHaveDistinctCodesSoEachFaultGetsItsOwnWording) {
    const std::set<long> codes{Number("ErCdDtNull"), Number("ErInDate"), Number("DtIsLess"),
                               Number("DtIsMore")};
    // The set merges equal values. If ErInDate and DtIsLess were both 5, it would hold three codes
    // and fail. Two unreadable codes would also merge, since both read as -1.
    EXPECT_EQ(codes.size(), 4u);
}

// A new user's first repair keeps every repaired record: no code of a check that is on is above
// the accepted maximum.
TEST(InstalledContent, FirstRepairRejectsNoRecord) {
    const std::pair<const char*, const char*> checks[] = {
        {"ChkDtErr", "ErInDate"},  {"ChkDtNull", "ErCdDtNull"}, {"ChkDtLess", "DtIsLess"},
        {"ChkDtMore", "DtIsMore"}, {"ChkNmErr", "ErInNum"},     {"ChkNmErr2", "ErInNum2"},
        {"ChkChrEr", "ErInChar"},  {"ChkChrEr2", "ErInChar2"},  {"ChkLgcEr", "ErInLgc"}};
    for (const auto& [flag, code] : checks) {
        // A check that is off passes whatever its code. An unreadable maximum reads as -1, which
        // fails every check that is on, since codes start at 1.
        EXPECT_TRUE(!On(flag) || Number(code) <= Number("NrMaxAcEr")) << code;
    }
}

// dd.mm.yyyy as days since year 0, or -1 when the text is not such a date.
long DateDays(const std::string& text) {
    // Only the dd.mm.yyyy shape is accepted: ten characters, dots at positions 2 and 5, digits
    // everywhere else.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return -1;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    const int day = std::stoi(text.substr(0, 2)), month = std::stoi(text.substr(3, 2));
    const int year = std::stoi(text.substr(6, 4));
    // Days are not checked against the month, so 31.02.2020 is accepted.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1) return -1;
    // Each month counts as 31 days and each year as 372. 31.01.2000 gives 744031 and 01.02.2000
    // gives 744032, so order is kept.
    return year * 372L + (month - 1) * 31L + day;  // order-preserving, enough to compare
}

TEST(InstalledContent, DateLimitsParseAndBracketEachOther) {
    // An unreadable date gives -1, so the two GT checks also confirm that both dates parse.
    const long less = DateDays(Read("SETUP", "DateLess")), more = DateDays(Read("SETUP", "DateMore"));
    EXPECT_GT(less, 0);
    EXPECT_GT(more, 0);
    EXPECT_LT(less, more);
}

// The window forces these into a consistent state at start-up and writes the result back; an
// installed file that is already consistent is not rewritten on the first run.
TEST(InstalledContent, DependentOptionsAreAlreadyConsistent) {
    // The three booleans are summed as integers: exactly one deleted-record mode must be on.
    const int deletedModes = On("InclRDel") + On("ExclDelRec") + On("RestDelRec");
    EXPECT_EQ(deletedModes, 1);
    // At most one of the three ExclBit options may be on, so none is also accepted.
    EXPECT_LE(On("ExclBit1") + On("ExclBit2") + On("ExclBit3"), 1);
    // Each dependent check may be on only when its parent check is on. The same rule holds for the
    // number, repair and group-error options below.
    EXPECT_TRUE(On("ChkDtErr") || !(On("ChkDtNull") || On("ChkDtLess") || On("ChkDtMore"))) << "ChkDtErr";
    EXPECT_TRUE(On("ChkNmErr") || !(On("ChkNmErr2") || On("ChkDcErr"))) << "ChkNmErr";
    EXPECT_TRUE(On("indGRepair") || !(On("indExRep"))) << "indGRepair";
    EXPECT_TRUE(On("indGOnlyEr") || !(On("indGErExS") || On("indGErExSN"))) << "indGOnlyEr";
    // Recoding must be off in the installed file.
    EXPECT_FALSE(On("Recoding"));
}

TEST(InstalledContent, FoldersAndCurrentTableExistAfterTheBuild) {
    for (const char* key : {"OldDBF Path", "Log Path", "PthGrpDbfFi"}) {
        const std::string folder = Read("Path", key);
        // A '@' left in the path means the build did not fill in this folder.
        EXPECT_EQ(folder.find('@'), std::string::npos) << key << " was not filled in: " << folder;
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << key << "=" << folder;
    }
    // The current table must exist as a regular file, not just as a path.
    const std::string current = Read("Fisierul Curent", "PotecaDBF");
    EXPECT_TRUE(std::filesystem::is_regular_file(current)) << current;
}

}  // namespace
}  // namespace tabrelo
