#include "cli/StopSignal.h"

#include <atomic>

namespace tabrelo {

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> stopSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void MarkStopSignalled() { stopSignalled.store(true); }

bool StopSignalled() { return stopSignalled.load(); }

void ClearStopSignal() { stopSignalled.store(false); }

void StopSignalPump::processPending() {
    if (!StopSignalled()) return;
    ClearStopSignal();
    if (pressStop_) pressStop_();
}

}  // namespace tabrelo
