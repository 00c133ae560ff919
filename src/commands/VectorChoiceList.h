/*
 * Keeps the items in a vector and the selection as an index, where -1 means nothing is selected.
 */
#pragma once
// A choice list without a widget: the recoding-field list of tabrelo-cli.
#include <string>
#include <vector>

#include "platform/ChoiceList.h"

namespace tabrelo {

class VectorChoiceList final : public ChoiceList {
public:
    int selectedIndex() const override { return selected_; }
    // An index outside 0 to itemCount()-1 clears the selection; for example, with three items,
    // index 3 gives -1.
    void setSelectedIndex(int index) override { selected_ = index >= 0 && index < itemCount() ? index : -1; }
    void clearItems() override {
        items_.clear();
        selected_ = -1;
    }
    // Adding an item leaves the current selection as it is.
    void addItem(const std::string& item) override { items_.push_back(item); }
    int itemCount() const override { return static_cast<int>(items_.size()); }
    const std::vector<std::string>& Items() const { return items_; }

private:
    std::vector<std::string> items_;
    int selected_ = -1;
};

}  // namespace tabrelo
