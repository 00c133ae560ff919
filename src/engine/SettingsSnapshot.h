#pragma once
// The options the engine copies from the settings file before every operation, so that a change
// made on the Options page takes effect at the next command and never in the middle of a pass.
#include <array>
#include <cstdint>
#include <string>

#include "platform/DateTime.h"

namespace tabrelo {

using CodeTable = std::array<std::uint8_t, 256>;

struct PassSettings {
    // Flags (section SETUP, on exactly when the value is "Y").
    bool checkDateErrors = false, checkEmptyDates = false, checkDatesBelowLimit = false,
         checkDatesAboveLimit = false;
    bool checkNumberErrors = false, checkEmptyNumbers = false, checkDecimalPlaces = false;
    bool checkNulCharacters = false, checkControlCharacters = false, checkLogicals = false,
         checkDeletionFlags = false;
    bool showSettingsListing = false, copyDeletedRecords = true, leaveOutDeletedRecords = false,
         recoverDeletedRecords = false;
    bool headerDateToday = false, fileTimeNow = false, alignNumbers = false, faultyDeletionFlagLive = false;
    bool headerRecordLengthTrusted = false, addSurplusField = false, showExplanations = false;
    bool clearIndexFlag = false, writeStandardHeader = false, convertVfpToPlain = false,
         convertPlainToVfp = false, applyNewTableType = false;
    bool logStructureCheck = false, logDataCheck = false, logRepair = false, logRecordDisplay = false;
    bool repairInPlace = false, showHexValues = false, recodeCharacters = false;
    bool checkMemoPointers = false;  // memo pointers; off when the settings file lacks the key
    // Table values shown in the table's code page (UTF-8 report lines); off: their own bytes.
    bool showInTableCodePage = false;
    // The repair writes a missing value (a blank or *-filled number, a date of zeros) as blanks, the
    // format's empty value, instead of a real-looking 0 or 0001-01-01; off when the key is missing.
    bool keepEmptyValues = false;
    // The memo file's own structure (block types and lengths, end marks, the header's next free
    // block, blocks shared or overlapping), on top of ChkMemoEr; off when the key is missing.
    bool checkMemoStructure = false;

    // Integers (0 when missing or not a number).
    int emptyDateCode = 0, dateErrorCode = 0, dateBelowLimitCode = 0, dateAboveLimitCode = 0,
        numberErrorCode = 0, decimalPlacesCode = 0;
    int emptyNumberCode = 0, nulCharacterCode = 0, controlCharacterCode = 0, logicalErrorCode = 0,
        deletionFlagCode = 0, highestKeptCode = 0;
    int logicalForm = 0, logicalReplacement = 0, recordCountSource = 0, errorsAllowed = 0, errorsShown = 0;
    int recordsToSkip = 0, recordToShow = 0, memoPointerCode = 0, memoStructureCode = 0;
    int userCodePage = 0;  // code page the user names for every table; 0: the table's own byte

    // Dates ("dd.mm.yyyy"; 01.01.0001 when unreadable).
    Date lowerDateLimit, upperDateLimit;

    // Texts.
    std::string emptyDateValue, recordsToLoad, recodedFields, surplusFieldName;
    std::string yesWord, noWord;  // the no-word padded to the longer of the two
    std::string backupPath, logPath;

    // Colour openers "<^" + code + ">" of the yes and no words.
    std::string yesColour, noColour;

    CodeTable recodingTable1{}, recodingTable2{};

    // Version byte a repair writes when the user chose one ("CmbBoxNT" into "Ctrl DBF Fi CB").
    int chosenVersionIndex = 0;
    std::string chosenVersionEntry;
    std::uint8_t chosenVersionByte = 0x03;
};

// Texts of section "Other" read once per operation (they are used for every record).
struct PassTexts {
    std::string deletedMark, recordHead, wrongDeletionFlag;
    std::string emptyDateLeftBlank, emptyDateFilled, faultyValue, dateTooEarly, dateTooEarlyNoHex,
        dateTooLate, dateTooLateNoHex, hexValue, fieldHead;
    // Key "39": its first two characters are colour letters, the rest (at most 255 chars) the text.
    char shownValueColour1 = 'N', shownValueColour2 = 'N';
    std::string shownValue;
    std::string replacedValue, decimalsDoNotFit;
    std::string numberBlank, numberLeftNoPoint, numberLeftPointNoDecimals, numberPointMisplaced,
        numberNoPoint, numberManyPoints, numberPointNoDecimals, numberBadCharacter, numberLeftAsIs,
        numberFormatted;
    std::string recordFaultCount, recordHighestCode, recordLeftOut, recordRejected;
    // The memo check's report line and its reasons (section "Other", keys "Memo...").
    std::string memoPointer, memoNoFile, memoNotNumber, memoNoBlockSize, memoInHeader, memoPastEnd,
        memoCutShort;
};

}  // namespace tabrelo
