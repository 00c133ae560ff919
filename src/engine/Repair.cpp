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
#include "engine/MemoFile.h"
#include "engine/MemoRebuild.h"
#include "engine/MemoStructure.h"
#include "engine/MessageCatalogue.h"
#include "engine/NumberValues.h"
#include "engine/RecordRange.h"
#include "engine/RecordWalk.h"
#include "engine/RepairNames.h"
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
constexpr const char* NameCutFallback =
    "The name of <#1#> is too long for the backup folder <#2#>; the files written there take it shortened.";
constexpr const char* EndStateText = "End Repair";
// Output is collected and written in pieces of up to 64000 bytes; before a record is added the
// pending bytes go out when fewer than 16 bytes of room would be left. A record longer than the
// standard buffer allows gets a buffer of its own size.
constexpr std::size_t StandardBufferSize = 64000;
constexpr std::size_t BufferMargin = 16;

// Failures inside the walk; caught once for the whole walk.
struct InputFailure {
    std::int32_t record = 0;
};
struct OutputFailure {
    bool rejectFile = false;  // the rejected-records file failed, not the repaired table
};
struct LayoutFailure {};

enum class WalkEnd { Completed, Stopped, TooManyFaults, Failed };

// One output file: its stream, the bytes pending for it and where they go. The pending bytes are
// a plain buffer: every record of a repair is appended to it, and a string's append (length
// checks, the terminating zero) cost as much again as copying the 155 bytes of a typical record.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(std::string path, std::unique_ptr<ByteStream> stream, std::size_t recordLength,
               bool rejectFile = false)
        : path_(std::move(path)),
          stream_(std::move(stream)),
          recordLength_(recordLength),
          rejectFile_(rejectFile) {
        capacity_ = std::max(StandardBufferSize, recordLength + BufferMargin);
        pending_ = std::make_unique<char[]>(capacity_);
    }

    bool IsOpen() const { return stream_ != nullptr; }
    const std::string& Path() const { return path_; }
    ByteStream& Stream() { return *stream_; }

    // Called before a record is added.
    void MakeRoomForRecord() {
        if (size_ > capacity_ - BufferMargin - recordLength_) Flush();
    }
    std::size_t Pending() const { return size_; }
    void TakeBackTo(std::size_t pendingSize) { size_ = std::min(size_, pendingSize); }
    void Append(char c) { Append(std::string_view(&c, 1)); }
    void Append(std::string_view bytes) {
        char* to = Extend(bytes.size());
        if (!bytes.empty()) std::memcpy(to, bytes.data(), bytes.size());
    }
    // Exactly `length` bytes of the value: cut, or filled up with blanks.
    void AppendExactly(std::string_view value, std::size_t length) {
        const std::size_t take = std::min(value.size(), length);
        char* to = Extend(length);
        if (take > 0) std::memcpy(to, value.data(), take);
        std::fill_n(to + take, length - take, ' ');
    }
    // The same, over bytes already pending (a field of the record being written).
    void OverwriteAt(std::size_t at, std::string_view value, std::size_t length) {
        const std::size_t take = std::min(value.size(), length);
        std::copy_n(value.data(), take, pending_.get() + at);
        std::fill_n(pending_.get() + at + take, length - take, ' ');
    }
    void SetByte(std::size_t at, char c) { pending_[at] = c; }

    void StartAt(std::int64_t offset) { offset_ = offset; }
    void Flush() {
        if (size_ == 0) return;
        if (!stream_->writeAt(offset_, pending_.get(), size_)) throw OutputFailure{rejectFile_};
        offset_ += static_cast<std::int64_t>(size_);
        size_ = 0;
    }
    void Close() { stream_.reset(); }

private:
    // `count` more pending bytes, the buffer grown when they do not fit (MakeRoomForRecord keeps
    // a record and the end marker inside it).
    char* Extend(std::size_t count) {
        if (count > capacity_ - size_) {
            const std::size_t grown = std::max(capacity_ * 2, size_ + count);
            auto larger = std::make_unique<char[]>(grown);
            if (size_ > 0) std::memcpy(larger.get(), pending_.get(), size_);
            pending_ = std::move(larger);
            capacity_ = grown;
        }
        char* at = pending_.get() + size_;
        size_ += count;
        return at;
    }

    std::string path_;
    std::unique_ptr<ByteStream> stream_;
    std::size_t recordLength_ = 0;
    bool rejectFile_ = false;
    std::size_t capacity_ = 0;
    std::unique_ptr<char[]> pending_;
    std::size_t size_ = 0;
    std::int64_t offset_ = 0;
};

}  // namespace

// Its steps are defined `inline`: as a friend of the engine the class lives outside the anonymous
// namespace, and without the hint the compiler stops folding these once-called steps into the
// record loop (measured: 5 % more instructions a data check).
class RepairPass {
public:
    explicit RepairPass(Engine& engine)
        : e_(engine), s_(engine.S), reader_(engine.reader_), checks_(engine.checks_), headers_(engine) {}

    void Run();

private:
    void Begin();
    void LearnTable();
    bool ChooseNames();
    void RemoveLeftovers();
    bool MakeBackup();
    bool TableChangedSinceStart();
    NameForCounter StampedNamer() const;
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
    void LandTarget();
    void PlaceRepairedCopy();
    bool TableHasMemoFields() const;
    bool BackUpMemoFile();
    void CopyMemoBeside(const std::string& tableFile);
    void RebuildMemoFor(OutputFile& file, bool rejected);
    void PlaceRebuiltMemo();
    void DropMemoCopyOf(const std::string& tableFile);
    std::string CopyCodePage(const std::string& tableFile);
    void CopyCodePageBeside(const std::string& tableFile);
    std::string ReasonToKeepTable();
    bool OwnerKept(const FileFacts& table);
    void KeepResult(const std::string& reasonKey);
    void Fail(const std::string& line, const std::string& reasonKey, const std::string& failedFile);
    void Discard();
    void CloseLines();
    void Finish();

