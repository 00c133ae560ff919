// The settings listing printed at the end of an operation when "AfisParMemo" is on.
#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/MessageCatalogue.h"
#include "engine/PassContext.h"
#include "platform/Utf8Text.h"

namespace tabrelo {

namespace {

// Catalogue section that holds the listing's heading lines.
constexpr const char* Listing = "Parametri";

// Pairs a flag with its code, so one lambda prints every "mark and code" check line.
struct CheckLine {
    const char* key;  // the check's flag, also the listing key
    bool PassSettings::*flag;
    int PassSettings::*code;
};

// These are printed before the two date-limit lines, which carry a limit date as a third value.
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
    std::function<std::string(const PassContext&)> value;
};

// Each factory captures only a member pointer. The value is read from the context when the line is
// printed, not when the list is built.
std::function<std::string(const PassContext&)> Mark(bool PassSettings::*flag) {
    return [flag](const PassContext& c) { return c.catalogue.YesNoMark(c.settings.*flag); };
}

std::function<std::string(const PassContext&)> Number(int PassSettings::*number) {
    return [number](const PassContext& c) { return std::to_string(c.settings.*number); };
}

std::function<std::string(const PassContext&)> Text(std::string PassSettings::*text) {
    return [text](const PassContext& c) { return c.settings.*text; };
}

std::vector<OptionLine> OptionLines(const PassSettings& settings) {
    using S = PassSettings;
    // repairInPlace picks the key of the backup-folder line: "OldDir" when on, "NewDir" when off.
    // The folder shown is the same either way.
    const bool copyMade = settings.repairInPlace;
    std::vector<OptionLine> lines = {
        {"NameReadFileDbf", [](const PassContext& c) { return NameAsShown(c.names.table); }},
        {"LogDir", [](const PassContext& c) { return NameAsShown(c.names.logFolder); }},
        {"IndCreCopy0", [](const PassContext&) { return std::string(); }},
        {"IndCreCopy", Mark(&S::repairInPlace)},
        {copyMade ? "OldDir" : "NewDir",
         [](const PassContext& c) { return NameAsShown(c.names.backupFolder); }},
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
        // "InfFmtNum" is in the literal list above, so find_if always finds it. Inserting at the
        // position after it puts "KeepEmptyVal" directly behind it.
        const auto afterFormatting = std::find_if(lines.begin(), lines.end(), [](const OptionLine& line) {
            return std::string_view(line.key) == "InfFmtNum";
        });
        lines.insert(afterFormatting + 1, {"KeepEmptyVal", Mark(&S::keepEmptyValues)});
    }
    return lines;
}

}  // namespace

// Lines are printed in this order: the "ErCode" heading, the checks before dates, the below-limit
// and above-limit lines, the checks after dates, the two memo checks (only when on), the "SETUP"
// heading, the option block, then "LINEND". Each line is a catalogue text with the snapshot's
// values filled in.
void PassContext::ShowSettingsListing() const {
    AddLine(catalogue.IniText(Listing, "ErCode"));
    const auto checkLine = [this](const CheckLine& c) {
        AddLine(catalogue.ParamMsg(c.key, catalogue.YesNoMark(settings.*c.flag),
                                   std::to_string(settings.*c.code)));
    };
    for (const CheckLine& c : ChecksBeforeDates) checkLine(c);
    // Three values fill this line: the yes/no mark, the error code and the limit date as the
    // catalogue formats it.
    AddLine(catalogue.ParamMsg3("ChkDtLess", catalogue.YesNoMark(settings.checkDatesBelowLimit),
                                std::to_string(settings.dateBelowLimitCode),
                                catalogue.FmtDate(settings.lowerDateLimit)));
    AddLine(catalogue.ParamMsg3("ChkDtMore", catalogue.YesNoMark(settings.checkDatesAboveLimit),
                                std::to_string(settings.dateAboveLimitCode),
                                catalogue.FmtDate(settings.upperDateLimit)));
    for (const CheckLine& c : ChecksAfterDates) checkLine(c);
    // Listed only when on, so that a settings file from before the memo check lists as it did.
    if (settings.checkMemoPointers)
        checkLine({"ChkMemoEr", &PassSettings::checkMemoPointers, &PassSettings::memoPointerCode});
    if (settings.checkMemoStructure)
        checkLine({"ChkMemoFile", &PassSettings::checkMemoStructure, &PassSettings::memoStructureCode});
    AddLine(catalogue.IniText(Listing, "SETUP"));
    // OptionLines is rebuilt on every call from the snapshot in force, so the folder key and the
    // "KeepEmptyVal" line follow the current settings.
    for (const OptionLine& line : OptionLines(settings))
        AddLine(catalogue.ParamMsg(line.key, line.value(*this)));
    AddLine(catalogue.IniText(Listing, "LINEND"));
}

}  // namespace tabrelo
