#pragma once
#include <cstdint>

namespace tabrelo {

enum class ProgressColour { Normal, Busy, Done, Stopped };

class ProgressBar {
public:
    virtual ~ProgressBar() = default;
    virtual void setTotal(std::int64_t total) = 0;
    virtual void setPosition(std::int64_t position) = 0;
    virtual void setColour(ProgressColour colour) = 0;
};

}  // namespace tabrelo
