// The memo pointer check: each memo, general and picture field must be empty or lead to a block
// inside the table's memo file. A faulty pointer is replaced by the empty pointer of its width
// (blanks, or four zero bytes for a binary pointer), the only value that leads nowhere wrong. A
// table whose memo file is missing keeps its pointers: only their form is judged.
#include <algorithm>

#include "engine/FieldChecks.h"
#include "engine/HeaderCheck.h"
#include "engine/MemoFile.h"
#include "engine/MemoStructure.h"
#include "engine/MessageCatalogue.h"
#include "engine/ValueHelpers.h"

namespace tabrelo {

namespace {

bool HasMemoField(const std::vector<FieldEntry>& fields) {
    return std::any_of(fields.begin(), fields.end(), [](const FieldEntry& f) { return IsMemoType(f.Type); });
}

bool IsDataPass(Operation operation) {
    return operation == Operation::DataCheck || operation == Operation::Repair ||
           operation == Operation::RecordDisplay;
}

// Faults of the memo file's structure follow the pointer faults (MemoFault) in one number.
constexpr int StructureFaultBase = 100;

// The line on the memo file's header; empty when it is sound.
std::string MemoHeaderLine(const MemoStructure& memo, const std::string& path,
                           const MessageCatalogue& catalogue) {
    switch (memo.HeaderFault()) {
        case MemoHeaderFault::None:
            return {};
        case MemoHeaderFault::NoBlockSize:
            return catalogue.OtherMsg("MemoHeadBlockSize", "Other", path);
        default:
            return FillPlaceholders(catalogue.IniText("Other", "MemoHeadNextFree"),
                                    {{"<#1#>", path},
                                     {"<#2#>", std::to_string(memo.NextFree())},
                                     {"<#3#>", std::to_string(memo.EndBlock())}});
    }
}

const char* StructureReasonKey(MemoBlockFault fault, bool fpt) {
    switch (fault) {
        case MemoBlockFault::WrongType:
            return fpt ? "MemoWrongType" : "MemoWrongHead";
        case MemoBlockFault::ImpossibleLength:
            return "MemoBadLength";
        case MemoBlockFault::CutByEnd:
            return "MemoCutKept";
        case MemoBlockFault::NoEndMark:
            return "MemoNoEndMark";
        case MemoBlockFault::PastNextFree:
            return "MemoPastNextFree";
        case MemoBlockFault::Shared:
            return "MemoShared";
        default:
            return "MemoOverlap";
    }
}

}  // namespace

// Looked for once per pass, after the header check has the field table.
void HeaderCheck::PrepareMemoFile(Operation operation) {
    table_.memo.reset();
    if (!context_.settings.checkMemoPointers || !table_.IsOpen() || table_.header.HdrFatal ||
        !IsDataPass(operation) || !HasMemoField(table_.fields))
        return;
    const std::string& table =
        context_.names.memoTable.empty() ? context_.names.table : context_.names.memoTable;
    table_.memo = MemoFile::Find(context_.opener, table, table_.header.VersionByte);
    if (!table_.memo->Found()) {
        context_.AddLine(context_.catalogue.OtherMsg("MemoUnchecked"));
        return;
    }
    if (!context_.settings.checkMemoStructure) return;
    std::unique_ptr<MemoStructure> structure =
        MemoStructure::Open(context_.opener, table_.memo->Path(), table_.header.VersionByte);
    if (structure == nullptr) return;
    const std::string headerLine = MemoHeaderLine(*structure, table_.memo->Path(), context_.catalogue);
    if (!headerLine.empty()) context_.AddLine(headerLine);
    structure->ScanTable(table_.reader, table_.header, table_.fields);
    table_.memo->AttachStructure(std::move(structure));
}

int FieldChecks::MemoFaultOf(const FieldEntry& field, std::string_view value, std::uint64_t* block) const {
    const MemoPointer pointer = ParseMemoPointer(value, HoldsBinaryPointer(field.Type, field.Length));
    if (block != nullptr) *block = pointer.Block;
    if (!pointer.Number) return static_cast<int>(MemoFault::NotANumber);
    if (pointer.Empty) return static_cast<int>(MemoFault::None);
    // Without the memo file a block number cannot be judged: the link is kept, since the file may
    // turn up again (the pass says once that the pointers went unchecked).
    if (memo_ == nullptr || !memo_->Found()) return static_cast<int>(MemoFault::None);
    // The structure check looked at every block a pointer names before the walk: no read here.
    if (const MemoStructure* structure = memo_->Structure()) {
        const MemoBlockFinding* finding = structure->FindingAt(pointer.Block);
        if (finding == nullptr) return static_cast<int>(MemoFault::None);
        if (finding->fault == MemoBlockFault::Pointer) return static_cast<int>(finding->pointerFault);
        return StructureFaultBase + static_cast<int>(finding->fault);
    }
    return static_cast<int>(memo_->Judge(pointer));
}

bool FieldChecks::MemoPointerSound(const FieldEntry& field, std::string_view value) const {
    return MemoFaultOf(field, value) == static_cast<int>(MemoFault::None);
}

CheckResult FieldChecks::CheckMemoField(int i) {
    CheckResult r;
    r.NewValue = value_;
    const FieldEntry* field = FieldAt(i);
    if (field == nullptr) return r;
    std::uint64_t block = 0;
    const int faultNumber = s_.checkMemoPointers ? MemoFaultOf(*field, value_, &block) : 0;
    if (faultNumber >= StructureFaultBase)
        return CheckedMemoBlock(i, block, faultNumber - StructureFaultBase);
    const auto fault = static_cast<MemoFault>(faultNumber);
    if (fault != MemoFault::None) {
        r.Finding = true;
        r.Code = s_.memoPointerCode;
        r.NewValue.assign(value_.size(), HoldsBinaryPointer(field->Type, field->Length) ? '\0' : ' ');
    }
    if (!ReportLineWanted(r) || !r.Finding) return r;
    const std::string* reason = &t_.memoNotNumber;
    switch (fault) {
        case MemoFault::NoMemoFile:
            reason = &t_.memoNoFile;
            break;
        case MemoFault::NoBlockSize:
            reason = &t_.memoNoBlockSize;
            break;
        case MemoFault::InHeader:
            reason = &t_.memoInHeader;
            break;
        case MemoFault::PastEnd:
            reason = &t_.memoPastEnd;
            break;
        case MemoFault::CutShort:
            reason = &t_.memoCutShort;
            break;
        default:
            break;
    }
    r.ReportLine = FieldReportLine(i, t_.memoPointer, 0, 0, MessageCatalogue::HexDump(value_), r.NewValue,
                                   std::to_string(r.Code)) +
                   FillPlaceholders(*reason, {{"<#1#>", std::to_string(block)}});
    return r;
}

// A block the structure check found faulty: the pointer is emptied when the block holds no memo,
// and kept otherwise (the repair rebuilds the memo file around it).
CheckResult FieldChecks::CheckedMemoBlock(int i, std::uint64_t block, int faultNumber) {
    const FieldEntry& field = Field(i);
    const auto fault = static_cast<MemoBlockFault>(faultNumber);
    CheckResult r;
    r.Finding = true;
    r.Code = s_.memoStructureCode;
    r.NewValue = value_;
    if (EmptiesPointer(fault))
        r.NewValue.assign(value_.size(), HoldsBinaryPointer(field.Type, field.Length) ? '\0' : ' ');
    if (!ReportLineWanted(r)) return r;
    const MemoStructure& structure = *memo_->Structure();
    const MemoBlockFinding* finding = structure.FindingAt(block);
    const std::string detail = std::to_string(finding == nullptr ? 0 : finding->detail);
    r.ReportLine = FieldReportLine(i, t_.memoPointer, 0, 0, MessageCatalogue::HexDump(value_), r.NewValue,
                                   std::to_string(r.Code)) +
                   FillPlaceholders(catalogue_.IniText("Other", StructureReasonKey(fault, structure.Fpt())),
                                    {{"<#1#>", std::to_string(block)}, {"<#2#>", detail}});
    return r;
}

}  // namespace tabrelo
