#include "cli/StopSignal.h"

#include <csignal>

namespace tabrelo {

namespace {

volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void OnInterrupt(int) {
    stopSignalled = 1;
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void InstallStopSignal() { std::signal(SIGINT, OnInterrupt); }

bool StopSignalled() { return stopSignalled != 0; }

void ClearStopSignal() { stopSignalled = 0; }

void StopSignalPump::processPending() {
    if (!StopSignalled()) return;
    ClearStopSignal();
    if (pressStop_) pressStop_();
}

}  // namespace tabrelo
