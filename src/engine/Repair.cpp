// The repair pass (operation "16"): a repaired copy of the table, with faulty values replaced,
// records over the accepted error code moved to a rejected-records file, deleted records kept,
// restored or left out, and a rebuilt header.
//
//   IndCreCopy on   the table (a link followed to the real file) is first copied to the stamped
//                   name in the backup folder (complete and flushed, or the repair stops there);
//                   the records are read from that copy and the repaired file is written to a
//                   temporary file beside the real table, which takes the table's place only when
//                   it covers every record (no stop, no error limit, no skip or load count leaving
//                   records out), the table is as the pass found it (same file, size and
//                   last-written time), has one name only, may be written, and its owner and group
//                   can be kept. Otherwise the table stays as it was, the repaired file is kept in
//                   the backup folder (the name it would have had with IndCreCopy off) and one
//                   line says why.
//   IndCreCopy off  the table is only read; the repaired file gets the stamped name when complete.
//
// Every file is written under a private temporary name, with the table's permission bits
// at most, and gets its final name by a rename that never replaces anything: a name another run
// took meanwhile moves on to the next counter. A failure in the walk (a read, a write) leaves no
// repaired or rejected-records file behind, so nothing half-written can pass for a result; a stop
// request completes both files.
//
// Order of one record, as in the data check, with writing added:
//   stop request -> fault limit -> display limit -> output flush -> progress -> deletion flag
//   (a deleted record may be left out here) -> each field checked and written -> rejected or kept
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Backup.h"
#include "engine/Engine.h"
#include "engine/HeaderCheck.h"
#include "engine/MemoFile.h"
#include "engine/MessageCatalogue.h"
#include "engine/NumberValues.h"
#include "engine/RecordRange.h"
#include "engine/RecordWalk.h"
#include "engine/RepairNames.h"
#include "engine/RepairOutputFile.h"
#include "engine/RepairPlacement.h"
#include "engine/RepairedHeader.h"
#include "engine/SettingsFileReader.h"
#include "engine/ShapeTable.h"
#include "engine/Sidecars.h"
#include "engine/ValueHelpers.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ReportSink.h"
#include "platform/StatusBar.h"
#include "platform/Text.h"

namespace tabrelo {

namespace {

constexpr const char* StopStateText = "  Stop of Repair";
// Texts newer than some settings files ("Other" keys); a file that lacks one gets these.
constexpr const char* RejectWriteFailureKey = "RejectWriteErr";
constexpr const char* RejectWriteFailureFallback =
    "The rejected-records file could not be written: <#1#>; the table is unchanged and no repaired file was "
    "kept.";
constexpr const char* EndStateText = "End Repair";
enum class WalkEnd { Completed, Stopped, TooManyFaults, Failed };

}  // namespace

// Its steps are defined `inline`: the class lives outside the anonymous namespace, and without the hint the
// compiler stops folding these once-called steps into the record loop (measured: 5 % more instructions a data
// check).
class RepairPass {
public:
    RepairPass(OpenTable& table, PassContext& context, FieldChecks& checks)
        : table_(table),
          context_(context),
          s_(context.settings),
          reader_(table.reader),
          checks_(checks),
          headers_(table, context) {}

    void Run();

private:
    void Begin();
    void GuardedWalk();
    void Walk();
    void OpenTarget();
    void StartRange();
    void PlanShapeRecords();
    bool RecordMayStart(std::int32_t k);
    void ShowProgress(std::int32_t k);
    void RepairRecord(std::int32_t k);
    void RejectRecordAcrossDamage(std::int32_t k);
    void ChooseGatedFields();
    bool WritesUnchanged(const FieldEntry& field, std::string_view value) const;
    bool RewritesValue(const FieldEntry& field) const;
    [[maybe_unused]] bool SkipAgreesWithCheck(int i, std::int32_t k);
    struct GatedField;
    [[maybe_unused]] bool EverySkipAgreesWithCheck(const std::vector<GatedField>& gatedFields,
                                                   std::int32_t k);
    void RepairField(int i, std::int32_t k, std::size_t recordStart);
    void FinishRecord(std::size_t recordStart, std::string_view record);
    void FinishFaultyRecord(std::size_t recordStart, std::string_view record);
    void RejectRecord(std::string_view record, std::string_view tail = {});
    void OpenRejectFile();
    void CompleteFiles();
    void CompleteTarget();
    void CompleteReject();
    std::string WalkReasonToKeepTable() const;
    void Fail(const std::string& line, const std::string& reasonKey, const std::string& failedFile);
    void Discard();
    void CloseLines();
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

