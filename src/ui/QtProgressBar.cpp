#include "ui/QtProgressBar.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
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
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The bar paints every pixel of itself, so a move repaints the bar alone, not the page behind it.
// Widget styles clear that mark when they polish a progress bar: it is set again after them.
bool QtProgressBar::event(QEvent* event) {
    const bool handled = QProgressBar::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return handled;
}

QSize QtProgressBar::sizeHint() const { return {QProgressBar::sizeHint().width(), BarHeight}; }

QSize QtProgressBar::minimumSizeHint() const { return {QProgressBar::minimumSizeHint().width(), BarHeight}; }

// Painted here rather than by the widget style: several styles ignore a chunk colour set through
// the palette, and a style sheet would have to be set anew for every colour, which re-lays out the
// whole page at the start and the end of every pass.
void QtProgressBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(140, 140, 140));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    const std::int64_t span = std::int64_t{maximum()} - minimum();
    const std::int64_t done = std::int64_t{value()} - minimum();
    const int filled =
        span > 0 ? static_cast<int>(std::clamp<std::int64_t>(done, 0, span) * inside.width() / span) : 0;
    const QRect chunk(inside.topLeft(), QSize(filled, inside.height()));
    painter.fillRect(QStyle::visualRect(layoutDirection(), inside, chunk), ColourOf(colour_));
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
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

}  // namespace tabrelo
