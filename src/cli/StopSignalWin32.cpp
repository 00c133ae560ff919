#include <windows.h>

#include <atomic>

#include "cli/StopSignal.h"

namespace tabrelo {

namespace {

std::atomic<bool> handledOnce{false};

// Runs on a thread of its own. The first Ctrl+C (or Ctrl+Break) is the stop button; a second one
// goes on to the default handler, which ends the program.
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (handledOnce.exchange(true)) return FALSE;
    MarkStopSignalled();
    return TRUE;
}

}  // namespace

void InstallStopSignal() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

}  // namespace tabrelo
