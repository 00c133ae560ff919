// The group run over a real folder tree with scripted passes: which files are processed, counted,
// repaired and listed, and how the listing lines and totals read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "colouring/PaneColourer.h"
#include "commands/GroupRun.h"
#include "commands/SingleFileCommands.h"
#include "platform/FileSystem.h"
#include "platform/MemoryLogPane.h"
#include "settings/IniFile.h"
#include "support/CallbackEventPump.h"
#include "support/IniBuilder.h"
#include "support/MemoryStatusBar.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

// The same day, `seconds` later (small steps only).
DateTime Later(DateTime t, int seconds) {
    // Adds the seconds to the time of day only. For 09:05:07 plus 65 the total is 32772, which
    // gives hour 9, minute 546 % 60 = 6 and second 12, so 09:06:12. The date is left as it is and
    // an hour past 23 is not wrapped.
    const int total = t.hour * 3600 + t.minute * 60 + t.second + seconds;
    t.hour = total / 3600;
    t.minute = total / 60 % 60;
    t.second = total % 60;
    return t;
}

// What the passes find in one file.
struct Verdict {
    // A default Verdict is a clean file: opened, not fatal, no errors or warnings, no issue code,
    // and a repair that runs when asked.
    bool fatal = false;
    bool notOpened = false;
    int hdrErr = 0, hdrWarn = 0;
    long long dataErr = 0;
    std::string issue;
    bool repairRuns = true;  // false: the repair did not happen (no backup folder)

    // Each setter returns the verdict itself, so a case is built in one expression, as in
    // Verdict().Warn(2).Issue("05").
    Verdict& Fatal() {
        fatal = true;
        return *this;
    }
    Verdict& NotOpened() {
        notOpened = true;
        return *this;
    }
    Verdict& Hdr(int n) {
        hdrErr = n;
        return *this;
    }
    Verdict& Warn(int n) {
        hdrWarn = n;
        return *this;
    }
    Verdict& Data(long long n) {
        dataErr = n;
        return *this;
    }
    Verdict& Issue(std::string code) {
        issue = std::move(code);
        return *this;
    }
    Verdict& NoRepair() {
        repairRuns = false;
        return *this;
    }
};

// Plays the three passes from a table of verdicts by file name, the way the real ones leave their
// results in the window state (stale values stay where the real ones would leave them).
class ScriptedPasses : public GroupFilePasses {
public:
    // Holds a reference to the window state it writes into, so that state must outlive the passes.
    ScriptedPasses(WindowState& state) : state_(state) {}
    // Keyed by bare file name, so tables of the same name in different folders share one verdict.
    // The passes look names up with operator[], so a name with no entry is inserted and reads as a
    // clean default.
    std::map<std::string, Verdict> verdicts;
    // One entry per pass call, "S ", "D " or "R " followed by the file name, in call order. The
    // cases count these to see which passes ran.
    std::vector<std::string> calls;
    std::vector<std::string> logDDuringData;  // IndToCrLogD as stored while a data pass runs
    // Returned by EngineHasFileOpen; setting it makes the run refuse to start.
    bool fileOpen = false;
    DateTime* clock = nullptr;  // moved on by each data pass
    // Seconds added to *clock by each data pass. With no other source of time, a run lasts this
    // many seconds times its number of data passes.
    int secondsPerDataPass = 0;

