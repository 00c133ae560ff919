// The data check pass (operation "14"): every record of the requested range, field by field, with
// a report line per finding, a summary per faulty record and the closing summary of the pass.
//
// Order of one record (the repair walks the same way):
//   stop request -> fault limit (NrToAllowErr) -> display limit (NrToShowErr, once) -> progress
//   -> ReadField(1, k) and the deletion flag -> each field's check behind its gate -> record summary
//
// The clean path copies nothing: a record is judged on its bytes in the reader's block, and only a
// record some gate doubts is read into CurRecord and CurValue and walked field by field, a check
// (which builds text) called only when its gate says the value may be faulty.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/HeaderCheck.h"
#include "engine/MemoFile.h"
#include "engine/MessageCatalogue.h"
#include "engine/RecordRange.h"
#include "engine/RecordWalk.h"
#include "engine/ShapeTable.h"
#include "engine/ValueHelpers.h"
#include "platform/ReportSink.h"
#include "platform/StatusBar.h"
#include "platform/Text.h"

namespace tabrelo {

namespace {

constexpr const char* StopStateText = "  Stop of Check";
constexpr const char* EndStateText = "End Check";

// Why the record walk ended before its last record.
enum class WalkEnd { Completed, Stopped, TooManyFaults, InputFailed };

// Pass-local state of one walk.
struct DataWalk {
    RecordSpan range;
    long long begun = 0;
    long long processed = 0;
    long long faultsShown = 0;  // WalkCounts.faults at the moment the display limit was reached
    WalkEnd end = WalkEnd::Completed;
};

bool IsCheckedType(char type, bool memoCheck) {
    return type == 'C' || type == 'D' || type == 'L' || type == 'N' || (memoCheck && IsMemoType(type));
}

}  // namespace

// Its steps are defined `inline`: the class lives outside the anonymous namespace, and without the hint the
// compiler stops folding these once-called steps into the record loop (measured: 5 % more instructions a data
// check).
class DataCheckPass {
public:
    DataCheckPass(OpenTable& table, PassContext& context, FieldChecks& checks)
        : table_(table), context_(context), s_(context.settings), reader_(table.reader), checks_(checks) {}

    void Run();

private:
    void Begin();
    void StartWalk();
    void Walk();
    bool RecordMayStart(std::int32_t k);
    bool PlainlySound(std::int32_t k);
    void SetAsideRecordAcrossDamage(std::int32_t k);
    void CheckRecord(std::int32_t k);
    void CheckDeletionFlag(std::int32_t k);
    void CheckField(int i, std::int32_t k);
    void SummariseRecord();
    void Close();
    void Finish();

    void Panel(int index, const std::string& text) {
        if (context_.outputs.StatusPanels != nullptr)
            context_.outputs.StatusPanels->setPanelText(index, text);
    }