    void Panel(int index, const std::string& text) {
        if (e_.outputs_.StatusPanels != nullptr) e_.outputs_.StatusPanels->setPanelText(index, text);
    }

    Engine& e_;
    const PassSettings& s_;
    RecordReader& reader_;
    FieldChecks& checks_;

    std::string remembered_;  // the current file, restored at the end
    std::string folder_;      // the backup folder with its separator
    std::string fileName_;    // the current file's name
    std::string stamp_;
    int counter_ = 0;
    std::string rejectPath_;
    std::string realTable_;                   // the current file, links followed
    std::optional<FileFacts> startFacts_;     // the table as the pass found it
    std::uint32_t permissions_ = 0600;        // the table's permission bits, for every file written
    std::string keptLine_;                    // the line telling that the table was left as it was
    std::vector<std::string> leftoverLines_;  // said at the end: the header check starts a fresh pane
    // The table's memo file, copied beside every table file the pass writes under that file's name.
    std::string memoSource_;
    std::vector<std::string> memoCopies_;  // in the order written: backup, rejected, repaired
    // With faults in the memo file's structure, each table file written gets a rebuilt memo file.
    MemoRebuilds memoRebuilds_;
    // The code page file GIS programs read (NAME.CPG), copied the same way: without it they read
    // the text of the copies in another code page.
    SidecarCopies codePage_;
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
    if (!e_.Opener().isFile(e_.CurFileName)) {
        if (e_.Hdr.HdrFatal) {
            e_.CloseDbf();
        } else {
            e_.AddLine(e_.Catalogue().TitleLine("21", e_.CurFileName));
        }
        e_.CurFileName = remembered_;
        return;
    }
    LearnTable();
    if (ChooseNames() && (RemoveLeftovers(), MakeBackup())) {
        e_.OpenDbf(e_.SourceName);
        // The records may come from the backup copy; their memo pointers lead into the table's memo file.
        e_.MemoTableName = remembered_;
        e_.CheckHeader(OpRepair);
        e_.MemoTableName.clear();
        if (e_.FileOpen && !e_.Hdr.HdrFatal && BackUpMemoFile()) {
            memoRebuilds_.Start(e_.Opener(), memoSource_, e_.Hdr.VersionByte, MemoRebuildDue(e_.Memo()));
            GuardedWalk();
            CloseLines();
        }
    }
    Finish();
    e_.CurFileName = remembered_;
}

inline void RepairPass::Begin() {
    e_.TipOperS = OpRepair;
    e_.StopFlag = false;
    e_.ShowingErrors = true;
    e_.RepairOutputs.failed = false;
    e_.RepairOutputs.rejectPath.clear();
    e_.RepairOutputs.tableLeftAsItWas = false;
    e_.RepairOutputs.keptCopyPath.clear();
    e_.RepairOutputs.notDoneReason.clear();
    e_.RepairOutputs.written = 0;
    e_.RepairOutputs.rejected = 0;
    remembered_ = e_.CurFileName;
    e_.StartTime = LocalNow();
    if (e_.outputs_.ClearRichEdit && e_.outputs_.ParsCmpG != nullptr && e_.outputs_.ParsCmpG->HasPane())
        e_.outputs_.ParsCmpG->ClearPane();
}

inline void RepairPass::LearnTable() {
    realTable_ = e_.Opener().realPath(e_.CurFileName);
    if (realTable_.empty()) realTable_ = e_.CurFileName;
    startFacts_ = e_.Opener().facts(realTable_);
    if (startFacts_) permissions_ = startFacts_->Permissions;
    // Looked for before the names are chosen, so the stamped names leave room for its copies; it
    // is dropped again after the header check when the table has no memo field.
    memoSource_ = FindMemoPath(e_.Opener(), e_.CurFileName);
    codePage_ = SidecarCopies(FindCodePagePath(e_.Opener(), e_.CurFileName), permissions_);
    shapes_ = FindShapeTable(e_.Opener(), e_.CurFileName);
}

// Temporary files of runs that ended early (killed, power lost) beside the table and in the
// backup folder; a file a live run still holds is left alone.
inline void RepairPass::RemoveLeftovers() {
    std::vector<std::string> folders = {FolderOf(realTable_), folder_};
    if (folders[0] == folders[1]) folders.pop_back();
    for (const std::string& folder : folders) {
        const int removed = RemoveStaleTemporaries(e_.Opener(), folder);
        if (removed > 0)
            leftoverLines_.push_back(e_.Catalogue().OtherMsg2("TmpGone", "Other", Decimal(removed), folder));
    }
}

inline NameForCounter RepairPass::StampedNamer() const {
    return [this](int counter) { return StampedNames(folder_, fileName_, stamp_, counter).Stamped; };
}

