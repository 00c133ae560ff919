#pragma once
// A status bar that keeps its panel texts in memory, and every text set, in order.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/StatusBar.h"

namespace tabrelo {

class MemoryStatusBar : public StatusBar {
public:
    void setPanelText(int index, const std::string& text) override {
        panels_[index] = text;
        history_.emplace_back(index, text);
    }
    // Empty for a panel never set.
    std::string panelText(int index) const override {
        auto it = panels_.find(index);
        return it == panels_.end() ? std::string() : it->second;
    }
    const std::vector<std::pair<int, std::string>>& history() const { return history_; }

private:
    std::map<int, std::string> panels_;
    std::vector<std::pair<int, std::string>> history_;
};

}  // namespace tabrelo
