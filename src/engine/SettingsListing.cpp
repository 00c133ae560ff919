// The settings listing printed at the end of an operation when "AfisParMemo" is on.
#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/MessageCatalogue.h"
#include "engine/TCmpDbfG.h"
#include "platform/Utf8Text.h"

namespace tabrelo {

namespace {

constexpr const char* Listing = "Parametri";

struct CheckLine {
    const char* key;  // the check's flag, also the listing key
    bool TSettingsSnapshot::*flag;
    int TSettingsSnapshot::*code;
};

constexpr CheckLine ChecksBeforeDates[] = {
    {"ChkDtNull", &TSettingsSnapshot::ChkDtNull, &TSettingsSnapshot::ErCdDtNull},
    {"ChkDtErr", &TSettingsSnapshot::ChkDtErr, &TSettingsSnapshot::ErInDate},
};

constexpr CheckLine ChecksAfterDates[] = {
    {"ChkNmErr", &TSettingsSnapshot::ChkNmErr, &TSettingsSnapshot::ErInNum},
    {"ChkDcErr", &TSettingsSnapshot::ChkDcErr, &TSettingsSnapshot::ErInDecP},
    {"ChkNmErr2", &TSettingsSnapshot::ChkNmErr2, &TSettingsSnapshot::ErInNum2},
    {"ChkChrEr", &TSettingsSnapshot::ChkChrEr, &TSettingsSnapshot::ErInChar},
    {"ChkChrEr2", &TSettingsSnapshot::ChkChrEr2, &TSettingsSnapshot::ErInChar2},
    {"ChkLgcEr", &TSettingsSnapshot::ChkLgcEr, &TSettingsSnapshot::ErInLgc},
    {"ChkFrstEr", &TSettingsSnapshot::ChkFrstEr, &TSettingsSnapshot::ErInFirstB},
};

// One line of the option block: its key (some end in blanks and are looked up exactly so) and
// the value that fills "<#1#>".
struct OptionLine {
    const char* key;
    std::function<std::string(const TCmpDbfG&)> value;
};

std::function<std::string(const TCmpDbfG&)> Mark(bool TSettingsSnapshot::*flag) {
    return [flag](const TCmpDbfG& e) { return e.Catalogue().YesNoMark(e.Settings().*flag); };
}

std::function<std::string(const TCmpDbfG&)> Number(int TSettingsSnapshot::*number) {
    return [number](const TCmpDbfG& e) { return std::to_string(e.Settings().*number); };
}

std::function<std::string(const TCmpDbfG&)> Text(std::string TSettingsSnapshot::*text) {
    return [text](const TCmpDbfG& e) { return e.Settings().*text; };
}

std::vector<OptionLine> OptionLines(const TSettingsSnapshot& settings) {
    using S = TSettingsSnapshot;
    const bool copyMade = settings.IndCreCopy;
    std::vector<OptionLine> lines = {
        {"NameReadFileDbf", [](const TCmpDbfG& e) { return NameAsShown(e.CurrentFileName()); }},
        {"LogDir", [](const TCmpDbfG& e) { return NameAsShown(e.LogFolder()); }},
        {"IndCreCopy0", [](const TCmpDbfG&) { return std::string(); }},
        {"IndCreCopy", Mark(&S::IndCreCopy)},
        {copyMade ? "OldDir" : "NewDir", [](const TCmpDbfG& e) { return NameAsShown(e.BackupFolder()); }},
        {"InclRDel", Mark(&S::InclRDel)},
        {"ExclDelRec", Mark(&S::ExclDelRec)},
        {"RestDelRec", Mark(&S::RestDelRec)},
        {"NrMaxAcEr", Number(&S::NrMaxAcEr)},
        {"FrmDatIncl", Text(&S::FrmDatIncl)},
        {"TransfLogFld", Number(&S::TransfLogFld)},
        {"DefLogicFld", Number(&S::DefLogicFld)},
        {"ChkCQntRec", Number(&S::ChkCQntRec)},
        {"SetLastUpd", Mark(&S::SetLastUpd)},
        {"SetLastUpdW", Mark(&S::SetLastUpdW)},
        {"InfFmtNum", Mark(&S::InfFmtNum)},
        {"IndDelInSp   ", Mark(&S::IndDelInSp)},
        {"LngIsCorInHdr", Mark(&S::LngIsCorInHdr)},
        {"CreateNewFld ", Mark(&S::CreateNewFld)},
        {"AfSuplMsg    ", Mark(&S::AfSuplMsg)},
        {"ExclIndex", Mark(&S::ExclIndex)},
        {"ExclBit1 ", Mark(&S::ExclBit1)},
        {"ExclBit2 ", Mark(&S::ExclBit2)},
        {"ExclBit3 ", Mark(&S::ExclBit3)},
        {"TCmbBoxNT ", Text(&S::ChosenVersionEntry)},
        {"ExclBit4 ", Mark(&S::ExclBit4)},
        {"NrToAllowErr", Number(&S::NrToAllowErr)},
        {"NrToShowErr ", Number(&S::NrToShowErr)},
        {"NrLogRecSkip", Number(&S::NrLogRecSkip)},
        {"NrLogRecLoad", Text(&S::NrLogRecLoad)},
        {"IndToCrLogS", Mark(&S::IndToCrLogS)},
        {"IndToCrLogD", Mark(&S::IndToCrLogD)},
        {"IndToCrLogR", Mark(&S::IndToCrLogR)},
        {"IndToCrLogV", Mark(&S::IndToCrLogV)},
        {"IndRezInHex", Mark(&S::IndRezInHex)},
    };
    // Listed only when on, so that a settings file from before the option lists as it did.
    if (settings.KeepEmptyVal) {
        const auto afterFormatting = std::find_if(lines.begin(), lines.end(), [](const OptionLine& line) {
            return std::string_view(line.key) == "InfFmtNum";
        });
        lines.insert(afterFormatting + 1, {"KeepEmptyVal", Mark(&S::KeepEmptyVal)});
    }
    return lines;
}

}  // namespace

void TCmpDbfG::ShowParams() {
    AddLine(catalogue_.IniText(Listing, "ErCode"));
    const auto checkLine = [this](const CheckLine& c) {
        AddLine(catalogue_.ParamMsg(c.key, catalogue_.YesNoMark(S.*c.flag), std::to_string(S.*c.code)));
    };
    for (const CheckLine& c : ChecksBeforeDates) checkLine(c);
    AddLine(catalogue_.ParamMsg3("ChkDtLess", catalogue_.YesNoMark(S.ChkDtLess), std::to_string(S.DtIsLess),
                                 catalogue_.FmtDate(S.DateLess)));
    AddLine(catalogue_.ParamMsg3("ChkDtMore", catalogue_.YesNoMark(S.ChkDtMore), std::to_string(S.DtIsMore),
                                 catalogue_.FmtDate(S.DateMore)));
    for (const CheckLine& c : ChecksAfterDates) checkLine(c);
    // Listed only when on, so that a settings file from before the memo check lists as it did.
    if (S.ChkMemoEr) checkLine({"ChkMemoEr", &TSettingsSnapshot::ChkMemoEr, &TSettingsSnapshot::ErInMemo});
    if (S.ChkMemoFile)
        checkLine({"ChkMemoFile", &TSettingsSnapshot::ChkMemoFile, &TSettingsSnapshot::ErInMemoFile});
    AddLine(catalogue_.IniText(Listing, "SETUP"));
    for (const OptionLine& line : OptionLines(S)) AddLine(catalogue_.ParamMsg(line.key, line.value(*this)));
    AddLine(catalogue_.IniText(Listing, "LINEND"));
}

}  // namespace tabrelo