    void ChkStruDBF(const std::string& path) override {
        calls.push_back("S " + Name(path));
        const Verdict& v = verdicts[Name(path)];
        // Fatal is cleared for every file. An unopened file returns before its counts and issue
        // code are written, so those keep the previous file's values, and its listing must not use
        // them.
        state_.GrpFatal = false;
        state_.GrpNotOpened = v.notOpened;
        if (v.notOpened) return;
        state_.GrpFatal = v.fatal;
        state_.GrpHdrErr = v.hdrErr;
        state_.GrpHdrWarn = v.hdrWarn;
        state_.GrpIssue = v.issue;
        // A fatal file gets no record count, so GrpRecCnt keeps whatever it held before.
        if (!v.fatal) state_.GrpRecCnt = 7;
    }
    void ChkDataDBF(const std::string& path) override {
        calls.push_back("D " + Name(path));
        // The clock moves before anything else in the pass, so the data checks are what give the
        // run its elapsed time.
        if (clock != nullptr) *clock = Later(*clock, secondsPerDataPass);
        // Reads the ini while the pass runs, to capture what the run switched the data-log toggle
        // to, as distinct from what it restores afterwards.
        logDDuringData.push_back(IniRead(state_.IniPath, "SETUP", "IndToCrLogD"));
        state_.GrpDataErr = verdicts[Name(path)].dataErr;
    }
    void StartRDBF(const std::string& path) override {
        calls.push_back("R " + Name(path));
        // A verdict built with NoRepair() reports that the repair did not happen, and LastRepName
        // is then left as the last file that set it.
        state_.GrpRepairRan = verdicts[Name(path)].repairRuns;
        if (state_.GrpRepairRan) state_.LastRepName = "R_" + Name(path);
    }
    bool EngineHasFileOpen() const override { return fileOpen; }
    // Sets the flag the run polls; the stop case calls it from the event pump in the middle of a
    // run.
    void StopGroup() override { state_.GroupStop = true; }

private:
    // Bare file name, so verdicts and call records ignore the folder.
    static std::string Name(const std::string& path) { return fs::path(path).filename().string(); }
    WindowState& state_;
};

class GroupRunTest : public ::testing::Test {
protected:
    // root_ ends in "/", so a listed path splits into root_ and a bare file name.
    void SetUp() override {
        root_ = dir_.path() + "/tree/";
        fs::create_directories(root_);
        fs::create_directories(dir_.file("logs"));
        // The ini holds the texts the run writes, and the run fills in their <#n#> marks. The
        // expected marks Y, N and - match keys 40, 41 and 48. Key 18 is the "end" line that
        // Closing() searches for, and keys 91 to 98 are the totals after it. Key 43 is the listing
        // line in check mode; key 36 is the repair-mode line, with an extra R mark.
        state_.IniPath = IniBuilder()
                             .section("SETUP")
                             .key("Recoding", "Y")
                             .key("IndToCrLogD", "N")
                             .key("IndToCrLogR", "Y")
                             .section("File Header")
                             .key("31", "check <#1#>")
                             .key("32", "repair <#1#>")
                             .key("33", "copies to <#1#>")
                             .key("34", "in place, backups to <#1#>")
                             .key("35", "started")
                             .key("44", "legend")
                             .key("45", "legend repair")
                             .key("46", "legend check")
                             .key("47", "legend in place")
                             .key("43", "<#3#>|<#8#><#9#>|F<#10#> D<#4#> H<#5#> W<#6#>")
                             .key("36", "<#3#>|<#8#><#9#>|F<#10#> D<#4#> H<#5#> W<#6#> R<#7#>")
                             .key("40", "Y")
                             .key("41", "N")
                             .key("48", "-")
                             .key("18", "end")
                             .key("GrpBadMask", "bad mask <#1#>")
                             .key("GrpUnreadDir", "unreadable <#1#>")
                             .section("Other")
                             .key("Er_HDR_", "")
                             .key("Er_HDR_05", "\" [issue 05]\"")
                             .key("49", "stopped check")
                             .key("50", "stopped repair")
                             .key("91", "processed <#1#>")
                             .key("92", "with errors <#1#>")
                             .key("93", "fatal <#1#>")
                             .key("94", "data <#1#>")
                             .key("95", "header <#1#>")
                             .key("96", "warnings <#1#> only <#2#>")
                             .key("98", "repaired <#1#>")
                             .writeTo(dir_.file("t.ini"));
        state_.GroupDir = root_;
        state_.BackupDir = dir_.file("backup");
        state_.LogFilesDir = dir_.file("logs");
        // No file in the tree has this path; the check-mode case expects it to read the same after
        // the run.
        state_.CurDbfPath = "/current.dbf";
        state_.InToCrLogR = true;
        // Points at a file SetUp never creates.
        pars_.ColorParsFile = dir_.file("none");
        (void)pars_.AttachPane(pane_);
    }

