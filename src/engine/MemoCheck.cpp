// The memo pointer check: each memo, general and picture field must be empty or lead to a block
// inside the table's memo file. A faulty pointer is replaced by the empty pointer of its width
// (blanks, or four zero bytes for a binary pointer), the only value that leads nowhere wrong. A
// table whose memo file is missing keeps its pointers: only their form is judged.
#include <algorithm>

#include "engine/FieldChecks.h"
#include "engine/HeaderCheck.h"
#include "engine/MemoFile.h"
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
    if (!table_.memo->Found()) context_.AddLine(context_.catalogue.OtherMsg("MemoUnchecked"));
}

int FieldChecks::MemoFaultOf(const FieldEntry& field, std::string_view value, std::uint64_t* block) const {
    const MemoPointer pointer = ParseMemoPointer(value, HoldsBinaryPointer(field.Type, field.Length));
    if (block != nullptr) *block = pointer.Block;
    if (!pointer.Number) return static_cast<int>(MemoFault::NotANumber);
    if (pointer.Empty) return static_cast<int>(MemoFault::None);
    // Without the memo file a block number cannot be judged: the link is kept, since the file may
    // turn up again (the pass says once that the pointers went unchecked).
    if (memo_ == nullptr || !memo_->Found()) return static_cast<int>(MemoFault::None);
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
    const auto fault = static_cast<MemoFault>(s_.checkMemoPointers ? MemoFaultOf(*field, value_, &block) : 0);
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

}  // namespace tabrelo
