#pragma once
#include <string>

namespace tabrelo {

// The field-list combo box.
class ChoiceList {
public:
    virtual ~ChoiceList() = default;
    virtual int selectedIndex() const = 0;  // -1 when nothing is selected
    virtual void setSelectedIndex(int index) = 0;
    virtual void clearItems() = 0;
    virtual void addItem(const std::string& item) = 0;
    virtual int itemCount() const = 0;
};

}  // namespace tabrelo
