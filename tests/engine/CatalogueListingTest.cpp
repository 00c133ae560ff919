/*
 * Checks the settings listing that the engine's context writes into a line sink. Each test builds
 * an engine from an in-memory settings file, loads it, calls ShowSettingsListing and compares the
 * sink's lines with the key order that ListingKeys gives. With no "Parametri" section, each line
 * starts with its key's fallback text, so both the order and the exact key spelling can be read
 * off the output. The last test fills a "Parametri" section with placeholder texts and checks that
 * values from "SETUP" and the other sections land in them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameFixture.h"

namespace tabrelo {
namespace {

using frame_test::EngineWithSettings;
using frame_test::Fallback;

// The listing keys in the order the lines must come, blanks included.
const std::vector<std::string>& ListingKeys(bool copyMade) {
    // Keys listed before the folder line, whose key depends on the copy option.
    static const std::vector<std::string> head = {
        "ErCode",   "ChkDtNull",       "ChkDtErr", "ChkDtLess",   "ChkDtMore", "ChkNmErr",
        "ChkDcErr", "ChkNmErr2",       "ChkChrEr", "ChkChrEr2",   "ChkLgcEr",  "ChkFrstEr",
        "SETUP",    "NameReadFileDbf", "LogDir",   "IndCreCopy0", "IndCreCopy"};
    // Keys listed after the folder line. Several carry trailing spaces, which belong to the key,
    // so Fallback must be given them exactly as written for the line to match.
    static const std::vector<std::string> tail = {
        "InclRDel",      "ExclDelRec",    "RestDelRec",    "NrMaxAcEr",    "FrmDatIncl",   "TransfLogFld",
        "DefLogicFld",   "ChkCQntRec",    "SetLastUpd",    "SetLastUpdW",  "InfFmtNum",    "IndDelInSp   ",
        "LngIsCorInHdr", "CreateNewFld ", "AfSuplMsg    ", "ExclIndex",    "ExclBit1 ",    "ExclBit2 ",
        "ExclBit3 ",     "TCmbBoxNT ",    "ExclBit4 ",     "NrToAllowErr", "NrToShowErr ", "NrLogRecSkip",
        "NrLogRecLoad",  "IndToCrLogS",   "IndToCrLogD",   "IndToCrLogR",  "IndToCrLogV",  "IndRezInHex",
        "LINEND"};
    // Each list is built on first use and cached per option value. Both vectors are static, so the
    // returned reference stays valid, and a caller that inserts into the list copies it first.
    static std::vector<std::string> withCopy, withoutCopy;
    std::vector<std::string>& keys = copyMade ? withCopy : withoutCopy;
    if (keys.empty()) {
        keys = head;
        // With a copy made the listing names the old folder, otherwise the new one: 17 head keys,
        // one folder key and 31 tail keys give 49 lines.
        keys.push_back(copyMade ? "OldDir" : "NewDir");
        keys.insert(keys.end(), tail.begin(), tail.end());
    }
    return keys;
}

TEST(CatalogueListing, EveryLineInOrderWithKeysLookedUpAsWritten) {
    // Both option values are run, so both cached lists are checked.
    for (const bool copyMade : {false, true}) {
        // No "Parametri" section: every line shows the fallback, naming its key exactly.
        EngineWithSettings e(IniBuilder().section("SETUP").key("IndCreCopy", copyMade ? "Y" : "N"));
        e.load();
        e.engine.Context().ShowSettingsListing();
        const std::vector<std::string>& keys = ListingKeys(copyMade);
        // The counts must agree before indexing; otherwise a short listing would be read past its
        // end.
        ASSERT_EQ(e.sink.lines.size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // These two keys may be empty in any section, so their missing text shows as nothing.
            const bool mayBeEmpty = keys[i] == "FrmDatIncl" || keys[i] == "NrLogRecLoad";
            // For these two keys only a leading space is required: their text comes back empty,
            // and each listing line is its text followed by a space.
            const std::string lead = mayBeEmpty ? " " : Fallback("Parametri", keys[i]);
            EXPECT_TRUE(e.sink.lines[i].starts_with(lead)) << i << ": " << e.sink.lines[i];
        }
    }
}

// The empty-values option is listed only when on (right after the number formatting), so a
// settings file without it lists exactly as before.
TEST(CatalogueListing, KeptEmptyValuesAreListedOnlyWhenOn) {
    // A stored "Y" must add one line, while "N" must leave the listing identical to one without
    // the key.
    for (const char* stored : {"Y", "N"}) {
        EngineWithSettings e(IniBuilder().section("SETUP").key("KeepEmptyVal", stored));
        e.load();
        e.engine.Context().ShowSettingsListing();
        std::vector<std::string> expected = ListingKeys(false);
        if (std::string(stored) == "Y") {
            // InfFmtNum sits at index 28 (17 head, 1 folder, 10 into the tail), so KeepEmptyVal
            // goes in at index 29 and the listing has 50 lines.
            const auto formatting = std::find(expected.begin(), expected.end(), "InfFmtNum");
            expected.insert(formatting + 1, "KeepEmptyVal");
        }
        ASSERT_EQ(e.sink.lines.size(), expected.size()) << stored;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The two keys that may be empty are skipped here rather than checked for a leading
            // space.
            if (expected[i] == "FrmDatIncl" || expected[i] == "NrLogRecLoad") continue;
            EXPECT_TRUE(e.sink.lines[i].starts_with(Fallback("Parametri", expected[i])))
                << i << ": " << e.sink.lines[i];
        }
    }
}

TEST(CatalogueListing, ValuesFillTheirPlaceholders) {
    // Y and N give the yes/no words, and Cl_Y and Cl_N give their colour codes. CmbBoxNT "1" shows
    // as the text stored under key "2" of "Ctrl DBF Fi CB", as the expectations below show.
    EngineWithSettings e(IniBuilder()
                             .section("SETUP")
                             .key("Y", "Yes")
                             .key("N", "No")
                             .key("Cl_Y", "G")
                             .key("Cl_N", "R")
                             .key("ChkDtLess", "Y")
                             .key("DtIsLess", "4")
                             .key("DateLess", "01.02.1990")
                             .key("ChkNmErr", "N")
                             .key("ErInNum", "7")
                             .key("NrMaxAcEr", "3")
                             .key("NrLogRecLoad", "All")
                             .key("CmbBoxNT", "1")
                             .section("Ctrl DBF Fi CB")
                             .key("1", "03 plain")
                             .key("2", "30 Visual")
                             .section("Parametri")
                             .key("ChkDtLess", "[<#1#>|<#2#>|<#3#>]")
                             .key("ChkNmErr", "[<#1#>|<#2#>]")
                             .key("NrMaxAcEr", "[<#1#>]")
                             .key("NrLogRecLoad", "[<#1#>]")
                             .key("TCmbBoxNT ", "[<#1#>]")
                             .key("IndCreCopy0", "[<#1#>]")
                             .key("NameReadFileDbf", "[<#1#>]"));
    e.load();
    e.engine.OpenDbf("/data/T.DBF");  // no such file: the listing names it all the same
    // The ChkDtLess date is shown this way: 01.02.1990 as stored becomes 01-02-1990 with '-' as
    // the separator.
    e.engine.UseDateFormat(UserDateFormat{"dd/mm/yyyy", '-', ':'});
    e.engine.Context().ShowSettingsListing();
    // Lines are compared whole, so each expected string includes the space the listing adds after
    // every text.
    const auto has = [&](const std::string& line) {
        for (const std::string& l : e.sink.lines) {
            if (l == line) return true;
        }
        return false;
    };
    // The yes and no words are wrapped in the G and R colour codes, and "No" is padded to three
    // characters.
    EXPECT_TRUE(has("[<^G>Yes^>|4|01-02-1990] "));
    EXPECT_TRUE(has("[<^R>No ^>|7] "));
    EXPECT_TRUE(has("[3] "));
    EXPECT_TRUE(has("[All] "));
    EXPECT_TRUE(has("[30 Visual] "));
    // IndCreCopy0 has no value in SETUP, so its placeholder is emptied.
    EXPECT_TRUE(has("[] "));
    EXPECT_TRUE(has("[/data/T.DBF] "));
}

}  // namespace
}  // namespace tabrelo