    // Where the files go: names, backup, the repaired file's place, memo and code page copies.
    RepairPlacement placement_{context_};
    // The attribute table of a shapefile keeps one record per shape (ShapeTable.h): no record is
    // left out or rejected for its faults, records past the last shape go to the rejected-records
    // file, shapes without a record get blank ones.
    ShapeTableFacts shapes_;
    std::int64_t lastShapeRecord_ = INT64_MAX;  // the records after it describe no shape
    std::int32_t record_ = 0;                   // the record being repaired
    long long keptForShapes_ = 0;               // records above the accepted code kept in place
    std::string shapeKeptText_;                 // said of each of them

    RepairHeaders headers_;
    OutputFile target_;
    OutputFile reject_;
    std::int32_t targetHdrLen_ = 0, rejectHdrLen_ = 0;
    std::int32_t targetRecLen_ = 0, rejectRecLen_ = 0;
    bool rejectCompleted_ = false;

    RecordSpan range_;
    long long begun_ = 0;
    long long processed_ = 0;
    long long faultsShown_ = 0;  // WalkCounts.faults at the moment the display limit was reached
    long long fillers_ = 0;
    WalkEnd end_ = WalkEnd::Completed;
    std::int32_t acrossDamage_ = 0;  // the record that lies across a shift of the records (0: none)

