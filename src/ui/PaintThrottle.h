#pragma once
// Coalesces the repaints of a widget that a long pass updates thousands of times a second: a value
// is stored at once, but shown at most once per interval. The first change after a quiet spell is
// shown at once; later ones wait for the interval to pass and are then shown together, so the last
// value always reaches the screen within one interval after the event loop runs again.
#include <QObject>
#include <chrono>
#include <functional>

class QTimer;

namespace tabrelo {

using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

// About 25 paints a second: smooth to the eye, cheap next to a pass of millions of records.
inline constexpr std::chrono::milliseconds RepaintInterval{40};

SteadyClock RealSteadyClock();

class PaintThrottle {
public:
    // `show` puts the stored value on the widget; `owner` parents the timer.
    PaintThrottle(QObject& owner, std::function<void()> show,
                  std::chrono::milliseconds interval = RepaintInterval,
                  SteadyClock clock = RealSteadyClock());
    // A value changed: shown now when the interval since the last showing has passed, else later.
    void request();
    // Shows a waiting value now.
    void flush();
    bool waiting() const { return waiting_; }

private:
    void showNow();

    std::function<void()> show_;
    std::chrono::milliseconds interval_;
    SteadyClock clock_;
    QTimer* timer_ = nullptr;
    std::chrono::steady_clock::time_point lastShown_{};
    bool waiting_ = false;
};

}  // namespace tabrelo
