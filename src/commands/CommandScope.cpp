#include "commands/CommandScope.h"

#include <utility>

namespace tabrelo {

CommandScope::~CommandScope() {
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
        try {
            (*step)();
        } catch (...) {
            // Restoring is best effort: the remaining steps matter more than this one's failure.
        }
    }
}

void CommandScope::onExit(std::function<void()> step) { steps_.push_back(std::move(step)); }

}  // namespace tabrelo