    // Writes a one-byte file under tree/, creating its folders first, and scripts its verdict by
    // bare name. Files the mask skips still get a verdict, which is never read.
    void AddFile(const std::string& relative, Verdict verdict = {}) {
        fs::create_directories(fs::path(root_ + relative).parent_path());
        dir_.write("tree/" + relative, "x");
        passes_.verdicts[fs::path(relative).filename().string()] = verdict;
    }

    // Builds a fresh GroupRun over the fixture's state, passes and outputs on each call, so a case
    // can change the state between runs.
    GroupRunResult Run(int jobs = 1, GroupWorkerFactory workers = {}) {
        GroupOutputs outputs;
        outputs.groupPane = &pars_;
        outputs.groupStatus = &status_;
        outputs.pump = &pump_;
        outputs.jobs = jobs;
        outputs.workers = std::move(workers);
        // The run is given a clock only when the case scripts one, so the times in the pane are
        // fixed by that case.
        if (passes_.clock != nullptr) outputs.now = [this] { return *passes_.clock; };
        GroupRun run(state_, passes_, outputs);
        return run.RunGroup();
    }

    // Reads the whole pane. Each run starts the pane afresh, which the mode case relies on when it
    // checks the first lines after several runs.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < pane_.lineCount(); ++i) lines.push_back(pane_.lineText(i));
        return lines;
    }

    // The listing lines (they all hold "|").
    std::vector<std::string> Listing() const {
        std::vector<std::string> lines;
        for (const auto& line : Lines())
            if (line.find('|') != std::string::npos) lines.push_back(line);
        return lines;
    }

    // From the "end" line (key 18) to the last line of the pane: the closing totals, or empty when
    // no "end" line was written.
    std::vector<std::string> Closing() const {
        const auto lines = Lines();
        const auto end = std::find(lines.begin(), lines.end(), "end");
        return end == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(end, lines.end());
    }

    TempDir dir_;
    std::string root_;
    WindowState state_;
    // Declared after state_ because members are built in declaration order and the passes bind a
    // reference to the state.
    ScriptedPasses passes_{state_};
    MemoryLogPane pane_;
    // Wraps the pane; the run is given this colourer as its group pane, and its lines land in
    // pane_.
    PaneColourer pars_;
    MemoryStatusBar status_;
    CallbackEventPump pump_;
};

TEST_F(GroupRunTest, CheckModeCountsAndListsEveryKindOfFile) {
    AddFile("clean.dbf");
    AddFile("data.dbf", Verdict().Data(3));
    AddFile("header.dbf", Verdict().Hdr(1));
    // Issue "05" looks up Other/Er_HDR_05. Its quoted value keeps its leading space, so the marks
    // end in " [issue 05]".
    AddFile("warn.dbf", Verdict().Warn(2).Issue("05"));
    AddFile("warndata.dbf", Verdict().Warn(1).Data(1));
    // Its header count and issue code do not show: a fatal file shows "FY" and "-" for every other
    // mark.
    AddFile("fatal.dbf", Verdict().Fatal().Hdr(4).Issue("05"));
    AddFile("gone.dbf", Verdict().NotOpened());
    // Not .dbf, so the default mask leaves it out: it is neither processed nor passed to any pass.
    AddFile("notes.txt");
    state_.GrpHdrErr = 9;  // stale values of an earlier file must not leak into the unopened one
    state_.GrpDataErr = 9;

    const GroupRunResult result = Run();

    ASSERT_TRUE(result.ran);
    // Seven .dbf files are processed, and all but clean.dbf count as with errors, the unopened one
    // included. Data errors are data.dbf and warndata.dbf. Header errors count header.dbf only,
    // since fatal.dbf's header count is not added. Both warn files have warnings, and only
    // warn.dbf has nothing else.
    EXPECT_EQ(Closing(), (std::vector<std::string>{"end", "processed 7", "with errors 6", "fatal 1", "data 2",
                                                   "header 1", "warnings 2 only 1"}));
    const std::map<std::string, std::string> marks = {
        {"clean.dbf", "FN DN HN WN"},    {"data.dbf", "FN DY HN WN"},
        {"header.dbf", "FN DN HY WN"},   {"warn.dbf", "FN DN HN WY [issue 05]"},
        {"warndata.dbf", "FN DY HN WY"}, {"fatal.dbf", "FY D- H- W-"},
        {"gone.dbf", "F- D- H- W-"}};
    const auto listing = Listing();
    ASSERT_EQ(listing.size(), 7u);
    for (const auto& line : listing) {
        // The name runs from just after root_ up to the first space after it, since names are
        // padded with spaces to the folder's column.
        const std::string name =
            line.substr(line.find(root_) + root_.size(),
                        line.find(' ', line.find(root_)) - line.find(root_) - root_.size());
        ASSERT_TRUE(marks.count(name)) << line;
        EXPECT_EQ(line.substr(line.rfind('|') + 1), marks.at(name)) << line;
    }
    // No data pass for a fatal or unopened file; no repair in check mode.
    for (const char* call : {"D fatal.dbf", "D gone.dbf", "D notes.txt", "S notes.txt"})
        EXPECT_EQ(std::count(passes_.calls.begin(), passes_.calls.end(), call), 0) << call;
    EXPECT_EQ(std::count_if(passes_.calls.begin(), passes_.calls.end(), [](auto& c) { return c[0] == 'R'; }),
              0);
    EXPECT_EQ(result.notExamined, 1);
    EXPECT_EQ(Lines().front(), "check " + root_);
    EXPECT_EQ(status_.panelText(6), "7 (7)  End of Check");
    // The run gives the commands back when it ends.
    EXPECT_TRUE(state_.CommandsIdle);
    EXPECT_EQ(state_.CurDbfPath, "/current.dbf");
}

