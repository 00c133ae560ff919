#pragma once
// The field-list combo box as a vector of items and a selected index.
#include <string>
#include <vector>

#include "platform/ChoiceList.h"

namespace tabrelo {

class MemoryChoiceList : public ChoiceList {
public:
    int selectedIndex() const override { return selected_; }
    // Like a combo box: an index outside the items selects nothing.
    void setSelectedIndex(int index) override {
        selected_ = (index >= 0 && index < itemCount()) ? index : -1;
    }
    void clearItems() override {
        items_.clear();
        selected_ = -1;
    }
    void addItem(const std::string& item) override { items_.push_back(item); }
    int itemCount() const override { return static_cast<int>(items_.size()); }

    const std::vector<std::string>& items() const { return items_; }

private:
    std::vector<std::string> items_;
    int selected_ = -1;
};

}  // namespace tabrelo
