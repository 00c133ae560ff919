// The memo pointer check: each memo, general and picture field must be empty or lead to a block
// inside the table's memo file. A faulty pointer is replaced by the empty pointer of its width
// (blanks, or four zero bytes for a binary pointer), the only value that leads nowhere wrong. A
// table whose memo file is missing keeps its pointers: only their form is judged.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/FieldChecks.h"
#include "engine/MemoFile.h"
#include "engine/MessageCatalogue.h"
#include "engine/ValueHelpers.h"

namespace tabrelo {

namespace {

bool HasMemoField(const std::vector<FieldEntry>& fields) {
    return std::any_of(fields.begin(), fields.end(), [](const FieldEntry& f) { return IsMemoType(f.Type); });
}

bool IsDataPass(const std::string& operation) {
    return operation == OpDataCheck || operation == OpRepair || operation == OpShowRecord;
}

}  // namespace

// Looked for once per pass, after the header check has the field table.
void Engine::PrepareMemoFile(const std::string& operation) {
    memo_.reset();
    if (!S.checkMemoPointers || !FileOpen || Hdr.HdrFatal || !IsDataPass(operation) || !HasMemoField(Fields))
        return;
    const std::string& table = MemoTableName.empty() ? CurFileName : MemoTableName;
    memo_ = MemoFile::Find(opener_, table, Hdr.VersionByte);
    if (!memo_->Found()) AddLine(catalogue_.OtherMsg("MemoUnchecked"));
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
