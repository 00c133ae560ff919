// The settings snapshot taken before every operation.
#include <exception>
#include <memory>

#include "engine/Engine.h"
#include "engine/MessageCatalogue.h"
#include "engine/SettingsFileReader.h"
#include "platform/Text.h"
#include "settings/IniFile.h"

namespace tabrelo {

namespace {

// Section that the flags, integers and colour codes are read from.
constexpr const char* Setup = "SETUP";
// Version byte used when neither the chosen entry nor entry "1" is usable.
constexpr std::uint8_t PlainVersionByte = 0x03;
// Most characters kept from key "39"'s text after its two colour letters.
constexpr std::size_t ShownValueTextLimit = 255;

// Returns null when the document cannot be had. A null pointer never counts as the cached
// document, so a failure forces a full load.
std::shared_ptr<const IniDocument> DocumentOrNone(const std::string& path) {
    try {
        return CurrentIniDocument(path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

struct FlagKey {
    const char* key;
    bool PassSettings::*member;
};

// Each flag is read with IniFlag, so only "Y" turns it on. A missing key also clears
// copyDeletedRecords, whose default is true; SettleDeletedRecordMode then restores one mode.
constexpr FlagKey FlagKeys[] = {
    {"ChkDtErr", &PassSettings::checkDateErrors},
    {"ChkDtNull", &PassSettings::checkEmptyDates},
    {"ChkDtLess", &PassSettings::checkDatesBelowLimit},
    {"ChkDtMore", &PassSettings::checkDatesAboveLimit},
    {"ChkNmErr", &PassSettings::checkNumberErrors},
    {"ChkNmErr2", &PassSettings::checkEmptyNumbers},
    {"ChkDcErr", &PassSettings::checkDecimalPlaces},
    {"ChkChrEr", &PassSettings::checkNulCharacters},
    {"ChkChrEr2", &PassSettings::checkControlCharacters},
    {"ChkLgcEr", &PassSettings::checkLogicals},
    {"ChkFrstEr", &PassSettings::checkDeletionFlags},
    {"AfisParMemo", &PassSettings::showSettingsListing},
    {"InclRDel", &PassSettings::copyDeletedRecords},
    {"ExclDelRec", &PassSettings::leaveOutDeletedRecords},
    {"RestDelRec", &PassSettings::recoverDeletedRecords},
    {"SetLastUpd", &PassSettings::headerDateToday},
    {"SetLastUpdW", &PassSettings::fileTimeNow},
    {"InfFmtNum", &PassSettings::alignNumbers},
    {"IndDelInSp", &PassSettings::faultyDeletionFlagLive},
    {"LngIsCorInHdr", &PassSettings::headerRecordLengthTrusted},
    {"CreateNewFld", &PassSettings::addSurplusField},
    {"AfSuplMsg", &PassSettings::showExplanations},
    {"ExclIndex", &PassSettings::clearIndexFlag},
    {"ExclBit1", &PassSettings::writeStandardHeader},
    {"ExclBit2", &PassSettings::convertVfpToPlain},
    {"ExclBit3", &PassSettings::convertPlainToVfp},
    {"ExclBit4", &PassSettings::applyNewTableType},
    {"IndToCrLogS", &PassSettings::logStructureCheck},
    {"IndToCrLogD", &PassSettings::logDataCheck},
    {"IndToCrLogR", &PassSettings::logRepair},
    {"IndToCrLogV", &PassSettings::logRecordDisplay},
    {"IndCreCopy", &PassSettings::repairInPlace},
    {"IndRezInHex", &PassSettings::showHexValues},
    {"Recoding", &PassSettings::recodeCharacters},
    {"ChkMemoEr", &PassSettings::checkMemoPointers},
    {"ShowInCodePg", &PassSettings::showInTableCodePage},
    {"KeepEmptyVal", &PassSettings::keepEmptyValues},
    {"ChkMemoFile", &PassSettings::checkMemoStructure},
};

struct IntKey {
    const char* key;
    int PassSettings::*member;
};

// Each integer is read with IniInt, so it is 0 when missing or not strictly decimal. "CmbBoxNT" is
// read apart, in LoadVersionChoice.
constexpr IntKey IntKeys[] = {
    {"ErCdDtNull", &PassSettings::emptyDateCode},       {"ErInDate", &PassSettings::dateErrorCode},
    {"DtIsLess", &PassSettings::dateBelowLimitCode},    {"DtIsMore", &PassSettings::dateAboveLimitCode},
    {"ErInNum", &PassSettings::numberErrorCode},        {"ErInDecP", &PassSettings::decimalPlacesCode},
    {"ErInNum2", &PassSettings::emptyNumberCode},       {"ErInChar", &PassSettings::nulCharacterCode},
    {"ErInChar2", &PassSettings::controlCharacterCode}, {"ErInLgc", &PassSettings::logicalErrorCode},
    {"ErInFirstB", &PassSettings::deletionFlagCode},    {"NrMaxAcEr", &PassSettings::highestKeptCode},
    {"TransfLogFld", &PassSettings::logicalForm},       {"DefLogicFld", &PassSettings::logicalReplacement},
    {"ChkCQntRec", &PassSettings::recordCountSource},   {"NrToAllowErr", &PassSettings::errorsAllowed},
    {"NrToShowErr", &PassSettings::errorsShown},        {"NrLogRecSkip", &PassSettings::recordsToSkip},
    {"NrShowRecord", &PassSettings::recordToShow},      {"ErInMemo", &PassSettings::memoPointerCode},
    {"UserCodePage", &PassSettings::userCodePage},      {"ErInMemoFile", &PassSettings::memoStructureCode},
};

struct TextKey {
    const char* section;
    const char* key;
    std::string PassSettings::*member;
};

// These go through the catalogue's IniText, not RawValue. The two folders come from section
// "Path", not "SETUP".
constexpr TextKey TextKeys[] = {
    {Setup, "FrmDatIncl", &PassSettings::emptyDateValue},
    {Setup, "NrLogRecLoad", &PassSettings::recordsToLoad},
    {Setup, "RecodingFld", &PassSettings::recodedFields},
    {Setup, "NmFldSuplim", &PassSettings::surplusFieldName},
    {Setup, "Y", &PassSettings::yesWord},
    {Setup, "N", &PassSettings::noWord},
    {"Path", "OldDBF Path", &PassSettings::backupPath},
    {"Path", "Log Path", &PassSettings::logPath},
};

struct CachedKey {
    const char* key;
    std::string PassTexts::*member;
};

// Keys of section "Other" mapped to PassTexts members. Key "39" is left out because it is split
// into colour letters and text.
constexpr CachedKey CachedKeys[] = {
    {"6", &PassTexts::deletedMark},
    {"7", &PassTexts::recordHead},
    {"27", &PassTexts::wrongDeletionFlag},
    {"31", &PassTexts::emptyDateLeftBlank},
    {"32", &PassTexts::emptyDateFilled},
    {"33", &PassTexts::faultyValue},
    {"34", &PassTexts::dateTooEarly},
    {"35", &PassTexts::dateTooEarlyNoHex},
    {"36", &PassTexts::dateTooLate},
    {"37", &PassTexts::dateTooLateNoHex},
    {"38", &PassTexts::hexValue},
    {"40", &PassTexts::fieldHead},
    {"83", &PassTexts::replacedValue},
    {"84", &PassTexts::decimalsDoNotFit},
    {"N-1", &PassTexts::numberBlank},
    {"N-24", &PassTexts::numberLeftNoPoint},
    {"N-26", &PassTexts::numberLeftPointNoDecimals},
    {"N-33", &PassTexts::numberPointMisplaced},
    {"N-44", &PassTexts::numberNoPoint},
    {"N-55", &PassTexts::numberManyPoints},
    {"N-66", &PassTexts::numberPointNoDecimals},
    {"N-N1", &PassTexts::numberBadCharacter},
    {"N-N2", &PassTexts::numberLeftAsIs},
    {"N-N4", &PassTexts::numberFormatted},
    {"51", &PassTexts::recordFaultCount},
    {"52", &PassTexts::recordHighestCode},
    {"53", &PassTexts::recordLeftOut},
    {"55", &PassTexts::recordRejected},
    {"MemoPtr", &PassTexts::memoPointer},
    {"MemoNoFile", &PassTexts::memoNoFile},
    {"MemoNotNumber", &PassTexts::memoNotNumber},
    {"MemoNoBlockSize", &PassTexts::memoNoBlockSize},
    {"MemoInHeader", &PassTexts::memoInHeader},
    {"MemoPastEnd", &PassTexts::memoPastEnd},
    {"MemoCutShort", &PassTexts::memoCutShort},
};

// Exactly one deleted-record mode is on; "InclRDel" wins ties and is the default.
void SettleDeletedRecordMode(PassSettings& s) {
    // Trace: with all three at "Y", only copy stays on. With ExclDelRec and RestDelRec on,
    // ExclDelRec wins. With none on, copy is switched on.
    if (s.copyDeletedRecords) {
        s.leaveOutDeletedRecords = false;
        s.recoverDeletedRecords = false;
    } else if (s.leaveOutDeletedRecords) {
        s.recoverDeletedRecords = false;
    } else if (!s.recoverDeletedRecords) {
        s.copyDeletedRecords = true;
    }
}

// A missing colour code leaves "<^>", which the colouring reads as black.
std::string ColourOpener(const std::string& code) { return "<^" + code + ">"; }

bool UsableVersionEntry(const std::string& entry) {
    // Two leading hexadecimal digits are required because VersionByteOf turns exactly those into
    // the byte.
    return entry.size() >= 2 && IsHexDigit(entry[0]) && IsHexDigit(entry[1]);
}

std::uint8_t VersionByteOf(const std::string& entry) {
    std::string pair = entry.substr(0, 2);
    for (char& c : pair) {
        // Letters are raised to upper case because HexPairToByte maps letters by code − 55, which
        // is right only for 'A'-'F'. Trace: "f5" becomes "F5", which gives 245.
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return SettingsFileReader::HexPairToByte(pair);
}

void LoadSnapshotValues(PassSettings& S, const SettingsFileReader& ini, const MessageCatalogue& texts) {
    // Flags, integers, dates, texts and colours are read independently, so their order here does
    // not matter.
    for (const FlagKey& f : FlagKeys) S.*f.member = ini.IniFlag(f.key);
    for (const IntKey& i : IntKeys) S.*i.member = ini.IniInt(i.key);
    S.lowerDateLimit = ini.IniDate("DateLess");
    S.upperDateLimit = ini.IniDate("DateMore");
    for (const TextKey& t : TextKeys) S.*t.member = texts.IniText(t.section, t.key);
    // RawValue is used, not the catalogue, so a missing "Cl_Y" gives "<^>".
    S.yesColour = ColourOpener(ini.RawValue(Setup, "Cl_Y"));
    S.noColour = ColourOpener(ini.RawValue(Setup, "Cl_N"));
}

void LoadDeletedRecordMode(PassSettings& S, const SettingsFileReader& ini) {
    SettleDeletedRecordMode(S);
    // Only a mode whose value the settling changed is written (a key that is missing reads as off,
    // as "N" does): a command run against a read-only or unchanged settings file does not rewrite
    // it, and a file without these keys is given no more than the one mode that is on.
    const std::pair<const char*, bool> modes[] = {{"InclRDel", S.copyDeletedRecords},
                                                  {"ExclDelRec", S.leaveOutDeletedRecords},
                                                  {"RestDelRec", S.recoverDeletedRecords}};
    // Trace: the file has "InclRDel"=N and the other two keys missing. Settling turns copy on, so
    // only "InclRDel" is written, with the yes text. The other two already read as off.
    for (const auto& [key, on] : modes)
        if (ini.IniFlag(key) != on) ini.IniWrite(Setup, key, MessageCatalogue::YesNoText(on));
}

void PadNoWord(PassSettings& S) {
    // Example: "Yes" and "No" make the no-word "No ". A no-word longer than the yes-word is left
    // as it is, and the yes-word is never padded.
    if (S.noWord.size() < S.yesWord.size()) S.noWord.append(S.yesWord.size() - S.noWord.size(), ' ');
}

void LoadVersionChoice(PassSettings& S, const SettingsFileReader& ini, const MessageCatalogue& texts) {
    // The window always stores a valid index; for a hand-edited file an index that is not a number,
    // or an entry that does not begin with two hexadecimal digits, falls back to entry "1", and
    // when that is unusable too, to the plain version byte 0x03.
    const int index = ini.IniInt("CmbBoxNT");
    // The index is kept as read, even when it names an unusable entry.
    S.chosenVersionIndex = index;
    // The sum is widened so that an index of INT_MAX + 1 cannot overflow. Index 0, which is also
    // what a non-number reads as, gives key "1".
    const std::string chosenKey = std::to_string(static_cast<long long>(index) + 1);
    const std::string chosen = ini.RawValue("Ctrl DBF Fi CB", chosenKey);
    const std::string first = ini.RawValue("Ctrl DBF Fi CB", "1");
    if (UsableVersionEntry(chosen)) {
        S.chosenVersionEntry = chosen;
        S.chosenVersionByte = VersionByteOf(chosen);
    } else if (UsableVersionEntry(first)) {
        S.chosenVersionEntry = first;
        S.chosenVersionByte = VersionByteOf(first);
    } else {
        // Shown in the settings listing, so that the unusable entry (or its fallback text) is seen.
        S.chosenVersionEntry = texts.IniText("Ctrl DBF Fi CB", chosenKey);
        S.chosenVersionByte = PlainVersionByte;
    }
}

void LoadCachedTexts(PassTexts& T, const MessageCatalogue& texts) {
    for (const CachedKey& c : CachedKeys) T.*c.member = texts.IniText("Other", c.key);
    const std::string shownValueEntry = texts.IniText("Other", "39");
    // Trace: "RGabc" gives 'R', 'G' and "abc". With a shorter entry, the missing colours keep the
    // 'N' defaults from the PassTexts{} reset.
    if (shownValueEntry.size() >= 1) T.shownValueColour1 = shownValueEntry[0];
    if (shownValueEntry.size() >= 2) T.shownValueColour2 = shownValueEntry[1];
    T.shownValue =
        shownValueEntry.size() > 2 ? shownValueEntry.substr(2, ShownValueTextLimit) : std::string();
}

}  // namespace

void Engine::LoadSettings(const std::string& iniPath) {
    context_.settingsPath = iniPath;
    // The values depend on the settings file's text alone: the same parsed document as at the last
    // load gives that load's values (a group run loads them twice a table from a file nobody
    // changes, some three hundred lookups each time).
    const std::shared_ptr<const IniDocument> document = DocumentOrNone(iniPath);
    // Cached values are reused only when the parsed document is the same object as at the last
    // load and the path is unchanged.
    if (document != nullptr && document == loaded_.document && iniPath == loaded_.path) {
        context_.settings = loaded_.settings;
        context_.texts = loaded_.texts;
    } else {
        // Both structs are reset so that their defaults apply again and nothing from another file
        // or an earlier load survives.
        context_.settings = PassSettings{};
        context_.texts = PassTexts{};
        // The reader keeps a reference to context_.settingsPath, which lives as long as context_
        // does.
        const SettingsFileReader ini(context_.settingsPath);
        LoadSnapshotValues(context_.settings, ini, context_.catalogue);
        // This must follow LoadSnapshotValues because it settles the flags just read, and it may
        // write to the file.
        LoadDeletedRecordMode(context_.settings, ini);
        // This runs after the texts are loaded, so yesWord and noWord are already set.
        PadNoWord(context_.settings);
        context_.settings.recodingTable1 = ini.LoadCodeTable("Table1");
        context_.settings.recodingTable2 = ini.LoadCodeTable("Table2");
        LoadVersionChoice(context_.settings, ini, context_.catalogue);
        LoadCachedTexts(context_.texts, context_.catalogue);
        // After a write of the deleted-record mode the file is the written one, from which a load
        // reads these same values.
        loaded_ = {iniPath, DocumentOrNone(iniPath), context_.settings, context_.texts};
    }
    // The folder names are set in both branches, from whichever snapshot is now in force.
    context_.names.logFolder = context_.settings.logPath;
    context_.names.backupFolder = context_.settings.backupPath;
}

}  // namespace tabrelo
