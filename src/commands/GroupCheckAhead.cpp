#include "commands/GroupCheckAhead.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "colouring/PaneColourer.h"
#include "engine/Engine.h"
#include "platform/EventPump.h"
#include "platform/MemoryLogPane.h"
#include "settings/IniPassSnapshot.h"

namespace tabrelo {

namespace {

// How often the run looks at its own events while it waits for a worker.
constexpr std::chrono::milliseconds PumpInterval{50};

// A worker's pass looks here between records, as the run's passes look at their stop button.
class StopPump final : public EventPump {
public:
    StopPump(const std::atomic<bool>& stop, EventPump* alsoPump) : stop_(stop), alsoPump_(alsoPump) {}
    void processPending() override {
        if (alsoPump_ != nullptr) alsoPump_->processPending();
        if (stop_.load() && commands != nullptr) commands->StopGroup();
    }
    SingleFileCommands* commands = nullptr;

private:
    const std::atomic<bool>& stop_;
    EventPump* alsoPump_;
};

class CheckWorker final : public GroupFilePasses {
public:
    CheckWorker(WindowState& state, const std::atomic<bool>& stop, EventPump* alsoPump)
        : engine_(state.ExeDir), pump_(stop, alsoPump), commands_(state, engine_, Outputs()) {
        // The pane is never shown; its text, which the log files take, is the same without the
        // keyword colours, which cost more than the rest of a line.
        pars_.AttachPaneWithoutKeywords(pane_);
        pump_.commands = &commands_;
    }

    void ChkStruDBF(const std::string& path) override { commands_.ChkStruDBF(path); }
    void ChkDataDBF(const std::string& path) override { commands_.ChkDataDBF(path); }
    void StartRDBF(const std::string& path) override { commands_.StartRDBF(path); }
    bool EngineHasFileOpen() const override { return commands_.EngineHasFileOpen(); }
    void StopGroup() override { commands_.StopGroup(); }
    std::vector<std::string> TakeLogFailures() override { return commands_.TakeLogFailures(); }

private:
    CommandOutputs Outputs() {
        CommandOutputs outputs;
        outputs.singlePane = &pars_;
        outputs.pump = &pump_;
        return outputs;
    }

    Engine engine_;
    MemoryLogPane pane_;
    PaneColourer pars_;
    StopPump pump_;
    SingleFileCommands commands_;
};

}  // namespace

std::unique_ptr<GroupFilePasses> MakeGroupCheckWorker(WindowState& state, const std::atomic<bool>& stop,
                                                      EventPump* alsoPump) {
    return std::make_unique<CheckWorker>(state, stop, alsoPump);
}

GroupCheckAhead::GroupCheckAhead(WindowState& runState, std::vector<std::string> tables, int jobs,
                                 GroupWorkerFactory factory, EventPump* pump)
    : run_(runState),
      tables_(std::move(tables)),
      results_(tables_.size()),
      window_(TablesAheadPerJob * static_cast<std::size_t>(std::max(jobs, 1))),
      pump_(pump) {
    const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)),
                                                      std::max<std::size_t>(tables_.size(), 1));
    for (std::size_t w = 0; w < workers; ++w) {
        states_.push_back(std::make_unique<WindowState>(runState));
        workers_.push_back(factory(*states_.back(), stop_, w == 0 ? &runPump_ : nullptr));
    }
    try {
        for (std::size_t w = 1; w < workers; ++w)
            threads_.emplace_back([this, w] { Work(*workers_[w], *states_[w]); });
    } catch (...) {
        Close();
        throw;
    }
}

GroupCheckAhead::~GroupCheckAhead() { Close(); }

void GroupCheckAhead::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        stop_ = true;
    }
    windowMoved_.notify_all();
    resultDone_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

// Takes the tables in order, never more than the window ahead of the run; after a stop only the
// tables the run has already asked for.
void GroupCheckAhead::Work(GroupFilePasses& passes, WindowState& state) {
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            windowMoved_.wait(lock, [this] { return closing_ || Finished() || MayStartNext(); });
            if (closing_ || Finished()) return;
            index = nextToStart_++;
        }
        Results results;
        CheckOne(passes, state, tables_[index], results);
        bool awaited = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            results.done = true;
            results_[index] = std::move(results);
            awaited = awaited_ == index;
        }
        // Only the table the run's thread sleeps for wakes it.
        if (awaited) resultDone_.notify_one();
    }
}

bool GroupCheckAhead::MayStartNext() const {
    return nextToStart_ < tables_.size() && nextToStart_ < asked_ + window_ &&
           (!stop_ || nextToStart_ < asked_);
}

bool GroupCheckAhead::Finished() const {
    return nextToStart_ >= tables_.size() || (stop_ && nextToStart_ >= asked_);
}

