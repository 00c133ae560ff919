#pragma once
// A box showing a file or folder path with a browse button at its right end. The box is named
// `control` and its button `control` + "Button", so both can be found by name.
//
// The box is read-only: a path comes only through the browse dialog, which checks that the file or
// folder exists, so the box never shows a path the commands do not use. Its text can still be
// selected and copied, and Enter or F4 in the box opens the dialog for keyboard users.
#include <QLineEdit>
#include <functional>

class QAction;

namespace tabrelo {

QLineEdit* MakePathBox(QWidget* parent, const char* control, std::function<void()> onBrowse);

// The browse button of a box made by MakePathBox.
QAction* BrowseAction(const QLineEdit& box);

// The browse button (and its keys) on or off, e.g. while a pass runs; the text stays readable.
void SetBrowseEnabled(const QLineEdit& box, bool enabled);

}  // namespace tabrelo
