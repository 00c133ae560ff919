// The reports of the header check: the structure report (operation "19"), the short header block
// at the start of the data passes, the report of an unusable header, and the version byte a
// repair would write.
#include <cstdlib>
#include <string>

#include "engine/DbfLayout.h"
#include "engine/HeaderCheck.h"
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

// Issue codes; RaiseIssue keeps only the highest code raised in a pass.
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

// Keeps the highest code so far as two digits, and an empty code counts as 0. Raising 4 stores
// "04", raising 10 stores "10", and raising 5 after 8 leaves "08".
void HeaderCheck::RaiseIssue(int code) {
    const int kept =
        context_.headerFaults.issueCode.empty() ? 0 : std::atoi(context_.headerFaults.issueCode.c_str());
    if (code <= kept) return;
    context_.headerFaults.issueCode = (code < 10 ? "0" : "") + Decimal(code);
}

// The catalogue label for `key`, followed by the value inside the "<^M>" … "^>" markers.
std::string HeaderCheck::ValueLine(const std::string& key, const std::string& value) const {
    return context_.catalogue.HdrLabel(key) + "<^M>" + value + "^>";
}

// A real calendar date is formatted by the catalogue. Bytes that make no calendar date are shown
// raw in the user's format instead.
std::string HeaderCheck::UpdateDateText() const {
    const int year = UpdateYear(table_.header.UpdYear);
    if (IsCalendarDate(year, table_.header.UpdMonth, table_.header.UpdDay))
        return context_.catalogue.FmtDate(Date{year, table_.header.UpdMonth, table_.header.UpdDay});
    return RawDateText(year, table_.header.UpdMonth, table_.header.UpdDay, context_.userFormat);
}

// Appends the count implied by the file size when it differs from the header's count.
std::string HeaderCheck::RecordCountLine() const {
    std::string line = ValueLine("03", Decimal(table_.header.RecCount));
    if (table_.header.RecCount != table_.header.RecCountBySize)
        line += context_.catalogue.OtherMsgInt("48", Other, table_.header.RecCountBySize);
    return line;
}

// Codes of 10 and above carry their decimal value in front, so small ones get three spaces to
// keep the names in one column.
std::string HeaderCheck::VersionFoundLine() const {
    return context_.catalogue.HdrLabel("27") + (table_.header.FileVersionByte < 10 ? "   " : "") +
           context_.catalogue.CodeText(table_.header.FileVersionByte, ControlSection);
}

// FoxPro 2 tables written with the extra header area of Visual FoxPro stay FoxPro 2 tables.
int VersionByteToKeep(const OpenTable& table, const MessageCatalogue& catalogue) {
    // Keeps the file's own byte only when the header was forced into the Visual FoxPro layout, the
    // catalogue knows that byte, and it fits the fields. Otherwise it keeps VersionByte.
    const HeaderState& header = table.header;
    const bool fileByteFits = header.ForceVfp &&
                              catalogue.CodeKnown(header.FileVersionByte, ControlSection) &&
                              PlainVersionByteFitsFields(header.FileVersionByte, table.fields);
    return fileByteFits ? header.FileVersionByte : header.VersionByte;
}

// Collects the byte to keep and the conversion settings into a VersionChoice. NewVersionByteFor
// turns them into NewVersionByte, which the version lines then show.
void HeaderCheck::NewTypeByte() {
    VersionChoice c;
    c.versionByte = VersionByteToKeep(table_, context_.catalogue);
    // A plain byte kept over the Visual FoxPro layout is converted as the plain byte it is.
    c.isVfp = table_.header.IsVfp && IsVfpVersion(c.versionByte);
    c.standardHeader = context_.settings.writeStandardHeader;
    c.vfpToPlain = context_.settings.convertVfpToPlain;
    c.plainToVfp = context_.settings.convertPlainToVfp;
    c.useChosenByte = context_.settings.applyNewTableType;
    c.groupMode = context_.groupMode;
    c.verUnknown = table_.header.VerUnknown;
    c.chosenByte = context_.settings.chosenVersionByte;
    table_.header.NewVersionByte = NewVersionByteFor(c);
}