    bool recordHasControlByte_ = false;
    struct GatedField {
        int index;
        bool fullPath;        // read and repaired whatever its value
        bool charChecksOnly;  // a character field only the character checks look at
    };
    std::vector<GatedField> gatedFields_;
    std::vector<GatedField> gatedWithoutCharOnly_;  // the same, less those: records without a byte below 0x20
    // The gated fields judged in place (not on the full path), for both lists: a record none of
    // whose values may change skips the field loop.
    std::vector<FieldChecks::FieldGate> judged_, judgedWithoutCharOnly_;
    bool anyFullPath_ = false;  // some gated field takes the full path in every record
    bool charChecked_ = false;  // some field is in gatedFields_ for the character checks only
    bool recoding_ = false;
    CodeTable table3_{};
    // Scratch texts reused for every field, so the clean path allocates nothing per record.
    CheckResult result_;
    std::string formatted_;
    std::string recoded_;
    std::string rejected_;
};

inline void RepairPass::Run() {
    Begin();
    if (!context_.opener.isFile(context_.names.table)) {
        if (table_.header.HdrFatal) {
            CloseTable(table_);
        } else {
            context_.AddLine(context_.catalogue.TitleLine("21", context_.names.table));
        }
        context_.names.table = placement_.TableName();
        return;
    }
    placement_.LearnTable();
    shapes_ = FindShapeTable(context_.opener, context_.names.table);
    if (placement_.ChooseNames() && (placement_.RemoveLeftovers(), placement_.MakeBackup())) {
        OpenTableFile(table_, context_, context_.names.repairSource);
        // The records may come from the backup copy; their memo pointers lead into the table's memo file.
        context_.names.memoTable = placement_.TableName();
        HeaderCheck(table_, context_).Run(Operation::Repair);
        context_.names.memoTable.clear();
        if (table_.IsOpen() && !table_.header.HdrFatal && placement_.BackUpMemoFile(table_)) {
            placement_.StartMemoRebuilds(table_);
            GuardedWalk();
            CloseLines();
        }
    }
    Finish();
    context_.names.table = placement_.TableName();
}

inline void RepairPass::Begin() {
    context_.operation = Operation::Repair;
    context_.stopRequested = false;
    context_.showingErrors = true;
    context_.repairOutputs.failed = false;
    context_.repairOutputs.rejectPath.clear();
    context_.repairOutputs.tableLeftAsItWas = false;
    context_.repairOutputs.keptCopyPath.clear();
    context_.repairOutputs.notDoneReason.clear();
    context_.repairOutputs.written = 0;
    context_.repairOutputs.rejected = 0;
    placement_.Begin();
    context_.startTime = LocalNow();
    if (context_.outputs.ClearRichEdit && context_.outputs.ParsCmpG != nullptr &&
        context_.outputs.ParsCmpG->HasPane())
        context_.outputs.ParsCmpG->ClearPane();
}

inline void RepairPass::GuardedWalk() {
    try {
        Walk();
        CompleteFiles();
        return;
    } catch (const InputFailure& failure) {
        Fail(context_.ReadFailureLine(failure.record), "NoRepair", context_.names.repairSource);
    } catch (const OutputFailure& failure) {
        if (failure.rejectFile)
            Fail(MessageCatalogue::ReplFirst(
                     context_.catalogue.TextOr("Other", RejectWriteFailureKey, RejectWriteFailureFallback),
                     "<#1#>", placement_.RejectPath()),
                 "NoRepair", placement_.RejectPath());
        else
            Fail(context_.catalogue.OtherMsg("WriteErr", "Other", context_.names.repairTarget), "NoRepair",
                 context_.names.repairTarget);
    } catch (const LayoutFailure&) {
        Fail(context_.catalogue.OtherMsg("LayoutErr", "Other", context_.names.repairTarget), "NoRepair",
             context_.names.repairTarget);
    } catch (const std::exception&) {
        Fail(context_.catalogue.OtherMsg("WriteErr", "Other", context_.names.repairTarget), "NoRepair",
             context_.names.repairTarget);
    }
    Discard();
}

// The report says what failed; the message box names the same file (the read table, the repaired
// table or the rejected-records file).
inline void RepairPass::Fail(const std::string& line, const std::string& reasonKey,
                             const std::string& failedFile) {
    end_ = WalkEnd::Failed;
    context_.repairOutputs.failed = true;
    context_.repairOutputs.notDoneReason = context_.catalogue.IniText("Other", reasonKey);
    context_.AddLine(line);
    if (context_.outputs.MessageBoxes != nullptr)
        context_.outputs.MessageBoxes->messageBox("Error", "File " + failedFile + " Error");
}

inline void RepairPass::Walk() {
    OpenTarget();
    StartRange();
    for (std::int64_t k = range_.First; k <= range_.Last; ++k) {
        const auto record = static_cast<std::int32_t>(k);
        context_.recordFindings.faults = 0;
        context_.recordFindings.worstCode = 0;
        if (!RecordMayStart(record)) return;
        target_.MakeRoomForRecord();
        context_.recordFindings.headLinePending = true;
        ShowProgress(record);
        RepairRecord(record);
        ++processed_;
    }
}

inline void RepairPass::OpenTarget() {
    targetRecLen_ = headers_.RepairedRecordLength();
    // In place: beside the real table, so the rename stays on its device.
    CreatedFile temporary = CreateTemporaryBeside(
        context_.opener, s_.repairInPlace ? placement_.RealTable() : context_.names.repairTarget);
    if (temporary.Stream == nullptr) throw OutputFailure{};
    target_ =
        OutputFile(temporary.Path, std::move(temporary.Stream), static_cast<std::size_t>(targetRecLen_));
    targetHdrLen_ = headers_.BuildRepairedHeader(target_.Stream());
    if (targetHdrLen_ < 0) throw LayoutFailure{};
    if (targetHdrLen_ == 0) throw OutputFailure{};
    target_.StartAt(targetHdrLen_);
}

inline void RepairPass::StartRange() {
    range_ = ComputeRecordRange(table_.header.RecCount, table_.header.RecordsInFile(), s_.recordsToSkip,
                                s_.recordsToLoad, s_.recordCountSource);
    ShowWalkStart(context_, table_, range_.ProgressTotal);
    const bool all = range_.LoadText == "All";
    // Fillers stand for records entirely missing; one the file cuts short is kept (completed).
    if (all && s_.recordCountSource == 0 && table_.header.RecCount > table_.header.RecordsInFile()) {
        fillers_ =
            static_cast<long long>(table_.header.RecCount) - std::max(table_.header.RecordsInFile(), 0);
    } else if (all && s_.recordCountSource == 2) {
        fillers_ = 1;
    }
    if (shapes_.Found) PlanShapeRecords();
    context_.walkCounts.faults = context_.walkCounts.faultyRecords = context_.walkCounts.overAcceptedCode =
        context_.walkCounts.deletedLeftOut = 0;
    context_.walkCounts.notDone = range_.RecsNotDone;
    acrossDamage_ = table_.header.Shift.AcrossDamage();
    recoding_ = s_.recodeCharacters;
    if (recoding_) table3_ = SettingsFileReader(context_.settingsPath).LoadCodeTable("Table3");
    ChooseGatedFields();
}

// Every record the file holds is walked, whatever the header counts; when the whole table is
// repaired, shapes without a record get blank ones (said), and records past the last shape are
// said to go to the rejected-records file. Without a shape count every record stays as it is.
inline void RepairPass::PlanShapeRecords() {
    constexpr int RealQuantityInFile = 1;
    range_ = ComputeRecordRange(table_.header.RecCount, table_.header.RecordsInFile(), s_.recordsToSkip,
                                s_.recordsToLoad, RealQuantityInFile);
    fillers_ = 0;
    const MessageCatalogue& texts = context_.catalogue;
    shapeKeptText_ = texts.IniText("Other", "ShapeKeptRec");
    context_.AddLine(ShapeTableLine(texts, shapes_));
    if (!shapes_.Counted) return;
    lastShapeRecord_ = shapes_.Shapes;
    const std::int64_t held = std::max<std::int64_t>(range_.Last, 0);
    if (held > shapes_.Shapes && range_.Last >= range_.First) {
        const std::int64_t first = std::max<std::int64_t>(shapes_.Shapes + 1, range_.First);
        context_.AddLine(texts.OtherMsg2("ShapeExtra", "Other", Decimal(first), Decimal(held)));
    }
    const bool wholeTable = range_.LoadText == "All" && range_.First <= 1;
    if (wholeTable && held < shapes_.Shapes) {
        fillers_ = shapes_.Shapes - held;
        context_.AddLine(texts.OtherMsg("ShapeFill", "Other", Decimal(fillers_)));
    }
}

inline bool RepairPass::RecordMayStart(std::int32_t k) {
    if (context_.stopRequested) {
        end_ = WalkEnd::Stopped;
        context_.AddLine(context_.catalogue.OtherMsg("42"));
        Panel(StatusPanel::State, Decimal(k) + StopStateText);
        return false;
    }
    if (context_.walkCounts.faults > s_.errorsAllowed) {
        end_ = WalkEnd::TooManyFaults;
        context_.AddLine(context_.catalogue.OtherMsg("46"));
        Panel(StatusPanel::State, Decimal(static_cast<long long>(k) - 1) + StopStateText);
        return false;
    }
    StopShowingPastLimit(context_, faultsShown_);
    return true;
}

inline void RepairPass::ShowProgress(std::int32_t k) {
    ShowRecordProgress(context_, ++begun_, range_.ProgressStep, k);
}

inline void RepairPass::RepairRecord(std::int32_t k) {
    if (k == acrossDamage_) {
        RejectRecordAcrossDamage(k);
        return;
    }
    // The record's bytes in the reader's block, or (padding, a record the file cuts short) its
    // record text in CurRecord. The fields a check or a rewrite needs are read into CurValue below.
    record_ = k;
    std::string_view record = reader_.RecordView(k);
    if (record.empty()) {
        reader_.ReadField(1, k);
        // Every record of the range lies inside the data area the header check measured (the one
        // it ends inside of comes completed); one that cannot be read so means the file failed or
        // changed under the pass.
        if (!RecordWalkable(reader_.ReadStatus())) throw InputFailure{k};
        record = reader_.CurRecord();
    }
    const char first = record.front();
    const DeletionFlag flag = JudgeDeletionFlag(first, s_);
    // A shapefile's deleted record still stands for its shape.
    if (flag.Effective == '*' && s_.leaveOutDeletedRecords && !shapes_.Found) {
        ++context_.walkCounts.deletedLeftOut;  // left out: neither checked nor written
        return;
    }
    // The record goes out as read, fields at their own positions; the deletion flag and every
    // value a check or a rewrite may change are then put over it.
    const std::size_t recordStart = target_.Pending();
    target_.AppendExactly(record, static_cast<std::size_t>(targetRecLen_));
    target_.SetByte(recordStart, flag.Effective);
    ReportFaultyDeletionFlag(context_, k, flag, first);
    recordHasControlByte_ = charChecked_ && (checks_.NoShortcuts() || FirstCtrlPos(record) > 0);
    const std::vector<GatedField>& gatedFields = recordHasControlByte_ ? gatedFields_ : gatedWithoutCharOnly_;
    if (!anyFullPath_ &&
        !checks_.AnyValueMayChange(recordHasControlByte_ ? judged_ : judgedWithoutCharOnly_, record)) {
        assert(EverySkipAgreesWithCheck(gatedFields, k));
        FinishRecord(recordStart, record);
        return;
    }
    for (const GatedField& gated : gatedFields) {
        const FieldEntry& field = table_.Field(gated.index);
        if (!gated.fullPath) {
            const std::string_view value = record.substr(static_cast<std::size_t>(field.Position - 1),
                                                         static_cast<std::size_t>(std::max(field.Length, 0)));
            if (WritesUnchanged(field, value)) {
                assert(SkipAgreesWithCheck(gated.index, k));
                continue;
            }
        }
        reader_.ReadField(gated.index, k);
        RepairField(gated.index, k, recordStart);
    }
    FinishRecord(recordStart, record);
}

// The record across inserted or lost bytes: its bytes as read may hold the inserted ones or miss
// its own, so it goes unchanged to the rejected records (one fault), where nothing of it is lost.
inline void RepairPass::RejectRecordAcrossDamage(std::int32_t k) {
    reader_.ReadField(1, k);
    if (reader_.ReadStatus() != RecordReader::RecordReadStatus::Whole) throw InputFailure{k};
    std::string inserted(static_cast<std::size_t>(std::max(table_.header.Shift.Bytes, 0)), ' ');
    const std::int64_t after = static_cast<std::int64_t>(table_.header.HdrLen) +
                               static_cast<std::int64_t>(k) * table_.header.RecLenUsed;
    if (!inserted.empty() && table_.input.get()->readAt(after, inserted.data(), inserted.size()) !=
                                 static_cast<std::int64_t>(inserted.size()))
        throw InputFailure{k};
    RejectRecord(reader_.CurRecord(), inserted);
    ++context_.walkCounts.faults;
    ++context_.walkCounts.faultyRecords;
    ++context_.walkCounts.overAcceptedCode;
    ++context_.repairOutputs.rejected;
    if (context_.showingErrors)
        context_.AddLine(context_.catalogue.OtherMsg("RecAcrossBad", "Other", Decimal(k)));
}

// The fields some check or rewrite of this pass may change, in their order; every other field
// goes out as read, as WritesUnchanged would say of it. A field outside the record text, and the
// last field of records padded in front of it, always take the full path.
inline void RepairPass::ChooseGatedFields() {
    const std::size_t recordSize =
        static_cast<std::size_t>(std::max(table_.header.RecLenUsed, 0)) + table_.header.PadAfterRec.size();
    const bool padsLastField = !table_.header.PadBeforeLast.empty();
    const int fieldCount = static_cast<int>(table_.fields.size());
    gatedFields_.clear();
    gatedWithoutCharOnly_.clear();
    judged_.clear();
    judgedWithoutCharOnly_.clear();
    anyFullPath_ = false;
    charChecked_ = false;
    for (int i = 1; i <= fieldCount; ++i) {
        const FieldEntry& field = table_.Field(i);
        GatedField gated{i, false, false};
        gated.fullPath = (padsLastField && i == fieldCount) || field.Position < 1 ||
                         static_cast<std::size_t>(field.Position - 1) >= recordSize;
        const bool checksOn = checks_.FieldChecksOn(field);
        bool mayChange = gated.fullPath || checksOn || RewritesValue(field);
        // A character field on the fast path needs its checks only where the record has a
        // control byte: the record-level gate in front of them.
        if (field.Type == 'C' && checksOn && !gated.fullPath && !RewritesValue(field)) {
            gated.charChecksOnly = true;
            charChecked_ = true;
        }
        if (!mayChange) continue;
        // A value the pass rewrites anyway, or every value when shortcuts are off, is never
        // judged in place.
        gated.fullPath = gated.fullPath || checks_.NoShortcuts() || RewritesValue(field);
        gatedFields_.push_back(gated);
        if (!gated.charChecksOnly) gatedWithoutCharOnly_.push_back(gated);
        anyFullPath_ = anyFullPath_ || gated.fullPath;
        if (gated.fullPath) continue;
        judged_.push_back(checks_.GateOf(field));
        if (!gated.charChecksOnly) judgedWithoutCharOnly_.push_back(checks_.GateOf(field));
    }
}

// The gates of the record loop, judged on the record text in place: true when no check may change
// the value (CheckMayChange), so its bytes go out as read without a copy into CurValue. Asked only
// of fields off the full path, which nothing rewrites. (The value is the field's slice of the
// record; the last field of records shorter than their fields, which carries padding in front,
// always takes the full path.)
inline bool RepairPass::WritesUnchanged(const FieldEntry& field, std::string_view value) const {
    // Without a byte below 0x20 in the record no character value has one either.
    if (field.Type == 'C' && !recordHasControlByte_) return true;
    int numberClass = NumValid;
    return !checks_.CheckMayChange(field, value, numberClass);
}

// The repair's own rewrites, on top of what the checks change: numbers formatted to their
// decimals, the recoding field translated.
inline bool RepairPass::RewritesValue(const FieldEntry& field) const {
    if (field.Type == 'N') return s_.alignNumbers && NumberChecksOn(s_);
    return field.Type == 'C' && recoding_ && field.Name == s_.recodedFields;
}

// Debug builds: a value written as read is one its check passes unchanged.
inline bool RepairPass::SkipAgreesWithCheck(int i, std::int32_t k) {
    reader_.ReadField(i, k);
    return checks_.ShortcutAgreesWithCheck(i);
}

inline bool RepairPass::EverySkipAgreesWithCheck(const std::vector<GatedField>& gatedFields, std::int32_t k) {
    return std::all_of(gatedFields.begin(), gatedFields.end(),
                       [&](const GatedField& gated) { return SkipAgreesWithCheck(gated.index, k); });
}

inline void RepairPass::RepairField(int i, std::int32_t k, std::size_t recordStart) {
    const FieldEntry& field = table_.Field(i);
    const std::string* value = &reader_.CurValue();
    int numberClass = NumValid;
    if (checks_.FieldCheckDue(i, numberClass)) {
        result_ = checks_.CheckField(i, numberClass, s_.showHexValues);
        CountCheckResult(context_, checks_, reader_, result_, k, i);
        value = &result_.NewValue;
    }
    // A number kept empty stays blank: formatting would make it 0.
    if (field.Type == 'N' && s_.alignNumbers && NumberChecksOn(s_) &&
        !(s_.keepEmptyValues && IsAllBlank(*value))) {
        formatted_ = FormatNumber(*value, field.Decimals, numberClass).Value;
        value = &formatted_;
    }
    if (recoding_ && field.Type == 'C' && field.Name == s_.recodedFields) {
        recoded_ = *value;
        TranslateInPlace(recoded_, table3_);
        value = &recoded_;
    }
    target_.OverwriteAt(recordStart + static_cast<std::size_t>(field.Position - 1), *value,
                        static_cast<std::size_t>(std::max(field.Length, 0)));
}

// A record over the accepted code goes, as read, to the rejected-records file and is taken back
// out of the repaired file's buffer; every other record stays written.
inline void RepairPass::FinishRecord(std::size_t recordStart, std::string_view record) {
    // Most records have no fault: no code counted means no fault, no rejection and no line.
    if (context_.recordFindings.worstCode <= 0 && context_.recordFindings.faults <= 0 &&
        record_ <= lastShapeRecord_) {
        ++context_.repairOutputs.written;
        return;
    }
    FinishFaultyRecord(recordStart, record);
}

inline void RepairPass::FinishFaultyRecord(std::size_t recordStart, std::string_view record) {
    // Only a record with a fault is ever rejected: an accepted code below zero would otherwise take
    // sound records out of the repaired file without writing them anywhere.
    const bool overMax =
        context_.recordFindings.worstCode > 0 && context_.recordFindings.worstCode > s_.highestKeptCode;
    std::string overText;
    if (context_.recordFindings.worstCode > 0) ++context_.walkCounts.faultyRecords;
    if (record_ > lastShapeRecord_) {
        // Past the last shape: no shape to describe, kept as read beside the shapefile.
        RejectRecord(record);
        ++context_.repairOutputs.rejected;
        target_.TakeBackTo(recordStart);
    } else if (overMax && shapes_.Found) {
        // Its shape needs it: kept in place with the values the checks gave it.
        ++keptForShapes_;
        ++context_.repairOutputs.written;
        overText = MessageCatalogue::ReplFirst(shapeKeptText_, "<#1#>", Decimal(s_.highestKeptCode));
    } else if (overMax) {
        RejectRecord(record);
        ++context_.walkCounts.overAcceptedCode;
        ++context_.repairOutputs.rejected;
        overText =
            MessageCatalogue::ReplFirst(context_.texts.recordRejected, "<#1#>", Decimal(s_.highestKeptCode));
        target_.TakeBackTo(recordStart);
    } else {
        ++context_.repairOutputs.written;
    }
    if (context_.recordFindings.faults > 0 && s_.errorsShown >= context_.walkCounts.faults) {
        std::string line = MessageCatalogue::ReplFirst(context_.texts.recordFaultCount, "<#1#>",
                                                       Decimal(context_.recordFindings.faults));
        if (context_.recordFindings.worstCode > 0)
            line += MessageCatalogue::ReplFirst(context_.texts.recordHighestCode, "<#1#>",
                                                Decimal(context_.recordFindings.worstCode));
        context_.AddLine(line + overText);
    }
}

// The record as read (PadAfterRec included). A record shorter than its fields whose padding goes
// before the last field gets it there, so the rejected record is as long as its header says.
// `tail`: bytes that end the rejected record, after its own (the bytes inserted after the record
// across a shift).
inline void RepairPass::RejectRecord(std::string_view record, std::string_view tail) {
    if (!reject_.IsOpen()) OpenRejectFile();
    rejected_ = record;
    const std::string& padBefore = table_.header.PadBeforeLast;
    const auto length = static_cast<std::size_t>(rejectRecLen_);
    if (!padBefore.empty() && rejected_.size() < length && !table_.fields.empty()) {
        const auto at = static_cast<std::size_t>(std::max(table_.fields.back().Position - 1, 0));
        rejected_.insert(std::min(at, rejected_.size()), padBefore);
    }
    if (!tail.empty()) {
        rejected_.resize(length - std::min(tail.size(), length), ' ');
        rejected_.append(tail);
    }
    reject_.MakeRoomForRecord();
    reject_.AppendExactly(rejected_, length);
}

inline void RepairPass::OpenRejectFile() {
    rejectRecLen_ = headers_.RejectRecordLength();
    CreatedFile temporary = CreateTemporaryBeside(context_.opener, placement_.RejectPath());
    if (temporary.Stream == nullptr) throw OutputFailure{true};
    reject_ = OutputFile(temporary.Path, std::move(temporary.Stream), static_cast<std::size_t>(rejectRecLen_),
                         true);
    rejectHdrLen_ = headers_.BuildRejectHeader(reject_.Stream());
    if (rejectHdrLen_ < 0) throw LayoutFailure{};
    if (rejectHdrLen_ == 0) throw OutputFailure{true};
    reject_.StartAt(rejectHdrLen_);
}

// After the walk, also after a stop: fillers, end-of-file bytes, both headers; the repaired file
// takes the table's place last, when everything else is on disk.
inline void RepairPass::CompleteFiles() {
    // Blank records for the last shapes would follow records of other shapes after an early end.
    if (shapes_.Found && end_ != WalkEnd::Completed) fillers_ = 0;
    CompleteTarget();
    if (reject_.IsOpen()) CompleteReject();
    // The walk is over; the memo check's hold on the table's memo file goes, since a file held
    // open cannot be replaced on every system (a rebuilt memo file takes its place next).
    table_.memo.reset();
    placement_.LandRepaired(target_.Path(), WalkReasonToKeepTable(), [this] { target_.Close(); });
}

inline void RepairPass::CompleteTarget() {
    target_.Flush();
    if (fillers_ > 0) {
        std::string blank = table_.header.BlankRecord;
        blank.resize(static_cast<std::size_t>(targetRecLen_), ' ');
        for (long long f = 0; f < fillers_; ++f) {
            target_.MakeRoomForRecord();
            target_.Append(blank);
        }
        context_.repairOutputs.written += fillers_;
    }
    target_.Append(static_cast<char>(EndOfFileMarker));
    target_.Flush();
    const auto written =
        static_cast<std::int32_t>(std::min<long long>(context_.repairOutputs.written, INT32_MAX));
    if (!headers_.FinishRepairedHeader(target_.Stream(), written, targetHdrLen_, targetRecLen_))
        throw OutputFailure{};
    placement_.RebuildMemoFor(target_.Stream(), target_.Path(), false, table_);
    // On the device before it gets its final name. The stream stays open until then: it marks the
    // temporary file as in use.
    if (!target_.Stream().flush()) throw OutputFailure{};
    FileOpener& fs = context_.opener;
    if (!s_.fileTimeNow) {
        if (const auto source = fs.facts(context_.names.repairSource))
            fs.setLastWrite(target_.Path(), source->LastWrite);
    }
    fs.setPermissions(target_.Path(), placement_.Permissions());
}

inline void RepairPass::CompleteReject() {
    reject_.Append(static_cast<char>(EndOfFileMarker));
    reject_.Flush();
    const auto count =
        static_cast<std::int32_t>(std::min<long long>(context_.repairOutputs.rejected, INT32_MAX));
    if (!headers_.FinishRejectHeader(reject_.Stream(), count, rejectHdrLen_, rejectRecLen_))
        throw OutputFailure{true};
    placement_.RebuildMemoFor(reject_.Stream(), reject_.Path(), true, table_);
    context_.opener.setPermissions(reject_.Path(), placement_.Permissions());
    if (!placement_.PlaceRejected(reject_.Path(), [this] { reject_.Close(); })) throw OutputFailure{true};
    rejectCompleted_ = true;
}

// What in the walk keeps the repaired file from the table's place (the catalogue key), empty when
// nothing does: it must cover every record.
inline std::string RepairPass::WalkReasonToKeepTable() const {
    if (end_ == WalkEnd::Stopped) return "KeepStop";
    if (end_ == WalkEnd::TooManyFaults) return "KeepLimit";
    if (range_.First > 1 || range_.RecsNotDone > 0) return "KeepRange";
    return {};
}

// Whatever was written is taken away again: the temporary file of a repair in place, or the
// repaired and rejected-records files in the backup folder.
inline void RepairPass::Discard() {
    const bool targetWasOpen = target_.IsOpen() || !target_.Path().empty();
    target_.Close();
    reject_.Close();
    if (targetWasOpen) context_.opener.remove(target_.Path());
    if (rejectCompleted_) {
        placement_.RemoveRejected();
    } else if (!reject_.Path().empty()) {
        context_.opener.remove(reject_.Path());
    }
    rejectCompleted_ = false;
    context_.repairOutputs.rejectPath.clear();
}

// A failure inside the walk is no stop: its closing lines are those of an ended walk.
inline void RepairPass::CloseLines() {
    if (end_ != WalkEnd::Stopped && end_ != WalkEnd::TooManyFaults) {
        if (range_.Last < table_.header.RecCount) context_.AddLine(context_.catalogue.OtherMsg("44"));
        Panel(StatusPanel::State, EndStateText);
    }
    Panel(StatusPanel::Current, Decimal(std::max<long long>(range_.First + processed_ - 1, 0)));
    // Records of the range the walk did not reach (a stop, the error limit, a failure) were not
    // processed either.
    const long long inRange = std::max<long long>(static_cast<long long>(range_.Last) - range_.First + 1, 0);
    context_.walkCounts.notDone = range_.RecsNotDone + std::max<long long>(inRange - processed_, 0);
    context_.AddLine(context_.catalogue.IniText("File Header", "18"));
    const bool empty = range_.Last < range_.First;
    const std::string first = empty ? "0" : Decimal(range_.First);
    const std::string last = empty ? "0" : Decimal(range_.Last);
    context_.AddLine(
        context_.catalogue.ParamMsg3("77", Decimal(context_.repairOutputs.written), first, last, "Other"));
    context_.AddLine(context_.catalogue.OtherMsgInt("72", "Other", context_.walkCounts.faultyRecords));
    if (context_.showingErrors || faultsShown_ == context_.walkCounts.faults)
        context_.AddLine(context_.catalogue.OtherMsgInt("73", "Other", context_.walkCounts.faults));
    else
        context_.AddLine(context_.catalogue.ParamMsg3("78", Decimal(context_.walkCounts.faults),
                                                      Decimal(faultsShown_), "", "Other"));
    context_.AddLine(context_.catalogue.ParamMsg3("74", Decimal(context_.walkCounts.notDone),
                                                  Decimal(s_.recordsToSkip), range_.LoadText, "Other"));
    context_.AddLine(context_.catalogue.OtherMsgInt("75", "Other", context_.repairOutputs.rejected));
    if (shapes_.Found) context_.AddLine(context_.catalogue.OtherMsgInt("ShapeKept", "Other", keptForShapes_));
    context_.AddLine(context_.catalogue.OtherMsgInt("76", "Other", context_.walkCounts.deletedLeftOut));
}

inline void RepairPass::Finish() {
    placement_.DropMemoRebuilds();
    CloseTable(table_);
    if (context_.repairOutputs.rejected > 0 && rejectCompleted_)
        context_.AddLine(context_.catalogue.TitleLine("25", context_.repairOutputs.rejectPath));
    placement_.SayWhatWasPlaced();
    if (s_.showSettingsListing) context_.ShowSettingsListing();
    if (s_.logRepair) context_.SaveLog('R');
}

PassResult Engine::RepairData() {
    const std::string current = context_.names.table;
    context_.repairOutputs.outputName.clear();  // a repair that ends before naming its output names none
    try {
        RepairPass(table_, context_, checks_).Run();
    } catch (const std::exception&) {
        // Only memory exhaustion outside the walk's own guard can come here; the pass ends.
        CloseDbf();
        context_.repairOutputs.failed = true;
        context_.names.table = current;
    }
    return LastPassResult();
}

}  // namespace tabrelo
