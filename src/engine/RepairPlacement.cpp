// Where a repair's files go and what goes with them (RepairPlacement.h).
#include "engine/RepairPlacement.h"

#include <algorithm>

#include "engine/Backup.h"
#include "engine/MemoFile.h"
#include "engine/MemoStructure.h"
#include "engine/MessageCatalogue.h"
#include "engine/PassLog.h"
#include "engine/RepairNames.h"
#include "engine/RepairOutputFile.h"
#include "engine/ValueHelpers.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tabrelo {

namespace {

constexpr const char* NameCutFallback =
    "The name of <#1#> is too long for the backup folder <#2#>; the files written there take it shortened.";

// Memo, general and picture fields, and in Visual FoxPro blobs, keep their bytes in the memo file.
bool HasMemoFields(const OpenTable& table) {
    return std::any_of(table.fields.begin(), table.fields.end(), [&table](const FieldEntry& f) {
        return IsMemoType(f.Type) || (table.header.IsVfp && f.Type == 'W');
    });
}

}  // namespace

void RepairPlacement::Begin() { tableName_ = context_.names.table; }

void RepairPlacement::LearnTable() {
    realTable_ = context_.opener.realPath(context_.names.table);
    if (realTable_.empty()) realTable_ = context_.names.table;
    startFacts_ = context_.opener.facts(realTable_);
    if (startFacts_) permissions_ = startFacts_->Permissions;
    // Looked for before the names are chosen, so the stamped names leave room for its copies; it
    // is dropped again after the header check when the table has no memo field.
    memoSource_ = FindMemoPath(context_.opener, context_.names.table);
    codePage_ = SidecarCopies(FindCodePagePath(context_.opener, context_.names.table), permissions_);
}

// Temporary files of runs that ended early (killed, power lost) beside the table and in the
// backup folder; a file a live run still holds is left alone.
void RepairPlacement::RemoveLeftovers() {
    std::vector<std::string> folders = {FolderOf(realTable_), folder_};
    if (folders[0] == folders[1]) folders.pop_back();
    for (const std::string& folder : folders) {
        const int removed = RemoveStaleTemporaries(context_.opener, folder);
        if (removed > 0)
            leftoverLines_.push_back(
                context_.catalogue.OtherMsg2("TmpGone", "Other", Decimal(removed), folder));
    }
}

NameForCounter RepairPlacement::StampedNamer() const {
    return [this](int counter) { return StampedNames(folder_, fileName_, stamp_, counter).Stamped; };
}

// The stamped names, with the first counter under which neither the stamped nor the rejected
// name is taken, so no earlier backup, repaired or rejected-records file is ever replaced.
bool RepairPlacement::ChooseNames() {
    folder_ = MessageCatalogue::DirSlash(context_.names.backupFolder);
    fileName_ = TrimSpaces(FileNameOf(context_.names.table));
    stamp_ = PassLog::FileTimeStamp(context_.startTime);
    counter_ =
        FirstFreeCounter(context_.opener, folder_, fileName_, stamp_, {memoSource_, codePage_.Source()});
    const StampedNameSet names = StampedNames(folder_, fileName_, stamp_, std::max(counter_, 0));
    // Said at the end, with the other lines from before the header check.
    if (names.StemShortened)
        leftoverLines_.push_back(MessageCatalogue::ReplFirst(
            MessageCatalogue::ReplFirst(context_.catalogue.TextOr("Other", "NameCut", NameCutFallback),
                                        "<#1#>", fileName_),
            "<#2#>", folder_));
    context_.repairOutputs.outputName = FileNameOf(names.Stamped);
    rejectPath_ = names.Rejected;
    if (context_.settings.repairInPlace) {
        context_.names.repairSource = names.Stamped;
        context_.names.repairTarget = context_.names.table;
    } else {
        context_.names.repairSource = context_.names.table;
        context_.names.repairTarget = names.Stamped;
    }
    if (counter_ >= 0) return true;
    context_.repairOutputs.failed = true;
    context_.repairOutputs.notDoneReason = context_.catalogue.IniText("Other", "NoRepair");
    context_.AddLine(context_.catalogue.OtherMsg("WriteErr", "Other", names.Stamped));
    return false;
}

