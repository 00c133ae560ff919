/*
 * Shows an engine message as a Qt warning box over the owner, with the product name used when the
 * title is empty.
 */
#include "ui/QtDialogs.h"

#include <QMessageBox>

#include "ui/ShownText.h"

namespace tabrelo {

void QtDialogs::messageBox(const std::string& title, const std::string& text) {
    const QString caption = title.empty() ? QStringLiteral("Tabrelo") : QString::fromLatin1(title.c_str());
    QMessageBox::warning(owner_, caption, ShownText(text));
}

}  // namespace tabrelo