void HeaderCheck::ReportStructure() {
    // A fatal header replaces the whole structure report.
    if (table_.header.HdrFatal) {
        ReportFatalHeader(Operation::Structure);
        return;
    }
    context_.AddLine(context_.catalogue.TitleLine(OperationKey(Operation::Structure), context_.names.table));
    // Comes first among the value lines because it may set VerUnknown and raise the issue code.
    ReportStructureVersion();
    context_.AddLine(ValueLine("02", UpdateDateText()));
    context_.AddLine(RecordCountLine());
    context_.AddLine(ValueLine("04", Decimal(table_.header.HdrLen)));
    context_.AddLine(ValueLine("05", Decimal(table_.header.CompHdrLen)));
    std::string recordLength = ValueLine("06", Decimal(table_.header.RecLen));
    // The computed length is added only when it differs from the header's record length.
    if (table_.header.RecLen != table_.header.CompRecLen)
        recordLength += context_.catalogue.OtherMsgInt("18", Other, table_.header.CompRecLen);
    context_.AddLine(recordLength);
    context_.AddLine(ValueLine("07", Decimal(table_.header.FileSize)));
    ReportTableFlags();
    context_.AddLine(ValueLine("11", Decimal(table_.header.FieldCount)));
    context_.AddLine(context_.catalogue.HdrLabel("12") +
                     context_.catalogue.CodeText(table_.header.LangDriverByte, "Language Driver") +
                     LatinOneNote());
    ReportHeaderLength();
    context_.AddLine(context_.catalogue.IniText(FileHeader, "24"));
    context_.AddLine("<^G>" + RuleLine + "^>");
    ReportTerminator();
    ReportDataArea();
    // Records found away from the header length count as an error, not a warning.
    if (table_.header.Shift.Found()) {
        context_.AddLine(RecordShiftLine());
        ++context_.headerFaults.errors;
    }
    // Recomputes CompRecLen from nextFieldPosition; the record length line above showed the value
    // held before this.
    ReportRecordLengthCheck();
    context_.AddLine("<^A>" + RuleLine + "^>");
    // One listing line per field, numbered from 1.
    for (int k = 1; k <= static_cast<int>(table_.fields.size()); ++k)
        context_.AddLine(FieldListingLineFor(k));
    context_.AddLine(context_.catalogue.IniText(FileHeader, "18"));
}

// Said once, on the language line: values are to be shown in a code page, but the table's byte (or
// the user's choice) names none we can show, so they appear one Latin-1 character per byte.
std::string HeaderCheck::LatinOneNote() const {
    // Empty unless values are converted and the page is 0.
    if (!table_.values.Converts() || table_.values.Page() != 0) return {};
    return context_.catalogue.IniText(Other, "CodePgNone");
}

void HeaderCheck::ReportStructureVersion() {
    // A forced layout counts as an unknown version in the same way an unknown byte does: a
    // warning, VerUnknown, and issue 1.
    const bool forced = table_.header.ForceVfp || table_.header.ForcePlain;
    if (forced || !context_.catalogue.CodeKnown(table_.header.VersionByte, ControlSection)) {
        ++context_.headerFaults.warnings;
        table_.header.VerUnknown = true;
        RaiseIssue(VersionUnknown);
    }
    // An unforced layout shows one version line. A forced one shows the layout, the byte found and
    // the new byte, so only that path needs NewTypeByte.
    if (!forced) {
        context_.AddLine(context_.catalogue.HdrLabel("01") +
                         context_.catalogue.CodeText(table_.header.VersionByte, ControlSection));
        return;
    }
    NewTypeByte();
    context_.AddLine(ForcedLayoutLine());
    context_.AddLine(VersionFoundLine());
    context_.AddLine(context_.catalogue.IniText(FileHeader, "28") +
                     context_.catalogue.CodeText(table_.header.NewVersionByte, ControlSection));
}

// Which layout the header had to be read in, against its version byte.
std::string HeaderCheck::ForcedLayoutLine() const {
    return context_.catalogue.IniText(FileHeader, table_.header.ForcePlain ? "ReadAsPlain" : "26");
}

// Bit 0 is described through the "Index Exists" texts of 0 and 1, with the whole byte shown in
// their <#1#>; the memo and database bits get a plain Yes or No.
void HeaderCheck::ReportTableFlags() {
    const TableFlagBits bits = TableFlags(table_.header.TableFlagsByte);
    // Out of range: the whole byte is shown through the catalogue's texts for the index section.
    if (bits.outOfRange) {
        context_.AddLine(context_.catalogue.HdrLabel("08") +
                         context_.catalogue.CodeText(table_.header.TableFlagsByte, IndexSection));
        return;
    }
    std::string text = context_.catalogue.IniText(IndexSection, "0x" + HexByte(bits.index ? 1 : 0));
    // A missing text, or one that starts as an error text, falls back to the "0xXX" entry.
    if (text.empty() || text.rfind("Error in INI-f", 0) == 0)
        text = context_.catalogue.IniText(IndexSection, "0xXX");
    context_.AddLine(context_.catalogue.HdrLabel("08") +
                     MessageCatalogue::SubstParam(text, HexByte(table_.header.TableFlagsByte), 1));
    context_.AddLine(ValueLine("09", YesNo(bits.memo)));
    context_.AddLine(ValueLine("10", YesNo(bits.database)));
}

