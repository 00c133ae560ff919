#include "ui/QtStatusBar.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>

#include "platform/SystemNames.h"
#include "ui/ShownText.h"

namespace tabrelo {

namespace {

constexpr int ComputerPanel = StatusPanel::Computer;
constexpr int UserPanel = StatusPanel::User;
constexpr int ClockPanel = StatusPanel::Clock;

// Room for the widest date and time in the user's format, with the panel's frame and margins.
int ClockTextWidth(const QLabel& label, const UserDateFormat& format) {
    const DateTime widest{Date{2000, 12, 28}, 20, 58, 58, 0};
    const QString text =
        QString::fromLatin1(FormatDate(widest.date, format) + " " + FormatTime(widest, format));
    return label.fontMetrics().horizontalAdvance(text) + 2 * label.frameWidth() + 8;
}

// Holds one panel and gives it its own size; the panel's hints are the slot's.
class PanelSlot final : public QWidget {
public:
    PanelSlot(QLabel& panel, QWidget* parent) : QWidget(parent), panel_(panel) {
        panel_.setParent(this);
        setMinimumSize(panel_.minimumSize());
        setFixedHeight(panel_.height());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return panel_.sizeHint(); }
    QSize minimumSizeHint() const override { return panel_.minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent* /*event*/) override { panel_.setGeometry(rect()); }

private:
    QLabel& panel_;
};

}  // namespace

QtStatusBar::QtStatusBar(const std::vector<int>& widths, const UserDateFormat& format, QWidget* parent,
                         SteadyClock clock)
    : QStatusBar(parent),
      throttle_(std::make_unique<PaintThrottle>(
          *this, [this] { showStoredTexts(); }, RepaintInterval, std::move(clock))),
      format_(format) {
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
        // A new text in a label whose size may change sends its layouts round again, and that
        // re-lays out and repaints the whole page, up to the tab widget. So a panel has a fixed
        // size (it changes only when it grows), and the last one, which must follow the width of
        // the row, sits in a slot that sizes it without a layout: a text repaints the panel alone.
        label->ensurePolished();
        label->setFixedHeight(label->sizeHint().height());
        if (last) {
            label->setMinimumWidth(width);
            addWidget(new PanelSlot(*label, this), 1);
        } else {
            label->setFixedWidth(width);
            addWidget(label, 0);
        }
        panels_.push_back(label);
    }
    stored_.resize(panels_.size());
    if (panels_.size() > UserPanel) {
        stored_[ComputerPanel] = QString::fromStdString(ComputerName());
        stored_[UserPanel] = QString::fromStdString(UserName());
        showStoredTexts();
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
    stored_[ClockPanel] = QString::fromLatin1(FormatDate(now.date, format_) + " " + FormatTime(now, format_));
    showOnPanel(ClockPanel, stored_[ClockPanel]);
}

QLabel* QtStatusBar::panel(int index) const {
    if (index < 0 || index >= panelCount()) return nullptr;
    return panels_[static_cast<std::size_t>(index)];
}

void QtStatusBar::setPanelText(int index, const std::string& text) {
    if (panel(index) == nullptr) return;
    stored_[static_cast<std::size_t>(index)] = ShownText(text);
    throttle_->request();
}

std::string QtStatusBar::panelText(int index) const {
    if (panel(index) == nullptr) return {};
    return stored_[static_cast<std::size_t>(index)].toUtf8().toStdString();
}

void QtStatusBar::showStoredTexts() {
    for (std::size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i]->text() != stored_[i]) showOnPanel(i, stored_[i]);
}

// A pass panel too narrow for its text grows to it, so "Total:3000000" is read whole, up to a
// limit: a panel never makes the window wider than a small screen. The last panel, which takes the
// rest of the row, keeps its width however long its text (a table's path, say). Computer and user
// names may be of any length: they keep their widths. Every panel's whole text is its hint.
void QtStatusBar::showOnPanel(std::size_t index, const QString& text) {
    QLabel* label = panels_[index];
    label->setText(text);
    label->setToolTip(text);
    if (index < static_cast<std::size_t>(ClockPanel) || index + 1 == panels_.size()) return;
    const int needed =
        std::min(MaxPanelWidth, label->fontMetrics().horizontalAdvance(text) + 2 * label->frameWidth() + 8);
    if (needed > label->minimumWidth()) label->setFixedWidth(needed);
}

}  // namespace tabrelo
