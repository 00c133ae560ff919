#include "ui/QtStatusBar.h"

#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "platform/SystemNames.h"

namespace tabrelo {

namespace {

constexpr int ComputerPanel = 0;
constexpr int UserPanel = 1;
constexpr int ClockPanel = 2;

// Room for the widest date and time in the user's format, with the panel's frame and margins.
int ClockTextWidth(const QLabel& label, const UserDateFormat& format) {
    const DateTime widest{Date{2000, 12, 28}, 20, 58, 58, 0};
    const QString text =
        QString::fromLatin1(FormatDate(widest.date, format) + " " + FormatTime(widest, format));
    return label.fontMetrics().horizontalAdvance(text) + 2 * label.frameWidth() + 8;
}

}  // namespace

QtStatusBar::QtStatusBar(const std::vector<int>& widths, const UserDateFormat& format, QWidget* parent)
    : QStatusBar(parent), format_(format) {
    setSizeGripEnabled(false);
    // The panels are narrow by design; a slightly smaller face lets a date and time fit.
    QFont small = font();
    if (small.pointSize() > 8) small.setPointSize(small.pointSize() - 1);
    setFont(small);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        const bool last = i + 1 == widths.size();
        int width = widths[i];
        // The date and time must be readable whatever the font: the clock panel grows to its text.
        if (i == static_cast<std::size_t>(ClockPanel))
            width = std::max(width, ClockTextWidth(*label, format_));
        if (last) {
            label->setMinimumWidth(width);
        } else {
            label->setFixedWidth(width);
        }
        addWidget(label, last ? 1 : 0);
        panels_.push_back(label);
    }
    if (panels_.size() > UserPanel) {
        panels_[ComputerPanel]->setText(QString::fromStdString(ComputerName()));
        panels_[UserPanel]->setText(QString::fromStdString(UserName()));
        for (int i : {ComputerPanel, UserPanel}) panels_[i]->setToolTip(panels_[i]->text());
    }
    if (panels_.size() > ClockPanel) {
        clock_ = new QTimer(this);
        connect(clock_, &QTimer::timeout, this, [this] { showClock(); });
        clock_->start(1000);
        showClock();
    }
}

void QtStatusBar::showClock() {
    const DateTime now = LocalNow();
    const QString text = QString::fromLatin1(FormatDate(now.date, format_) + " " + FormatTime(now, format_));
    panels_[ClockPanel]->setText(text);
    panels_[ClockPanel]->setToolTip(text);
}

QLabel* QtStatusBar::panel(int index) const {
    if (index < 0 || index >= panelCount()) return nullptr;
    return panels_[static_cast<std::size_t>(index)];
}

void QtStatusBar::setPanelText(int index, const std::string& text) {
    QLabel* label = panel(index);
    if (label == nullptr) return;
    const QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    label->setText(shown);
    // A fixed-width panel may cut its text; the hint shows all of it.
    label->setToolTip(shown);
}

std::string QtStatusBar::panelText(int index) const {
    const QLabel* label = panel(index);
    return label == nullptr ? std::string() : label->text().toLatin1().toStdString();
}

}  // namespace tabrelo
