#pragma once
#include <string>

namespace tabrelo {

class StatusBar {
public:
    virtual ~StatusBar() = default;
    virtual void setPanelText(int index, const std::string& text) = 0;
    virtual std::string panelText(int index) const = 0;
};

}  // namespace tabrelo