// The stamped names, with the first counter under which neither the stamped nor the rejected
// name is taken, so no earlier backup, repaired or rejected-records file is ever replaced.
inline bool RepairPass::ChooseNames() {
    folder_ = MessageCatalogue::DirSlash(e_.BackupDir);
    fileName_ = TrimSpaces(FileNameOf(e_.CurFileName));
    stamp_ = PassLog::FileTimeStamp(e_.StartTime);
    counter_ = FirstFreeCounter(e_.Opener(), folder_, fileName_, stamp_, {memoSource_, codePage_.Source()});
    const StampedNameSet names = StampedNames(folder_, fileName_, stamp_, std::max(counter_, 0));
    // Said at the end, with the other lines from before the header check.
    if (names.StemShortened)
        leftoverLines_.push_back(MessageCatalogue::ReplFirst(
            MessageCatalogue::ReplFirst(e_.Catalogue().TextOr("Other", "NameCut", NameCutFallback), "<#1#>",
                                        fileName_),
            "<#2#>", folder_));
    e_.RepairOutputs.outputName = FileNameOf(names.Stamped);
    rejectPath_ = names.Rejected;
    if (s_.repairInPlace) {
        e_.SourceName = names.Stamped;
        e_.TargetName = e_.CurFileName;
    } else {
        e_.SourceName = e_.CurFileName;
        e_.TargetName = names.Stamped;
    }
    if (counter_ >= 0) return true;
    e_.RepairOutputs.failed = true;
    e_.RepairOutputs.notDoneReason = e_.Catalogue().IniText("Other", "NoRepair");
    e_.AddLine(e_.Catalogue().OtherMsg("WriteErr", "Other", names.Stamped));
    return false;
}

// The table is touched only after its copy is complete and on the device.
inline bool RepairPass::MakeBackup() {
    if (!s_.repairInPlace) return true;
    const PlacedFile backup =
        CopyUnderFreeName(e_.Opener(), realTable_, folder_, StampedNamer(), counter_, permissions_);
    if (!backup.Path.empty()) {
        counter_ = backup.Counter;
        e_.SourceName = backup.Path;
        e_.RepairOutputs.outputName = FileNameOf(backup.Path);
        // Said at the end, with the other lines from before the header check.
        const std::string failure = CopyCodePage(backup.Path);
        if (!failure.empty()) leftoverLines_.push_back(failure);
        return true;
    }
    e_.RepairOutputs.failed = true;
    // A table another program wrote to during the copy is said as such: trying again may well work.
    const bool changed = TableChangedSinceStart();
    e_.RepairOutputs.notDoneReason =
        changed
            ? e_.Catalogue().TextOr("Other", "NoBackupChanged", e_.Catalogue().IniText("Other", "NoBackup"))
            : e_.Catalogue().IniText("Other", "NoBackup");
    const std::string copyKey =
        changed && !e_.Catalogue().TextOr("Other", "CopyChanged", "").empty() ? "CopyChanged" : "CopyErr";
    e_.AddLine(e_.Catalogue().OtherMsg2(copyKey, "Other", e_.CurFileName, e_.SourceName));
    return false;
}

// The table is not the file, or not of the size or last-written time, that the pass found.
inline bool RepairPass::TableChangedSinceStart() {
    const std::optional<FileFacts> now = e_.Opener().facts(realTable_);
    return !now || !startFacts_ || now->Device != startFacts_->Device || now->Inode != startFacts_->Inode ||
           now->Size != startFacts_->Size || now->LastWrite != startFacts_->LastWrite;
}

inline void RepairPass::GuardedWalk() {
    try {
        Walk();
        CompleteFiles();
        return;
    } catch (const InputFailure& failure) {
        Fail(e_.ReadFailureLine(failure.record), "NoRepair", e_.SourceName);
    } catch (const OutputFailure& failure) {
        if (failure.rejectFile)
            Fail(MessageCatalogue::ReplFirst(
                     e_.Catalogue().TextOr("Other", RejectWriteFailureKey, RejectWriteFailureFallback),
                     "<#1#>", rejectPath_),
                 "NoRepair", rejectPath_);
        else
            Fail(e_.Catalogue().OtherMsg("WriteErr", "Other", e_.TargetName), "NoRepair", e_.TargetName);
    } catch (const LayoutFailure&) {
        Fail(e_.Catalogue().OtherMsg("LayoutErr", "Other", e_.TargetName), "NoRepair", e_.TargetName);
    } catch (const std::exception&) {
        Fail(e_.Catalogue().OtherMsg("WriteErr", "Other", e_.TargetName), "NoRepair", e_.TargetName);
    }
    Discard();
}

// The report says what failed; the message box names the same file (the read table, the repaired
// table or the rejected-records file).
inline void RepairPass::Fail(const std::string& line, const std::string& reasonKey,
                             const std::string& failedFile) {
    end_ = WalkEnd::Failed;
    e_.RepairOutputs.failed = true;
    e_.RepairOutputs.notDoneReason = e_.Catalogue().IniText("Other", reasonKey);
    e_.AddLine(line);
    if (e_.outputs_.MessageBoxes != nullptr)
        e_.outputs_.MessageBoxes->messageBox("Error", "File " + failedFile + " Error");
}

inline void RepairPass::Walk() {
    OpenTarget();
    StartRange();
    for (std::int64_t k = range_.First; k <= range_.Last; ++k) {
        const auto record = static_cast<std::int32_t>(k);
        e_.RecordFindings.faults = 0;
        e_.RecordFindings.worstCode = 0;
        if (!RecordMayStart(record)) return;
        target_.MakeRoomForRecord();
        e_.RecordFindings.headLinePending = true;
        ShowProgress(record);
        RepairRecord(record);
        ++processed_;
    }
}

