#include "ui/PathBox.h"

#include <QAction>
#include <QStyle>

namespace tabrelo {

QLineEdit* MakePathBox(QWidget* parent, const char* control, std::function<void()> onBrowse) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(control);
    QAction* browse =
        box->addAction(parent->style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    browse->setObjectName(QString(control) + "Button");
    QObject::connect(browse, &QAction::triggered, box, std::move(onBrowse));
    return box;
}

}  // namespace tabrelo
