#pragma once

namespace tabrelo {

// Lets the user interface handle pending events during a long pass (this is how a stop
// button reaches the engine's stop flag).
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processPending() = 0;
};

}  // namespace tabrelo
