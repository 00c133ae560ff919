#pragma once
// The group run: every table file of a folder tree whose name matches the mask gets the structure
// check, the data check unless its header is fatally damaged, and in repair mode the repair when
// it needs one; then one listing line in the group pane unless the filters hide it. Totals close
// the run, and a list log is written on request.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commands/WindowState.h"
#include "platform/ByteStream.h"
#include "platform/DateTime.h"

namespace tabrelo {

class GroupFilePasses;
class ReportSink;
class StatusBar;
class EventPump;

struct GroupCounters {
    long long processed = 0;   // names that matched the mask
    long long listed = 0;      // files that got a listing line
    long long withErrors = 0;  // fatal header, not examined, or any data, header or non-critical fault
    long long fatal = 0;
    long long dataErrors = 0;
    long long headerErrors = 0;
    long long headerWarnings = 0;
    long long warningsOnly = 0;  // non-critical header faults and nothing else
    long long repaired = 0;
};

struct GroupRunResult {
    bool ran = false;  // false: the guard refused the run
    GroupCounters counters;
    bool stopped = false;
    bool maskRejected = false;
    bool endedEarly = false;       // a failure ended the run before or during the walk
    long long notExamined = 0;     // files the engine could not open
    long long repairsNotDone = 0;  // files that needed a repair the repair did not produce
    long long unreadableFolders = 0;
    long long logFailures = 0;   // log files (of a table or the list log) that could not be written
    long long readFailures = 0;  // tables whose data check ended at a record it could not read
};

// One processed table, for front ends that print the run as data. Marks are the listing's texts
// ("File Header" 40, 41 and 48), colour marks included.
struct GroupFileReport {
    std::string path;
    bool examined = true;  // false: the engine could not open it
    bool headerFatal = false;
    std::string issueCode;  // header issue code, empty when none
    long long records = 0;
    long long dataErrors = 0;
    int headerErrors = 0, headerWarnings = 0;
    bool repaired = false;
    std::string repairedName;  // the repair's output (or, with a copy made, the copy's source)
    bool backupCopy = false;   // the original was copied to the backup folder and repaired in place
    bool listed = false;
    std::string fatalMark, dataMark, headerMark, warningMark, repairedMark;
};

// Makes the passes of one worker of a run with several jobs, over its own copy of the window state;
// `stop` tells a pass in progress to stop (the worker's passes look at it between records, where a
// pass looks for its stop button). `alsoPump`, when set, is asked first at each of those looks: the
// worker that runs on the run's own thread keeps the run's events flowing through it.
using GroupWorkerFactory = std::function<std::unique_ptr<GroupFilePasses>(
    WindowState& state, const std::atomic<bool>& stop, EventPump* alsoPump)>;

// Tables a check-mode run checks at once (settings key GroupJobs, 1 when absent or not a number).
constexpr const char* GroupJobsKey = "GroupJobs";
constexpr int MaxGroupJobs = 64;

struct GroupOutputs {
    ReportSink* groupPane = nullptr;  // the report of the run (required)
    StatusBar* groupStatus = nullptr;
    EventPump* pump = nullptr;
    std::function<DateTime()> now = LocalNow;
    std::function<void()> recodingSwitchedOff;             // lets a window show the toggle up and its label
    FileOpener* files = nullptr;                           // the list log's files; null: the real file system
    std::function<void(const GroupFileReport&)> fileDone;  // after each table
    int jobs = 0;                                          // tables checked at once; 0: the GroupJobs setting
    GroupWorkerFactory workers;  // null: engines of their own (MakeGroupCheckWorker)
};

class GroupRun {
public:
    GroupRun(WindowState& state, GroupFilePasses& passes, GroupOutputs outputs);
    // Runs the group (the "Check DBF files group" button).
    GroupRunResult RunGroup();

private:
    class Walk;
    bool TryWrite(const std::string& key, bool on);
    void WriteOpeningLines();
    void WriteClosingLines();
    void RestoreLogToggles(bool logD, bool logR);
    void AddGroupLine(const std::string& line);
    std::string Text(const std::string& section, const std::string& key) const;
    void SetPanel(int index, const std::string& text);
    void Pump();
    int JobsOfThisRun() const;
    void WalkTree(Walk& walk);
    void WalkTreeWithJobs(Walk& walk, int jobs);
    GroupFilePasses& Checks() { return ahead_ != nullptr ? *ahead_ : passes_; }
    FileOpener& Files() { return out_.files != nullptr ? *out_.files : DefaultFileOpener(); }
    void NoteListedTable(const std::string& path);
    void WriteListLog();

    WindowState& state_;
    GroupFilePasses& passes_;
    GroupOutputs out_;
    GroupRunResult result_;
    DateTime groupStart_;
    std::string failure_;
    // The bits of the most private table listed so far (all bits the listed tables share): the
    // list log names them. Empty before the first.
    std::optional<std::uint32_t> listedTableBits_;
    GroupFilePasses* ahead_ = nullptr;  // the checks run ahead by workers, during a run with jobs
};

}  // namespace tabrelo
