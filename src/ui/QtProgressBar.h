#pragma once
// The progress bar of a page. Totals and positions are 64-bit in the passes and int in the widget;
// both are clamped, and a total of 0 shows an empty bar rather than the widget's busy animation.
// A pass moves the bar every hundred records; each move is stored at once and shown at most about
// 25 times a second, since a shown move repaints the bar there and then. The bar draws itself:
// a white trough with a thin frame and a chunk in the pass's colour.
#include <QProgressBar>
#include <memory>

#include "platform/ProgressBar.h"
#include "ui/PaintThrottle.h"

namespace tabrelo {

class QtProgressBar final : public QProgressBar, public ProgressBar {
    Q_OBJECT

public:
    explicit QtProgressBar(QWidget* parent = nullptr, SteadyClock clock = RealSteadyClock());

    void setTotal(std::int64_t total) override;
    void setPosition(std::int64_t position) override;
    void setColour(ProgressColour colour) override;

    // What the pass last stored, shown or not yet.
    std::int64_t total() const { return total_; }
    std::int64_t position() const { return position_; }
    // Shows the stored total and position now.
    void showStoredValue();

    ProgressColour colour() const { return colour_; }
    static QColor ColourOf(ProgressColour colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int BarHeight = 24;

    ProgressColour colour_ = ProgressColour::Normal;
    std::int64_t total_ = 0;
    std::int64_t position_ = 0;
    std::unique_ptr<PaintThrottle> throttle_;
};

}  // namespace tabrelo
