#include "commands/GroupRun.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "commands/CommandScope.h"
#include "commands/GroupCheckAhead.h"
#include "commands/ListLog.h"
#include "commands/ReportTexts.h"
#include "commands/SettingsAccess.h"
#include "commands/SingleFileCommands.h"
#include "engine/Engine.h"
#include "platform/ByteStream.h"
#include "platform/EventPump.h"
#include "platform/FolderWalk.h"
#include "platform/MaskMatch.h"
#include "platform/ReportSink.h"
#include "platform/StatusBar.h"
#include "platform/Text.h"
#include "platform/Utf8Text.h"
#include "settings/IniFile.h"
#include "settings/IniPassSnapshot.h"

namespace tabrelo {

namespace {

constexpr int PanelRecCount = 3;
constexpr int PanelStart = 4;
constexpr int PanelElapsed = 5;
constexpr int PanelFile = 6;

// Texts of our own that the run adds to the group pane ("File Header" keys, one placeholder each).
constexpr const char* KeyUnreadableFolder = "GrpUnreadDir";  // <#1#> the folder
constexpr const char* KeyRejectedMask = "GrpBadMask";        // <#1#> the mask
constexpr const char* KeyRunFailed = "GrpRunFail";           // <#1#> what went wrong
constexpr const char* KeyOwnFolder = "GrpOwnDir";            // <#1#> the folder passed over
// For a settings file older than the key: the line must be there, whatever the file holds.
constexpr const char* OwnFolderFallback = "The run's own backup or log folder is passed over: <#1#>";

// The same folder, however it is spelt (a link, a trailing separator, "..").
bool SameFolder(const std::string& a, const std::string& b) {
    FileOpener& disk = DefaultFileOpener();
    const std::optional<FileFacts> first = disk.facts(a), second = disk.facts(b);
    return first && second && first->Device == second->Device && first->Inode == second->Inode;
}

// Names are padded by the characters they show, so that the column lines up on screen.
std::string PadToShownWidth(const std::string& text, std::size_t width) {
    const std::size_t shown = ShownWidth(text);
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

}  // namespace

// One walk of the run: the per-folder state (mark texts and name column) and the processing of
// each matching file.
class GroupRun::Walk final : public FolderWalkVisitor {
public:
    Walk(GroupRun& run, const FileMask& mask) : run_(run), mask_(mask) {
        for (const std::string& own : {run.state_.BackupDir, run.state_.LogFilesDir})
            if (!TrimSpaces(own).empty()) ownFolders_.push_back(TrimSpaces(own));
    }

    // The run's own output folders inside the tree: walking them would check, and repair in place,
    // the backups the run has just made.
    bool Enters(const std::string& folder) override {
        if (!IsOwnFolder(folder)) return true;
        std::string text = run_.Text("File Header", KeyOwnFolder);
        if (text.empty()) text = OwnFolderFallback;
        run_.AddGroupLine(Repl_Prm(text, folder, 1));
        return false;
    }

    bool IsOwnFolder(const std::string& folder) const {
        for (const std::string& own : ownFolders_)
            if (SameFolder(folder, own)) return true;
        return false;
    }

    bool Matches(const std::string& name) const { return mask_.Matches(name); }

    void EnterFolder(const std::string& /*folder*/) override {
        Folder folder;
        folder.yes = run_.Text("File Header", "40");
        folder.no = run_.Text("File Header", "41");
        folder.notExamined = run_.Text("File Header", "48");
        folders_.push_back(std::move(folder));
    }

    void LeaveFolder(const std::string& /*folder*/) override { folders_.pop_back(); }

    void UnreadableFolder(const std::string& folder) override {
        ++run_.result_.unreadableFolders;
        run_.AddGroupLine(Repl_Prm(run_.Text("File Header", KeyUnreadableFolder), NameAsShown(folder), 1));
    }

    bool VisitFile(const std::string& folder, const std::string& name) override {
        if (!mask_.Matches(name)) return true;
        ProcessFile(folder, name);
        return !StopRequested(folder, name);
    }

private:
    struct Folder {
        std::string yes, no, notExamined;
        std::size_t nameColumn = 0;
    };

