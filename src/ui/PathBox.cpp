/*
 * Makes read-only path boxes whose trailing browse action can be found again by object name, the
 * box's name plus "Button". A BrowseKeys filter, parented to the box, turns Return, Enter and F4
 * into a trigger of that action only while the action is enabled, so SetBrowseEnabled switches the
 * button and its keys together.
 */
#include "ui/PathBox.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

namespace tabrelo {

namespace {

class BrowseKeys final : public QObject {
public:
    BrowseKeys(QLineEdit& box, QAction& browse) : QObject(&box), browse_(&browse) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F4) &&
                browse_->isEnabled()) {
                browse_->trigger();
                // Consumed, so the key goes neither to the box nor any further up.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction* browse_;
};

}  // namespace

QLineEdit* MakePathBox(QWidget* parent, const char* control, std::function<void()> onBrowse) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(control);
    box->setReadOnly(true);
    QAction* browse =
        box->addAction(parent->style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    browse->setObjectName(QString(control) + "Button");
    browse->setToolTip("Browse...");
    QObject::connect(browse, &QAction::triggered, box, std::move(onBrowse));
    box->installEventFilter(new BrowseKeys(*box, *browse));
    return box;
}

// findChild searches all descendants; a box made some other way gives nullptr, which
// SetBrowseEnabled ignores.
QAction* BrowseAction(const QLineEdit& box) { return box.findChild<QAction*>(box.objectName() + "Button"); }

void SetBrowseEnabled(const QLineEdit& box, bool enabled) {
    if (QAction* browse = BrowseAction(box); browse != nullptr) browse->setEnabled(enabled);
}

}  // namespace tabrelo
