/*
 * An abstract interface for showing the user a message under a title.
 */
#pragma once
#include <string>

namespace tabrelo {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void messageBox(const std::string& title, const std::string& text) = 0;
};

}  // namespace tabrelo