    // Everything known about the file being processed.
    struct FileOutcome {
        DateTime start;
        bool notExamined = false;  // the engine could not open it
        bool repaired = false;
        std::string repairedMark;
        std::string repairSuffix;
    };

    void ProcessFile(const std::string& folder, const std::string& name);
    void RunRepairIfNeeded(const std::string& path, FileOutcome& file);
    void ReportLogFailures();
    void CountErrors();
    bool Listed(const FileOutcome& file) const;
    std::string ListingLine(const std::string& folder, const std::string& name, const FileOutcome& file);
    void TellFileDone(const std::string& path, const FileOutcome& file, bool listed);
    bool StopRequested(const std::string& folder, const std::string& name);

    GroupRun& run_;
    const FileMask& mask_;
    std::vector<Folder> folders_;
    std::vector<std::string> ownFolders_;
    std::string lineTemplate_;
};

void GroupRun::Walk::ProcessFile(const std::string& folder, const std::string& name) {
    WindowState& s = run_.state_;
    GroupCounters& c = run_.result_.counters;
    const std::string path = folder + name;
    const bool repairMode = s.Group.indGRepair;
    const IniPassSnapshot settingsAsAtStart;  // an edit during this table counts from the next one
    FileOutcome file;
    ++c.processed;
    s.GrpHdrErr = s.GrpHdrWarn = 0;
    s.GrpDataErr = 0;
    s.GrpReadFailed = false;
    file.start = run_.out_.now();

    run_.SetPanel(PanelFile, "Check: " + path);
    lineTemplate_ = run_.Text("File Header", repairMode ? "36" : "43");
    run_.SetPanel(PanelRecCount, "");
    run_.Pump();

    run_.Checks().ChkStruDBF(path);
    if (!s.GrpNotOpened && !s.GrpFatal) {
        run_.SetPanel(PanelRecCount, "RecCount:" + std::to_string(s.GrpRecCnt));
        run_.Pump();
        run_.Checks().ChkDataDBF(path);
    }
    file.notExamined = s.GrpNotOpened;
    file.repairedMark = folders_.back().no;
    if (file.notExamined || s.GrpFatal) {
        // Neither a fatal header nor an unopened file has results of its own to count.
        s.GrpHdrErr = s.GrpHdrWarn = 0;
        s.GrpDataErr = 0;
        ++c.withErrors;
        if (file.notExamined) {
            s.GrpFatal = false;
            ++run_.result_.notExamined;
        } else {
            ++c.fatal;
        }
    } else {
        if (s.GrpReadFailed) ++run_.result_.readFailures;
        RunRepairIfNeeded(path, file);
        CountErrors();
    }
    ReportLogFailures();

    const bool listed = Listed(file);
    if (listed) {
        ++c.listed;
        run_.NoteListedTable(path);
        run_.AddGroupLine(ListingLine(folder, name, file));
        run_.SetPanel(PanelElapsed, FrmTmS(run_.groupStart_, run_.out_.now()));
        run_.Pump();
    }
    TellFileDone(path, file, listed);
}

// The same verdicts and marks as the listing line, for a front end that prints them as data.
void GroupRun::Walk::TellFileDone(const std::string& path, const FileOutcome& file, bool listed) {
    if (!run_.out_.fileDone) return;
    const WindowState& s = run_.state_;
    const Folder& f = folders_.back();
    const bool unexamined = s.GrpFatal || file.notExamined;
    auto mark = [&](bool fault) { return unexamined ? f.notExamined : (fault ? f.yes : f.no); };
    GroupFileReport report;
    report.path = path;
    report.examined = !file.notExamined;
    report.headerFatal = s.GrpFatal;
    report.issueCode = unexamined ? std::string() : s.GrpIssue;
    report.records = file.notExamined ? 0 : s.GrpRecCnt;
    report.dataErrors = s.GrpDataErr;
    report.headerErrors = s.GrpHdrErr;
    report.headerWarnings = s.GrpHdrWarn;
    report.repaired = file.repaired;
    report.repairedName = report.repaired ? s.LastRepName : std::string();
    report.backupCopy = report.repaired && s.repairInPlace;
    report.listed = listed;
    report.fatalMark = file.notExamined ? f.notExamined : (s.GrpFatal ? f.yes : f.no);
    report.dataMark = mark(s.GrpDataErr > 0);
    report.headerMark = mark(s.GrpHdrErr > 0);
    report.warningMark = mark(s.GrpHdrWarn > 0);
    report.repairedMark = file.repairedMark;
    run_.out_.fileDone(report);
}

// A file's own reports are not shown in a group run, so a log of them that could not be written
// is said in the listing.
void GroupRun::Walk::ReportLogFailures() {
    for (const std::string& path : run_.Checks().TakeLogFailures()) {
        ++run_.result_.logFailures;
        run_.AddGroupLine(LogWriteFailureLine(run_.Text("Other", LogWriteFailureKey), path));
    }
}

void GroupRun::Walk::RunRepairIfNeeded(const std::string& path, FileOutcome& file) {
    WindowState& s = run_.state_;
    const bool needsRepair = s.GrpDataErr > 0 || s.GrpHdrErr > 0 || (s.GrpHdrWarn > 0 && !s.Group.indExRep);
    if (!s.Group.indGRepair || !needsRepair) return;
    run_.SetPanel(PanelFile, "Repair: " + path);
    run_.Pump();
    run_.passes_.StartRDBF(path);
    // A repair that did not happen (no backup folder, a source that could not be read, a table left
    // as it was) is neither counted nor marked as done, and names no output but its reason.
    if (!s.GrpRepairRan) {
        ++run_.result_.repairsNotDone;
        if (!s.GrpRepairReason.empty()) file.repairSuffix = " (<^r>" + s.GrpRepairReason + "^>)";
        return;
    }
    file.repaired = true;
    file.repairedMark = folders_.back().yes;
    ++run_.result_.counters.repaired;
    file.repairSuffix = (s.repairInPlace ? " (<^r>Src:^>" : " (<^r>Rep:^>") + s.LastRepName + ")";
}

void GroupRun::Walk::CountErrors() {
    const WindowState& s = run_.state_;
    GroupCounters& c = run_.result_.counters;
    if (s.GrpDataErr <= 0 && s.GrpHdrErr <= 0 && s.GrpHdrWarn <= 0) return;
    ++c.withErrors;
    if (s.GrpDataErr > 0) ++c.dataErrors;
    if (s.GrpHdrErr > 0) ++c.headerErrors;
    if (s.GrpHdrWarn > 0) {
        ++c.headerWarnings;
        if (s.GrpDataErr == 0 && s.GrpHdrErr == 0) ++c.warningsOnly;
    }
}

bool GroupRun::Walk::Listed(const FileOutcome& file) const {
    const WindowState& s = run_.state_;
    const GroupToggles& g = s.Group;
    return !g.indGOnlyEr || s.GrpDataErr > 0 || s.GrpFatal || file.notExamined ||
           (s.GrpHdrErr > 0 && !g.indGErExS) || (s.GrpHdrWarn > 0 && !g.indGErExS && !g.indGErExSN);
}

std::string GroupRun::Walk::ListingLine(const std::string& folder, const std::string& name,
                                        const FileOutcome& file) {
    WindowState& s = run_.state_;
    Folder& f = folders_.back();
    const bool unexamined = s.GrpFatal || file.notExamined;
    auto mark = [&](bool fault) { return unexamined ? f.notExamined : (fault ? f.yes : f.no); };
    const std::string shownName = NameAsShown(name);
    if (f.nameColumn == 0) f.nameColumn = ShownWidth(shownName) + 3;

    const UserDateFormat format = s.UserFormat();
    std::string line = lineTemplate_;
    line = Repl_Prm(line, FormatTime(file.start, format), 1);
    line = Repl_Prm(line, FrmTmLg(s.IniPath, FrmTmS(file.start, run_.out_.now())), 2);
    line = Repl_Prm(line, PadLeft(std::to_string(run_.result_.counters.listed), 3), 3);
    // A file that could not be opened has no header verdict either: "not examined" there too.
    line = Repl_Prm(line, file.notExamined ? f.notExamined : (s.GrpFatal ? f.yes : f.no), 10);
    line = Repl_Prm(line, mark(s.GrpDataErr > 0), 4);
    line = Repl_Prm(line, mark(s.GrpHdrErr > 0), 5);
    line = Repl_Prm(line, mark(s.GrpHdrWarn > 0), 6);
    line = Repl_Prm(line, file.repairedMark, 7);
    line = Repl_Prm(line, NameAsShown(folder), 8);
    line = Repl_Prm(line, PadToShownWidth(shownName, f.nameColumn) + " ", 9);
    if (unexamined) s.GrpIssue.clear();
    line += file.repairSuffix;
    if (!s.Group.indGRepair) line += run_.Text("Other", "Er_HDR_" + s.GrpIssue);
    return line;
}

bool GroupRun::Walk::StopRequested(const std::string& folder, const std::string& name) {
    if (!run_.state_.GroupStop) return false;
    const GroupCounters& c = run_.result_.counters;
    const std::string counts = std::to_string(c.listed) + " (" + std::to_string(c.processed) + ")";
    if (run_.state_.Group.indGRepair) {
        run_.AddGroupLine(run_.Text("Other", "50"));
        run_.SetPanel(PanelFile, counts + "  Stop of Repair");
    } else {
        run_.AddGroupLine(run_.Text("Other", "49"));
        run_.SetPanel(PanelFile, counts + "  Stop of Check: " + folder + name);
    }
    run_.result_.stopped = true;
    return true;
}

namespace {

// The walk of the tree taken down before a run with jobs, so that the workers know the tables
// ahead; the run then replays it step by step, with the same calls in the same order as a live
// walk. (Check mode writes nothing into the tree, so the tree stays as it was listed.)
class RecordedWalk final : public FolderWalkVisitor {
public:
    enum class Kind { PassedOver, Enter, Leave, Unreadable, File };
    struct Step {
        Kind kind;
        std::string folder, name;
    };

