#pragma once
// Puts back what a command changed for its run, however the command ends: normally, refused half
// way, or by an exception out of a pass (a failed allocation, a report sink that throws). Without
// it an escaped exception leaves the engine with its file open, and every later command is refused
// until the program restarts.
//
// Steps run in the reverse order of registration, each on its own: a step that throws is passed
// over so the others still run.
#include <functional>
#include <vector>

namespace tabrelo {

class CommandScope {
public:
    CommandScope() = default;
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
    ~CommandScope();

    void onExit(std::function<void()> step);

private:
    std::vector<std::function<void()>> steps_;
};

}  // namespace tabrelo