void HeaderCheck::ReportHeaderLength() {
    const bool plain = !table_.header.IsVfp;
    // Equal lengths raise a warning only for a plain table that is set to be converted to Visual
    // FoxPro.
    if (table_.header.HdrLen == table_.header.CompHdrLen) {
        if (plain && context_.settings.convertPlainToVfp) {
            ++context_.headerFaults.warnings;
            RaiseIssue(PlainToVfp);
        }
        return;
    }
    // Shows the surplus. For example, HdrLen 328 against CompHdrLen 65 prints 263. The widening to
    // long long keeps the subtraction from overflowing.
    std::string text =
        "<^M>" + Decimal(static_cast<long long>(table_.header.HdrLen) - table_.header.CompHdrLen) + "^> ";
    // In a Visual FoxPro table the surplus is labelled as such and warns only when converting to
    // plain. In a plain table it warns only when a standard header is requested.
    if (!plain) {
        text += "<^A>Visual FoxPro^>";
        if (context_.settings.convertVfpToPlain) {
            ++context_.headerFaults.warnings;
            RaiseIssue(VfpToPlain);
        }
    } else if (context_.settings.writeStandardHeader) {
        ++context_.headerFaults.warnings;
        RaiseIssue(PlainNotStandard);
    }
    context_.AddLine(context_.catalogue.IniText(FileHeader, "13") + text);
}

void HeaderCheck::ReportTerminator() {
    if (table_.terminatorByte == HeaderTerminator) {
        context_.AddLine(context_.catalogue.OtherMsg("1"));
        return;
    }
    ++context_.headerFaults.warnings;
    RaiseIssue(NoTerminator);
    // A missing terminator shows the byte found there, in decimal.
    context_.AddLine(context_.catalogue.OtherMsg("3", Other, Decimal(table_.terminatorByte)));
}

// From where the records really start, when the whole data area lies away from the header length.
void HeaderCheck::ReportDataArea() {
    // The data area counts from the header length plus any shift offset. For example, FileSize
    // 1000, HdrLen 97 and no shift give 903, against 30 records of 30 bytes needing 900.
    const long long dataSize = static_cast<long long>(table_.header.FileSize) - table_.header.HdrLen -
                               table_.header.Shift.StartOffset();
    const long long needed = static_cast<long long>(table_.header.RecCount) * table_.header.RecLen;
    // Too little data is an error. One extra byte that is the end-of-file marker is the normal
    // case. Exactly the needed size means the marker is missing. Anything else warns, including
    // one extra byte that is not the marker.
    if (dataSize < needed) {
        context_.AddLine(context_.catalogue.OtherMsg("22"));
        context_.AddLine(context_.catalogue.OtherMsg2("23", Other, Decimal(dataSize), Decimal(needed)));
        ++context_.headerFaults.errors;
    } else if (dataSize == needed + 1 && table_.lastFileByte == EndOfFileMarker) {
        context_.AddLine(context_.catalogue.OtherMsg("2"));
    } else if (dataSize == needed) {
        ++context_.headerFaults.warnings;
        RaiseIssue(NoEndMarker);
        context_.AddLine(context_.catalogue.OtherMsg("4"));
    } else {
        ++context_.headerFaults.warnings;
        RaiseIssue(DataAreaMismatch);
        context_.AddLine(context_.catalogue.OtherMsg("5", Other, Decimal(table_.lastFileByte)));
        // The two sizes are shown only when more than one byte is left over.
        if (dataSize > needed + 1)
            context_.AddLine(
                context_.catalogue.OtherMsg2("54", Other, Decimal(dataSize), Decimal(needed + 1)));
    }
}

// Said only when the header check found the records away from where the header length puts them.
std::string HeaderCheck::RecordShiftLine() const {
    const RecordShifts& shift = table_.header.Shift;
    // A shift from record 1 reports the real start against the header length. For example, HdrLen
    // 97 and Bytes 5 give 102.
    if (shift.FromRecord == 1) {
        const long long start = static_cast<long long>(table_.header.HdrLen) + shift.Bytes;
        return context_.catalogue.OtherMsg2("RecStart", Other, Decimal(start), Decimal(table_.header.HdrLen));
    }
    // A later shift is shown signed, with a plus for positive bytes. The "<#3#>" slot takes
    // AcrossDamage.
    const std::string bytes = (shift.Bytes > 0 ? "+" : "") + Decimal(shift.Bytes);
    return MessageCatalogue::ReplFirst(
        context_.catalogue.OtherMsg2("RecShift", Other, Decimal(shift.FromRecord), bytes), "<#3#>",
        Decimal(shift.AcrossDamage()));
}

