/*
 * Adds 8-bit items, each byte shown as one Latin-1 character.
 */
#include "ui/QtChoiceList.h"

namespace tabrelo {

void QtChoiceList::addItem(const std::string& item) {
    QComboBox::addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
}

}  // namespace tabrelo
