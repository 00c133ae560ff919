#pragma once
// The progress bar of a page. Totals and positions are 64-bit in the passes and int in the widget;
// both are clamped, and a total of 0 shows an empty bar rather than the widget's busy animation.
#include <QProgressBar>

#include "platform/ProgressBar.h"

namespace tabrelo {

class QtProgressBar final : public QProgressBar, public ProgressBar {
    Q_OBJECT

public:
    explicit QtProgressBar(QWidget* parent = nullptr);

    void setTotal(std::int64_t total) override;
    void setPosition(std::int64_t position) override;
    void setColour(ProgressColour colour) override;

    ProgressColour colour() const { return colour_; }
    static QColor ColourOf(ProgressColour colour);

private:
    ProgressColour colour_ = ProgressColour::Normal;
};

}  // namespace tabrelo