    OpenTable& table_;
    PassContext& context_;
    const PassSettings& s_;
    RecordReader& reader_;
    FieldChecks& checks_;
    DataWalk w_;
    std::int32_t acrossDamage_ = 0;  // the record that lies across a shift of the records (0: none)
    // The fields the clean path judges: character fields only in a record with a byte below 0x20.
    std::vector<FieldChecks::FieldGate> charGates_, otherGates_;
    // The attribute table of a shapefile: a repair leaves none of its records out (ShapeTable.h).
    ShapeTableFacts shapes_;
    std::string shapeKeptText_;
};

inline void DataCheckPass::Run() {
    Begin();
    // The header check prints the not-open message itself (title "21" or the message box), which
    // is all a pass on a file that is not open reports before its closing step.
    HeaderCheck(table_, context_).Run(Operation::DataCheck);
    if (table_.IsOpen() && !table_.header.HdrFatal) {
        StartWalk();
        Walk();
        Close();
    }
    Finish();
}

inline void DataCheckPass::Begin() {
    context_.operation = Operation::DataCheck;
    context_.stopRequested = false;
    context_.showingErrors = true;
    context_.startTime = LocalNow();
    context_.walkCounts.missing = 0;
    context_.walkCounts.readFailed = false;
    if (context_.outputs.ClearRichEdit && context_.outputs.ParsCmpG != nullptr &&
        context_.outputs.ParsCmpG->HasPane())
        context_.outputs.ParsCmpG->ClearPane();
}

inline void DataCheckPass::StartWalk() {
    w_.range = ComputeRecordRange(table_.header.RecCount, table_.header.RecordsInFile(), s_.recordsToSkip,
                                  s_.recordsToLoad, s_.recordCountSource);
    ShowWalkStart(context_, table_, w_.range.ProgressTotal);
    shapes_ = FindShapeTable(context_.opener, context_.names.table);
    if (shapes_.Found) {
        context_.AddLine(ShapeTableLine(context_.catalogue, shapes_));
        shapeKeptText_ = context_.catalogue.IniText("Other", "ShapeKeptRec");
    }
    context_.walkCounts.faults = context_.walkCounts.faultyRecords = context_.walkCounts.overAcceptedCode =
        context_.walkCounts.deletedLeftOut = 0;
    context_.walkCounts.notDone = w_.range.RecsNotDone;
    acrossDamage_ = table_.header.Shift.AcrossDamage();
    // Records the header counts beyond the end of the file: a fault of the structure, whichever of
    // the two counts the walk follows.
    context_.walkCounts.missing = std::max<long long>(
        static_cast<long long>(table_.header.RecCount) - std::max(table_.header.RecCountBySize, 0), 0);
    for (const FieldEntry& field : table_.fields) {
        if (IsCheckedType(field.Type, s_.checkMemoPointers))
            (field.Type == 'C' ? charGates_ : otherGates_).push_back(checks_.GateOf(field));
    }
}

inline void DataCheckPass::Walk() {
    for (std::int64_t k = w_.range.First; k <= w_.range.Last; ++k) {
        const auto record = static_cast<std::int32_t>(k);
        context_.recordFindings.faults = 0;
        context_.recordFindings.worstCode = 0;
        if (!RecordMayStart(record)) return;
        context_.recordFindings.headLinePending = true;
        ShowRecordProgress(context_, ++w_.begun, w_.range.ProgressStep, record);
        if (record == acrossDamage_) {
            SetAsideRecordAcrossDamage(record);
            continue;
        }
        if (PlainlySound(record)) {
            ++w_.processed;
            continue;
        }
        reader_.ReadField(1, record);
        if (!RecordWalkable(reader_.ReadStatus())) {
            // Every record of the range lies inside the data area the header check measured (the
            // one it ends inside of comes completed); one that cannot be read so means the file
            // failed or changed under the pass.
            context_.AddLine(context_.ReadFailureLine(record));
            Panel(StatusPanel::State, Decimal(k - 1) + StopStateText);
            w_.end = WalkEnd::InputFailed;
            context_.walkCounts.readFailed = true;
            return;
        }
        CheckRecord(record);
        SummariseRecord();
    }
}

// The stop request and the fault limit end the walk before record k; the display limit only ends
// the report lines.
inline bool DataCheckPass::RecordMayStart(std::int32_t k) {
    if (context_.stopRequested || context_.walkCounts.faults > s_.errorsAllowed) {
        w_.end = context_.stopRequested ? WalkEnd::Stopped : WalkEnd::TooManyFaults;
        context_.AddLine(context_.catalogue.OtherMsg(context_.stopRequested ? "41" : "45"));
        Panel(StatusPanel::State, Decimal(static_cast<long long>(k) - 1) + StopStateText);
        return false;
    }
    StopShowingPastLimit(context_, w_.faultsShown);
    return true;
}

// The clean path: a record whose every gate passes on its bytes in the block, so all the full walk
// below would do with it is count it. Any doubt (padding, a record the file cuts short, a deletion
// flag to count or report, a value some check is due for) sends the record the full way, which
// reads it again and judges it from the start.
inline bool DataCheckPass::PlainlySound(std::int32_t k) {
    if (checks_.NoShortcuts()) return false;
    const std::string_view record = reader_.RecordView(k);
    if (record.empty()) return false;
    const DeletionFlag flag = JudgeDeletionFlag(record.front(), s_);
    if (flag.Faulty || (flag.Effective == '*' && s_.leaveOutDeletedRecords)) return false;
    if (checks_.AnyValueMayChange(otherGates_, record)) return false;
    // A record without a byte below 0x20 has nothing a character check looks for.
    return FirstCtrlPos(record) == 0 || !checks_.AnyValueMayChange(charGates_, record);
}

// The record across inserted or lost bytes holds no values of its own to check: it is one fault, and
// a repair moves it as read to the rejected records.
inline void DataCheckPass::SetAsideRecordAcrossDamage(std::int32_t k) {
    ++w_.processed;
    ++context_.walkCounts.faults;
    ++context_.walkCounts.faultyRecords;
    ++context_.walkCounts.overAcceptedCode;
    if (context_.showingErrors)
        context_.AddLine(context_.catalogue.OtherMsg("RecAcross", "Other", Decimal(k)));
}

// A record without a byte below 0x20 has nothing a character check looks for, so its character
// fields are not even read.
inline void DataCheckPass::CheckRecord(std::int32_t k) {
    CheckDeletionFlag(k);
    const bool controlBytes = checks_.NoShortcuts() || FirstCtrlPos(reader_.CurRecord()) > 0;
    const int fieldCount = static_cast<int>(table_.fields.size());
    for (int i = 1; i <= fieldCount; ++i) {
        const char type = table_.Field(i).Type;
        if (!IsCheckedType(type, s_.checkMemoPointers) || (type == 'C' && !controlBytes)) continue;
        // Field 1 is in CurValue already: the record was read with it.
        if (i > 1) reader_.ReadField(i, k);
        CheckField(i, k);
    }
}

inline void DataCheckPass::CheckDeletionFlag(std::int32_t k) {
    const char first = reader_.CurRecord().empty() ? ' ' : reader_.CurRecord().front();
    const DeletionFlag flag = JudgeDeletionFlag(first, s_);
    if (flag.Effective == '*' && s_.leaveOutDeletedRecords && !shapes_.Found)
        ++context_.walkCounts.deletedLeftOut;
    ReportFaultyDeletionFlag(context_, k, flag, first);
}

inline void DataCheckPass::CheckField(int i, std::int32_t k) {
    int numberClass = 0;
    if (checks_.FieldCheckDue(i, numberClass))
        CountCheckResult(context_, checks_, reader_, checks_.CheckField(i, numberClass, s_.showHexValues), k,
                         i);
}

inline void DataCheckPass::SummariseRecord() {
    ++w_.processed;
    if (context_.recordFindings.worstCode <= 0) return;
    ++context_.walkCounts.faultyRecords;
    const bool overMax = context_.recordFindings.worstCode > s_.highestKeptCode;
    if (overMax && !shapes_.Found) ++context_.walkCounts.overAcceptedCode;
    if (context_.recordFindings.faults > 0 && s_.errorsShown >= context_.walkCounts.faults) {
        std::string line = MessageCatalogue::ReplFirst(context_.texts.recordFaultCount, "<#1#>",
                                                       Decimal(context_.recordFindings.faults));
        line += MessageCatalogue::ReplFirst(context_.texts.recordHighestCode, "<#1#>",
                                            Decimal(context_.recordFindings.worstCode));
        if (overMax)
            line += MessageCatalogue::ReplFirst(shapes_.Found ? shapeKeptText_ : context_.texts.recordLeftOut,
                                                "<#1#>", Decimal(s_.highestKeptCode));
        context_.AddLine(line);
    }
}

inline void DataCheckPass::Close() {
    const RecordSpan& range = w_.range;
    if (w_.end == WalkEnd::Completed) {
        if (range.Last < table_.header.RecCount) context_.AddLine(context_.catalogue.OtherMsg("43"));
        Panel(StatusPanel::State, EndStateText);
    }
    Panel(StatusPanel::Current, Decimal(std::max<long long>(range.First + w_.processed - 1, 0)));
    // Records of the requested range that the file does not hold were not checked either.
    const long long inFile = std::max<long long>(static_cast<long long>(range.Last) - range.First + 1, 0);
    context_.walkCounts.notDone = range.RecsNotDone + std::max<long long>(range.ProgressTotal - inFile, 0);
    context_.AddLine(context_.catalogue.IniText("File Header", "18"));
    const bool empty = range.Last < range.First;
    const std::string first = empty ? "0" : Decimal(range.First);
    const std::string last = empty ? "0" : Decimal(range.Last);
    context_.AddLine(context_.catalogue.ParamMsg3("67", Decimal(w_.processed), first, last, "Other"));
    context_.AddLine(context_.catalogue.OtherMsgInt("62", "Other", context_.walkCounts.faultyRecords));
    if (context_.showingErrors || w_.faultsShown == context_.walkCounts.faults)
        context_.AddLine(context_.catalogue.OtherMsgInt("63", "Other", context_.walkCounts.faults));
    else
        context_.AddLine(context_.catalogue.ParamMsg3("68", Decimal(context_.walkCounts.faults),
                                                      Decimal(w_.faultsShown), "", "Other"));
    context_.AddLine(context_.catalogue.ParamMsg3("64", Decimal(context_.walkCounts.notDone),
                                                  Decimal(s_.recordsToSkip), range.LoadText, "Other"));
    context_.AddLine(context_.catalogue.OtherMsgInt("65", "Other", context_.walkCounts.overAcceptedCode));
    context_.AddLine(context_.catalogue.OtherMsgInt("66", "Other", context_.walkCounts.deletedLeftOut));
    if (context_.walkCounts.faultyRecords > 0 || context_.walkCounts.faults > 0)
        context_.AddLine(context_.catalogue.IniText("File Header", "30"));
}

inline void DataCheckPass::Finish() {
    if (s_.showSettingsListing) context_.ShowSettingsListing();
    if (s_.logDataCheck) context_.SaveLog('D');
}

PassResult Engine::CheckData() {
    DataCheckPass(table_, context_, checks_).Run();
    return LastPassResult();
}

}  // namespace tabrelo
