#pragma once
#include <cstdint>

namespace tabrelo {

// Navy and Green are the bar colours the commands give the data check and the repair.
enum class ProgressColour { Normal, Busy, Done, Stopped, Navy, Green };

class ProgressBar {
public:
    virtual ~ProgressBar() = default;
    virtual void setTotal(std::int64_t total) = 0;
    virtual void setPosition(std::int64_t position) = 0;
    virtual void setColour(ProgressColour colour) = 0;
};

}  // namespace tabrelo
