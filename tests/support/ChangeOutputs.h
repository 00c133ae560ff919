#pragma once
// Changes some of an engine's attached outputs and keeps the others as they are.
#include <functional>

#include "engine/Engine.h"

namespace tabrelo {

inline void ChangeOutputs(Engine& e, const std::function<void(EngineOutputs&)>& change) {
    EngineOutputs outputs = e.Outputs();
    change(outputs);
    e.AttachOutputs(outputs);
}

}  // namespace tabrelo