inline void RepairPass::OpenTarget() {
    targetRecLen_ = headers_.RepairedRecordLength();
    // In place: beside the real table, so the rename stays on its device.
    CreatedFile temporary = CreateTemporaryBeside(e_.Opener(), s_.repairInPlace ? realTable_ : e_.TargetName);
    if (temporary.Stream == nullptr) throw OutputFailure{};
    target_ =
        OutputFile(temporary.Path, std::move(temporary.Stream), static_cast<std::size_t>(targetRecLen_));
    targetHdrLen_ = headers_.BuildRepairedHeader(target_.Stream());
    if (targetHdrLen_ < 0) throw LayoutFailure{};
    if (targetHdrLen_ == 0) throw OutputFailure{};
    target_.StartAt(targetHdrLen_);
}

inline void RepairPass::StartRange() {
    range_ = ComputeRecordRange(e_.Hdr.RecCount, e_.Hdr.RecordsInFile(), s_.recordsToSkip, s_.recordsToLoad,
                                s_.recordCountSource);
    ShowWalkStart(e_, range_.ProgressTotal);
    const bool all = range_.LoadText == "All";
    // Fillers stand for records entirely missing; one the file cuts short is kept (completed).
    if (all && s_.recordCountSource == 0 && e_.Hdr.RecCount > e_.Hdr.RecordsInFile()) {
        fillers_ = static_cast<long long>(e_.Hdr.RecCount) - std::max(e_.Hdr.RecordsInFile(), 0);
    } else if (all && s_.recordCountSource == 2) {
        fillers_ = 1;
    }
    if (shapes_.Found) PlanShapeRecords();
    e_.WalkCounts.faults = e_.WalkCounts.faultyRecords = e_.WalkCounts.overAcceptedCode =
        e_.WalkCounts.deletedLeftOut = 0;
    e_.WalkCounts.notDone = range_.RecsNotDone;
    acrossDamage_ = e_.Hdr.Shift.AcrossDamage();
    recoding_ = s_.recodeCharacters;
    if (recoding_) table3_ = SettingsFileReader(e_.IniFileName).LoadCodeTable("Table3");
    ChooseGatedFields();
}

// Every record the file holds is walked, whatever the header counts; when the whole table is
// repaired, shapes without a record get blank ones (said), and records past the last shape are
// said to go to the rejected-records file. Without a shape count every record stays as it is.
inline void RepairPass::PlanShapeRecords() {
    constexpr int RealQuantityInFile = 1;
    range_ = ComputeRecordRange(e_.Hdr.RecCount, e_.Hdr.RecordsInFile(), s_.recordsToSkip, s_.recordsToLoad,
                                RealQuantityInFile);
    fillers_ = 0;
    const MessageCatalogue& texts = e_.Catalogue();
    shapeKeptText_ = texts.IniText("Other", "ShapeKeptRec");
    e_.AddLine(ShapeTableLine(texts, shapes_));
    if (!shapes_.Counted) return;
    lastShapeRecord_ = shapes_.Shapes;
    const std::int64_t held = std::max<std::int64_t>(range_.Last, 0);
    if (held > shapes_.Shapes && range_.Last >= range_.First) {
        const std::int64_t first = std::max<std::int64_t>(shapes_.Shapes + 1, range_.First);
        e_.AddLine(texts.OtherMsg2("ShapeExtra", "Other", Decimal(first), Decimal(held)));
    }
    const bool wholeTable = range_.LoadText == "All" && range_.First <= 1;
    if (wholeTable && held < shapes_.Shapes) {
        fillers_ = shapes_.Shapes - held;
        e_.AddLine(texts.OtherMsg("ShapeFill", "Other", Decimal(fillers_)));
    }
}

inline bool RepairPass::RecordMayStart(std::int32_t k) {
    if (e_.StopFlag) {
        end_ = WalkEnd::Stopped;
        e_.AddLine(e_.Catalogue().OtherMsg("42"));
        Panel(PassPanel::State, Decimal(k) + StopStateText);
        return false;
    }
    if (e_.WalkCounts.faults > s_.errorsAllowed) {
        end_ = WalkEnd::TooManyFaults;
        e_.AddLine(e_.Catalogue().OtherMsg("46"));
        Panel(PassPanel::State, Decimal(static_cast<long long>(k) - 1) + StopStateText);
        return false;
    }
    StopShowingPastLimit(e_, faultsShown_);
    return true;
}

