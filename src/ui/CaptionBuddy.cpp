/*
 * Binds a caption label to its control: the label becomes the buddy, the control's accessible name
 * is the caption's words with the marks removed, and an event filter owned by the label turns a
 * left click on it into an action on the control.
 */
#include "ui/CaptionBuddy.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>

namespace tabrelo {

namespace {

class CaptionClick final : public QObject {
public:
    // Parenting the filter to the caption deletes it with the caption; the control is held only by
    // a raw pointer.
    CaptionClick(QLabel& caption, QWidget& control) : QObject(&caption), control_(&control) {}

protected:
    // Only a left-button release is taken. On a disabled control it is swallowed with no effect. A
    // checkable button is clicked, which emits its clicked signal, and then the control gets the
    // focus.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return QObject::eventFilter(watched, event);
        if (!control_->isEnabled()) return true;
        if (auto* toggle = qobject_cast<QAbstractButton*>(control_);
            toggle != nullptr && toggle->isCheckable())
            toggle->click();
        control_->setFocus(Qt::MouseFocusReason);
        return true;
    }

private:
    QWidget* control_;
};

}  // namespace

QString AccessibleCaption(const QString& caption) {
    QString words = caption;
    // "&&" stands for a literal ampersand, so it is parked as \x01 while the single mnemonic marks
    // are removed. For example, "&Path && file:" becomes "Path & file".
    words.replace("&&", "\x01");
    words.remove('&');
    words.replace("\x01", "&");
    // simplified() turns line breaks and runs of spaces into single spaces.
    words = words.simplified();
    while (words.endsWith(':') || words.endsWith('.')) words.chop(1);
    // The final trim removes a space that chopping can expose: "List :" becomes "List " and then
    // "List".
    return words.trimmed();
}

void BindCaption(QLabel& caption, QWidget& control) {
    caption.setBuddy(&control);
    control.setAccessibleName(AccessibleCaption(caption.text()));
    caption.installEventFilter(new CaptionClick(caption, control));
}

}  // namespace tabrelo
