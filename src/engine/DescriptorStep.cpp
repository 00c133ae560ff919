// The field-descriptor step of each header pass: one field-table entry per descriptor, the name
// and type faults counted, the blank record extended; then the record-length mismatch step.
//
//   Descriptor (32 bytes): 0-10 name | 11 type | 16 length | 17 decimals (C: length high byte)
#include <algorithm>
#include <string>

#include "engine/DbfLayout.h"
#include "engine/Engine.h"
#include "engine/FieldDescriptors.h"
#include "engine/MemoFile.h"
#include "engine/MessageCatalogue.h"

namespace tabrelo {

namespace {

constexpr int DescTypeOffset = 11;
constexpr int DescLengthOffset = 16;
constexpr int DescDecimalsOffset = 17;
constexpr int IssueNameAfterEnd = 7;

// A usable header has a computed record length of at most the largest record length plus the
// tolerated difference; beyond it the header is judged unusable whatever follows, so the blank
// record need not grow further (a 2047-field header could otherwise ask for 134 MB).
constexpr std::size_t BlankRecordLimit = 65535 + 40 + 1;

// A system field's name as its writer spelled it, up to its terminator (at most 10 characters).
std::string SystemFieldName(const std::uint8_t* block) {
    std::string name;
    for (int j = 0; j < NameBytes - 1 && block[j] != 0; ++j) name += static_cast<char>(block[j]);
    return name;
}

// The same for the report: a byte that is no printable ASCII character shows as "?".
std::string ShownSystemName(const std::string& name) {
    std::string shown = name;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return shown;
}

// Binary memo pointers (4 bytes wide, in any layout) and Visual FoxPro's blob pointers and null
// flags are binary numbers: zero is their empty value.
bool HasBinaryBlank(char type, std::int32_t length, bool vfp) {
    if (HoldsBinaryPointer(type, length)) return true;
    if (!vfp) return false;
    if (type == '0') return true;
    return length == 4 && type == 'W';
}

}  // namespace

void Engine::CheckDescriptor(const std::uint8_t* block) {
    FieldEntry field;
    if (IsSystemDescriptor(block, Hdr.IsVfp)) {
        field.Name = SystemFieldName(block);
        field.ShownName = ShownSystemName(field.Name);
        field.System = true;
    } else {
        CheckOrdinaryName(block, field);
    }

    const std::uint8_t typeByte = block[DescTypeOffset];
    field.Type = static_cast<char>(typeByte);
    if (!IsKnownFieldType(field.Type, Hdr.IsVfp)) ++HeaderFaults.typeErrors;
    field.Length = FieldLengthOf(field.Type, block[DescLengthOffset], block[DescDecimalsOffset]);
    field.Decimals = FieldDecimalsOf(field.Type, block[DescDecimalsOffset]);
    field.Position = runningPos_;
    runningPos_ += field.Length;
    PosAfterLast = runningPos_;
    AppendBlankValue(field.Type, field.Length, field.Decimals);
    Fields.push_back(std::move(field));
}

// The name test of every descriptor but a system field: faulty characters replaced, counted and
// described in the field's note.
void Engine::CheckOrdinaryName(const std::uint8_t* block, FieldEntry& field) {
    LetterSequence letters(nextNameLetter_);
    const NameCheckResult name = CheckFieldName(block, letters);
    nextNameLetter_ = letters.Peek();
    HeaderFaults.nameErrors += name.nameFaults;
    field.Name = name.name;
    field.ShownName = name.shownName;
    if (!name.fault) return;
    const NameFault kind = ClassifyNameFault(name);
    if (kind == NameFault::InsideName) {
        ++HeaderFaults.errors;
        ++HeaderFaults.nameErrors;
    } else if (kind == NameFault::AfterEnd) {
        ++HeaderFaults.warnings;
        RaiseIssue(IssueNameAfterEnd);
    }
    const std::string hex =
        MessageCatalogue::HexDump(std::string(reinterpret_cast<const char*>(block), NameBytes));
    field.Note = NameFaultNote(MarkedNameDump(name, hex), kind == NameFault::AfterEnd);
}

std::string Engine::NameFaultNote(const std::string& markedDump, bool bytesAfterEnd) const {
    const std::string message = catalogue_.OtherMsg(bytesAfterEnd ? "86" : "85");
    std::string note = MessageCatalogue::ReplFirst(T.hexValue + " ", "<#3#>", markedDump) + message;
    note = MessageCatalogue::ReplFirst(note, "<^A><^R>", "<^R>");
    return MessageCatalogue::ReplFirst(note, "^>^>", "^>");
}

void Engine::AppendBlankValue(char type, std::int32_t length, std::int32_t decimals) {
    if (Hdr.BlankRecord.size() >= BlankRecordLimit) return;
    if (HasBinaryBlank(type, length, Hdr.IsVfp)) {
        Hdr.BlankRecord.append(static_cast<std::size_t>(std::max(length, 0)), '\0');
        return;
    }
    const BlankSettings settings{S.emptyDateValue, S.logicalReplacement, S.logicalForm};
    Hdr.BlankRecord += BlankValue(type, length, decimals, settings);
}

// Records longer than the fields describe get a supplementary character field when the user
// asks for one; records shorter than the fields get padding that keeps the last value readable.
void Engine::RecordLengthMismatchStep() {
    const std::int32_t diff = Hdr.CompRecLen - Hdr.RecLenUsed;
    if (diff < 0) {
        if (!addSurplusField) return;
        FieldEntry extra;
        extra.Name = surplusFieldName;
        extra.ShownName = surplusFieldName;
        extra.Type = 'C';
        extra.Length = -diff;
        extra.Position = runningPos_;
        runningPos_ += -diff;
        PosAfterLast = runningPos_;
        Hdr.BlankRecord.append(static_cast<std::size_t>(-diff), ' ');
        Fields.push_back(std::move(extra));
        Hdr.FieldCount += 1;
        return;
    }
    // A gap above the tolerated difference makes the header unusable, and no pass reads records
    // with padding then; building a pad of up to 134 MB for it would only cost memory.
    if (diff > 40 || Fields.empty()) return;
    const FieldEntry& last = Fields.back();
    const auto pad = static_cast<std::size_t>(diff);
    if (last.Type != 'N' || diff >= last.Length) {
        Hdr.PadAfterRec.assign(pad, ' ');
    } else if (last.Decimals == 0) {
        Hdr.PadBeforeLast.assign(pad, ' ');
    } else {
        Hdr.PadAfterRec.assign(pad, '0');
    }
}

std::string Engine::FieldListingLineFor(int k) {
    FieldEntry& field = MutableField(k);
    if (field.Type == '\0') field.Type = '?';
    FieldEntry shown = field;
    shown.ShownName = Values(field.ShownName);
    return FieldListingLine(k, shown);
}

}  // namespace tabrelo