// Scripted passes for the workers of a run with jobs: each records the thread it ran on, and those
// on a thread of their own are slow, so that the run's thread has tables of its own to check.
class WorkerPasses final : public ScriptedPasses {
public:
    // Each worker gets its own copy of the script as its verdicts map. Lookups may insert, so no
    // two threads write into one map.
    WorkerPasses(WindowState& state, const std::map<std::string, Verdict>& script, std::thread::id runThread,
                 std::mutex& mutex, std::map<std::string, bool>& onRunThread)
        : ScriptedPasses(state), runThread_(runThread), mutex_(mutex), onRunThread_(onRunThread) {
        verdicts = script;
    }
    void ChkDataDBF(const std::string& path) override {
        // Compared with the thread that started the run, so a table checked there is told apart
        // from one a worker took.
        const bool runThread = std::this_thread::get_id() == runThread_;
        // Only the workers are slowed, which leaves the run's own thread time to take tables; the
        // case expects it to take at least one.
        if (!runThread) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ScriptedPasses::ChkDataDBF(path);
        // Several threads write the shared map, and the lock makes them do it one at a time.
        std::lock_guard<std::mutex> lock(mutex_);
        // Keyed by file name, so the map ends with one entry per table that had a data pass.
        onRunThread_[fs::path(path).filename().string()] = runThread;
    }

private:
    std::thread::id runThread_;
    std::mutex& mutex_;
    std::map<std::string, bool>& onRunThread_;
};

TEST_F(GroupRunTest, JobsListTheSameWhicheverThreadCheckedATable) {
    const std::vector<Verdict> kinds = {Verdict(),
                                        Verdict().Data(2),
                                        Verdict().Hdr(1),
                                        Verdict().Warn(1).Issue("05"),
                                        Verdict().Fatal().Hdr(3),
                                        Verdict().NotOpened()};
    // Every third file goes into sub/, and the six kinds repeat three times: 18 files, of which 3
    // are fatal and 3 unopened.
    for (int i = 0; i < 18; ++i)
        AddFile((i % 3 == 0 ? "sub/t" : "t") + std::to_string(i) + ".dbf", kinds[i % kinds.size()]);
    // The one-job run uses passes_ itself and gives the listing that every run with jobs must
    // reproduce.
    const GroupRunResult oneJob = Run(1);
    const std::vector<std::string> expected = Lines();

    for (int jobs : {2, 3}) {
        SCOPED_TRACE(jobs);
        std::mutex mutex;
        std::map<std::string, bool> onRunThread;
        // Copied after the one-job run, so the workers see the same verdicts.
        const std::map<std::string, Verdict> script = passes_.verdicts;
        const std::thread::id runThread = std::this_thread::get_id();
        const GroupRunResult result =
            Run(jobs, [&](WindowState& state, const std::atomic<bool>&, EventPump*) {
                return std::make_unique<WorkerPasses>(state, script, runThread, mutex, onRunThread);
            });
        // The whole pane is compared, so the lines must come out in the same order whichever
        // thread checked each table.
        EXPECT_EQ(Lines(), expected);
        EXPECT_EQ(result.counters.processed, oneJob.counters.processed);
        EXPECT_EQ(result.counters.withErrors, oneJob.counters.withErrors);
        EXPECT_EQ(result.notExamined, oneJob.notExamined);
        // Every table that got a data check got exactly one; the run's thread, with a slow worker
        // beside it, checked some itself (how many depends on the scheduler).
        EXPECT_EQ(onRunThread.size(), 12u);
        const auto onRun =
            std::count_if(onRunThread.begin(), onRunThread.end(), [](auto& t) { return t.second; });
        EXPECT_GT(onRun, 0);
    }
}

