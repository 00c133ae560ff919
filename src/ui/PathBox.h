#pragma once
// A text box for a file or folder path with a browse button at its right end. The box is named
// `control` and its button `control` + "Button", so both can be found by name.
#include <QLineEdit>
#include <functional>

namespace tabrelo {

QLineEdit* MakePathBox(QWidget* parent, const char* control, std::function<void()> onBrowse);

}  // namespace tabrelo