// The run's own steps for one table, on the worker's engine and state: the structure check, and
// the data check unless the file could not be opened or its header is fatally damaged.
void GroupCheckAhead::CheckOne(GroupFilePasses& passes, WindowState& state, const std::string& path,
                               Results& out) {
    const IniPassSnapshot settingsAsAtStart;  // as the run's thread does for the table
    try {
        state.GrpHdrErr = state.GrpHdrWarn = 0;
        state.GrpDataErr = 0;
        passes.ChkStruDBF(path);
        out.structureOpened = !state.GrpNotOpened;
        out.headerFatal = state.GrpFatal;
        out.headerErrors = state.GrpHdrErr;
        out.headerWarnings = state.GrpHdrWarn;
        out.issue = state.GrpIssue;
        out.records = state.GrpRecCnt;
    } catch (...) {
        out.structureFailure = std::current_exception();
    }
    if (!out.structureFailure && out.structureOpened && !out.headerFatal) {
        try {
            out.dataRan = true;
            passes.ChkDataDBF(path);
            out.dataOpened = !state.GrpNotOpened;
            out.dataErrors = state.GrpDataErr;
            out.dataReadFailed = state.GrpReadFailed;
        } catch (...) {
            out.dataFailure = std::current_exception();
        }
    }
    try {
        out.logFailures = passes.TakeLogFailures();
    } catch (...) {
        // Memory exhaustion only: the table's listing then names no log failure.
    }
}

// With mutex_ held and MayStartNext(): the run's thread checks the next table itself; the lock is
// let go meanwhile.
void GroupCheckAhead::CheckNextOnRunThread(std::unique_lock<std::mutex>& lock) {
    const std::size_t index = nextToStart_++;
    lock.unlock();
    Results results;
    CheckOne(*workers_.front(), *states_.front(), tables_[index], results);
    lock.lock();
    results.done = true;
    results_[index] = std::move(results);
}

// The results of table `index`: checked meanwhile by the run's thread when there is a table it may
// take, else waited for, with the run's events looked at every PumpInterval.
GroupCheckAhead::Results& GroupCheckAhead::WaitFor(std::size_t index) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!results_[index].done) {
        if (MayStartNext()) {
            CheckNextOnRunThread(lock);
            continue;
        }
        awaited_ = index;
        resultDone_.wait_for(lock, PumpInterval);
        awaited_ = SIZE_MAX;
        if (results_[index].done) break;
        lock.unlock();
        PumpRunEvents();
        lock.lock();
    }
    return results_[index];
}

void GroupCheckAhead::PumpRunEvents() {
    if (pump_ != nullptr) pump_->processPending();
    if (run_.GroupStop && !stop_) RequestStop();
}

// Leaves in the run's state what SingleFileCommands::ChkStruDBF leaves: a file that could not be
// opened keeps the previous file's counters.
void GroupCheckAhead::ChkStruDBF(const std::string& path) {
    const std::size_t index = asked_;
    if (index >= tables_.size() || tables_[index] != path)
        throw std::logic_error("group run: tables asked for out of their order");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++asked_;
    }
    windowMoved_.notify_all();
    current_ = &WaitFor(index);
    const Results& r = *current_;
    if (r.structureFailure) std::rethrow_exception(r.structureFailure);
    run_.GrpFatal = false;
    run_.CurDbfPath = path;
    run_.GrpNotOpened = !r.structureOpened;
    if (!r.structureOpened) return;
    run_.GrpHdrErr = r.headerErrors;
    run_.GrpHdrWarn = r.headerWarnings;
    run_.GrpFatal = r.headerFatal;
    run_.GrpIssue = r.issue;
    if (!r.headerFatal) run_.GrpRecCnt = r.records;
}

// Leaves what SingleFileCommands::ChkDataDBF leaves.
void GroupCheckAhead::ChkDataDBF(const std::string& path) {
    if (current_ == nullptr || !current_->dataRan)
        throw std::logic_error("group run: a data check the structure check did not lead to");
    const Results& r = *current_;
    if (r.dataFailure) std::rethrow_exception(r.dataFailure);
    run_.CurDbfPath = path;
    run_.GrpNotOpened = !r.dataOpened;
    if (r.dataOpened) run_.GrpDataErr = r.dataErrors;
    run_.GrpReadFailed = r.dataReadFailed;
}

void GroupCheckAhead::StartRDBF(const std::string& /*path*/) {
    throw std::logic_error("group run: a repair never runs ahead");
}

void GroupCheckAhead::StopGroup() {
    run_.GroupStop = true;
    RequestStop();
}

void GroupCheckAhead::RequestStop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    windowMoved_.notify_all();
    resultDone_.notify_all();
}

std::vector<std::string> GroupCheckAhead::TakeLogFailures() {
    std::vector<std::string> failures;
    if (current_ != nullptr) failures.swap(current_->logFailures);
    return failures;
}

}  // namespace tabrelo
