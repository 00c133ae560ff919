#include "ui/WheelGuard.h"

#include <QEvent>
#include <QWidget>

namespace tabrelo {

namespace {

class WheelGuard final : public QObject {
public:
    explicit WheelGuard(QWidget& control) : QObject(&control), control_(&control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && !control_->hasFocus()) {
            event->ignore();  // on to the parent, which may scroll
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* control_;
};

}  // namespace

void IgnoreWheelUnlessFocused(QWidget& control) {
    // A click or Tab gives the focus; the wheel alone never does.
    control.setFocusPolicy(Qt::StrongFocus);
    control.installEventFilter(new WheelGuard(control));
}

}  // namespace tabrelo
