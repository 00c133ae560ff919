// The reports of the header check: the structure report (operation "19"), the short header block
// at the start of the data passes, the report of an unusable header, and the version byte a
// repair would write.
#include <cstdlib>
#include <string>

#include "engine/DbfLayout.h"
#include "engine/Engine.h"
#include "engine/HeaderRules.h"
#include "engine/MessageCatalogue.h"
#include "platform/Text.h"

namespace tabrelo {

namespace {

const std::string FileHeader = "File Header";
const std::string Other = "Other";
const std::string ControlSection = "Control DBF File";
const std::string IndexSection = "Index Exists";
const std::string RuleLine = "--------------------------";

enum Issue {
    VersionUnknown = 1,
    PlainNotStandard = 4,
    VfpToPlain = 5,
    PlainToVfp = 6,
    NoTerminator = 8,
    NoEndMarker = 9,
    DataAreaMismatch = 10
};

std::string YesNo(bool flag) { return flag ? "Yes" : "No"; }

}  // namespace

void Engine::RaiseIssue(int code) {
    const int kept = HeaderFaults.issueCode.empty() ? 0 : std::atoi(HeaderFaults.issueCode.c_str());
    if (code <= kept) return;
    HeaderFaults.issueCode = (code < 10 ? "0" : "") + Decimal(code);
}

std::string Engine::ValueLine(const std::string& key, const std::string& value) const {
    return catalogue_.HdrLabel(key) + "<^M>" + value + "^>";
}

std::string Engine::UpdateDateText() const {
    const int year = UpdateYear(Hdr.UpdYear);
    if (IsCalendarDate(year, Hdr.UpdMonth, Hdr.UpdDay))
        return catalogue_.FmtDate(Date{year, Hdr.UpdMonth, Hdr.UpdDay});
    return RawDateText(year, Hdr.UpdMonth, Hdr.UpdDay, UserFormat);
}

std::string Engine::RecordCountLine() const {
    std::string line = ValueLine("03", Decimal(Hdr.RecCount));
    if (Hdr.RecCount != Hdr.RecCountBySize) line += catalogue_.OtherMsgInt("48", Other, Hdr.RecCountBySize);
    return line;
}

// Codes of 10 and above carry their decimal value in front, so small ones get three spaces to
// keep the names in one column.
std::string Engine::VersionFoundLine() const {
    return catalogue_.HdrLabel("27") + (Hdr.FileVersionByte < 10 ? "   " : "") +
           catalogue_.CodeText(Hdr.FileVersionByte, ControlSection);
}

// The header's byte; for a header read in the Visual FoxPro layout under another byte, the file's
// own byte when it is a known one and fits the fields (FoxPro 2 tables written with the extra
// header area of Visual FoxPro stay FoxPro 2 tables).
int Engine::VersionByteToKeep() const {
    const bool fileByteFits = Hdr.ForceVfp && catalogue_.CodeKnown(Hdr.FileVersionByte, ControlSection) &&
                              PlainVersionByteFitsFields(Hdr.FileVersionByte, Fields);
    return fileByteFits ? Hdr.FileVersionByte : Hdr.VersionByte;
}

void Engine::NewTypeByte() {
    VersionChoice c;
    c.versionByte = VersionByteToKeep();
    // A plain byte kept over the Visual FoxPro layout is converted as the plain byte it is.
    c.isVfp = Hdr.IsVfp && IsVfpVersion(c.versionByte);
    c.standardHeader = S.writeStandardHeader;
    c.vfpToPlain = S.convertVfpToPlain;
    c.plainToVfp = S.convertPlainToVfp;
    c.useChosenByte = S.applyNewTableType;
    c.groupMode = GroupMode;
    c.verUnknown = Hdr.VerUnknown;
    c.chosenByte = S.chosenVersionByte;
    Hdr.NewVersionByte = NewVersionByteFor(c);
}

void Engine::ReportStructure() {
    if (Hdr.HdrFatal) {
        ReportFatalHeader(OpStructure);
        return;
    }
    AddLine(catalogue_.TitleLine(OpStructure, CurFileName));
    ReportStructureVersion();
    AddLine(ValueLine("02", UpdateDateText()));
    AddLine(RecordCountLine());
    AddLine(ValueLine("04", Decimal(Hdr.HdrLen)));
    AddLine(ValueLine("05", Decimal(Hdr.CompHdrLen)));
    std::string recordLength = ValueLine("06", Decimal(Hdr.RecLen));
    if (Hdr.RecLen != Hdr.CompRecLen) recordLength += catalogue_.OtherMsgInt("18", Other, Hdr.CompRecLen);
    AddLine(recordLength);
    AddLine(ValueLine("07", Decimal(Hdr.FileSize)));
    ReportTableFlags();
    AddLine(ValueLine("11", Decimal(Hdr.FieldCount)));
    AddLine(catalogue_.HdrLabel("12") + catalogue_.CodeText(Hdr.LangDriverByte, "Language Driver") +
            LatinOneNote());
    ReportHeaderLength();
    AddLine(catalogue_.IniText(FileHeader, "24"));
    AddLine("<^G>" + RuleLine + "^>");
    ReportTerminator();
    ReportDataArea();
    if (Hdr.Shift.Found()) {
        AddLine(RecordShiftLine());
        ++HeaderFaults.errors;
    }
    ReportRecordLengthCheck();
    AddLine("<^A>" + RuleLine + "^>");
    for (int k = 1; k <= static_cast<int>(Fields.size()); ++k) AddLine(FieldListingLineFor(k));
    AddLine(catalogue_.IniText(FileHeader, "18"));
}

// Said once, on the language line: values are to be shown in a code page, but the table's byte (or
// the user's choice) names none we can show, so they appear one Latin-1 character per byte.
std::string Engine::LatinOneNote() const {
    if (!Values.Converts() || Values.Page() != 0) return {};
    return catalogue_.IniText(Other, "CodePgNone");
}

void Engine::ReportStructureVersion() {
    const bool forced = Hdr.ForceVfp || Hdr.ForcePlain;
    if (forced || !catalogue_.CodeKnown(Hdr.VersionByte, ControlSection)) {
        ++HeaderFaults.warnings;
        Hdr.VerUnknown = true;
        RaiseIssue(VersionUnknown);
    }
    if (!forced) {
        AddLine(catalogue_.HdrLabel("01") + catalogue_.CodeText(Hdr.VersionByte, ControlSection));
        return;
    }
    NewTypeByte();
    AddLine(ForcedLayoutLine());
    AddLine(VersionFoundLine());
    AddLine(catalogue_.IniText(FileHeader, "28") + catalogue_.CodeText(Hdr.NewVersionByte, ControlSection));
}

// Which layout the header had to be read in, against its version byte.
std::string Engine::ForcedLayoutLine() const {
    return catalogue_.IniText(FileHeader, Hdr.ForcePlain ? "ReadAsPlain" : "26");
}

// Bit 0 is described through the "Index Exists" texts of 0 and 1, with the whole byte shown in
// their <#1#>; the memo and database bits get a plain Yes or No.
void Engine::ReportTableFlags() {
    const TableFlagBits bits = TableFlags(Hdr.TableFlagsByte);
    if (bits.outOfRange) {
        AddLine(catalogue_.HdrLabel("08") + catalogue_.CodeText(Hdr.TableFlagsByte, IndexSection));
        return;
    }
    std::string text = catalogue_.IniText(IndexSection, "0x" + HexByte(bits.index ? 1 : 0));
    if (text.empty() || text.rfind("Error in INI-f", 0) == 0) text = catalogue_.IniText(IndexSection, "0xXX");
    AddLine(catalogue_.HdrLabel("08") + MessageCatalogue::SubstParam(text, HexByte(Hdr.TableFlagsByte), 1));
    AddLine(ValueLine("09", YesNo(bits.memo)));
    AddLine(ValueLine("10", YesNo(bits.database)));
}

void Engine::ReportHeaderLength() {
    const bool plain = !Hdr.IsVfp;
    if (Hdr.HdrLen == Hdr.CompHdrLen) {
        if (plain && S.convertPlainToVfp) {
            ++HeaderFaults.warnings;
            RaiseIssue(PlainToVfp);
        }
        return;
    }
    std::string text = "<^M>" + Decimal(static_cast<long long>(Hdr.HdrLen) - Hdr.CompHdrLen) + "^> ";
    if (!plain) {
        text += "<^A>Visual FoxPro^>";
        if (S.convertVfpToPlain) {
            ++HeaderFaults.warnings;
            RaiseIssue(VfpToPlain);
        }
    } else if (S.writeStandardHeader) {
        ++HeaderFaults.warnings;
        RaiseIssue(PlainNotStandard);
    }
    AddLine(catalogue_.IniText(FileHeader, "13") + text);
}

void Engine::ReportTerminator() {
    if (TerminatorByte == HeaderTerminator) {
        AddLine(catalogue_.OtherMsg("1"));
        return;
    }
    ++HeaderFaults.warnings;
    RaiseIssue(NoTerminator);
    AddLine(catalogue_.OtherMsg("3", Other, Decimal(TerminatorByte)));
}

// From where the records really start, when the whole data area lies away from the header length.
void Engine::ReportDataArea() {
    const long long dataSize = static_cast<long long>(Hdr.FileSize) - Hdr.HdrLen - Hdr.Shift.StartOffset();
    const long long needed = static_cast<long long>(Hdr.RecCount) * Hdr.RecLen;
    if (dataSize < needed) {
        AddLine(catalogue_.OtherMsg("22"));
        AddLine(catalogue_.OtherMsg2("23", Other, Decimal(dataSize), Decimal(needed)));
        ++HeaderFaults.errors;
    } else if (dataSize == needed + 1 && LastFileByte == EndOfFileMarker) {
        AddLine(catalogue_.OtherMsg("2"));
    } else if (dataSize == needed) {
        ++HeaderFaults.warnings;
        RaiseIssue(NoEndMarker);
        AddLine(catalogue_.OtherMsg("4"));
    } else {
        ++HeaderFaults.warnings;
        RaiseIssue(DataAreaMismatch);
        AddLine(catalogue_.OtherMsg("5", Other, Decimal(LastFileByte)));
        if (dataSize > needed + 1)
            AddLine(catalogue_.OtherMsg2("54", Other, Decimal(dataSize), Decimal(needed + 1)));
    }
}

// Said only when the header check found the records away from where the header length puts them.
std::string Engine::RecordShiftLine() const {
    const RecordShifts& shift = Hdr.Shift;
    if (shift.FromRecord == 1) {
        const long long start = static_cast<long long>(Hdr.HdrLen) + shift.Bytes;
        return catalogue_.OtherMsg2("RecStart", Other, Decimal(start), Decimal(Hdr.HdrLen));
    }
    const std::string bytes = (shift.Bytes > 0 ? "+" : "") + Decimal(shift.Bytes);
    return MessageCatalogue::ReplFirst(
        catalogue_.OtherMsg2("RecShift", Other, Decimal(shift.FromRecord), bytes), "<#3#>",
        Decimal(shift.AcrossDamage()));
}

// Measured again here, so that a supplementary field added for longer records counts.
void Engine::ReportRecordLengthCheck() {
    Hdr.CompRecLen = PosAfterLast - 1;
    if (Hdr.CompRecLen == Hdr.RecLen) return;
    AddLine(catalogue_.OtherMsg2("25", Other, Decimal(Hdr.CompRecLen), Decimal(Hdr.RecLen)));
    ++HeaderFaults.errors;
}

void Engine::ReportHeaderBrief(const std::string& operation) {
    if (Hdr.HdrFatal) {
        ReportFatalHeader(operation);
        return;
    }
    if (operation == OpRepair) {
        AddLine(catalogue_.TitleLine(OpRepair, SourceName));
        AddLine(catalogue_.TitleLine("20", TargetName));
    } else {
        AddLine(catalogue_.TitleLine(operation, CurFileName));
        if (operation == OpDataCheck) AddLine(catalogue_.IniText(FileHeader, "29"));
    }
    if (Hdr.ForceVfp || Hdr.ForcePlain || !catalogue_.CodeKnown(Hdr.VersionByte, ControlSection))
        Hdr.VerUnknown = true;
    NewTypeByte();
    ReportBriefVersion(operation);
    AddLine(ValueLine("02", UpdateDateText()));
    AddLine(RecordCountLine());
    std::string lengthLine = ValueLine("15", Decimal(Hdr.RecLenUsed));
    if (Hdr.RecLen != Hdr.CompRecLen) {
        lengthLine += headerRecordLengthTrusted ? catalogue_.OtherMsgInt("18", Other, Hdr.CompRecLen)
                                                : catalogue_.OtherMsgInt("19", Other, Hdr.RecLen);
    }
    AddLine(lengthLine);
    if (Hdr.Shift.Found()) AddLine(RecordShiftLine());
}

void Engine::ReportBriefVersion(const std::string& operation) {
    const bool oneByte = Hdr.NewVersionByte == Hdr.VersionByte && Hdr.VersionByte == Hdr.FileVersionByte;
    if (oneByte && !Hdr.ForcePlain) {
        AddLine(catalogue_.HdrLabel("01") + catalogue_.CodeText(Hdr.VersionByte, ControlSection));
        return;
    }
    if (Hdr.VerUnknown) AddLine(ForcedLayoutLine());
    AddLine(VersionFoundLine());
    const bool wouldWrite = operation != OpRepair && Hdr.VerUnknown;
    AddLine(catalogue_.IniText(FileHeader, wouldWrite ? "28" : "49") +
            catalogue_.CodeText(Hdr.NewVersionByte, ControlSection));
}

void Engine::ReportFatalHeader(const std::string& operation) {
    AddLine(catalogue_.TitleLine(operation, CurFileName));
    if (Hdr.FileSize < 0) {
        AddLine(catalogue_.OtherMsg("10"));
    } else {
        AddLine(catalogue_.OtherMsgInt("11", Other, HeaderFaults.nameErrors));
        AddLine(catalogue_.OtherMsgInt("12", Other, HeaderFaults.typeErrors));
        AddLine(catalogue_.OtherMsgInt("13", Other, Hdr.DataSize));
        AddLine(catalogue_.OtherMsgInt("14", Other, Hdr.RecLen));
        AddLine(catalogue_.OtherMsgInt("15", Other, Hdr.FileSize));
        AddLine(catalogue_.OtherMsgInt("16", Other, Hdr.RecCount));
        AddLine(catalogue_.OtherMsg("17"));
        // A settings file from before the template repair has no hint, and prints none.
        const std::string hint = catalogue_.IniText(Other, "TplHint");
        if (operation == OpRepair && !hint.empty()) AddLine(hint);
    }
    AddLine(catalogue_.IniText(FileHeader, "18"));
}

}  // namespace tabrelo
