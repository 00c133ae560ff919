#pragma once
// An event pump that counts its calls and runs a callback with the call number (1 for the first
// call), so a test can press a stop button at the Nth pump.
#include <functional>
#include <utility>

#include "platform/EventPump.h"

namespace tabrelo {

class CallbackEventPump : public EventPump {
public:
    CallbackEventPump() = default;
    explicit CallbackEventPump(std::function<void(int)> onPump) : onPump_(std::move(onPump)) {}

    void processPending() override {
        ++calls_;
        if (onPump_) onPump_(calls_);
    }
    void setCallback(std::function<void(int)> onPump) { onPump_ = std::move(onPump); }
    int calls() const { return calls_; }

private:
    std::function<void(int)> onPump_;
    int calls_ = 0;
};

}  // namespace tabrelo