TEST_F(GroupRunTest, OpeningAndClosingLinesFollowTheMode) {
    struct Case {
        const char* name;
        bool repair, copy;
        std::vector<std::string> opening;
        // The copy flag sets repairInPlace, and it changes the lines only in repair mode.
        const char* lastClosing;
    } cases[] = {
        {"check", false, false, {"check " + root_, "started", "legend", "legend check"}, "warnings 0 only 0"},
        {"check, copy on",
         false,
         true,
         {"check " + root_, "started", "legend", "legend check"},
         "warnings 0 only 0"},
        {"repair to copies",
         true,
         false,
         {"repair " + root_, "copies to " + state_.BackupDir, "started", "legend", "legend repair"},
         "repaired 0"},
        {"repair in place",
         true,
         true,
         {"repair " + root_, "in place, backups to " + state_.BackupDir, "started", "legend",
          "legend in place"},
         "repaired 0"},
    };
    // No files are added, so every total is zero. The cases share one fixture, and each case sets
    // both flags.
    for (const auto& c : cases) {
        state_.Group.indGRepair = c.repair;
        state_.repairInPlace = c.copy;
        Run();
        const auto lines = Lines();
        ASSERT_GE(lines.size(), c.opening.size()) << c.name;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + c.opening.size()), c.opening)
            << c.name;
        // Both modes close with end, processed, errors, fatal, data, header and warnings; repair
        // adds the repaired count as an eighth line.
        EXPECT_EQ(Closing().size(), c.repair ? 8u : 7u) << c.name;
        EXPECT_EQ(Closing().back(), c.lastClosing) << c.name;
    }
}

TEST_F(GroupRunTest, TimesAreShownInTheUsersFormats) {
    IniWriteValue(state_.IniPath, "File Header", "35", "started <#1#>");
    // Key 38 formats a duration as hours, minutes and seconds. The 65 seconds of one data pass
    // read {0,1,05}: the minutes are unpadded and the seconds have two digits.
    IniWriteValue(state_.IniPath, "File Header", "38", "{<#1#>,<#2#>,<#3#>}");
    IniWriteValue(state_.IniPath, "File Header", "43", "<#1#>|<#2#>|<#3#>");
    IniWriteValue(state_.IniPath, "Other", "91", "processed <#1#> in <#2#>");
    // The "/" in the format comes out as the saved date separator "-", and times use "." between
    // their fields.
    state_.SavedDateFormat = "dd/mm/yyyy";
    state_.SavedDateSep = '-';
    state_.SavedTimeSep = '.';
    DateTime clock;
    clock.date = {2026, 12, 3};
    // Moving the clock's time by 32707 seconds from its default gives the 09.05.07 start that the
    // lines below expect.
    clock = Later(clock, 9 * 3600 + 5 * 60 + 7);
    passes_.clock = &clock;
    // One file means one data pass, so the run's whole duration is these 65 seconds.
    passes_.secondsPerDataPass = 65;
    AddFile("a.dbf");

    Run();

    const auto lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "started 03-12-2026 09.05.07"), lines.end());
    // With key 43 replaced, the listing holds the file's start time, its duration in the key-38
    // form, and "  1" for <#3#>.
    EXPECT_EQ(Listing(), std::vector<std::string>{"09.05.07|{0,1,05}|  1"});
    EXPECT_EQ(Closing().at(1), "processed 1 in {0,1,05}");
    EXPECT_EQ(status_.panelText(4), "Start:09.05.07");
    // The status bar writes the same duration as 0:01:05, not in the key-38 form.
    EXPECT_EQ(status_.panelText(5), "0:01:05");
}