inline void RepairPass::ShowProgress(std::int32_t k) {
    ShowRecordProgress(e_, ++begun_, range_.ProgressStep, k);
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
        ++e_.WalkCounts.deletedLeftOut;  // left out: neither checked nor written
        return;
    }
    // The record goes out as read, fields at their own positions; the deletion flag and every
    // value a check or a rewrite may change are then put over it.
    const std::size_t recordStart = target_.Pending();
    target_.AppendExactly(record, static_cast<std::size_t>(targetRecLen_));
    target_.SetByte(recordStart, flag.Effective);
    ReportFaultyDeletionFlag(e_, k, flag, first);
    recordHasControlByte_ = charChecked_ && (checks_.NoShortcuts() || FirstCtrlPos(record) > 0);
    const std::vector<GatedField>& gatedFields = recordHasControlByte_ ? gatedFields_ : gatedWithoutCharOnly_;
    if (!anyFullPath_ &&
        !checks_.AnyValueMayChange(recordHasControlByte_ ? judged_ : judgedWithoutCharOnly_, record)) {
        assert(EverySkipAgreesWithCheck(gatedFields, k));
        FinishRecord(recordStart, record);
        return;
    }
    for (const GatedField& gated : gatedFields) {
        const FieldEntry& field = e_.Field(gated.index);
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
    std::string inserted(static_cast<std::size_t>(std::max(e_.Hdr.Shift.Bytes, 0)), ' ');
    const std::int64_t after =
        static_cast<std::int64_t>(e_.Hdr.HdrLen) + static_cast<std::int64_t>(k) * e_.Hdr.RecLenUsed;
    if (!inserted.empty() && e_.Input()->readAt(after, inserted.data(), inserted.size()) !=
                                 static_cast<std::int64_t>(inserted.size()))
        throw InputFailure{k};
    RejectRecord(reader_.CurRecord(), inserted);
    ++e_.WalkCounts.faults;
    ++e_.WalkCounts.faultyRecords;
    ++e_.WalkCounts.overAcceptedCode;
    ++e_.RepairOutputs.rejected;
    if (e_.ShowingErrors) e_.AddLine(e_.Catalogue().OtherMsg("RecAcrossBad", "Other", Decimal(k)));
}

