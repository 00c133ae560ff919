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

// Its steps are defined `inline`: as a friend of the engine the class lives outside the anonymous
// namespace, and without the hint the compiler stops folding these once-called steps into the
// record loop (measured: 5 % more instructions a data check).
class DataCheckPass {
public:
    explicit DataCheckPass(Engine& engine)
        : e_(engine), s_(engine.S), reader_(engine.reader_), checks_(engine.checks_) {}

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
        if (e_.outputs_.StatusPanels != nullptr) e_.outputs_.StatusPanels->setPanelText(index, text);
    }

    Engine& e_;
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
    e_.CheckHeader(OpDataCheck);
    if (e_.FileOpen && !e_.Hdr.HdrFatal) {
        StartWalk();
        Walk();
        Close();
    }
    Finish();
}

inline void DataCheckPass::Begin() {
    e_.TipOperS = OpDataCheck;
    e_.StopFlag = false;
    e_.ShowingErrors = true;
    e_.StartTime = LocalNow();
    e_.WalkCounts.missing = 0;
    e_.WalkCounts.readFailed = false;
    if (e_.outputs_.ClearRichEdit && e_.outputs_.ParsCmpG != nullptr && e_.outputs_.ParsCmpG->HasPane())
        e_.outputs_.ParsCmpG->ClearPane();
}

inline void DataCheckPass::StartWalk() {
    w_.range = ComputeRecordRange(e_.Hdr.RecCount, e_.Hdr.RecordsInFile(), s_.recordsToSkip, s_.recordsToLoad,
                                  s_.recordCountSource);
    ShowWalkStart(e_, w_.range.ProgressTotal);
    shapes_ = FindShapeTable(e_.Opener(), e_.CurFileName);
    if (shapes_.Found) {
        e_.AddLine(ShapeTableLine(e_.Catalogue(), shapes_));
        shapeKeptText_ = e_.Catalogue().IniText("Other", "ShapeKeptRec");
    }
    e_.WalkCounts.faults = e_.WalkCounts.faultyRecords = e_.WalkCounts.overAcceptedCode =
        e_.WalkCounts.deletedLeftOut = 0;
    e_.WalkCounts.notDone = w_.range.RecsNotDone;
    acrossDamage_ = e_.Hdr.Shift.AcrossDamage();
    // Records the header counts beyond the end of the file: a fault of the structure, whichever of
    // the two counts the walk follows.
    e_.WalkCounts.missing =
        std::max<long long>(static_cast<long long>(e_.Hdr.RecCount) - std::max(e_.Hdr.RecCountBySize, 0), 0);
    for (const FieldEntry& field : e_.Fields) {
        if (IsCheckedType(field.Type, s_.checkMemoPointers))
            (field.Type == 'C' ? charGates_ : otherGates_).push_back(checks_.GateOf(field));
    }
}

inline void DataCheckPass::Walk() {
    for (std::int64_t k = w_.range.First; k <= w_.range.Last; ++k) {
        const auto record = static_cast<std::int32_t>(k);
        e_.RecordFindings.faults = 0;
        e_.RecordFindings.worstCode = 0;
        if (!RecordMayStart(record)) return;
        e_.RecordFindings.headLinePending = true;
        ShowRecordProgress(e_, ++w_.begun, w_.range.ProgressStep, record);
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
            e_.AddLine(e_.ReadFailureLine(record));
            Panel(PassPanel::State, Decimal(k - 1) + StopStateText);
            w_.end = WalkEnd::InputFailed;
            e_.WalkCounts.readFailed = true;
            return;
        }
        CheckRecord(record);
        SummariseRecord();
    }
}

// The stop request and the fault limit end the walk before record k; the display limit only ends
// the report lines.
inline bool DataCheckPass::RecordMayStart(std::int32_t k) {
    if (e_.StopFlag || e_.WalkCounts.faults > s_.errorsAllowed) {
        w_.end = e_.StopFlag ? WalkEnd::Stopped : WalkEnd::TooManyFaults;
        e_.AddLine(e_.Catalogue().OtherMsg(e_.StopFlag ? "41" : "45"));
        Panel(PassPanel::State, Decimal(static_cast<long long>(k) - 1) + StopStateText);
        return false;
    }
    StopShowingPastLimit(e_, w_.faultsShown);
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
    ++e_.WalkCounts.faults;
    ++e_.WalkCounts.faultyRecords;
    ++e_.WalkCounts.overAcceptedCode;
    if (e_.ShowingErrors) e_.AddLine(e_.Catalogue().OtherMsg("RecAcross", "Other", Decimal(k)));
}