TEST_F(GroupRunTest, FiltersDecideWhichFilesAreListed) {
    struct Case {
        const char* name;
        Verdict verdict;
        bool onlyErr, hideHeaderOnly, hideWarnOnly;
        // The cases show the rules. With only errors on, a clean file is hidden. A file with
        // header errors only is hidden when header-only files are hidden. A file with warnings
        // only is hidden by either hide flag. Header errors plus warnings stay listed when only
        // warnings-only files are hidden. Data errors, a fatal result and an unopened file always
        // stay listed.
        bool listed;
    } cases[] = {
        {"clean", Verdict(), false, false, false, true},
        {"clean", Verdict(), true, false, false, false},
        {"header only", Verdict().Hdr(1), true, false, false, true},
        {"header only", Verdict().Hdr(1), true, true, false, false},
        {"header and data", Verdict().Hdr(1).Data(1), true, true, true, true},
        {"warn only", Verdict().Warn(1), true, false, false, true},
        {"warn only", Verdict().Warn(1), true, false, true, false},
        {"warn only", Verdict().Warn(1), true, true, false, false},
        {"header and warn", Verdict().Hdr(1).Warn(1), true, false, true, true},
        {"fatal", Verdict().Fatal(), true, true, true, true},
        {"not opened", Verdict().NotOpened(), true, true, true, true},
    };
    AddFile("t.dbf");
    for (const auto& c : cases) {
        passes_.verdicts["t.dbf"] = c.verdict;
        state_.Group.indGOnlyEr = c.onlyErr;
        state_.Group.indGErExS = c.hideHeaderOnly;
        state_.Group.indGErExSN = c.hideWarnOnly;
        const GroupRunResult result = Run();
        // Hiding a file from the listing never takes it out of the processed count.
        EXPECT_EQ(result.counters.processed, 1) << c.name;
        EXPECT_EQ(result.counters.listed, c.listed ? 1 : 0) << c.name;
        EXPECT_EQ(Listing().size(), c.listed ? 1u : 0u) << c.name;
    }
}

TEST_F(GroupRunTest, RepairModeRepairsWhatNeedsItAndMarksOnlyRepairsThatHappened) {
    struct Case {
        const char* name;
        Verdict verdict;
        bool keepWarnOnly;  // indExRep
        bool repairCalled;
        const char* tail;  // marks, repaired mark and suffix
    } cases[] = {
        {"clean", Verdict(), false, false, "FN DN HN WN RN"},
        {"data", Verdict().Data(2), false, true, "FN DY HN WN RY (Rep:R_t.dbf)"},
        {"header", Verdict().Hdr(1), true, true, "FN DN HY WN RY (Rep:R_t.dbf)"},
        {"warn only", Verdict().Warn(1), false, true, "FN DN HN WY RY (Rep:R_t.dbf)"},
        {"warn only kept out", Verdict().Warn(1), true, false, "FN DN HN WY RN"},
        {"fatal", Verdict().Fatal(), false, false, "FY D- H- W- RN"},
        {"not opened", Verdict().NotOpened(), false, false, "F- D- H- W- RN"},
        {"no backup folder", Verdict().Data(1).NoRepair(), false, true, "FN DY HN WN RN"},
    };
    // From the cases: clean, fatal and unopened files are never repaired. A warnings-only file is
    // repaired unless indExRep is set, while header errors are repaired even with it set.
    AddFile("t.dbf");
    state_.Group.indGRepair = true;
    for (const auto& c : cases) {
        passes_.verdicts["t.dbf"] = c.verdict;
        // Cleared for each case because the repair call is counted per run.
        passes_.calls.clear();
        state_.Group.indExRep = c.keepWarnOnly;
        const GroupRunResult result = Run();
        EXPECT_EQ(std::count(passes_.calls.begin(), passes_.calls.end(), "R t.dbf"), c.repairCalled ? 1 : 0)
            << c.name;
        // A repair counts only if it was called and actually ran. A call that did not run counts
        // in repairsNotDone instead and shows RN with no (Rep:...) suffix, even though LastRepName
        // still holds the name from an earlier case.
        const bool repaired = c.repairCalled && c.verdict.repairRuns;
        EXPECT_EQ(result.counters.repaired, repaired ? 1 : 0) << c.name;
        EXPECT_EQ(result.repairsNotDone, c.repairCalled && !repaired ? 1 : 0) << c.name;
        ASSERT_EQ(Listing().size(), 1u) << c.name;
        const std::string line = Listing()[0];
        EXPECT_EQ(line.substr(line.rfind('|') + 1), c.tail) << c.name;
        EXPECT_EQ(Closing().back(), repaired ? "repaired 1" : "repaired 0") << c.name;
    }
    // Lines from the last case: in repair mode with repairInPlace at its default, the heading
    // names the copies folder.
    EXPECT_EQ(Lines()[0], "repair " + root_);
    EXPECT_EQ(Lines()[1], "copies to " + state_.BackupDir);
}

