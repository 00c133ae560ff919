/*
 * Builds the About dialog. ReadAboutContent gathers the version text, a help page beside the
 * executable and the contact addresses from the settings file. AboutWindow lays these out on a
 * gradient panel with clickable links that open through the given UrlOpener. A failed mail link
 * brings up a message through Dialogs. A click, double click or key on the window closes it, so
 * the link labels swallow their own mouse events and the close button takes no keyboard focus.
 */
#include "ui/AboutWindow.h"

#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "commands/SettingsAccess.h"
#include "platform/Dialogs.h"
#include "ui/AnimatedEmblem.h"

namespace tabrelo {

namespace {

constexpr int WindowWidth = 339;
constexpr int WindowHeight = 237;

// The settings bytes are decoded as Latin-1 and trimmed, so a value of blanks becomes empty.
QString FromSettings(const std::string& text) { return QString::fromLatin1(text.c_str()).trimmed(); }

// A caption that acts on a click of the left button and keeps the click from the window beneath.
class LinkLabel final : public QLabel {
public:
    LinkLabel(const QString& caption, std::function<void()> onClick, QWidget* parent)
        : QLabel(caption, parent), onClick_(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(
            "QLabel { color: #ffe08a; text-decoration: underline; }"
            "QLabel:disabled { color: #c8d4ea; text-decoration: none; }");
    }

protected:
    // Accepting the press keeps it from reaching the dialog, whose mouse handlers close it.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        // The action fires only when the left button is released inside the label, so dragging off
        // the label cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
    }

private:
    std::function<void()> onClick_;
};

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The circle is inset by one pixel so that the 1.5-pixel white rim is not clipped. For example,
// side 24 draws a 22×22 ellipse at (1,1).
QPixmap RoundBadge(int side, const QColor& fill) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    return pixmap;
}

// A green badge with a white tick: "done, close".
QIcon CloseButtonIcon(int side) {
    QPixmap pixmap = RoundBadge(side, QColor(0, 140, 60));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen width and points scale with side; at 24 the stroke is about 2.7 pixels and the tick
    // runs from (6.7, 12.5) through (10.6, 16.3) to (17.3, 8.2).
    painter.setPen(QPen(Qt::white, side / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(side * 0.28, side * 0.52), QPointF(side * 0.44, side * 0.68),
                                    QPointF(side * 0.72, side * 0.34)}));
    return QIcon(pixmap);
}

}  // namespace

AboutContent ReadAboutContent(const std::string& versionText, const std::string& exeDir,
                              const std::string& iniPath) {
    AboutContent content;
    content.versionText = QString::fromStdString(versionText);
    // exeDir is joined without a separator, so it must end in one; decodeName converts from the
    // local 8-bit encoding.
    content.homePage =
        QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(exeDir + "Tabrelo.html")));
    content.shownMail = FromSettings(GetValoareIni(iniPath, AboutSection, ShownMailKey));
    content.supportMail = FromSettings(GetValoareIni(iniPath, AboutSection, SupportMailKey));
    // Each address fills in for the other when it is empty. When both are empty the mail row is
    // hidden.
    if (content.supportMail.isEmpty()) content.supportMail = content.shownMail;
    if (content.shownMail.isEmpty()) content.shownMail = content.supportMail;
    return content;
}

// The address goes in unescaped, followed by an empty subject.
QUrl MailToUrl(const QString& address) { return QUrl("mailto:" + address + "?subject=", QUrl::TolerantMode); }

QIcon AboutButtonIcon(int side) {
    QPixmap pixmap = RoundBadge(side, QColor(255, 255, 255, 60));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Every part is sized from stroke, 0.14 of the side; at side 20, stroke is 2.8 and the dot's
    // radius is 1.68.
    const double stroke = side * 0.14;
    painter.drawEllipse(QPointF(side / 2.0, side * 0.28), stroke * 0.6, stroke * 0.6);
    painter.drawRoundedRect(QRectF(side / 2.0 - stroke / 2, side * 0.42, stroke, side * 0.36), 1.5, 1.5);
    return QIcon(pixmap);
}

AboutWindow::AboutWindow(const AboutContent& content, UrlOpener opener, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      content_(content),
      opener_(std::move(opener)),
      dialogs_(dialogs) {
    setObjectName("FormOpt");
    setWindowTitle("About  Tabrelo ");
    setFixedSize(WindowWidth, WindowHeight);
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the gradient panel fill the whole fixed-size window.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makePanel());
}

