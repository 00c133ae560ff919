#pragma once
// The recoding-field list as a QComboBox; item texts are 8-bit and shown as Latin-1.
#include <QComboBox>

#include "platform/ChoiceList.h"

namespace tabrelo {

class QtChoiceList final : public QComboBox, public ChoiceList {
    Q_OBJECT

public:
    explicit QtChoiceList(QWidget* parent = nullptr) : QComboBox(parent) {}
    using QComboBox::addItem;

    int selectedIndex() const override { return currentIndex(); }
    // An index outside the items selects nothing, as with the combo box's own rule.
    void setSelectedIndex(int index) override { setCurrentIndex(index >= 0 && index < count() ? index : -1); }
    void clearItems() override { clear(); }
    void addItem(const std::string& item) override;
    int itemCount() const override { return count(); }
};

}  // namespace tabrelo