TEST_F(GroupRunTest, NameColumnIsSetByTheFirstListedFileOfEachFolder) {
    AddFile("a.dbf");
    AddFile("longer_name.dbf");
    AddFile("sub/bb.dbf");
    AddFile("sub/c.dbf");
    Run();
    std::map<std::string, std::size_t> widthOfFolder;
    for (const auto& line : Listing()) {
        // The path sits between the first and last "|", the slots of <#8#> and <#9#> in template
        // 43.
        const std::string path = line.substr(line.find('|') + 1, line.rfind('|') - line.find('|') - 1);
        // The folder is everything up to the last separator before ".dbf"; the rest is the padded
        // name column.
        const std::string folder = path.substr(0, path.find_last_of(PathSeparators(), path.find(".dbf")) + 1);
        const std::string column = path.substr(folder.size());
        const std::string name = column.substr(0, column.find(' '));
        // The first listed file of a folder fixes its width at name length plus 3. a.dbf gives 8,
        // so longer_name.dbf (15 characters) gets no padding. sub/bb.dbf gives 9, so c.dbf gets 4
        // spaces. Each column then ends in one more space.
        if (!widthOfFolder.count(folder)) widthOfFolder[folder] = name.size() + 3;
        EXPECT_EQ(
            column,
            name +
                std::string(widthOfFolder[folder] > name.size() ? widthOfFolder[folder] - name.size() : 0,
                            ' ') +
                " ")
            << line;
    }
    // The tree root and sub.
    EXPECT_EQ(widthOfFolder.size(), 2u);
}

TEST_F(GroupRunTest, StopEndsTheRunAfterTheCurrentFileWithItsClosingLines) {
    for (const char* name : {"a.dbf", "b.dbf", "c.dbf", "sub/d.dbf"}) AddFile(name, Verdict().Data(1));
    // The pump is called during the run. Once two structure passes have been called, it asks for a
    // stop, so the second file is finished and no third file is processed.
    pump_.setCallback([&](int) {
        if (std::count_if(passes_.calls.begin(), passes_.calls.end(), [](auto& c) { return c[0] == 'S'; }) ==
            2)
            passes_.StopGroup();
    });
    const GroupRunResult result = Run();
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.counters.processed, 2);
    const auto lines = Lines();
    const auto stop = std::find(lines.begin(), lines.end(), "stopped check");
    ASSERT_NE(stop, lines.end());
    // Exactly the two finished files are listed before the stop line.
    EXPECT_EQ(std::count_if(lines.begin(), stop, [](auto& l) { return l.find('|') != std::string::npos; }),
              2);
    EXPECT_EQ(Closing().at(1), "processed 2");
    // rfind(prefix, 0) == 0 tests that the panel text starts with the prefix; the rest of the text
    // is not checked.
    EXPECT_EQ(status_.panelText(6).rfind("2 (2)  Stop of Check: " + root_, 0), 0u) << status_.panelText(6);
}

