#pragma once
// A caption bound to its control: the caption is the control's buddy (its mnemonic moves the focus
// there), a click on the caption acts on the control (a toggle is clicked, any other control takes
// the focus) and the caption's words are the control's accessible name.
class QLabel;
class QWidget;
class QString;

namespace tabrelo {

void BindCaption(QLabel& caption, QWidget& control);

// A caption's words as a screen reader should say them: no mnemonic marks, no line breaks, no
// trailing colon.
QString AccessibleCaption(const QString& caption);

}  // namespace tabrelo
