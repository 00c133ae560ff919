#pragma once
// Ctrl+C as the stop button of tabrelo-cli. The signal handler only sets a flag (the one thing a
// handler may safely do); the event pump, which the passes call between records and the group run
// between files, turns it into the stop button's click. A second Ctrl+C ends the program at once.
#include <functional>

#include "platform/EventPump.h"

namespace tabrelo {

void InstallStopSignal();
// What the handler does: safe to call from a signal handler or another thread.
void MarkStopSignalled();
bool StopSignalled();
void ClearStopSignal();

class StopSignalPump final : public EventPump {
public:
    explicit StopSignalPump(std::function<void()> pressStop) : pressStop_(std::move(pressStop)) {}
    void processPending() override;

private:
    std::function<void()> pressStop_;
};

}  // namespace tabrelo
