#pragma once
// The options the engine copies from the settings file before every operation, so that a change
// made on the Options page takes effect at the next command and never in the middle of a pass.
#include <array>
#include <cstdint>
#include <string>

#include "platform/DateTime.h"

namespace tabrelo {

using CodeTable = std::array<std::uint8_t, 256>;

struct TSettingsSnapshot {
    // Flags (section SETUP, on exactly when the value is "Y").
    bool ChkDtErr = false, ChkDtNull = false, ChkDtLess = false, ChkDtMore = false;
    bool ChkNmErr = false, ChkNmErr2 = false, ChkDcErr = false;
    bool ChkChrEr = false, ChkChrEr2 = false, ChkLgcEr = false, ChkFrstEr = false;
    bool AfisParMemo = false, InclRDel = true, ExclDelRec = false, RestDelRec = false;
    bool SetLastUpd = false, SetLastUpdW = false, InfFmtNum = false, IndDelInSp = false;
    bool LngIsCorInHdr = false, CreateNewFld = false, AfSuplMsg = false;
    bool ExclIndex = false, ExclBit1 = false, ExclBit2 = false, ExclBit3 = false, ExclBit4 = false;
    bool IndToCrLogS = false, IndToCrLogD = false, IndToCrLogR = false, IndToCrLogV = false;
    bool IndCreCopy = false, IndRezInHex = false, Recoding = false;
    bool ChkMemoEr = false;  // memo pointers; off when the settings file lacks the key
    // Table values shown in the table's code page (UTF-8 report lines); off: their own bytes.
    bool ShowInCodePg = false;
    // The repair writes a missing value (a blank or *-filled number, a date of zeros) as blanks, the
    // format's empty value, instead of a real-looking 0 or 0001-01-01; off when the key is missing.
    bool KeepEmptyVal = false;
    // The memo file's own structure (block types and lengths, end marks, the header's next free
    // block, blocks shared or overlapping), on top of ChkMemoEr; off when the key is missing.
    bool ChkMemoFile = false;

    // Integers (0 when missing or not a number).
    int ErCdDtNull = 0, ErInDate = 0, DtIsLess = 0, DtIsMore = 0, ErInNum = 0, ErInDecP = 0;
    int ErInNum2 = 0, ErInChar = 0, ErInChar2 = 0, ErInLgc = 0, ErInFirstB = 0, NrMaxAcEr = 0;
    int TransfLogFld = 0, DefLogicFld = 0, ChkCQntRec = 0, NrToAllowErr = 0, NrToShowErr = 0;
    int NrLogRecSkip = 0, NrShowRecord = 0, ErInMemo = 0, ErInMemoFile = 0;
    int UserCodePage = 0;  // code page the user names for every table; 0: the table's own byte

    // Dates ("dd.mm.yyyy"; 01.01.0001 when unreadable).
    Date DateLess, DateMore;

    // Texts.
    std::string FrmDatIncl, NrLogRecLoad, RecodingFld, NmFldSuplim;
    std::string YesWord, NoWord;  // the no-word padded to the longer of the two
    std::string OldDbfPath, LogPath;

    // Colour openers "<^" + code + ">" of the yes and no words.
    std::string ClY, ClN;

    CodeTable Table1{}, Table2{};

    // Version byte a repair writes when the user chose one ("CmbBoxNT" into "Ctrl DBF Fi CB").
    int CmbBoxNT = 0;
    std::string ChosenVersionEntry;
    std::uint8_t ChosenVersionByte = 0x03;
};

// Texts of section "Other" read once per operation (they are used for every record).
struct TCachedTexts {
    std::string O6, O7, O27;
    std::string O31, O32, O33, O34, O35, O36, O37, O38, O40;
    // Key "39": its first two characters are colour letters, the rest (at most 255 chars) the text.
    char O39Colour1 = 'N', O39Colour2 = 'N';
    std::string O39;
    std::string O83, O84;
    std::string N1, N24, N26, N33, N44, N55, N66, NN1, NN2, NN4;
    std::string O51, O52, O53, O55;
    // The memo check's report line and its reasons (section "Other", keys "Memo...").
    std::string MemoPtr, MemoNoFile, MemoNotNumber, MemoNoBlockSize, MemoInHeader, MemoPastEnd, MemoCutShort;
};

}  // namespace tabrelo