    RecordedWalk(std::function<bool(const std::string&)> isOwnFolder,
                 std::function<bool(const std::string&)> matches)
        : isOwnFolder_(std::move(isOwnFolder)), matches_(std::move(matches)) {}

    bool Enters(const std::string& folder) override {
        if (!isOwnFolder_(folder)) return true;
        steps.push_back({Kind::PassedOver, folder, {}});
        return false;
    }
    void EnterFolder(const std::string& folder) override { steps.push_back({Kind::Enter, folder, {}}); }
    void LeaveFolder(const std::string& folder) override { steps.push_back({Kind::Leave, folder, {}}); }
    void UnreadableFolder(const std::string& folder) override {
        steps.push_back({Kind::Unreadable, folder, {}});
    }
    bool VisitFile(const std::string& folder, const std::string& name) override {
        steps.push_back({Kind::File, folder, name});
        if (matches_(name)) tables.push_back(folder + name);
        return true;
    }

    std::vector<Step> steps;
    std::vector<std::string> tables;  // the files the run will check, in its order

private:
    std::function<bool(const std::string&)> isOwnFolder_;
    std::function<bool(const std::string&)> matches_;
};

}  // namespace

int GroupRun::JobsOfThisRun() const {
    int jobs = out_.jobs;
    if (jobs <= 0) {
        const std::string text = TrimSpaces(Text("SETUP", GroupJobsKey));
        jobs = 1;
        if (!text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos)
            jobs = std::stoi(text);
    }
    return std::clamp(jobs, 1, MaxGroupJobs);
}

// Several jobs check tables ahead of the listing; a repair run takes one table at a time, as its
// repairs write into the tree and the backup folder while it walks.
void GroupRun::WalkTree(Walk& walk) {
    const int jobs = JobsOfThisRun();
    if (jobs > 1 && !state_.Group.indGRepair)
        WalkTreeWithJobs(walk, jobs);
    else
        WalkFolderTree(AddSlsh(state_.GroupDir), walk);
}

void GroupRun::WalkTreeWithJobs(Walk& walk, int jobs) {
    const std::function<bool(const std::string&)> isOwnFolder = [&walk](const std::string& folder) {
        return walk.IsOwnFolder(folder);
    };
    const std::function<bool(const std::string&)> matches = [&walk](const std::string& name) {
        return walk.Matches(name);
    };
    RecordedWalk recorded(isOwnFolder, matches);
    WalkFolderTree(AddSlsh(state_.GroupDir), recorded);

    GroupCheckAhead ahead(state_, std::move(recorded.tables), jobs,
                          out_.workers ? out_.workers : GroupWorkerFactory(MakeGroupCheckWorker), out_.pump);
    ahead_ = &ahead;
    CommandScope scope;
    scope.onExit([this] { ahead_ = nullptr; });
    using Kind = RecordedWalk::Kind;
    for (const RecordedWalk::Step& step : recorded.steps) {
        switch (step.kind) {
            case Kind::PassedOver:
                walk.Enters(step.folder);
                break;
            case Kind::Enter:
                walk.EnterFolder(step.folder);
                break;
            case Kind::Leave:
                walk.LeaveFolder(step.folder);
                break;
            case Kind::Unreadable:
                walk.UnreadableFolder(step.folder);
                break;
            case Kind::File:
                if (!walk.VisitFile(step.folder, step.name)) return;
                break;
        }
    }
}

GroupRun::GroupRun(WindowState& state, GroupFilePasses& passes, GroupOutputs outputs)
    : state_(state), passes_(passes), out_(std::move(outputs)) {}

std::string GroupRun::Text(const std::string& section, const std::string& key) const {
    return GetValoareIni(state_.IniPath, section, key);
}

void GroupRun::AddGroupLine(const std::string& line) {
    if (out_.groupPane != nullptr) out_.groupPane->AddLine(line);
}

void GroupRun::SetPanel(int index, const std::string& text) {
    // Panel texts hold file names.
    if (out_.groupStatus != nullptr) out_.groupStatus->setPanelText(index, NameAsShown(text));
}

void GroupRun::Pump() {
    if (out_.pump != nullptr) out_.pump->processPending();
}

// A write the file system refuses ends the run early; the reason is kept for the group pane.
bool GroupRun::TryWrite(const std::string& key, bool on) {
    try {
        PutValoareIni(state_.IniPath, "SETUP", key, on ? "Y" : "N");
        return true;
    } catch (const IniWriteError& e) {
        if (failure_.empty()) failure_ = e.what();
        return false;
    }
}

void GroupRun::WriteOpeningLines() {
    const bool repairMode = state_.Group.indGRepair;
    const bool copy = state_.repairInPlace;
    if (repairMode) {
        AddGroupLine(Repl_Prm(Text("File Header", "32"), NameAsShown(state_.GroupDir), 1));
        AddGroupLine(Repl_Prm(Text("File Header", copy ? "34" : "33"), NameAsShown(state_.BackupDir), 1));
    } else {
        AddGroupLine(Repl_Prm(Text("File Header", "31"), NameAsShown(state_.GroupDir), 1));
    }
    AddGroupLine(Repl_Prm(Text("File Header", "35"), DtStrOS("00", groupStart_, state_.UserFormat()), 1));
    AddGroupLine(Text("File Header", "44"));
    AddGroupLine(Text("File Header", !repairMode ? "46" : (copy ? "47" : "45")));
}

void GroupRun::WriteClosingLines() {
    const GroupCounters& c = result_.counters;
    auto count = [](long long n) { return std::to_string(n); };
    AddGroupLine(Text("File Header", "18"));
    const std::string elapsed = FrmTmLg(state_.IniPath, FrmTmS(groupStart_, out_.now()));
    AddGroupLine(Repl_Prm(Repl_Prm(Text("Other", "91"), count(c.processed), 1), elapsed, 2));
    AddGroupLine(Repl_Prm(Text("Other", "92"), count(c.withErrors), 1));
    AddGroupLine(Repl_Prm(Text("Other", "93"), count(c.fatal), 1));
    AddGroupLine(Repl_Prm(Text("Other", "94"), count(c.dataErrors), 1));
    AddGroupLine(Repl_Prm(Text("Other", "95"), count(c.headerErrors), 1));
    AddGroupLine(
        Repl_Prm(Repl_Prm(Text("Other", "96"), count(c.headerWarnings), 1), count(c.warningsOnly), 2));
    if (state_.Group.indGRepair) AddGroupLine(Repl_Prm(Text("Other", "98"), count(c.repaired), 1));
}

void GroupRun::RestoreLogToggles(bool logD, bool logR) {
    state_.InToCrLogR = logR;
    state_.InToCrLogD = logD;
    TryWrite("IndToCrLogR", logR);
    TryWrite("IndToCrLogD", logD);
}

GroupRunResult GroupRun::RunGroup() {
    result_ = GroupRunResult{};
    failure_.clear();
    listedTableBits_.reset();
    if (passes_.EngineHasFileOpen() || !state_.CommandsIdle) return result_;
    result_.ran = true;
    // However the run ends, the window gets back its current file, its log toggles and its
    // commands.
    CommandScope scope;
    scope.onExit([this] { state_.CommandsIdle = true; });
    scope.onExit([this, file = state_.CurDbfPath] { state_.CurDbfPath = file; });
    scope.onExit(
        [this, logD = state_.InToCrLogD, logR = state_.InToCrLogR] { RestoreLogToggles(logD, logR); });

    state_.recodeCharacters = false;
    TryWrite("Recoding", false);
    if (out_.recodingSwitchedOff) out_.recodingSwitchedOff();

    state_.InToCrLogR = state_.Group.indGLogRep;
    state_.InToCrLogD = state_.Group.indGLogChk;
    TryWrite("IndToCrLogR", state_.InToCrLogR);
    TryWrite("IndToCrLogD", state_.InToCrLogD);

    state_.GroupStop = false;
    groupStart_ = out_.now();
    state_.CommandsIdle = false;

    if (out_.groupPane != nullptr) out_.groupPane->ClearPane();
    WriteOpeningLines();
    SetPanel(PanelStart, "Start:" + FormatTime(groupStart_, state_.UserFormat()));

    std::string maskText = TrimSpaces(state_.MaskDbf);
    if (maskText.empty()) maskText = "*.Dbf";
    const auto mask = FileMask::Compile(maskText);
    if (!mask) {
        result_.maskRejected = true;
        AddGroupLine(Repl_Prm(Text("File Header", KeyRejectedMask), maskText, 1));
    } else if (failure_.empty()) {
        try {
            static_cast<void>(passes_.TakeLogFailures());  // earlier passes' own reports said them
            Walk walk(*this, *mask);
            WalkTree(walk);
        } catch (const std::exception& e) {
            failure_ = e.what();
        }
    }
    if (!failure_.empty()) {
        result_.endedEarly = true;
        AddGroupLine(Repl_Prm(Text("File Header", KeyRunFailed), failure_, 1));
    }

    WriteClosingLines();
    if (!state_.GroupStop) {
        const GroupCounters& c = result_.counters;
        SetPanel(PanelFile, std::to_string(c.listed) + " (" + std::to_string(c.processed) + ")" +
                                (state_.Group.indGRepair ? "  End of Repair" : "  End of Check"));
    }
    SetPanel(PanelRecCount, "");
    if (out_.groupPane != nullptr) out_.groupPane->ScrollToTop();

    if (state_.Group.indGLogLst && out_.groupPane != nullptr) WriteListLog();
    return result_;
}

void GroupRun::NoteListedTable(const std::string& path) {
    const std::uint32_t bits = LogPermissionsOf(Files(), path);
    listedTableBits_ = listedTableBits_ ? *listedTableBits_ & bits : bits;
}

// The list log holds what the listing says of every table it names: no more readable than the most
// private of them, and only by its owner when it names none.
void GroupRun::WriteListLog() {
    if (!WriteMemoL(*out_.groupPane, state_.LogFilesDir, state_.IniPath, "ListDBF", 'L', out_.now(), Files(),
                    listedTableBits_.value_or(PrivateLogPermissions)))
        ++result_.logFailures;
}

}  // namespace tabrelo
