#pragma once
// Where the files of a repair go and what goes with them: the stamped names in the backup folder
// (a free counter, never over an existing file), the backup copy of a repair in place, the
// repaired file taking the table's place or kept in the backup folder (and why), the rejected-records
// file under its name, the memo and code page files copied beside each, and the owner and
// permission bits they get. The repair pass writes the records; this class places what it wrote.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Backup.h"
#include "engine/MemoRebuild.h"
#include "engine/OpenTable.h"
#include "engine/PassContext.h"
#include "engine/Sidecars.h"
#include "platform/ByteStream.h"

namespace tabrelo {

class RepairPlacement {
public:
    explicit RepairPlacement(PassContext& context) : context_(context) {}

    // The user's table, as the pass began (the repair may read its backup copy meanwhile).
    void Begin();
    const std::string& TableName() const { return tableName_; }
    // Its real file (links followed), its facts, permission bits, memo and code page files.
    void LearnTable();
    // The stamped names of the backup, repaired and rejected-records files; false (said) when no
    // free counter is left.
    bool ChooseNames();
    // Temporary files of runs that ended early beside the table and in the backup folder.
    void RemoveLeftovers();
    // With IndCreCopy on, the table's backup copy (complete and on the device); false when it failed.
    bool MakeBackup();
    // After the header check: the memo file goes along only when the table has memo fields; with
    // IndCreCopy on its backup copy is made (when that fails, `table` is closed and the backup goes).
    bool BackUpMemoFile(OpenTable& table);
    // With faults in the memo file's structure (its check on), each table file written gets a
    // memo file rebuilt for it: started after the header check, dropped at the end of the pass.
    void StartMemoRebuilds(const OpenTable& table);
    // The memo file for a complete table file, its pointers renumbered to it, before the table file
    // gets its final name. A rebuild that fails leaves the pointers half renumbered: the table file
    // fails with it (OutputFailure).
    void RebuildMemoFor(ByteStream& file, const std::string& path, bool rejected, const OpenTable& table);
    void DropMemoRebuilds() { memoRebuilds_.Drop(); }

    // The file the repaired table's temporary file is created beside, in place.
    const std::string& RealTable() const { return realTable_; }
    const std::string& RejectPath() const { return rejectPath_; }
    std::uint32_t Permissions() const { return permissions_; }

    // The repaired file from its temporary name to its place. `walkReason`: the catalogue key of
    // what in the walk keeps it from the table's place (empty: nothing). `closeFile` closes the
    // temporary file once it is no longer needed open.
    void LandRepaired(const std::string& temporary, const std::string& walkReason,
                      const std::function<void()>& closeFile);
    // The rejected-records file under its stamped name; false when no name could be taken.
    bool PlaceRejected(const std::string& temporary, const std::function<void()>& closeFile);
    void RemoveRejected();
    // The end of the report: the memo copies written, the lines from before the header check, and
    // why the table was left as it was.
    void SayWhatWasPlaced() const;

private:
    NameForCounter StampedNamer() const;
    bool TableChangedSinceStart();
    void PlaceRepairedCopy(const std::string& temporary, const std::function<void()>& closeFile);
    std::string ReasonToKeepTable(const std::string& temporary);
    bool OwnerKept(const std::string& temporary, const FileFacts& table);
    void KeepResult(const std::string& temporary, const std::string& reasonKey,
                    const std::function<void()>& closeFile);
    void CopyMemoBeside(const std::string& tableFile);
    void PlaceRebuiltMemo();
    void DropMemoCopyOf(const std::string& tableFile);
    std::string CopyCodePage(const std::string& tableFile);
    void CopyCodePageBeside(const std::string& tableFile);

    PassContext& context_;
    std::string tableName_;  // the current file, restored at the end
    std::string folder_;     // the backup folder with its separator
    std::string fileName_;   // the current file's name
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
};

}  // namespace tabrelo