// A record without a byte below 0x20 has nothing a character check looks for, so its character
// fields are not even read.
inline void DataCheckPass::CheckRecord(std::int32_t k) {
    CheckDeletionFlag(k);
    const bool controlBytes = checks_.NoShortcuts() || FirstCtrlPos(reader_.CurRecord()) > 0;
    const int fieldCount = static_cast<int>(e_.Fields.size());
    for (int i = 1; i <= fieldCount; ++i) {
        const char type = e_.Field(i).Type;
        if (!IsCheckedType(type, s_.checkMemoPointers) || (type == 'C' && !controlBytes)) continue;
        // Field 1 is in CurValue already: the record was read with it.
        if (i > 1) reader_.ReadField(i, k);
        CheckField(i, k);
    }
}

inline void DataCheckPass::CheckDeletionFlag(std::int32_t k) {
    const char first = reader_.CurRecord().empty() ? ' ' : reader_.CurRecord().front();
    const DeletionFlag flag = JudgeDeletionFlag(first, s_);
    if (flag.Effective == '*' && s_.leaveOutDeletedRecords && !shapes_.Found) ++e_.WalkCounts.deletedLeftOut;
    ReportFaultyDeletionFlag(e_, k, flag, first);
}

inline void DataCheckPass::CheckField(int i, std::int32_t k) {
    int numberClass = 0;
    if (checks_.FieldCheckDue(i, numberClass))
        CountCheckResult(e_, checks_.CheckField(i, numberClass, s_.showHexValues), k, i);
}

inline void DataCheckPass::SummariseRecord() {
    ++w_.processed;
    if (e_.RecordFindings.worstCode <= 0) return;
    ++e_.WalkCounts.faultyRecords;
    const bool overMax = e_.RecordFindings.worstCode > s_.highestKeptCode;
    if (overMax && !shapes_.Found) ++e_.WalkCounts.overAcceptedCode;
    if (e_.RecordFindings.faults > 0 && s_.errorsShown >= e_.WalkCounts.faults) {
        std::string line =
            MessageCatalogue::ReplFirst(e_.T.recordFaultCount, "<#1#>", Decimal(e_.RecordFindings.faults));
        line += MessageCatalogue::ReplFirst(e_.T.recordHighestCode, "<#1#>",
                                            Decimal(e_.RecordFindings.worstCode));
        if (overMax)
            line += MessageCatalogue::ReplFirst(shapes_.Found ? shapeKeptText_ : e_.T.recordLeftOut, "<#1#>",
                                                Decimal(s_.highestKeptCode));
        e_.AddLine(line);
    }
}

inline void DataCheckPass::Close() {
    const RecordSpan& range = w_.range;
    if (w_.end == WalkEnd::Completed) {
        if (range.Last < e_.Hdr.RecCount) e_.AddLine(e_.Catalogue().OtherMsg("43"));
        Panel(PassPanel::State, EndStateText);
    }
    Panel(PassPanel::Current, Decimal(std::max<long long>(range.First + w_.processed - 1, 0)));
    // Records of the requested range that the file does not hold were not checked either.
    const long long inFile = std::max<long long>(static_cast<long long>(range.Last) - range.First + 1, 0);
    e_.WalkCounts.notDone = range.RecsNotDone + std::max<long long>(range.ProgressTotal - inFile, 0);
    e_.AddLine(e_.Catalogue().IniText("File Header", "18"));
    const bool empty = range.Last < range.First;
    const std::string first = empty ? "0" : Decimal(range.First);
    const std::string last = empty ? "0" : Decimal(range.Last);
    e_.AddLine(e_.Catalogue().ParamMsg3("67", Decimal(w_.processed), first, last, "Other"));
    e_.AddLine(e_.Catalogue().OtherMsgInt("62", "Other", e_.WalkCounts.faultyRecords));
    if (e_.ShowingErrors || w_.faultsShown == e_.WalkCounts.faults)
        e_.AddLine(e_.Catalogue().OtherMsgInt("63", "Other", e_.WalkCounts.faults));
    else
        e_.AddLine(e_.Catalogue().ParamMsg3("68", Decimal(e_.WalkCounts.faults), Decimal(w_.faultsShown), "",
                                            "Other"));
    e_.AddLine(e_.Catalogue().ParamMsg3("64", Decimal(e_.WalkCounts.notDone), Decimal(s_.recordsToSkip),
                                        range.LoadText, "Other"));
    e_.AddLine(e_.Catalogue().OtherMsgInt("65", "Other", e_.WalkCounts.overAcceptedCode));
    e_.AddLine(e_.Catalogue().OtherMsgInt("66", "Other", e_.WalkCounts.deletedLeftOut));
    if (e_.WalkCounts.faultyRecords > 0 || e_.WalkCounts.faults > 0)
        e_.AddLine(e_.Catalogue().IniText("File Header", "30"));
}

inline void DataCheckPass::Finish() {
    if (s_.showSettingsListing) e_.ShowParams();
    if (s_.logDataCheck) e_.SaveLog('D');
}

PassResult Engine::CheckData() {
    DataCheckPass(*this).Run();
    return LastPassResult();
}

std::string Engine::ReadFailureLine(std::int32_t k) const {
    return catalogue_.OtherMsg("ReadErr", "Other", std::to_string(k));
}

}  // namespace tabrelo