// The fields some check or rewrite of this pass may change, in their order; every other field
// goes out as read, as WritesUnchanged would say of it. A field outside the record text, and the
// last field of records padded in front of it, always take the full path.
inline void RepairPass::ChooseGatedFields() {
    const std::size_t recordSize =
        static_cast<std::size_t>(std::max(e_.Hdr.RecLenUsed, 0)) + e_.Hdr.PadAfterRec.size();
    const bool padsLastField = !e_.Hdr.PadBeforeLast.empty();
    const int fieldCount = static_cast<int>(e_.Fields.size());
    gatedFields_.clear();
    gatedWithoutCharOnly_.clear();
    judged_.clear();
    judgedWithoutCharOnly_.clear();
    anyFullPath_ = false;
    charChecked_ = false;
    for (int i = 1; i <= fieldCount; ++i) {
        const FieldEntry& field = e_.Field(i);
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
    const FieldEntry& field = e_.Field(i);
    const std::string* value = &reader_.CurValue();
    int numberClass = NumValid;
    if (checks_.FieldCheckDue(i, numberClass)) {
        result_ = checks_.CheckField(i, numberClass, s_.showHexValues);
        CountCheckResult(e_, result_, k, i);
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
    if (e_.RecordFindings.worstCode <= 0 && e_.RecordFindings.faults <= 0 && record_ <= lastShapeRecord_) {
        ++e_.RepairOutputs.written;
        return;
    }
    FinishFaultyRecord(recordStart, record);
}

inline void RepairPass::FinishFaultyRecord(std::size_t recordStart, std::string_view record) {
    // Only a record with a fault is ever rejected: an accepted code below zero would otherwise take
    // sound records out of the repaired file without writing them anywhere.
    const bool overMax = e_.RecordFindings.worstCode > 0 && e_.RecordFindings.worstCode > s_.highestKeptCode;
    std::string overText;
    if (e_.RecordFindings.worstCode > 0) ++e_.WalkCounts.faultyRecords;
    if (record_ > lastShapeRecord_) {
        // Past the last shape: no shape to describe, kept as read beside the shapefile.
        RejectRecord(record);
        ++e_.RepairOutputs.rejected;
        target_.TakeBackTo(recordStart);
    } else if (overMax && shapes_.Found) {
        // Its shape needs it: kept in place with the values the checks gave it.
        ++keptForShapes_;
        ++e_.RepairOutputs.written;
        overText = MessageCatalogue::ReplFirst(shapeKeptText_, "<#1#>", Decimal(s_.highestKeptCode));
    } else if (overMax) {
        RejectRecord(record);
        ++e_.WalkCounts.overAcceptedCode;
        ++e_.RepairOutputs.rejected;
        overText = MessageCatalogue::ReplFirst(e_.T.recordRejected, "<#1#>", Decimal(s_.highestKeptCode));
        target_.TakeBackTo(recordStart);
    } else {
        ++e_.RepairOutputs.written;
    }
    if (e_.RecordFindings.faults > 0 && s_.errorsShown >= e_.WalkCounts.faults) {
        std::string line =
            MessageCatalogue::ReplFirst(e_.T.recordFaultCount, "<#1#>", Decimal(e_.RecordFindings.faults));
        if (e_.RecordFindings.worstCode > 0)
            line += MessageCatalogue::ReplFirst(e_.T.recordHighestCode, "<#1#>",
                                                Decimal(e_.RecordFindings.worstCode));
        e_.AddLine(line + overText);
    }
}

// The record as read (PadAfterRec included). A record shorter than its fields whose padding goes
// before the last field gets it there, so the rejected record is as long as its header says.
// `tail`: bytes that end the rejected record, after its own (the bytes inserted after the record
// across a shift).
inline void RepairPass::RejectRecord(std::string_view record, std::string_view tail) {
    if (!reject_.IsOpen()) OpenRejectFile();
    rejected_ = record;
    const std::string& padBefore = e_.Hdr.PadBeforeLast;
    const auto length = static_cast<std::size_t>(rejectRecLen_);
    if (!padBefore.empty() && rejected_.size() < length && !e_.Fields.empty()) {
        const auto at = static_cast<std::size_t>(std::max(e_.Fields.back().Position - 1, 0));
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
    CreatedFile temporary = CreateTemporaryBeside(e_.Opener(), rejectPath_);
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
    LandTarget();
}

inline void RepairPass::CompleteTarget() {
    target_.Flush();
    if (fillers_ > 0) {
        std::string blank = e_.Hdr.BlankRecord;
        blank.resize(static_cast<std::size_t>(targetRecLen_), ' ');
        for (long long f = 0; f < fillers_; ++f) {
            target_.MakeRoomForRecord();
            target_.Append(blank);
        }
        e_.RepairOutputs.written += fillers_;
    }
    target_.Append(static_cast<char>(EndOfFileMarker));
    target_.Flush();
    const auto written = static_cast<std::int32_t>(std::min<long long>(e_.RepairOutputs.written, INT32_MAX));
    if (!headers_.FinishRepairedHeader(target_.Stream(), written, targetHdrLen_, targetRecLen_))
        throw OutputFailure{};
    RebuildMemoFor(target_, false);
    // On the device before it gets its final name. The stream stays open until then: it marks the
    // temporary file as in use.
    if (!target_.Stream().flush()) throw OutputFailure{};
    FileOpener& fs = e_.Opener();
    if (!s_.fileTimeNow) {
        if (const auto source = fs.facts(e_.SourceName)) fs.setLastWrite(target_.Path(), source->LastWrite);
    }
    fs.setPermissions(target_.Path(), permissions_);
}

inline void RepairPass::CompleteReject() {
    reject_.Append(static_cast<char>(EndOfFileMarker));
    reject_.Flush();
    const auto count = static_cast<std::int32_t>(std::min<long long>(e_.RepairOutputs.rejected, INT32_MAX));
    if (!headers_.FinishRejectHeader(reject_.Stream(), count, rejectHdrLen_, rejectRecLen_))
        throw OutputFailure{true};
    RebuildMemoFor(reject_, true);
    FileOpener& fs = e_.Opener();
    fs.setPermissions(reject_.Path(), permissions_);
    // Never over an existing file: a name taken since the pass began moves on to the next counter.
    const NameForCounter rejectedName = [this](int counter) {
        return StampedNames(folder_, fileName_, stamp_, counter).Rejected;
    };
    const PlacedFile placed = PlaceUnderFreeName(fs, reject_.Path(), rejectedName, std::max(counter_, 0));
    if (placed.Path.empty()) throw OutputFailure{true};
    reject_.Close();
    rejectPath_ = placed.Path;
    rejectCompleted_ = true;
    e_.RepairOutputs.rejectPath = rejectPath_;
    CopyMemoBeside(rejectPath_);
    CopyCodePageBeside(rejectPath_);
}

inline void RepairPass::LandTarget() {
    if (!s_.repairInPlace) {
        PlaceRepairedCopy();
        return;
    }
    FileOpener& fs = e_.Opener();
    const std::string reason = ReasonToKeepTable();
    if (!reason.empty()) {
        KeepResult(reason);
    } else if (fs.rename(target_.Path(), realTable_)) {
        target_.Close();
        PlaceRebuiltMemo();
    } else {
        KeepResult("KeepReplace");
    }
}

inline void RepairPass::PlaceRepairedCopy() {
    const PlacedFile placed =
        PlaceUnderFreeName(e_.Opener(), target_.Path(), StampedNamer(), std::max(counter_, 0));
    if (placed.Path.empty()) throw OutputFailure{};
    target_.Close();
    e_.TargetName = placed.Path;
    e_.RepairOutputs.outputName = FileNameOf(placed.Path);
    CopyMemoBeside(placed.Path);
    CopyCodePageBeside(placed.Path);
}

// Why the repaired file may not take the table's place; empty when it may. The catalogue key of
// the reason.
inline std::string RepairPass::ReasonToKeepTable() {
    if (end_ == WalkEnd::Stopped) return "KeepStop";
    if (end_ == WalkEnd::TooManyFaults) return "KeepLimit";
    if (range_.First > 1 || range_.RecsNotDone > 0) return "KeepRange";
    FileOpener& fs = e_.Opener();
    const std::optional<FileFacts> now = fs.facts(realTable_);
    if (!now || !startFacts_ || now->Device != startFacts_->Device || now->Inode != startFacts_->Inode ||
        now->Size != startFacts_->Size || now->LastWrite != startFacts_->LastWrite)
        return "KeepChanged";
    if (now->Links > 1) return "KeepLinks";
    // A table without any write bit is read-only by intent, also for an administrator, whom the
    // system's own access test lets write everything.
    if ((now->Permissions & 0222) == 0 || !fs.mayWrite(realTable_)) return "KeepReadOnly";
    if (!OwnerKept(*now)) return "KeepOwner";
    fs.setPermissions(target_.Path(), now->Permissions);
    return {};
}

// The repaired file gets the table's owner and group before it takes the table's place.
inline bool RepairPass::OwnerKept(const FileFacts& table) {
    FileOpener& fs = e_.Opener();
    const std::optional<FileFacts> ours = fs.facts(target_.Path());
    if (!ours) return false;
    if (ours->Owner == table.Owner && ours->Group == table.Group) return true;
    return fs.setOwner(target_.Path(), table.Owner, table.Group);
}

// The table stays as it was; the repaired file goes to the backup folder under the next free
// stamped name (after the backup's), copied there when the folder is on another device.
inline void RepairPass::KeepResult(const std::string& reasonKey) {
    FileOpener& fs = e_.Opener();
    const std::string temporary = target_.Path();
    const int next = std::max(counter_, 0) + 1;
    PlacedFile kept = PlaceUnderFreeName(fs, temporary, StampedNamer(), next);
    if (kept.Path.empty()) {
        kept = CopyUnderFreeName(fs, temporary, folder_, StampedNamer(), next, permissions_);
        if (kept.Path.empty()) throw OutputFailure{};
        target_.Close();
        fs.remove(temporary);
    }
    target_.Close();  // the copy has its final name: the temporary file needs no holding any more
    e_.RepairOutputs.tableLeftAsItWas = true;
    e_.RepairOutputs.keptCopyPath = kept.Path;
    e_.RepairOutputs.notDoneReason = e_.Catalogue().IniText("Other", reasonKey);
    keptLine_ = MessageCatalogue::ReplFirst(
        e_.Catalogue().OtherMsg2("KeptCopy", "Other", remembered_, e_.RepairOutputs.notDoneReason), "<#3#>",
        kept.Path);
    CopyMemoBeside(kept.Path);
    CopyCodePageBeside(kept.Path);
}

// Whatever was written is taken away again: the temporary file of a repair in place, or the
// repaired and rejected-records files in the backup folder.
inline void RepairPass::Discard() {
    const bool targetWasOpen = target_.IsOpen() || !target_.Path().empty();
    target_.Close();
    reject_.Close();
    if (targetWasOpen) e_.Opener().remove(target_.Path());
    if (rejectCompleted_) {
        e_.Opener().remove(rejectPath_);
        DropMemoCopyOf(rejectPath_);
        codePage_.DropCopyOf(e_.Opener(), rejectPath_);
    } else if (!reject_.Path().empty()) {
        e_.Opener().remove(reject_.Path());
    }
    rejectCompleted_ = false;
    e_.RepairOutputs.rejectPath.clear();
}

// A failure inside the walk is no stop: its closing lines are those of an ended walk.
inline void RepairPass::CloseLines() {
    if (end_ != WalkEnd::Stopped && end_ != WalkEnd::TooManyFaults) {
        if (range_.Last < e_.Hdr.RecCount) e_.AddLine(e_.Catalogue().OtherMsg("44"));
        Panel(PassPanel::State, EndStateText);
    }
    Panel(PassPanel::Current, Decimal(std::max<long long>(range_.First + processed_ - 1, 0)));
    // Records of the range the walk did not reach (a stop, the error limit, a failure) were not
    // processed either.
    const long long inRange = std::max<long long>(static_cast<long long>(range_.Last) - range_.First + 1, 0);
    e_.WalkCounts.notDone = range_.RecsNotDone + std::max<long long>(inRange - processed_, 0);
    e_.AddLine(e_.Catalogue().IniText("File Header", "18"));
    const bool empty = range_.Last < range_.First;
    const std::string first = empty ? "0" : Decimal(range_.First);
    const std::string last = empty ? "0" : Decimal(range_.Last);
    e_.AddLine(e_.Catalogue().ParamMsg3("77", Decimal(e_.RepairOutputs.written), first, last, "Other"));
    e_.AddLine(e_.Catalogue().OtherMsgInt("72", "Other", e_.WalkCounts.faultyRecords));
    if (e_.ShowingErrors || faultsShown_ == e_.WalkCounts.faults)
        e_.AddLine(e_.Catalogue().OtherMsgInt("73", "Other", e_.WalkCounts.faults));
    else
        e_.AddLine(e_.Catalogue().ParamMsg3("78", Decimal(e_.WalkCounts.faults), Decimal(faultsShown_), "",
                                            "Other"));
    e_.AddLine(e_.Catalogue().ParamMsg3("74", Decimal(e_.WalkCounts.notDone), Decimal(s_.recordsToSkip),
                                        range_.LoadText, "Other"));
    e_.AddLine(e_.Catalogue().OtherMsgInt("75", "Other", e_.RepairOutputs.rejected));
    if (shapes_.Found) e_.AddLine(e_.Catalogue().OtherMsgInt("ShapeKept", "Other", keptForShapes_));
    e_.AddLine(e_.Catalogue().OtherMsgInt("76", "Other", e_.WalkCounts.deletedLeftOut));
}

// Memo, general and picture fields, and in Visual FoxPro blobs, keep their bytes in the memo file.
inline bool RepairPass::TableHasMemoFields() const {
    return std::any_of(e_.Fields.begin(), e_.Fields.end(), [this](const FieldEntry& f) {
        return IsMemoType(f.Type) || (e_.Hdr.IsVfp && f.Type == 'W');
    });
}

// After the header check, before anything is written: a table without memo fields has no memo
// file to take along; one whose memo file is missing is said once and repaired all the same. The
// backup of a repair in place is a whole table only with its memo file: when that copy fails, the
// backup goes again and the table is left untouched. The table's own memo file stays where it is,
// the repaired table points into it.
inline bool RepairPass::BackUpMemoFile() {
    if (!TableHasMemoFields()) {
        memoSource_.clear();
        return true;
    }
    if (memoSource_.empty()) {
        e_.AddLine(e_.Catalogue().OtherMsg("MemoMissing"));
        return true;
    }
    if (!s_.repairInPlace) return true;
    const std::string memo = MemoPathBeside(e_.SourceName, memoSource_);
    if (CopyUnderName(e_.Opener(), memoSource_, memo, permissions_)) {
        memoCopies_.push_back(memo);
        return true;
    }
    e_.RepairOutputs.failed = true;
    e_.RepairOutputs.notDoneReason = e_.Catalogue().IniText("Other", "NoBackup");
    e_.AddLine(e_.Catalogue().OtherMsg2("CopyErr", "Other", memoSource_, memo));
    e_.CloseDbf();
    e_.Opener().remove(e_.SourceName);
    codePage_.DropCopyOf(e_.Opener(), e_.SourceName);
    return false;
}

// The memo file beside a table file the pass wrote, under that file's name (never over anything).
// A copy that fails is said; the table file stays, its records are repaired all the same.
inline void RepairPass::CopyMemoBeside(const std::string& tableFile) {
    if (memoSource_.empty()) return;
    const std::string memo = MemoPathBeside(tableFile, memoSource_);
    const std::string& rebuilt = memoRebuilds_.For(tableFile == rejectPath_);
    if (CopyUnderName(e_.Opener(), rebuilt.empty() ? memoSource_ : rebuilt, memo, permissions_)) {
        memoCopies_.push_back(memo);
    } else {
        e_.AddLine(e_.Catalogue().OtherMsg2("MemoCopyErr", "Other", memoSource_, memo));
    }
}

// With faults in the memo file's structure: the memo file for a complete table file, its pointers
// renumbered to it, before the table file gets its final name. A rebuild that fails leaves the
// pointers half renumbered: the table file fails with it.
inline void RepairPass::RebuildMemoFor(OutputFile& file, bool rejected) {
    if (!memoRebuilds_.Active()) return;
    MemoRebuildResult result;
    if (!memoRebuilds_.Rebuild(file.Stream(), file.Path(), rejected, result)) {
        e_.AddLine(
            e_.Catalogue().OtherMsg("MemoRebuildErr", "Other", MemoPathBeside(file.Path(), memoSource_)));
        throw OutputFailure{rejected};
    }
    if (rejected) return;
    const MessageCatalogue& texts = e_.Catalogue();
    e_.AddLine(texts.OtherMsgInt("MemoRebuilt", "Other", result.memos));
    const MemoStructure* source = e_.Memo() != nullptr ? e_.Memo()->Structure() : nullptr;
    if (source != nullptr && source->OrphanBlocks() > 0)
        e_.AddLine(FillPlaceholders(texts.IniText("Other", "MemoOrphans"),
                                    {{"<#2#>", std::to_string(source->OrphanBlocks())},
                                     {"<#3#>", std::to_string(source->OrphanBytes())}}));
    if (result.emptied > 0)
        e_.AddLine(FillPlaceholders(texts.IniText("Other", "MemoRebuildEmptied"),
                                    {{"<#4#>", std::to_string(result.emptied)}}));
}

// A repair in place: the rebuilt memo file takes the place of the table's, as the repaired table
// took the table's (the original is beside the backup).
inline void RepairPass::PlaceRebuiltMemo() {
    const std::string& rebuilt = memoRebuilds_.For(false);
    if (rebuilt.empty()) return;
    std::string memo = e_.Opener().realPath(memoSource_);
    if (memo.empty()) memo = memoSource_;
    if (e_.Opener().rename(rebuilt, memo)) {
        memoRebuilds_.Moved();
        memoCopies_.push_back(memoSource_);
    } else {
        e_.AddLine(e_.Catalogue().OtherMsg("MemoRebuildErr", "Other", memo));
    }
}

// The memo copy beside a table file that is taken away again goes with it.
inline void RepairPass::DropMemoCopyOf(const std::string& tableFile) {
    if (memoSource_.empty()) return;
    const auto copy =
        std::find(memoCopies_.begin(), memoCopies_.end(), MemoPathBeside(tableFile, memoSource_));
    if (copy == memoCopies_.end()) return;
    e_.Opener().remove(*copy);
    memoCopies_.erase(copy);
}

// The code page file beside a table file the pass wrote, as the memo file; the line that says the
// copy failed, empty when it did not. The table file stays all the same (the table's own code page
// file stays beside the table).
inline std::string RepairPass::CopyCodePage(const std::string& tableFile) {
    if (codePage_.CopyBeside(e_.Opener(), tableFile)) return {};
    return e_.Catalogue().OtherMsg2("CpgCopyErr", "Other", codePage_.Source(),
                                    SidecarPathBeside(tableFile, codePage_.Source()));
}

inline void RepairPass::CopyCodePageBeside(const std::string& tableFile) {
    const std::string failure = CopyCodePage(tableFile);
    if (!failure.empty()) e_.AddLine(failure);
}

inline void RepairPass::Finish() {
    memoRebuilds_.Drop();
    e_.CloseDbf();
    if (e_.RepairOutputs.rejected > 0 && rejectCompleted_)
        e_.AddLine(e_.Catalogue().TitleLine("25", e_.RepairOutputs.rejectPath));
    for (const std::string& memo : memoCopies_) e_.AddLine(e_.Catalogue().TitleLine("MemoWritten", memo));
    for (const std::string& line : leftoverLines_) e_.AddLine(line);
    if (!keptLine_.empty()) e_.AddLine(keptLine_);
    if (s_.showSettingsListing) e_.ShowParams();
    if (s_.logRepair) e_.SaveLog('R');
}

PassResult Engine::RepairData() {
    const std::string current = CurFileName;
    RepairOutputs.outputName.clear();  // a repair that ends before naming its output names none
    try {
        RepairPass(*this).Run();
    } catch (const std::exception&) {
        // Only memory exhaustion outside the walk's own guard can come here; the pass ends.
        CloseDbf();
        RepairOutputs.failed = true;
        CurFileName = current;
    }
    return LastPassResult();
}

}  // namespace tabrelo
