/*
 * Each setter both replaces the current value and appends it to a history vector. A test can
 * therefore check the final state through total(), position() and colour(), and the whole sequence
 * of calls through totals(), positions() and colours(). Before any call, the current values are 0,
 * 0 and Normal, and every history is empty.
 */
#pragma once
// A progress bar that records its total, position and colour, and every position and colour set.
#include <cstdint>
#include <vector>

#include "platform/ProgressBar.h"

namespace tabrelo {

class MemoryProgressBar : public ProgressBar {
public:
    void setTotal(std::int64_t total) override {
        total_ = total;
        totals_.push_back(total);
    }
    void setPosition(std::int64_t position) override {
        position_ = position;
        positions_.push_back(position);
    }
    void setColour(ProgressColour colour) override {
        colour_ = colour;
        colours_.push_back(colour);
    }

    std::int64_t total() const { return total_; }
    std::int64_t position() const { return position_; }
    ProgressColour colour() const { return colour_; }
    const std::vector<std::int64_t>& totals() const { return totals_; }
    const std::vector<std::int64_t>& positions() const { return positions_; }
    const std::vector<ProgressColour>& colours() const { return colours_; }

private:
    std::int64_t total_ = 0;
    std::int64_t position_ = 0;
    // Normal is only the starting value. It is never added to colours_, so colours() lists only
    // the colours that were set explicitly.
    ProgressColour colour_ = ProgressColour::Normal;
    std::vector<std::int64_t> totals_;
    std::vector<std::int64_t> positions_;
    std::vector<ProgressColour> colours_;
};

}  // namespace tabrelo
