/*
 * Exercises how the engine reads its settings file: strict parsing of flags, integers and dates,
 * and the settling and selective write-back of the three deleted-record modes. It also covers
 * reloads that reflect the file as it is now, yes/no marks, the table version choice, cached texts
 * and byte code tables. Most tests build a file with IniBuilder, hand it to EngineWithSettings and
 * call load(). A few read through a SettingsFileReader directly, with no load. Missing string keys
 * are compared against Fallback, the error text returned in their place.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "FrameFixture.h"
#include "engine/SettingsFileReader.h"
#include "settings/IniFile.h"
#include "support/EngineTestAccess.h"

namespace tabrelo {
namespace {

using frame_test::EngineWithSettings;
using frame_test::Fallback;

// Builds line k of an identity code table: 32 hex digits naming bytes 16*(k-1) through 16*k-1, so
// k = 1 gives "000102...0F" and sixteen lines cover 0 to 255.
std::string IdentityLine(int k) {
    static const char* hex = "0123456789ABCDEF";
    std::string line;
    for (int b = 16 * (k - 1); b < 16 * k; ++b) line += {hex[b >> 4], hex[b & 15]};
    return line;
}

TEST(FrameSettings, MissingSettingsFileGivesDefaultsAndFallbacks) {
    EngineWithSettings e;
    e.load();
    const PassSettings& s = e.engine.Settings();
    EXPECT_FALSE(s.checkDateErrors || s.applyNewTableType || s.repairInPlace || s.recodeCharacters ||
                 s.showSettingsListing);
    EXPECT_TRUE(s.copyDeletedRecords);
    EXPECT_FALSE(s.leaveOutDeletedRecords || s.recoverDeletedRecords);
    EXPECT_EQ(s.dateErrorCode, 0);
    EXPECT_EQ(s.recordToShow, 0);
    EXPECT_EQ(s.lowerDateLimit, (Date{1, 1, 1}));
    // A missing string key yields the error text built by Fallback rather than an empty string.
    EXPECT_EQ(s.recodedFields, Fallback("SETUP", "RecodingFld"));
    EXPECT_EQ(s.logPath, Fallback("Path", "Log Path"));
    EXPECT_EQ(s.emptyDateValue, "");  // the two texts that may be empty
    EXPECT_EQ(s.recordsToLoad, "");
    // 0x03 is the plain version taken when no version entry can be read, as the version-choice
    // test also shows.
    EXPECT_EQ(s.chosenVersionByte, 0x03);
    EXPECT_EQ(e.engine.Texts().deletedMark, Fallback("Other", "6"));
    EXPECT_EQ(e.engine.LogFolder(), s.logPath);
    // The settled deleted-record mode is written back, which creates the file; the modes that are
    // off read as off without a key, and get none.
    EXPECT_EQ(IniRead(e.iniPath, "SETUP", "InclRDel"), "Y");
    EXPECT_EQ(TempDir::read(e.iniPath), "[SETUP]\nInclRDel=Y\n");
}

// A flag is on only for an uppercase Y, with surrounding blanks trimmed. An integer allows
// surrounding blanks and a leading minus. A plus sign, trailing text, hex prefix, inner blank or a
// value beyond int each read as 0. A date must be a valid day.month.year, with leap years checked.
TEST(FrameSettings, FlagsIntegersAndDatesReadStrictly) {
    const std::map<std::string, std::string> values = {
        {"FlagY", "Y"},           {"FlagLower", "y"},
        {"FlagYes", "Yes"},       {"FlagBlanks", "  Y  "},
        {"FlagN", "N"},           {"Int", "42"},
        {"IntNeg", "-7"},         {"IntPlus", "+5"},
        {"IntTail", "12a"},       {"IntHuge", "99999999999"},
        {"IntHex", "0x10"},       {"IntInner", "1 2"},
        {"IntBlanks", " 8 "},     {"Leap", "29.02.2024"},
        {"NoLeap", "29.02.2023"}, {"Iso", "2024-02-29"},
    };
    IniBuilder ini;
    ini.section("SETUP");
    for (const auto& [key, value] : values) ini.key(key, value);
    EngineWithSettings e(ini);
    // The reader is built straight on the file, so these checks involve no engine load.
    const SettingsFileReader g(e.iniPath);

    struct FlagCase {
        const char* key;
        bool on;
    };
    for (const FlagCase& c : {FlagCase{"FlagY", true},
                              {"FlagLower", false},
                              {"FlagYes", false},
                              {"FlagBlanks", true},
                              {"FlagN", false},
                              {"Absent", false}}) {
        EXPECT_EQ(g.IniFlag(c.key), c.on) << c.key;
    }
    struct IntCase {
        const char* key;
        int value;
    };
    for (const IntCase& c : {IntCase{"Int", 42},
                             {"IntNeg", -7},
                             {"IntPlus", 0},
                             {"IntTail", 0},
                             {"IntHuge", 0},
                             {"IntHex", 0},
                             {"IntInner", 0},
                             {"IntBlanks", 8},
                             {"Absent", 0}}) {
        EXPECT_EQ(g.IniInt(c.key), c.value) << c.key;
    }
    EXPECT_EQ(g.IniDate("Leap"), (Date{2024, 2, 29}));
    // Any unreadable date, a plain number or ISO order included, comes back as 1.1.1, the same
    // value a missing file gives for the lower date limit.
    for (const char* bad : {"NoLeap", "Iso", "Absent", "Int"})
        EXPECT_EQ(g.IniDate(bad), (Date{1, 1, 1})) << bad;
}

// The cases show the priority: InclRDel beats ExclDelRec, which beats RestDelRec, and with none
// on, InclRDel is switched on; the losers are turned off.
TEST(FrameSettings, DeletedRecordModeSettlesOnExactlyOneAndIsWrittenBack) {
    struct Case {
        const char* stored;  // InclRDel, ExclDelRec, RestDelRec
        const char* settled;
    };
    const Case cases[] = {{"NNN", "YNN"}, {"YYN", "YNN"}, {"YYY", "YNN"}, {"NYY", "NYN"},
                          {"NYN", "NYN"}, {"NNY", "NNY"}, {"YNY", "YNN"}};
    const char* keys[] = {"InclRDel", "ExclDelRec", "RestDelRec"};
    for (const Case& c : cases) {
        IniBuilder ini;
        ini.section("SETUP");
        for (int i = 0; i < 3; ++i) ini.key(keys[i], std::string(1, c.stored[i]));
        EngineWithSettings e(ini);
        e.load();
        const bool got[] = {e.engine.Settings().copyDeletedRecords,
                            e.engine.Settings().leaveOutDeletedRecords,
                            e.engine.Settings().recoverDeletedRecords};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i], c.settled[i] == 'Y') << c.stored << " " << keys[i];
            // All three keys are present in these files, so each must read back its settled
            // letter.
            EXPECT_EQ(IniRead(e.iniPath, "SETUP", keys[i]), std::string(1, c.settled[i]))
                << c.stored << " " << keys[i];
        }
    }
}

// Only a mode whose value the settling changed is written back: a missing key and any text but
// "Y" read as off, so a file that holds the modes that way is left byte for byte, and a file
// without any mode gets the one that is on and nothing else.
TEST(FrameSettings, DeletedRecordModeIsWrittenOnlyWhenItsValueChanges) {
    // The quoted "Y" case counts as on, since its file stays untouched. In the last case only
    // ExclDelRec is rewritten, in place. In the fifth, InclRDel is appended after the existing
    // key.
    struct Case {
        const char* stored;
        const char* written;  // the file after the load; null: as stored
    } cases[] = {
        {"[SETUP]\nInclRDel=Y\n", nullptr},
        {"[SETUP]\nExclDelRec=Y\nRestDelRec=n\n", nullptr},
        {"[SETUP]\nInclRDel=\nRestDelRec=Y\nExclDelRec=no\n", nullptr},
        {"[SETUP]\nInclRDel=\"Y\"\nExclDelRec=N\n", nullptr},
        {"[SETUP]\nChkDtErr=Y\n", "[SETUP]\nChkDtErr=Y\nInclRDel=Y\n"},
        {"[SETUP]\nInclRDel=Y\nExclDelRec=Y\n", "[SETUP]\nInclRDel=Y\nExclDelRec=N\n"},
    };
    for (const Case& c : cases) {
        EngineWithSettings e;
        // The file is written directly rather than through IniBuilder, so the comparison covers
        // its exact bytes.
        e.dir.write("Tabrelo.ini", c.stored);
        e.load();
        EXPECT_EQ(TempDir::read(e.iniPath), c.written != nullptr ? c.written : c.stored) << c.stored;
    }
}

// A load from the file as it was at the last load gives that load's values again, whatever was
// changed in the engine since; an edit of the file, and another file, are read afresh.
TEST(FrameSettings, EveryLoadGivesTheValuesOfTheFileAsItIsNow) {
    IniBuilder ini;
    ini.section("SETUP").key("ChkDtErr", "Y").key("NrToShowErr", "7").key("Log Path", "logs");
    ini.section("Other").key("6", "six");
    EngineWithSettings e(ini);
    e.load();
    ASSERT_TRUE(e.engine.Settings().checkDateErrors);
    // EngineTestAccess reaches the engine's settings and texts for writing; the next load must
    // overwrite all three changes.
    EngineTestAccess::Settings(e.engine).checkDateErrors = false;
    EngineTestAccess::Settings(e.engine).errorsShown = 1;
    EngineTestAccess::Texts(e.engine).deletedMark = "changed";
    e.load();
    EXPECT_TRUE(e.engine.Settings().checkDateErrors);
    EXPECT_EQ(e.engine.Settings().errorsShown, 7);
    EXPECT_EQ(e.engine.Texts().deletedMark, "six");
    EXPECT_EQ(e.engine.LogFolder(), e.engine.Settings().logPath);

    IniWriteValue(e.iniPath, "SETUP", "NrToShowErr", "9");
    e.load();
    EXPECT_EQ(e.engine.Settings().errorsShown, 9);
    EXPECT_TRUE(e.engine.Settings().checkDateErrors);

    // The second file has neither ChkDtErr nor key 6, so the flag turns back off and the text
    // returns to its fallback; nothing from the earlier file carries over.
    const std::string other =
        IniBuilder().section("SETUP").key("NrToShowErr", "3").writeTo(e.dir.file("b.ini"));
    e.engine.LoadSettings(other);
    EXPECT_EQ(e.engine.Settings().errorsShown, 3);
    EXPECT_FALSE(e.engine.Settings().checkDateErrors);
    EXPECT_EQ(e.engine.Texts().deletedMark, Fallback("Other", "6"));
    e.load();
    EXPECT_EQ(e.engine.Settings().errorsShown, 9);
}

// YesNoMark wraps the word as "<^", colour letter, ">", word, "^>". It pads the no-word with
// blanks to the yes-word's length, so "No" becomes "No " to match "Yes".
TEST(FrameSettings, YesNoWordsColoursAndPublishedProperties) {
    EngineWithSettings e(IniBuilder()
                             .section("SETUP")
                             .key("Y", "Yes")
                             .key("N", "No")
                             .key("Cl_Y", "G")
                             .key("Cl_N", "R")
                             .key("LngIsCorInHdr", "Y")
                             .key("CreateNewFld", "Y")
                             .key("NmFldSuplim", "EXTRA")
                             .section("Path")
                             .key("Log Path", "/logs here")
                             .key("OldDBF Path", "/backup"));
    e.load();
    EXPECT_EQ(e.engine.Catalogue().YesNoMark(true), "<^G>Yes^>");
    EXPECT_EQ(e.engine.Catalogue().YesNoMark(false), "<^R>No ^>");  // the no-word padded to the yes-word
    // LngIsCorInHdr, CreateNewFld and NmFldSuplim set these three public engine members, and the
    // blank inside the log path is kept.
    EXPECT_TRUE(e.engine.headerRecordLengthTrusted);
    EXPECT_TRUE(e.engine.addSurplusField);
    EXPECT_EQ(e.engine.surplusFieldName, "EXTRA");
    EXPECT_EQ(e.engine.LogFolder(), "/logs here");
    EXPECT_EQ(e.engine.BackupFolder(), "/backup");

    EngineWithSettings longNo(IniBuilder().section("SETUP").key("Y", "J").key("N", "Nein"));
    longNo.load();
    EXPECT_EQ(longNo.engine.Settings().yesWord, "J");
    EXPECT_EQ(longNo.engine.Settings().noWord, "Nein");
    // No colour code installed: the opening mark is kept as it is, without a letter.
    EXPECT_EQ(longNo.engine.Catalogue().YesNoMark(true), "<^>J^>");
    // A no-word longer than the yes-word is not cut, and the yes-word is not padded to it.
    EXPECT_EQ(longNo.engine.Catalogue().YesNoMark(false), "<^>Nein^>");
}

// CmbBoxNT holds an index n that picks entry n + 1 of [Ctrl DBF Fi CB], whose first two characters
// are the version byte in hex of either case: "1" reaches entry "2", "30 Visual", giving 0x30. Any
// failure falls back to entry "1", and if that too is unusable, to 0x03.
TEST(FrameSettings, VersionChoiceFallsBackToEntryOneThenToPlain) {
    struct Case {
        std::optional<std::string> cmbBoxNT;
        std::map<std::string, std::string> entries;
        int versionByte;
    };
    const Case cases[] = {
        {"0", {{"1", "F5 FoxPro with memo"}}, 0xF5},
        {"1", {{"1", "03 plain"}, {"2", "30 Visual"}}, 0x30},
        {"1", {{"1", "03 plain"}, {"2", "f5 lower case"}}, 0xF5},
        {"abc", {{"1", "83 with memo"}, {"2", "30"}}, 0x83},  // not a number: entry "1"
        {std::nullopt, {{"1", "8B"}}, 0x8B},                  // missing: entry "1"
        {"-1", {{"1", "31"}}, 0x31},                          // key "0" does not exist
        {"5", {{"1", "04"}, {"2", "30"}}, 0x04},              // entry missing
        {"1", {{"1", "8B"}, {"2", "F"}}, 0x8B},               // entry too short
        {"1", {{"1", "8B"}, {"2", "ZZ not hex"}}, 0x8B},      // entry not hexadecimal
        {"0", {}, 0x03},                                      // nothing usable at all
        {"0", {{"1", "X"}}, 0x03},
    };
    for (const Case& c : cases) {
        IniBuilder ini;
        ini.section("SETUP");
        if (c.cmbBoxNT) ini.key("CmbBoxNT", *c.cmbBoxNT);
        ini.section("Ctrl DBF Fi CB");
        for (const auto& [key, value] : c.entries) ini.key(key, value);
        EngineWithSettings e(ini);
        e.load();
        EXPECT_EQ(e.engine.Settings().chosenVersionByte, c.versionByte) << c.cmbBoxNT.value_or("(missing)");
    }
}

// Key 39 is split: its first two characters become the two colour letters and the rest the shown
// text, cut to 255 characters, so of the 300 x's after "RA" 255 remain.
TEST(FrameSettings, CachedOtherTextsAndTheSplitOfKey39) {
    const std::string longTail(300, 'x');
    EngineWithSettings e(IniBuilder()
                             .section("Other")
                             .key("6", "six <#1#>")
                             .key("N-N4", "last")
                             .key("39", "RA" + longTail)
                             .key("55", "fifty-five"));
    e.load();
    EXPECT_EQ(e.engine.Texts().deletedMark, "six <#1#>");
    EXPECT_EQ(e.engine.Texts().numberFormatted, "last");
    EXPECT_EQ(e.engine.Texts().recordRejected, "fifty-five");
    // Key 7 is not in the file, so its cached text is the fallback.
    EXPECT_EQ(e.engine.Texts().recordHead, Fallback("Other", "7"));
    EXPECT_EQ(e.engine.Texts().shownValueColour1, 'R');
    EXPECT_EQ(e.engine.Texts().shownValueColour2, 'A');
    EXPECT_EQ(e.engine.Texts().shownValue, std::string(255, 'x'));

    EngineWithSettings shortText(IniBuilder().section("Other").key("39", "Mn<#1#>"));
    shortText.load();
    EXPECT_EQ(shortText.engine.Texts().shownValueColour1, 'M');
    EXPECT_EQ(shortText.engine.Texts().shownValueColour2, 'n');
    EXPECT_EQ(shortText.engine.Texts().shownValue, "<#1#>");
}

TEST(FrameSettings, CodeTablesReadPairsAndMarkUnreadableOnes) {
    IniBuilder identity;
    identity.section("Table1");
    for (int k = 1; k <= 16; ++k) identity.key(std::to_string(k), IdentityLine(k));
    // "4142G1" replaces the first three pairs, and substr(6) resumes at byte 0x03, so only
    // positions 0 to 2 differ from identity.
    identity.section("Table2").key("1", "4142G1" + IdentityLine(1).substr(6));
    for (int k = 2; k <= 15; ++k) identity.key(std::to_string(k), IdentityLine(k));
    identity.key("16", IdentityLine(16).substr(0, 30));  // short by one pair
    EngineWithSettings e(identity);
    e.load();
    for (int b = 0; b < 256; ++b)
        ASSERT_EQ(e.engine.Settings().recodingTable1[static_cast<std::size_t>(b)], b) << b;
    const CodeTable& t2 = e.engine.Settings().recodingTable2;
    EXPECT_EQ(t2[0], 'A');
    EXPECT_EQ(t2[1], 'B');
    EXPECT_EQ(t2[2], '?');  // "G1" is no hexadecimal number
    EXPECT_EQ(t2[3], 0x03);
    EXPECT_EQ(t2[254], 0xFE);
    EXPECT_EQ(t2[255], '?');  // padded with "!"

    // A short line shifts every later pair.
    EngineWithSettings shifted(IniBuilder().section("T").key("1", "4142").key("2", IdentityLine(2)));
    const CodeTable t = SettingsFileReader(shifted.iniPath).LoadCodeTable("T");
    EXPECT_EQ(t[0], 'A');
    EXPECT_EQ(t[1], 'B');
    EXPECT_EQ(t[2], 0x10);
    EXPECT_EQ(t[17], 0x1F);
}

// Only the first two characters count and trailing text is ignored. A single digit becomes the
// high nibble, so "9" gives 0x90, and an empty text gives 0.
TEST(FrameSettings, HexPairs) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c :
         {Case{"F5", 0xF5}, {"00", 0}, {"0A", 10}, {"FF", 255}, {"30 Visual", 0x30}, {"9", 0x90}, {"", 0}}) {
        EXPECT_EQ(SettingsFileReader::HexPairToByte(c.text), c.value) << c.text;
    }
}

// The constructor takes the program folder with a trailing slash and reads Conf.ini there. It
// takes the current table name from [Fisierul Curent] PotecaDBF and the log and backup folders
// from [Path]. No file is opened, and LastOpenResult then reads 2; without Conf.ini the name is
// empty.
TEST(FrameSettings, ConstructionReadsConfIniBesideTheProgram) {
    TempDir exe;
    IniBuilder()
        .section("Fisierul Curent")
        .key("PotecaDBF", "/data/CLIENTS.DBF")
        .section("Path")
        .key("Log Path", "/logs")
        .key("OldDBF Path", "/old")
        .writeTo(exe.file("Conf.ini"));
    const Engine engine(exe.path() + "/");
    EXPECT_EQ(engine.IniFileName, exe.path() + "/Conf.ini");
    EXPECT_EQ(engine.CurrentFileName(), "/data/CLIENTS.DBF");
    EXPECT_EQ(engine.LogFolder(), "/logs");
    EXPECT_EQ(engine.BackupFolder(), "/old");
    EXPECT_FALSE(engine.IsFileOpen());
    EXPECT_EQ(engine.LastOpenResult(), 2);

    TempDir empty;
    const Engine bare(empty.path() + "/");
    EXPECT_EQ(bare.CurrentFileName(), "");
    EXPECT_EQ(bare.LastOpenResult(), 2);
}

// A folder that does not exist makes IniWrite return false. LoadSettings still finishes without
// throwing, and the settled mode holds in memory though it could not be stored.
TEST(FrameSettings, RefusedWriteIsReportedNotThrown) {
    TempDir dir;
    Engine engine(dir.path() + "/");
    engine.IniFileName = dir.file("no such folder/Tabrelo.ini");
    EXPECT_FALSE(SettingsFileReader(engine.IniFileName).IniWrite("SETUP", "InclRDel", "Y"));
    EXPECT_NO_THROW(engine.LoadSettings(engine.IniFileName));
    EXPECT_TRUE(engine.Settings().copyDeletedRecords);
}

}  // namespace
}  // namespace tabrelo