// The table is touched only after its copy is complete and on the device.
bool RepairPlacement::MakeBackup() {
    if (!context_.settings.repairInPlace) return true;
    const PlacedFile backup =
        CopyUnderFreeName(context_.opener, realTable_, folder_, StampedNamer(), counter_, permissions_);
    if (!backup.Path.empty()) {
        counter_ = backup.Counter;
        context_.names.repairSource = backup.Path;
        context_.repairOutputs.outputName = FileNameOf(backup.Path);
        // Said at the end, with the other lines from before the header check.
        const std::string failure = CopyCodePage(backup.Path);
        if (!failure.empty()) leftoverLines_.push_back(failure);
        return true;
    }
    context_.repairOutputs.failed = true;
    // A table another program wrote to during the copy is said as such: trying again may well work.
    const bool changed = TableChangedSinceStart();
    context_.repairOutputs.notDoneReason =
        changed ? context_.catalogue.TextOr("Other", "NoBackupChanged",
                                            context_.catalogue.IniText("Other", "NoBackup"))
                : context_.catalogue.IniText("Other", "NoBackup");
    const std::string copyKey =
        changed && !context_.catalogue.TextOr("Other", "CopyChanged", "").empty() ? "CopyChanged" : "CopyErr";
    context_.AddLine(
        context_.catalogue.OtherMsg2(copyKey, "Other", context_.names.table, context_.names.repairSource));
    return false;
}

// The table is not the file, or not of the size or last-written time, that the pass found.
bool RepairPlacement::TableChangedSinceStart() {
    const std::optional<FileFacts> now = context_.opener.facts(realTable_);
    return !now || !startFacts_ || now->Device != startFacts_->Device || now->Inode != startFacts_->Inode ||
           now->Size != startFacts_->Size || now->LastWrite != startFacts_->LastWrite;
}

// The memo file beside a table file the pass wrote, under that file's name (never over anything).
// A copy that fails is said; the table file stays, its records are repaired all the same.
void RepairPlacement::CopyMemoBeside(const std::string& tableFile) {
    if (memoSource_.empty()) return;
    const std::string memo = MemoPathBeside(tableFile, memoSource_);
    const std::string& rebuilt = memoRebuilds_.For(tableFile == rejectPath_);
    if (CopyUnderName(context_.opener, rebuilt.empty() ? memoSource_ : rebuilt, memo, permissions_)) {
        memoCopies_.push_back(memo);
    } else {
        context_.AddLine(context_.catalogue.OtherMsg2("MemoCopyErr", "Other", memoSource_, memo));
    }
}

// The memo copy beside a table file that is taken away again goes with it.
void RepairPlacement::DropMemoCopyOf(const std::string& tableFile) {
    if (memoSource_.empty()) return;
    const auto copy =
        std::find(memoCopies_.begin(), memoCopies_.end(), MemoPathBeside(tableFile, memoSource_));
    if (copy == memoCopies_.end()) return;
    context_.opener.remove(*copy);
    memoCopies_.erase(copy);
}

// The code page file beside a table file the pass wrote, as the memo file; the line that says the
// copy failed, empty when it did not. The table file stays all the same (the table's own code page
// file stays beside the table).
std::string RepairPlacement::CopyCodePage(const std::string& tableFile) {
    if (codePage_.CopyBeside(context_.opener, tableFile)) return {};
    return context_.catalogue.OtherMsg2("CpgCopyErr", "Other", codePage_.Source(),
                                        SidecarPathBeside(tableFile, codePage_.Source()));
}

void RepairPlacement::CopyCodePageBeside(const std::string& tableFile) {
    const std::string failure = CopyCodePage(tableFile);
    if (!failure.empty()) context_.AddLine(failure);
}

