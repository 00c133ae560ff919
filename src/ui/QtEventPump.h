#pragma once
// Pending window events during a long pass: how the stop button reaches the engine. A pass asks
// every hundred records; running the event loop that often costs more than the pass itself, so the
// loop runs at most once per interval (about 20 ms: a click is still taken at once to the eye).
#include <chrono>

#include "platform/EventPump.h"
#include "ui/PaintThrottle.h"

namespace tabrelo {

inline constexpr std::chrono::milliseconds PumpInterval{20};

class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(SteadyClock clock = RealSteadyClock()) : clock_(std::move(clock)) {}
    void processPending() override;
    // How often the event loop really ran.
    long long runs() const { return runs_; }

private:
    SteadyClock clock_;
    std::chrono::steady_clock::time_point lastRun_{};
    long long runs_ = 0;
};

}  // namespace tabrelo
