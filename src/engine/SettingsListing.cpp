// The settings listing printed at the end of an operation when "AfisParMemo" is on.
#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/MessageCatalogue.h"
#include "platform/Utf8Text.h"

namespace tabrelo {

namespace {

constexpr const char* Listing = "Parametri";

struct CheckLine {
    const char* key;  // the check's flag, also the listing key
    bool PassSettings::*flag;
    int PassSettings::*code;
};

constexpr CheckLine ChecksBeforeDates[] = {
    {"ChkDtNull", &PassSettings::checkEmptyDates, &PassSettings::emptyDateCode},
    {"ChkDtErr", &PassSettings::checkDateErrors, &PassSettings::dateErrorCode},
};

constexpr CheckLine ChecksAfterDates[] = {
    {"ChkNmErr", &PassSettings::checkNumberErrors, &PassSettings::numberErrorCode},
    {"ChkDcErr", &PassSettings::checkDecimalPlaces, &PassSettings::decimalPlacesCode},
    {"ChkNmErr2", &PassSettings::checkEmptyNumbers, &PassSettings::emptyNumberCode},
    {"ChkChrEr", &PassSettings::checkNulCharacters, &PassSettings::nulCharacterCode},
    {"ChkChrEr2", &PassSettings::checkControlCharacters, &PassSettings::controlCharacterCode},
    {"ChkLgcEr", &PassSettings::checkLogicals, &PassSettings::logicalErrorCode},
    {"ChkFrstEr", &PassSettings::checkDeletionFlags, &PassSettings::deletionFlagCode},
};

// One line of the option block: its key (some end in blanks and are looked up exactly so) and
// the value that fills "<#1#>".
struct OptionLine {
    const char* key;
    std::function<std::string(const Engine&)> value;
};

std::function<std::string(const Engine&)> Mark(bool PassSettings::*flag) {
    return [flag](const Engine& e) { return e.Catalogue().YesNoMark(e.Settings().*flag); };
}

std::function<std::string(const Engine&)> Number(int PassSettings::*number) {
    return [number](const Engine& e) { return std::to_string(e.Settings().*number); };
}

std::function<std::string(const Engine&)> Text(std::string PassSettings::*text) {
    return [text](const Engine& e) { return e.Settings().*text; };
}

std::vector<OptionLine> OptionLines(const PassSettings& settings) {
    using S = PassSettings;
    const bool copyMade = settings.repairInPlace;
    std::vector<OptionLine> lines = {
        {"NameReadFileDbf", [](const Engine& e) { return NameAsShown(e.CurrentFileName()); }},
        {"LogDir", [](const Engine& e) { return NameAsShown(e.LogFolder()); }},
        {"IndCreCopy0", [](const Engine&) { return std::string(); }},
        {"IndCreCopy", Mark(&S::repairInPlace)},
        {copyMade ? "OldDir" : "NewDir", [](const Engine& e) { return NameAsShown(e.BackupFolder()); }},
        {"InclRDel", Mark(&S::copyDeletedRecords)},
        {"ExclDelRec", Mark(&S::leaveOutDeletedRecords)},
        {"RestDelRec", Mark(&S::recoverDeletedRecords)},
        {"NrMaxAcEr", Number(&S::highestKeptCode)},
        {"FrmDatIncl", Text(&S::emptyDateValue)},
        {"TransfLogFld", Number(&S::logicalForm)},
        {"DefLogicFld", Number(&S::logicalReplacement)},
        {"ChkCQntRec", Number(&S::recordCountSource)},
        {"SetLastUpd", Mark(&S::headerDateToday)},
        {"SetLastUpdW", Mark(&S::fileTimeNow)},
        {"InfFmtNum", Mark(&S::alignNumbers)},
        {"IndDelInSp   ", Mark(&S::faultyDeletionFlagLive)},
        {"LngIsCorInHdr", Mark(&S::headerRecordLengthTrusted)},
        {"CreateNewFld ", Mark(&S::addSurplusField)},
        {"AfSuplMsg    ", Mark(&S::showExplanations)},
        {"ExclIndex", Mark(&S::clearIndexFlag)},
        {"ExclBit1 ", Mark(&S::writeStandardHeader)},
        {"ExclBit2 ", Mark(&S::convertVfpToPlain)},
        {"ExclBit3 ", Mark(&S::convertPlainToVfp)},
        {"TCmbBoxNT ", Text(&S::chosenVersionEntry)},
        {"ExclBit4 ", Mark(&S::applyNewTableType)},
        {"NrToAllowErr", Number(&S::errorsAllowed)},
        {"NrToShowErr ", Number(&S::errorsShown)},
        {"NrLogRecSkip", Number(&S::recordsToSkip)},
        {"NrLogRecLoad", Text(&S::recordsToLoad)},
        {"IndToCrLogS", Mark(&S::logStructureCheck)},
        {"IndToCrLogD", Mark(&S::logDataCheck)},
        {"IndToCrLogR", Mark(&S::logRepair)},
        {"IndToCrLogV", Mark(&S::logRecordDisplay)},
        {"IndRezInHex", Mark(&S::showHexValues)},
    };
    // Listed only when on, so that a settings file from before the option lists as it did.
    if (settings.keepEmptyValues) {
        const auto afterFormatting = std::find_if(lines.begin(), lines.end(), [](const OptionLine& line) {
            return std::string_view(line.key) == "InfFmtNum";
        });
        lines.insert(afterFormatting + 1, {"KeepEmptyVal", Mark(&S::keepEmptyValues)});
    }
    return lines;
}

}  // namespace

void Engine::ShowParams() {
    AddLine(catalogue_.IniText(Listing, "ErCode"));
    const auto checkLine = [this](const CheckLine& c) {
        AddLine(catalogue_.ParamMsg(c.key, catalogue_.YesNoMark(S.*c.flag), std::to_string(S.*c.code)));
    };
    for (const CheckLine& c : ChecksBeforeDates) checkLine(c);
    AddLine(catalogue_.ParamMsg3("ChkDtLess", catalogue_.YesNoMark(S.checkDatesBelowLimit),
                                 std::to_string(S.dateBelowLimitCode), catalogue_.FmtDate(S.lowerDateLimit)));
    AddLine(catalogue_.ParamMsg3("ChkDtMore", catalogue_.YesNoMark(S.checkDatesAboveLimit),
                                 std::to_string(S.dateAboveLimitCode), catalogue_.FmtDate(S.upperDateLimit)));
    for (const CheckLine& c : ChecksAfterDates) checkLine(c);
    // Listed only when on, so that a settings file from before the memo check lists as it did.
    if (S.checkMemoPointers)
        checkLine({"ChkMemoEr", &PassSettings::checkMemoPointers, &PassSettings::memoPointerCode});
    if (S.checkMemoStructure)
        checkLine({"ChkMemoFile", &PassSettings::checkMemoStructure, &PassSettings::memoStructureCode});
    AddLine(catalogue_.IniText(Listing, "SETUP"));
    for (const OptionLine& line : OptionLines(S)) AddLine(catalogue_.ParamMsg(line.key, line.value(*this)));
    AddLine(catalogue_.IniText(Listing, "LINEND"));
}

}  // namespace tabrelo