// After the header check, before anything is written: a table without memo fields has no memo
// file to take along; one whose memo file is missing is said once and repaired all the same. The
// backup of a repair in place is a whole table only with its memo file: when that copy fails, the
// backup goes again and the table is left untouched. The table's own memo file stays where it is,
// the repaired table points into it.
bool RepairPlacement::BackUpMemoFile(OpenTable& table) {
    if (!HasMemoFields(table)) {
        memoSource_.clear();
        return true;
    }
    if (memoSource_.empty()) {
        context_.AddLine(context_.catalogue.OtherMsg("MemoMissing"));
        return true;
    }
    if (!context_.settings.repairInPlace) return true;
    const std::string memo = MemoPathBeside(context_.names.repairSource, memoSource_);
    if (CopyUnderName(context_.opener, memoSource_, memo, permissions_)) {
        memoCopies_.push_back(memo);
        return true;
    }
    context_.repairOutputs.failed = true;
    context_.repairOutputs.notDoneReason = context_.catalogue.IniText("Other", "NoBackup");
    context_.AddLine(context_.catalogue.OtherMsg2("CopyErr", "Other", memoSource_, memo));
    CloseTable(table);
    context_.opener.remove(context_.names.repairSource);
    codePage_.DropCopyOf(context_.opener, context_.names.repairSource);
    return false;
}

// The repaired file in place of the table, when nothing keeps it from there (`walkReason`, then the
// table itself); otherwise kept in the backup folder. Without IndCreCopy: the repaired copy under
// its stamped name.
void RepairPlacement::LandRepaired(const std::string& temporary, const std::string& walkReason,
                                   const std::function<void()>& closeFile) {
    if (!context_.settings.repairInPlace) {
        PlaceRepairedCopy(temporary, closeFile);
        return;
    }
    FileOpener& fs = context_.opener;
    const std::string reason = walkReason.empty() ? ReasonToKeepTable(temporary) : walkReason;
    if (!reason.empty()) {
        KeepResult(temporary, reason, closeFile);
    } else if (fs.rename(temporary, realTable_)) {
        closeFile();
        PlaceRebuiltMemo();
    } else {
        KeepResult(temporary, "KeepReplace", closeFile);
    }
}

void RepairPlacement::PlaceRepairedCopy(const std::string& temporary,
                                        const std::function<void()>& closeFile) {
    const PlacedFile placed =
        PlaceUnderFreeName(context_.opener, temporary, StampedNamer(), std::max(counter_, 0));
    if (placed.Path.empty()) throw OutputFailure{};
    closeFile();
    context_.names.repairTarget = placed.Path;
    context_.repairOutputs.outputName = FileNameOf(placed.Path);
    CopyMemoBeside(placed.Path);
    CopyCodePageBeside(placed.Path);
}

// Why the table itself keeps the repaired file from its place; empty when nothing does. The
// catalogue key of the reason.
std::string RepairPlacement::ReasonToKeepTable(const std::string& temporary) {
    FileOpener& fs = context_.opener;
    const std::optional<FileFacts> now = fs.facts(realTable_);
    if (!now || !startFacts_ || now->Device != startFacts_->Device || now->Inode != startFacts_->Inode ||
        now->Size != startFacts_->Size || now->LastWrite != startFacts_->LastWrite)
        return "KeepChanged";
    if (now->Links > 1) return "KeepLinks";
    // A table without any write bit is read-only by intent, also for an administrator, whom the
    // system's own access test lets write everything.
    if ((now->Permissions & 0222) == 0 || !fs.mayWrite(realTable_)) return "KeepReadOnly";
    if (!OwnerKept(temporary, *now)) return "KeepOwner";
    fs.setPermissions(temporary, now->Permissions);
    return {};
}

// The repaired file gets the table's owner and group before it takes the table's place.
bool RepairPlacement::OwnerKept(const std::string& temporary, const FileFacts& table) {
    FileOpener& fs = context_.opener;
    const std::optional<FileFacts> ours = fs.facts(temporary);
    if (!ours) return false;
    if (ours->Owner == table.Owner && ours->Group == table.Group) return true;
    return fs.setOwner(temporary, table.Owner, table.Group);
}

// The table stays as it was; the repaired file goes to the backup folder under the next free
// stamped name (after the backup's), copied there when the folder is on another device.
void RepairPlacement::KeepResult(const std::string& temporary, const std::string& reasonKey,
                                 const std::function<void()>& closeFile) {
    FileOpener& fs = context_.opener;
    const int next = std::max(counter_, 0) + 1;
    PlacedFile kept = PlaceUnderFreeName(fs, temporary, StampedNamer(), next);
    if (kept.Path.empty()) {
        kept = CopyUnderFreeName(fs, temporary, folder_, StampedNamer(), next, permissions_);
        if (kept.Path.empty()) throw OutputFailure{};
        closeFile();
        fs.remove(temporary);
    }
    closeFile();  // the copy has its final name: the temporary file needs no holding any more
    context_.repairOutputs.tableLeftAsItWas = true;
    context_.repairOutputs.keptCopyPath = kept.Path;
    context_.repairOutputs.notDoneReason = context_.catalogue.IniText("Other", reasonKey);
    keptLine_ = MessageCatalogue::ReplFirst(
        context_.catalogue.OtherMsg2("KeptCopy", "Other", tableName_, context_.repairOutputs.notDoneReason),
        "<#3#>", kept.Path);
    CopyMemoBeside(kept.Path);
    CopyCodePageBeside(kept.Path);
}

