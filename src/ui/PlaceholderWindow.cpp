/*
 * Builds a fixed-size frameless dialog on a three-row grid: two white captions, each with an
 * emblem right-aligned beside it, and a centred Cancel button. Cancel and Escape both close the
 * dialog through fcShapeBtn1Click. paintEvent draws the whole background, which shows through the
 * transparent captions.
 */
#include "ui/PlaceholderWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include "ui/AnimatedEmblem.h"

namespace tabrelo {

namespace {

constexpr int WindowWidth = 212;
constexpr int WindowHeight = 175;
constexpr int EmblemSide = 40;

QLabel* Caption(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Transparent, so the painted gradient shows behind the text; white bold text stays readable
    // on the blue.
    label->setStyleSheet("QLabel { color: white; font-weight: bold; background: transparent; }");
    return label;
}

AnimatedEmblem* Emblem(const char* name, AnimatedEmblem::Kind kind, QWidget* parent) {
    auto* emblem = new AnimatedEmblem(kind, EmblemSide, parent);
    emblem->setObjectName(name);
    return emblem;
}

}  // namespace

PlaceholderWindow::PlaceholderWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("FisaPrForm");
    setWindowTitle("Under Construction");
    setFixedSize(WindowWidth, WindowHeight);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 16, 18, 14);
    grid->setVerticalSpacing(10);
    grid->addWidget(Caption("fcLabel1", "Report:", this), 0, 0);
    grid->addWidget(Emblem("RxGIFAnimator1", AnimatedEmblem::Kind::CheckedRows, this), 0, 1, Qt::AlignRight);
    grid->addWidget(Caption("fcLabel2", "Options:", this), 1, 0);
    grid->addWidget(Emblem("RxGIFAnimator2", AnimatedEmblem::Kind::Dial, this), 1, 1, Qt::AlignRight);

    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("fcShapeBtn1");
    // Not an auto-default button, so Enter does not press Cancel.
    cancel->setAutoDefault(false);
    cancel->setStyleSheet(
        "QPushButton { color: white; background: #0b3d91; border: 1px solid white; border-radius: 11px;"
        " padding: 3px 18px; }"
        "QPushButton:pressed { background: #4f8fd8; }");
    connect(cancel, &QPushButton::clicked, this, &PlaceholderWindow::fcShapeBtn1Click);
    // Escape presses "Cancel" at once (a button's own shortcut would press it with a delay).
    new QShortcut(QKeySequence(Qt::Key_Escape), this, cancel, &QPushButton::click);
    // Row 2 spans both columns, so the button is centred under the captions and emblems.
    grid->addWidget(cancel, 2, 0, 1, 2, Qt::AlignHCenter);
}

void PlaceholderWindow::fcShapeBtn1Click() { close(); }

// The background: a gradient over the whole window with a faint ruling, like a sheet of a table.
void PlaceholderWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient runs diagonally from the top-left corner to the bottom-right corner.
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, QColor(11, 61, 145));
    gradient.setColorAt(1, QColor(79, 143, 216));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 28));
    constexpr int Ruling = 12;
    // A line every 12 pixels from y = 12; at the window height of 175 that gives 14 lines, the
    // last at 168.
    for (int y = Ruling; y < height(); y += Ruling) painter.drawLine(0, y, width(), y);
    painter.setPen(QColor(255, 255, 255, 120));
    // Shrunk by one pixel so the one-pixel frame stays inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace tabrelo
