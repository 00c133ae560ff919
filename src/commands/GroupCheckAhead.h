#pragma once
// The structure and data checks of a group run's tables, run ahead of the run by several workers,
// each with its own engine, settings snapshot and report pane. The run still takes every table in
// its own order, on its own thread: it asks for the results of the next table, and they reach the
// window state exactly as the passes of one table at a time would leave them, so the listing, the
// counters and the list log do not depend on the number of workers.
//
// With N jobs, N - 1 workers have threads of their own; the run's thread is the N-th: while the
// table it waits for is still being checked, it checks the next table not yet taken instead of
// sleeping. So N jobs keep N threads busy (no third thread on two cores to share them with), and
// the run's thread is woken only when it really has nothing to do.
//
// Only the checks run ahead; a repair always runs on the run's own thread, one table at a time.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commands/GroupRun.h"
#include "commands/SingleFileCommands.h"
#include "commands/WindowState.h"
#include "platform/EventPump.h"

namespace tabrelo {

// The real worker: an engine of its own, its reports into a pane of its own (from which its log
// files are written), no status bar, progress bar or dialogs.
std::unique_ptr<GroupFilePasses> MakeGroupCheckWorker(WindowState& state, const std::atomic<bool>& stop,
                                                      EventPump* alsoPump);

// The passes the run calls for each table, served from the workers' results. ChkStruDBF waits for
// the table's results (pumping the run's events meanwhile) and leaves them in the run's window
// state; ChkDataDBF leaves the data check's. Tables come in the order they were given.
class GroupCheckAhead final : public GroupFilePasses {
public:
    // Tables a worker may check ahead of the run: enough that a worker goes on while the run's
    // thread checks a larger table, few enough that a stop leaves little checked in vain.
    static constexpr std::size_t TablesAheadPerJob = 4;

    // `tables`: every table the run will take, in its order. `jobs` workers (the run's thread one
    // of them), at most TablesAheadPerJob x jobs tables done ahead of the run.
    GroupCheckAhead(WindowState& runState, std::vector<std::string> tables, int jobs,
                    GroupWorkerFactory factory, EventPump* pump);
    ~GroupCheckAhead() override;
    GroupCheckAhead(const GroupCheckAhead&) = delete;
    GroupCheckAhead& operator=(const GroupCheckAhead&) = delete;

    void ChkStruDBF(const std::string& path) override;
    void ChkDataDBF(const std::string& path) override;
    void StartRDBF(const std::string& path) override;  // never called: a repair runs one table at a time
    bool EngineHasFileOpen() const override { return false; }
    void StopGroup() override;
    std::vector<std::string> TakeLogFailures() override;

private:
    // What the passes of one table left in a worker's window state.
    struct Results {
        bool done = false;
        bool structureOpened = false;
        bool headerFatal = false;
        int headerErrors = 0, headerWarnings = 0;
        std::string issue;
        long long records = 0;
        bool dataRan = false;
        bool dataOpened = false;
        long long dataErrors = 0;
        bool dataReadFailed = false;
        std::vector<std::string> logFailures;
        // What a pass threw, thrown again on the run's thread where the pass would have thrown it.
        std::exception_ptr structureFailure, dataFailure;
    };

    // The run's own events, looked at by the worker on the run's thread between records.
    class RunPump final : public EventPump {
    public:
        explicit RunPump(GroupCheckAhead& owner) : owner_(owner) {}
        void processPending() override { owner_.PumpRunEvents(); }

    private:
        GroupCheckAhead& owner_;
    };

    void Work(GroupFilePasses& passes, WindowState& state);
    bool MayStartNext() const;  // with mutex_ held
    bool Finished() const;      // with mutex_ held
    static void CheckOne(GroupFilePasses& passes, WindowState& state, const std::string& path, Results& out);
    void CheckNextOnRunThread(std::unique_lock<std::mutex>& lock);
    Results& WaitFor(std::size_t index);
    void PumpRunEvents();
    void RequestStop();
    void Close();

    WindowState& run_;
    std::vector<std::string> tables_;
    std::vector<Results> results_;  // an entry is its worker's until done, then the run's
    std::size_t window_;
    EventPump* pump_;
    RunPump runPump_{*this};
    std::mutex mutex_;
    std::condition_variable windowMoved_;  // workers wait here for tables they may take
    std::condition_variable resultDone_;   // the run's thread waits here for the table it asked for
    std::size_t nextToStart_ = 0;          // guarded by mutex_
    std::size_t asked_ = 0;                // tables the run has asked for; guarded by mutex_
    std::size_t awaited_ = SIZE_MAX;       // the table the run's thread sleeps for; guarded by mutex_
    bool closing_ = false;                 // guarded by mutex_
    Results* current_ = nullptr;           // the results of the table the run is at
    std::atomic<bool> stop_{false};
    std::vector<std::unique_ptr<WindowState>> states_;
    std::vector<std::unique_ptr<GroupFilePasses>> workers_;  // the first one works on the run's thread
    std::vector<std::thread> threads_;
};

}  // namespace tabrelo
