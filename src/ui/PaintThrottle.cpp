/*
 * Limits how often a value is shown. request marks the value as waiting and either shows it at
 * once or arms a single-shot timer owned by `owner`, whose timeout calls flush. showNow stops that
 * timer and records the time, so a show that comes early cancels the later one.
 */
#include "ui/PaintThrottle.h"

#include <QTimer>

namespace tabrelo {

SteadyClock RealSteadyClock() {
    return [] { return std::chrono::steady_clock::now(); };
}

PaintThrottle::PaintThrottle(QObject& owner, std::function<void()> show, std::chrono::milliseconds interval,
                             SteadyClock clock)
    : show_(std::move(show)), interval_(interval), clock_(std::move(clock)), timer_(new QTimer(&owner)) {
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, &owner, [this] { flush(); });
}

void PaintThrottle::request() {
    waiting_ = true;
    const auto sinceShown = clock_() - lastShown_;
    if (sinceShown >= interval_) {
        showNow();
        return;
    }
    // A running timer is left as it is. duration_cast truncates: with a 40 ms interval and 14.6 ms
    // since the last showing, the timer gets 25 + 1 = 26 ms, so it never fires before the interval
    // ends.
    if (!timer_->isActive())
        timer_->start(std::chrono::duration_cast<std::chrono::milliseconds>(interval_ - sinceShown) +
                      std::chrono::milliseconds(1));
}

void PaintThrottle::flush() {
    if (waiting_) showNow();
}

void PaintThrottle::showNow() {
    timer_->stop();
    waiting_ = false;
    lastShown_ = clock_();
    show_();
}

}  // namespace tabrelo