// Measured again here, so that a supplementary field added for longer records counts.
void HeaderCheck::ReportRecordLengthCheck() {
    // nextFieldPosition is one past the last field's end, with the flag at position 1, so the next
    // position 21 gives a length of 20.
    table_.header.CompRecLen = table_.nextFieldPosition - 1;
    if (table_.header.CompRecLen == table_.header.RecLen) return;
    context_.AddLine(context_.catalogue.OtherMsg2("25", Other, Decimal(table_.header.CompRecLen),
                                                  Decimal(table_.header.RecLen)));
    ++context_.headerFaults.errors;
}

void HeaderCheck::ReportHeaderBrief(Operation operation) {
    if (table_.header.HdrFatal) {
        ReportFatalHeader(operation);
        return;
    }
    // A repair titles both the source and the target.
    if (operation == Operation::Repair) {
        context_.AddLine(
            context_.catalogue.TitleLine(OperationKey(Operation::Repair), context_.names.repairSource));
        context_.AddLine(context_.catalogue.TitleLine("20", context_.names.repairTarget));
    } else {
        context_.AddLine(context_.catalogue.TitleLine(OperationKey(operation), context_.names.table));
        if (operation == Operation::DataCheck) context_.AddLine(context_.catalogue.IniText(FileHeader, "29"));
    }
    // The same rule for an unknown version as in the structure report, but here it adds no warning
    // and raises no issue.
    if (table_.header.ForceVfp || table_.header.ForcePlain ||
        !context_.catalogue.CodeKnown(table_.header.VersionByte, ControlSection))
        table_.header.VerUnknown = true;
    NewTypeByte();
    ReportBriefVersion(operation);
    context_.AddLine(ValueLine("02", UpdateDateText()));
    context_.AddLine(RecordCountLine());
    // RecLenUsed is the length the pass reads. When the lengths differ, the setting picks whether
    // the computed length or the header's length is shown beside it.
    std::string lengthLine = ValueLine("15", Decimal(table_.header.RecLenUsed));
    if (table_.header.RecLen != table_.header.CompRecLen) {
        lengthLine += context_.settings.headerRecordLengthTrusted
                          ? context_.catalogue.OtherMsgInt("18", Other, table_.header.CompRecLen)
                          : context_.catalogue.OtherMsgInt("19", Other, table_.header.RecLen);
    }
    context_.AddLine(lengthLine);
    if (table_.header.Shift.Found()) context_.AddLine(RecordShiftLine());
}

void HeaderCheck::ReportBriefVersion(Operation operation) {
    // A single line is shown only when the new, header and file bytes all agree and the header was
    // not read as plain.
    const bool oneByte = table_.header.NewVersionByte == table_.header.VersionByte &&
                         table_.header.VersionByte == table_.header.FileVersionByte;
    if (oneByte && !table_.header.ForcePlain) {
        context_.AddLine(context_.catalogue.HdrLabel("01") +
                         context_.catalogue.CodeText(table_.header.VersionByte, ControlSection));
        return;
    }
    if (table_.header.VerUnknown) context_.AddLine(ForcedLayoutLine());
    context_.AddLine(VersionFoundLine());
    // Outside a repair an unknown version shows the byte that would be written ("28"); otherwise
    // it shows "49".
    const bool wouldWrite = operation != Operation::Repair && table_.header.VerUnknown;
    context_.AddLine(context_.catalogue.IniText(FileHeader, wouldWrite ? "28" : "49") +
                     context_.catalogue.CodeText(table_.header.NewVersionByte, ControlSection));
}

void HeaderCheck::ReportFatalHeader(Operation operation) {
    context_.AddLine(context_.catalogue.TitleLine(OperationKey(operation), context_.names.table));
    // A negative file size prints only its own message, with none of the counts.
    if (table_.header.FileSize < 0) {
        context_.AddLine(context_.catalogue.OtherMsg("10"));
    } else {
        context_.AddLine(context_.catalogue.OtherMsgInt("11", Other, context_.headerFaults.nameErrors));
        context_.AddLine(context_.catalogue.OtherMsgInt("12", Other, context_.headerFaults.typeErrors));
        context_.AddLine(context_.catalogue.OtherMsgInt("13", Other, table_.header.DataSize));
        context_.AddLine(context_.catalogue.OtherMsgInt("14", Other, table_.header.RecLen));
        context_.AddLine(context_.catalogue.OtherMsgInt("15", Other, table_.header.FileSize));
        context_.AddLine(context_.catalogue.OtherMsgInt("16", Other, table_.header.RecCount));
        context_.AddLine(context_.catalogue.OtherMsg("17"));
        // A settings file from before the template repair has no hint, and prints none.
        const std::string hint = context_.catalogue.IniText(Other, "TplHint");
        if (operation == Operation::Repair && !hint.empty()) context_.AddLine(hint);
    }
    // Closes with the same catalogue entry as the structure report.
    context_.AddLine(context_.catalogue.IniText(FileHeader, "18"));
}

}  // namespace tabrelo
