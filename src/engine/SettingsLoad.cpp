// The settings snapshot taken before every operation.
#include <exception>
#include <memory>

#include "engine/MessageCatalogue.h"
#include "engine/SettingsFileReader.h"
#include "engine/TCmpDbfG.h"
#include "platform/Text.h"
#include "settings/IniFile.h"

namespace tabrelo {

namespace {

constexpr const char* Setup = "SETUP";
constexpr std::uint8_t PlainVersionByte = 0x03;
constexpr std::size_t O39TextLimit = 255;

std::shared_ptr<const IniDocument> DocumentOrNone(const std::string& path) {
    try {
        return CurrentIniDocument(path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

struct FlagKey {
    const char* key;
    bool TSettingsSnapshot::*member;
};

constexpr FlagKey FlagKeys[] = {
    {"ChkDtErr", &TSettingsSnapshot::ChkDtErr},         {"ChkDtNull", &TSettingsSnapshot::ChkDtNull},
    {"ChkDtLess", &TSettingsSnapshot::ChkDtLess},       {"ChkDtMore", &TSettingsSnapshot::ChkDtMore},
    {"ChkNmErr", &TSettingsSnapshot::ChkNmErr},         {"ChkNmErr2", &TSettingsSnapshot::ChkNmErr2},
    {"ChkDcErr", &TSettingsSnapshot::ChkDcErr},         {"ChkChrEr", &TSettingsSnapshot::ChkChrEr},
    {"ChkChrEr2", &TSettingsSnapshot::ChkChrEr2},       {"ChkLgcEr", &TSettingsSnapshot::ChkLgcEr},
    {"ChkFrstEr", &TSettingsSnapshot::ChkFrstEr},       {"AfisParMemo", &TSettingsSnapshot::AfisParMemo},
    {"InclRDel", &TSettingsSnapshot::InclRDel},         {"ExclDelRec", &TSettingsSnapshot::ExclDelRec},
    {"RestDelRec", &TSettingsSnapshot::RestDelRec},     {"SetLastUpd", &TSettingsSnapshot::SetLastUpd},
    {"SetLastUpdW", &TSettingsSnapshot::SetLastUpdW},   {"InfFmtNum", &TSettingsSnapshot::InfFmtNum},
    {"IndDelInSp", &TSettingsSnapshot::IndDelInSp},     {"LngIsCorInHdr", &TSettingsSnapshot::LngIsCorInHdr},
    {"CreateNewFld", &TSettingsSnapshot::CreateNewFld}, {"AfSuplMsg", &TSettingsSnapshot::AfSuplMsg},
    {"ExclIndex", &TSettingsSnapshot::ExclIndex},       {"ExclBit1", &TSettingsSnapshot::ExclBit1},
    {"ExclBit2", &TSettingsSnapshot::ExclBit2},         {"ExclBit3", &TSettingsSnapshot::ExclBit3},
    {"ExclBit4", &TSettingsSnapshot::ExclBit4},         {"IndToCrLogS", &TSettingsSnapshot::IndToCrLogS},
    {"IndToCrLogD", &TSettingsSnapshot::IndToCrLogD},   {"IndToCrLogR", &TSettingsSnapshot::IndToCrLogR},
    {"IndToCrLogV", &TSettingsSnapshot::IndToCrLogV},   {"IndCreCopy", &TSettingsSnapshot::IndCreCopy},
    {"IndRezInHex", &TSettingsSnapshot::IndRezInHex},   {"Recoding", &TSettingsSnapshot::Recoding},
    {"ChkMemoEr", &TSettingsSnapshot::ChkMemoEr},       {"ShowInCodePg", &TSettingsSnapshot::ShowInCodePg},
    {"KeepEmptyVal", &TSettingsSnapshot::KeepEmptyVal}, {"ChkMemoFile", &TSettingsSnapshot::ChkMemoFile},
};

struct IntKey {
    const char* key;
    int TSettingsSnapshot::*member;
};

constexpr IntKey IntKeys[] = {
    {"ErCdDtNull", &TSettingsSnapshot::ErCdDtNull},     {"ErInDate", &TSettingsSnapshot::ErInDate},
    {"DtIsLess", &TSettingsSnapshot::DtIsLess},         {"DtIsMore", &TSettingsSnapshot::DtIsMore},
    {"ErInNum", &TSettingsSnapshot::ErInNum},           {"ErInDecP", &TSettingsSnapshot::ErInDecP},
    {"ErInNum2", &TSettingsSnapshot::ErInNum2},         {"ErInChar", &TSettingsSnapshot::ErInChar},
    {"ErInChar2", &TSettingsSnapshot::ErInChar2},       {"ErInLgc", &TSettingsSnapshot::ErInLgc},
    {"ErInFirstB", &TSettingsSnapshot::ErInFirstB},     {"NrMaxAcEr", &TSettingsSnapshot::NrMaxAcEr},
    {"TransfLogFld", &TSettingsSnapshot::TransfLogFld}, {"DefLogicFld", &TSettingsSnapshot::DefLogicFld},
    {"ChkCQntRec", &TSettingsSnapshot::ChkCQntRec},     {"NrToAllowErr", &TSettingsSnapshot::NrToAllowErr},
    {"NrToShowErr", &TSettingsSnapshot::NrToShowErr},   {"NrLogRecSkip", &TSettingsSnapshot::NrLogRecSkip},
    {"NrShowRecord", &TSettingsSnapshot::NrShowRecord}, {"ErInMemo", &TSettingsSnapshot::ErInMemo},
    {"UserCodePage", &TSettingsSnapshot::UserCodePage}, {"ErInMemoFile", &TSettingsSnapshot::ErInMemoFile},
};

struct TextKey {
    const char* section;
    const char* key;
    std::string TSettingsSnapshot::*member;
};

constexpr TextKey TextKeys[] = {
    {Setup, "FrmDatIncl", &TSettingsSnapshot::FrmDatIncl},
    {Setup, "NrLogRecLoad", &TSettingsSnapshot::NrLogRecLoad},
    {Setup, "RecodingFld", &TSettingsSnapshot::RecodingFld},
    {Setup, "NmFldSuplim", &TSettingsSnapshot::NmFldSuplim},
    {Setup, "Y", &TSettingsSnapshot::YesWord},
    {Setup, "N", &TSettingsSnapshot::NoWord},
    {"Path", "OldDBF Path", &TSettingsSnapshot::OldDbfPath},
    {"Path", "Log Path", &TSettingsSnapshot::LogPath},
};

struct CachedKey {
    const char* key;
    std::string TCachedTexts::*member;
};

constexpr CachedKey CachedKeys[] = {
    {"6", &TCachedTexts::O6},
    {"7", &TCachedTexts::O7},
    {"27", &TCachedTexts::O27},
    {"31", &TCachedTexts::O31},
    {"32", &TCachedTexts::O32},
    {"33", &TCachedTexts::O33},
    {"34", &TCachedTexts::O34},
    {"35", &TCachedTexts::O35},
    {"36", &TCachedTexts::O36},
    {"37", &TCachedTexts::O37},
    {"38", &TCachedTexts::O38},
    {"40", &TCachedTexts::O40},
    {"83", &TCachedTexts::O83},
    {"84", &TCachedTexts::O84},
    {"N-1", &TCachedTexts::N1},
    {"N-24", &TCachedTexts::N24},
    {"N-26", &TCachedTexts::N26},
    {"N-33", &TCachedTexts::N33},
    {"N-44", &TCachedTexts::N44},
    {"N-55", &TCachedTexts::N55},
    {"N-66", &TCachedTexts::N66},
    {"N-N1", &TCachedTexts::NN1},
    {"N-N2", &TCachedTexts::NN2},
    {"N-N4", &TCachedTexts::NN4},
    {"51", &TCachedTexts::O51},
    {"52", &TCachedTexts::O52},
    {"53", &TCachedTexts::O53},
    {"55", &TCachedTexts::O55},
    {"MemoPtr", &TCachedTexts::MemoPtr},
    {"MemoNoFile", &TCachedTexts::MemoNoFile},
    {"MemoNotNumber", &TCachedTexts::MemoNotNumber},
    {"MemoNoBlockSize", &TCachedTexts::MemoNoBlockSize},
    {"MemoInHeader", &TCachedTexts::MemoInHeader},
    {"MemoPastEnd", &TCachedTexts::MemoPastEnd},
    {"MemoCutShort", &TCachedTexts::MemoCutShort},
};

// Exactly one deleted-record mode is on; "InclRDel" wins ties and is the default.
void SettleDeletedRecordMode(TSettingsSnapshot& s) {
    if (s.InclRDel) {
        s.ExclDelRec = false;
        s.RestDelRec = false;
    } else if (s.ExclDelRec) {
        s.RestDelRec = false;
    } else if (!s.RestDelRec) {
        s.InclRDel = true;
    }
}

// A missing colour code leaves "<^>", which the colouring reads as black.
std::string ColourOpener(const std::string& code) { return "<^" + code + ">"; }

bool UsableVersionEntry(const std::string& entry) {
    return entry.size() >= 2 && IsHexDigit(entry[0]) && IsHexDigit(entry[1]);
}

std::uint8_t VersionByteOf(const std::string& entry) {
    std::string pair = entry.substr(0, 2);
    for (char& c : pair) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return SettingsFileReader::HexPairToByte(pair);
}

void LoadSnapshotValues(TSettingsSnapshot& S, const SettingsFileReader& ini, const MessageCatalogue& texts) {
    for (const FlagKey& f : FlagKeys) S.*f.member = ini.IniFlag(f.key);
    for (const IntKey& i : IntKeys) S.*i.member = ini.IniInt(i.key);
    S.DateLess = ini.IniDate("DateLess");
    S.DateMore = ini.IniDate("DateMore");
    for (const TextKey& t : TextKeys) S.*t.member = texts.IniText(t.section, t.key);
    S.ClY = ColourOpener(ini.RawValue(Setup, "Cl_Y"));
    S.ClN = ColourOpener(ini.RawValue(Setup, "Cl_N"));
}

void LoadDeletedRecordMode(TSettingsSnapshot& S, const SettingsFileReader& ini) {
    SettleDeletedRecordMode(S);
    // Only a mode whose value the settling changed is written (a key that is missing reads as off,
    // as "N" does): a command run against a read-only or unchanged settings file does not rewrite
    // it, and a file without these keys is given no more than the one mode that is on.
    const std::pair<const char*, bool> modes[] = {
        {"InclRDel", S.InclRDel}, {"ExclDelRec", S.ExclDelRec}, {"RestDelRec", S.RestDelRec}};
    for (const auto& [key, on] : modes)
        if (ini.IniFlag(key) != on) ini.IniWrite(Setup, key, MessageCatalogue::YesNoText(on));
}

void PadNoWord(TSettingsSnapshot& S) {
    if (S.NoWord.size() < S.YesWord.size()) S.NoWord.append(S.YesWord.size() - S.NoWord.size(), ' ');
}

void LoadVersionChoice(TSettingsSnapshot& S, const SettingsFileReader& ini, const MessageCatalogue& texts) {
    // The window always stores a valid index; for a hand-edited file an index that is not a number,
    // or an entry that does not begin with two hexadecimal digits, falls back to entry "1", and
    // when that is unusable too, to the plain version byte 0x03.
    const int index = ini.IniInt("CmbBoxNT");
    S.CmbBoxNT = index;
    const std::string chosenKey = std::to_string(static_cast<long long>(index) + 1);
    const std::string chosen = ini.RawValue("Ctrl DBF Fi CB", chosenKey);
    const std::string first = ini.RawValue("Ctrl DBF Fi CB", "1");
    if (UsableVersionEntry(chosen)) {
        S.ChosenVersionEntry = chosen;
        S.ChosenVersionByte = VersionByteOf(chosen);
    } else if (UsableVersionEntry(first)) {
        S.ChosenVersionEntry = first;
        S.ChosenVersionByte = VersionByteOf(first);
    } else {
        // Shown in the settings listing, so that the unusable entry (or its fallback text) is seen.
        S.ChosenVersionEntry = texts.IniText("Ctrl DBF Fi CB", chosenKey);
        S.ChosenVersionByte = PlainVersionByte;
    }
}

void LoadCachedTexts(TCachedTexts& T, const MessageCatalogue& texts) {
    for (const CachedKey& c : CachedKeys) T.*c.member = texts.IniText("Other", c.key);
    const std::string o39 = texts.IniText("Other", "39");
    if (o39.size() >= 1) T.O39Colour1 = o39[0];
    if (o39.size() >= 2) T.O39Colour2 = o39[1];
    T.O39 = o39.size() > 2 ? o39.substr(2, O39TextLimit) : std::string();
}

}  // namespace

void TCmpDbfG::LoadSettings(const std::string& iniPath) {
    IniFileName = iniPath;
    // The values depend on the settings file's text alone: the same parsed document as at the last
    // load gives that load's values (a group run loads them twice a table from a file nobody
    // changes, some three hundred lookups each time).
    const std::shared_ptr<const IniDocument> document = DocumentOrNone(iniPath);
    if (document != nullptr && document == loaded_.document && iniPath == loaded_.path) {
        S = loaded_.S;
        T = loaded_.T;
    } else {
        S = TSettingsSnapshot{};
        T = TCachedTexts{};
        const SettingsFileReader ini(IniFileName);
        LoadSnapshotValues(S, ini, catalogue_);
        LoadDeletedRecordMode(S, ini);
        PadNoWord(S);
        S.Table1 = ini.LoadCodeTable("Table1");
        S.Table2 = ini.LoadCodeTable("Table2");
        LoadVersionChoice(S, ini, catalogue_);
        LoadCachedTexts(T, catalogue_);
        // After a write of the deleted-record mode the file is the written one, from which a load
        // reads these same values.
        loaded_ = {iniPath, DocumentOrNone(iniPath), S, T};
    }
    LngIsCorInHdr = S.LngIsCorInHdr;
    CreateNewFld = S.CreateNewFld;
    NmFldSuplim = S.NmFldSuplim;
    LogDir = S.LogPath;
    BackupDir = S.OldDbfPath;
}

}  // namespace tabrelo