// Never over an existing file: a name taken since the pass began moves on to the next counter.
bool RepairPlacement::PlaceRejected(const std::string& temporary, const std::function<void()>& closeFile) {
    const NameForCounter rejectedName = [this](int counter) {
        return StampedNames(folder_, fileName_, stamp_, counter).Rejected;
    };
    const PlacedFile placed =
        PlaceUnderFreeName(context_.opener, temporary, rejectedName, std::max(counter_, 0));
    if (placed.Path.empty()) return false;
    closeFile();
    rejectPath_ = placed.Path;
    context_.repairOutputs.rejectPath = rejectPath_;
    CopyMemoBeside(rejectPath_);
    CopyCodePageBeside(rejectPath_);
    return true;
}

void RepairPlacement::StartMemoRebuilds(const OpenTable& table) {
    memoRebuilds_.Start(context_.opener, memoSource_, table.header.VersionByte,
                        MemoRebuildDue(table.memo.get()));
}

void RepairPlacement::RebuildMemoFor(ByteStream& file, const std::string& path, bool rejected,
                                     const OpenTable& table) {
    if (!memoRebuilds_.Active()) return;
    MemoRebuildResult result;
    if (!memoRebuilds_.Rebuild(file, path, rejected, result)) {
        context_.AddLine(
            context_.catalogue.OtherMsg("MemoRebuildErr", "Other", MemoPathBeside(path, memoSource_)));
        throw OutputFailure{rejected};
    }
    if (rejected) return;
    const MessageCatalogue& texts = context_.catalogue;
    context_.AddLine(texts.OtherMsgInt("MemoRebuilt", "Other", result.memos));
    const MemoStructure* source = table.memo != nullptr ? table.memo->Structure() : nullptr;
    if (source != nullptr && source->OrphanBlocks() > 0)
        context_.AddLine(FillPlaceholders(texts.IniText("Other", "MemoOrphans"),
                                          {{"<#2#>", std::to_string(source->OrphanBlocks())},
                                           {"<#3#>", std::to_string(source->OrphanBytes())}}));
    if (result.emptied > 0)
        context_.AddLine(FillPlaceholders(texts.IniText("Other", "MemoRebuildEmptied"),
                                          {{"<#4#>", std::to_string(result.emptied)}}));
}

// A repair in place: the rebuilt memo file takes the place of the table's, as the repaired table
// took the table's (the original is beside the backup).
void RepairPlacement::PlaceRebuiltMemo() {
    const std::string& rebuilt = memoRebuilds_.For(false);
    if (rebuilt.empty()) return;
    std::string memo = context_.opener.realPath(memoSource_);
    if (memo.empty()) memo = memoSource_;
    if (context_.opener.rename(rebuilt, memo)) {
        memoRebuilds_.Moved();
        memoCopies_.push_back(memoSource_);
    } else {
        context_.AddLine(context_.catalogue.OtherMsg("MemoRebuildErr", "Other", memo));
    }
}

// The placed rejected-records file taken away again, with its memo and code page copies.
void RepairPlacement::RemoveRejected() {
    context_.opener.remove(rejectPath_);
    DropMemoCopyOf(rejectPath_);
    codePage_.DropCopyOf(context_.opener, rejectPath_);
}

void RepairPlacement::SayWhatWasPlaced() const {
    for (const std::string& memo : memoCopies_)
        context_.AddLine(context_.catalogue.TitleLine("MemoWritten", memo));
    for (const std::string& line : leftoverLines_) context_.AddLine(line);
    if (!keptLine_.empty()) context_.AddLine(keptLine_);
}

}  // namespace tabrelo
