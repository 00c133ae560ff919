/*
 * A first SIGINT sets the stop flag and restores the default action, so a second one ends the
 * program.
 */
#include <csignal>

#include "cli/StopSignal.h"

namespace tabrelo {

namespace {

extern "C" void OnInterrupt(int) {
    MarkStopSignalled();
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void InstallStopSignal() { std::signal(SIGINT, OnInterrupt); }

}  // namespace tabrelo