QWidget* AboutWindow::makePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName("RzPanel1");
    panel->setAttribute(Qt::WA_StyledBackground);
    // The background rule is scoped to the panel's object name, so child widgets do not repeat the
    // gradient; every label inside is white on transparent.
    panel->setStyleSheet(
        "#RzPanel1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0b3d91, stop:1 #4f8fd8); }"
        "QLabel { color: white; background: transparent; }");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 12, 12, 10);
    column->setSpacing(8);
    column->addWidget(makeTitleRow(panel));
    auto* description = NamedLabel("Description", "Checks and repairs dBASE-family table files.", panel);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addWidget(makeFacts(panel));
    // The stretch pushes the close button to the bottom edge.
    column->addStretch(1);

    auto* close = new QToolButton(panel);
    close->setObjectName("RzBitBtn1");
    close->setIcon(CloseButtonIcon(24));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    close->setToolTip("Close");
    // Keys go to the window, which closes on any key.
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, &AboutWindow::close);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    column->addLayout(bottom);
    return panel;
}

QWidget* AboutWindow::makeTitleRow(QWidget* panel) {
    auto* row = new QWidget(panel);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* animation = new AnimatedEmblem(AnimatedEmblem::Kind::CheckedRows, 44, row);
    animation->setObjectName("RxGIFAnimator1");
    layout->addWidget(animation);
    auto* name = NamedLabel("fcLabel1", "Tabrelo ", row);
    QFont big = name->font();
    big.setPointSize(22);
    big.setBold(true);
    name->setFont(big);
    // The effect is parented to the label, so it is destroyed with it.
    auto* shadow = new QGraphicsDropShadowEffect(name);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(3);
    shadow->setColor(QColor(0, 0, 0, 140));
    name->setGraphicsEffect(shadow);
    layout->addWidget(name);
    layout->addStretch(1);
    return row;
}

QWidget* AboutWindow::makeFacts(QWidget* panel) {
    auto* facts = new QWidget(panel);
    auto* grid = new QGridLayout(facts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    grid->addWidget(NamedLabel("fcLabel2", "Version", facts), 0, 0);
    grid->addWidget(NamedLabel("Label_Ver", content_.versionText, facts), 0, 1);
    grid->addWidget(NamedLabel("fcLabel4", "Web site:", facts), 1, 0);
    auto* home = new LinkLabel(
        "Home", [this] { RzURLLabel1Click(); }, facts);
    home->setObjectName("RzURLLabel1");
    home->setToolTip(content_.homePage.toDisplayString());
    grid->addWidget(home, 1, 1);
    auto* mailCaption = NamedLabel("fcLabel8", "E-mail:", facts);
    grid->addWidget(mailCaption, 2, 0);
    const bool hasAddress = !content_.shownMail.isEmpty();
    auto* mail = new LinkLabel(
        content_.shownMail, [this] { RzURLLabel2Click(); }, facts);
    mail->setObjectName("RzURLLabel2");
    // Without an address in the settings file there is nobody to write to: no link is shown.
    mail->setEnabled(hasAddress);
    mail->setVisible(hasAddress);
    // The caption is hidden along with the link, so the third grid row shows nothing.
    mailCaption->setVisible(hasAddress);
    grid->addWidget(mail, 2, 1);
    // AlignTop keeps the caption level with the first line when a long path wraps.
    grid->addWidget(NamedLabel("fcLabelSettings", "Settings:", facts), 3, 0, Qt::AlignTop);
    auto* settings = NamedLabel("Label_Settings", content_.settingsFile, facts);
    settings->setWordWrap(true);
    settings->setToolTip(content_.settingsFile);
    QFont small = settings->font();
    // The path is shown at 85 % of the label's point size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    settings->setFont(small);
    grid->addWidget(settings, 3, 1);
    // Column 1 takes all spare width, so the path wraps only at the window's edge.
    grid->setColumnStretch(1, 1);
    return facts;
}

// Like the help buttons: a page that cannot be opened leaves everything as it was.
void AboutWindow::RzURLLabel1Click() { static_cast<void>(opener_(content_.homePage)); }

void AboutWindow::RzURLLabel2Click() {
    // The menu cannot reach this with no address, since the label is hidden; the check still keeps
    // an empty mailto from being opened.
    if (content_.supportMail.isEmpty()) return;
    if (!opener_(MailToUrl(content_.supportMail))) dialogs_.messageBox("", "Auto method failed.");
}

// Clicks on the link labels are accepted by those labels and never get here.
void AboutWindow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    close();
}

void AboutWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    close();
}

// Any key closes the window; a modifier on its own is not a key press yet.
void AboutWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
            // Modifiers go to QDialog's own handling. Every other key, Escape included, is
            // accepted and closes the window directly.
            QDialog::keyPressEvent(event);
            return;
        default:
            event->accept();
            close();
    }
}

}  // namespace tabrelo
