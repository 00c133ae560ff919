#pragma once
// The structure and data checks of a group run's tables, run ahead of the run on worker threads,
// each worker with its own engine, settings snapshot and report pane. The run still takes every
// table in its own order, on its own thread: it asks for the results of the next table, and they
// reach the window state exactly as the passes of one table at a time would leave them, so the
// listing, the counters and the list log do not depend on the number of workers.
//
// Only the checks run ahead; a repair always runs on the run's own thread, one table at a time.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commands/GroupRun.h"
#include "commands/SingleFileCommands.h"
#include "commands/WindowState.h"

namespace tabrelo {

class EventPump;

// The real worker: an engine of its own, its reports into a pane of its own (from which its log
// files are written), no status bar, progress bar or dialogs.
std::unique_ptr<GroupFilePasses> MakeGroupCheckWorker(WindowState& state, const std::atomic<bool>& stop);

// The passes the run calls for each table, served from the workers' results. ChkStruDBF waits for
// the table's results (pumping the run's events meanwhile) and leaves them in the run's window
// state; ChkDataDBF leaves the data check's. Tables come in the order they were given.
class GroupCheckAhead final : public GroupFilePasses {
public:
    // `tables`: every table the run will take, in its order. `jobs` workers, at most 2 x jobs
    // tables done ahead of the run.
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
        std::vector<std::string> logFailures;
        // What a pass threw, thrown again on the run's thread where the pass would have thrown it.
        std::exception_ptr structureFailure, dataFailure;
    };

    void Work(GroupFilePasses& passes, WindowState& state);
    bool MayStartNext() const;  // with mutex_ held
    bool Finished() const;      // with mutex_ held
    static void CheckOne(GroupFilePasses& passes, WindowState& state, const std::string& path, Results& out);
    Results& WaitFor(std::size_t index);
    void RequestStop();
    void Close();

    WindowState& run_;
    std::vector<std::string> tables_;
    std::vector<Results> results_;  // an entry is the worker's until done, then the run's
    std::size_t window_;
    EventPump* pump_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t nextToStart_ = 0;  // guarded by mutex_
    std::size_t asked_ = 0;        // tables the run has asked for; guarded by mutex_
    bool closing_ = false;         // guarded by mutex_
    Results* current_ = nullptr;   // the results of the table the run is at
    std::atomic<bool> stop_{false};
    std::vector<std::unique_ptr<WindowState>> states_;
    std::vector<std::unique_ptr<GroupFilePasses>> workers_;
    std::vector<std::thread> threads_;
};

}  // namespace tabrelo
