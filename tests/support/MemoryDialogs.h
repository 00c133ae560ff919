/*
 * Records each message box's title and text in call order instead of showing it, so a test can
 * read back what the program would have displayed.
 */
#pragma once
// Message boxes recorded instead of shown.
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace tabrelo {

class MemoryDialogs : public Dialogs {
public:
    struct Message {
        std::string title;
        std::string text;
    };

    void messageBox(const std::string& title, const std::string& text) override {
        messages_.push_back({title, text});
    }
    const std::vector<Message>& messages() const { return messages_; }

private:
    std::vector<Message> messages_;
};

}  // namespace tabrelo
