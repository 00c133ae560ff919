#pragma once
// The engine's message box as a QMessageBox over the main window.
#include "platform/Dialogs.h"

class QWidget;

namespace tabrelo {

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner) : owner_(owner) {}
    // Title and text are 8-bit and shown as Latin-1; an empty title gives the product name.
    void messageBox(const std::string& title, const std::string& text) override;

private:
    QWidget* owner_;
};

}  // namespace tabrelo