TEST_F(GroupRunTest, RejectedMaskEndsTheRunWithZeroTotals) {
    AddFile("a.dbf");
    // An unclosed bracket; the message shows the mask without its outer spaces.
    state_.MaskDbf = " [abc ";
    const GroupRunResult result = Run();
    EXPECT_TRUE(result.maskRejected);
    // A rejected mask stops the run before any pass, yet the closing totals are still written and
    // the commands given back.
    EXPECT_TRUE(passes_.calls.empty());
    const auto lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "bad mask [abc"), lines.end());
    EXPECT_EQ(Closing().at(1), "processed 0");
    EXPECT_TRUE(state_.CommandsIdle);
}

TEST_F(GroupRunTest, MaskSelectsFilesAndEmptyMaskMeansDbf) {
    AddFile("a.dbf");
    AddFile("B.DBF");
    AddFile("c.dbf.bak");
    AddFile("x1.txt");
    AddFile("README");
    // An empty mask takes a.dbf and B.DBF, so the match ignores case and needs the name to end in
    // .dbf; c.dbf.bak is left out.
    state_.MaskDbf = "";
    EXPECT_EQ(Run().counters.processed, 2);
    state_.MaskDbf = "*.*";
    // "*.*" takes all five files, README included although it has no dot.
    EXPECT_EQ(Run().counters.processed, 5);
    state_.MaskDbf = "[!a]*.dbf";
    // Only B.DBF matches: a.dbf fails [!a], and the other files do not end in .dbf.
    EXPECT_EQ(Run().counters.processed, 1);
}

TEST_F(GroupRunTest, GuardRefusesWhileBusy) {
    AddFile("a.dbf");
    // Either busy commands or a table open in the engine stops the run before it writes a line or
    // calls a pass.
    state_.CommandsIdle = false;
    EXPECT_FALSE(Run().ran);
    state_.CommandsIdle = true;
    passes_.fileOpen = true;
    EXPECT_FALSE(Run().ran);
    EXPECT_TRUE(passes_.calls.empty());
    EXPECT_EQ(pane_.lineCount(), 0u);
}

TEST_F(GroupRunTest, LogTogglesAreSwappedForTheRunAndRestored) {
    AddFile("a.dbf");
    // During the data pass IndToCrLogD reads Y, the group's check-log setting; afterwards both log
    // toggles in the ini read as they did before the run.
    state_.Group.indGLogChk = true;
    state_.Group.indGLogRep = false;
    Run();
    EXPECT_EQ(passes_.logDDuringData, std::vector<std::string>{"Y"});
    EXPECT_EQ(IniRead(state_.IniPath, "SETUP", "IndToCrLogD"), "N");
    EXPECT_EQ(IniRead(state_.IniPath, "SETUP", "IndToCrLogR"), "Y");
    // Recoding is not put back: it was Y in the ini and ends N, with recodeCharacters off.
    EXPECT_EQ(IniRead(state_.IniPath, "SETUP", "Recoding"), "N");
    EXPECT_FALSE(state_.recodeCharacters);
}

TEST_F(GroupRunTest, ListLogHoldsThePaneWithoutHiddenLines) {
    AddFile("a.dbf");
    // <#-#> in the legend marks a line that stays in the pane but is left out of the list log.
    IniWriteValue(state_.IniPath, "File Header", "44", "legend <#-#>");
    state_.Group.indGLogLst = true;
    Run();
    std::vector<std::string> logs;
    for (const auto& entry : fs::directory_iterator(dir_.file("logs"))) logs.push_back(entry.path().string());
    ASSERT_EQ(logs.size(), 1u);
    // The single file in LogFilesDir has a name beginning with ListDBF_.
    EXPECT_EQ(fs::path(logs[0]).filename().string().rfind("ListDBF_", 0), 0u);
    std::string expected;
    for (const auto& line : Lines())
        if (line.find("<#-#>") == std::string::npos) expected += line + "\r\n";
    EXPECT_EQ(TempDir::read(logs[0]), expected);
    // The first "legend" in the log is the one inside "legend check", so the marked legend line
    // was dropped.
    EXPECT_EQ(expected.find("legend"), expected.find("legend check"));
}

}  // namespace
}  // namespace tabrelo
