/*
 * Draws one of two small looping pictures, a sheet of table rows ticked off one by one or a ring
 * with a turning arc. A looping QVariantAnimation runs from 0 to 1 and writes its value into
 * phase_, and each paint reads phase_ to decide what to draw. The animation starts on show and
 * stops on hide, so the painting only moves while the widget is on screen.
 */
#include "ui/AnimatedEmblem.h"

#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

namespace tabrelo {

namespace {

// One full round of the picture takes 2.4 seconds; the loop count of -1 below repeats it without
// end.
constexpr int RoundMilliseconds = 2400;
constexpr int TableRows = 4;

}  // namespace

AnimatedEmblem::AnimatedEmblem(Kind kind, int side, QWidget* parent)
    : QWidget(parent), kind_(kind), animation_(new QVariantAnimation(this)) {
    setFixedSize(side, side);
    // Only the shapes drawn are opaque, so the emblem sits on whatever background its parent has.
    setAttribute(Qt::WA_TranslucentBackground);
    // Clicks go to the window beneath, which may close on a click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(RoundMilliseconds);
    animation_->setLoopCount(-1);
    // Each new value is stored before update() is called, so the repaint it queues draws the
    // current phase.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        phase_ = value.toDouble();
        update();
    });
}

bool AnimatedEmblem::isRunning() const { return animation_->state() == QAbstractAnimation::Running; }

// Starting after the base handler and stopping before it keeps the animation running only between
// a show and a hide.
void AnimatedEmblem::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    animation_->start();
}

void AnimatedEmblem::hideEvent(QHideEvent* event) {
    animation_->stop();
    QWidget::hideEvent(event);
}

void AnimatedEmblem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (kind_ == Kind::CheckedRows)
        paintCheckedRows(painter);
    else
        paintDial(painter);
}

// A sheet with a heading and four rows; the row being checked glows and the rows before it carry
// a tick.
void AnimatedEmblem::paintCheckedRows(QPainter& painter) const {
    // The 2 pixel inset keeps the 1.5 pixel border pen inside the widget.
    const QRectF sheet = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(QColor(11, 61, 145), 1.5));
    painter.setBrush(QColor(250, 252, 255));
    painter.drawRoundedRect(sheet, 4, 4);
    // The sheet is split into five equal bands, one heading band and four rows; with a side of 32
    // the sheet is 28 high and each band 5.6.
    const double rowHeight = sheet.height() / (TableRows + 1);
    painter.fillRect(QRectF(sheet.left() + 1, sheet.top() + 1, sheet.width() - 2, rowHeight - 1),
                     QColor(79, 143, 216));
    // phase_ times four, truncated, picks the row: phase 0.6 gives 2.4, so row 2 glows and rows 0
    // and 1 are ticked. Phase 1.0 would give 4, so the min keeps the last row the current one.
    const int current = std::min(TableRows - 1, static_cast<int>(phase_ * TableRows));
    for (int row = 0; row < TableRows; ++row) {
        const QRectF line(sheet.left() + 3, sheet.top() + rowHeight * (row + 1) + 2, sheet.width() - 6,
                          rowHeight - 4);
        if (row == current) painter.fillRect(line, QColor(255, 214, 102));
        painter.setPen(QPen(QColor(120, 130, 150), 1));
        painter.drawLine(QPointF(line.left() + 2, line.center().y()),
                         QPointF(line.right() - rowHeight, line.center().y()));
        if (row < current) {
            painter.setPen(QPen(QColor(0, 140, 60), 2));
            const QPointF tip(line.right() - rowHeight * 0.55, line.bottom() - 1);
            painter.drawLine(QPointF(tip.x() - rowHeight * 0.3, tip.y() - rowHeight * 0.3), tip);
            painter.drawLine(tip, QPointF(tip.x() + rowHeight * 0.45, line.top() + 1));
        }
    }
}

// A ring with one bright arc turning round it.
void AnimatedEmblem::paintDial(QPainter& painter) const {
    const QRectF ring = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 4));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor(255, 214, 102), 4, Qt::SolidLine, Qt::RoundCap));
    constexpr int SixteenthsPerDegree = 16;
    // drawArc takes sixteenths of a degree, and negative angles turn clockwise. Phase 0.25 gives
    // -90 degrees, so the start is -1440. The cast comes before the multiply, so the arc moves in
    // whole degrees.
    const int start = static_cast<int>(-360.0 * phase_) * SixteenthsPerDegree;
    painter.drawArc(ring, start, 90 * SixteenthsPerDegree);
}

}  // namespace tabrelo
