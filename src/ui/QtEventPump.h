#pragma once
// Pending window events during a long pass: how the stop button reaches the engine.
#include "platform/EventPump.h"

namespace tabrelo {

class QtEventPump final : public EventPump {
public:
    void processPending() override;
};

}  // namespace tabrelo
