#include "ui/QtProgressBar.h"

#include <algorithm>
#include <climits>

namespace tabrelo {

namespace {

int Clamped(std::int64_t value, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, high));
}

}  // namespace

QtProgressBar::QtProgressBar(QWidget* parent, SteadyClock clock)
    : QProgressBar(parent),
      throttle_(std::make_unique<PaintThrottle>(
          *this, [this] { showStoredValue(); }, RepaintInterval, std::move(clock))) {
    setRange(0, 1);
    setValue(0);
    // A percentage over a dark navy or green chunk cannot be read; the bar speaks for itself.
    setTextVisible(false);
    setColour(ProgressColour::Normal);
}

void QtProgressBar::setTotal(std::int64_t total) {
    total_ = total;
    position_ = 0;
    throttle_->request();
}

void QtProgressBar::setPosition(std::int64_t position) {
    position_ = position;
    throttle_->request();
}

void QtProgressBar::showStoredValue() {
    const int high = std::max(1, Clamped(total_, INT_MAX));
    if (maximum() != high) setRange(0, high);
    setValue(Clamped(position_, high));
}

QColor QtProgressBar::ColourOf(ProgressColour colour) {
    switch (colour) {
        case ProgressColour::Normal:
            return {51, 102, 204};
        case ProgressColour::Busy:
            return {0, 120, 215};
        case ProgressColour::Done:
            return {0, 128, 0};
        case ProgressColour::Stopped:
            return {192, 0, 0};
        case ProgressColour::Navy:
            return {0, 0, 128};
        case ProgressColour::Green:
            return {0, 128, 0};
    }
    return {51, 102, 204};
}

void QtProgressBar::setColour(ProgressColour colour) {
    colour_ = colour;
    // The chunk colour through a style sheet: palette roles are ignored by several widget styles.
    setStyleSheet(QString("QProgressBar { border: 1px solid #8c8c8c; border-radius: 2px; "
                          "background: white; min-height: 16px; }"
                          "QProgressBar::chunk { background-color: %1; }")
                      .arg(ColourOf(colour).name()));
}

}  // namespace tabrelo
