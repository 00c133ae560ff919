#pragma once
// Choice boxes, number boxes and date pickers take the mouse wheel only when they have the focus:
// a page scrolled with the wheel must not change a setting it passes over. An unfocused control
// hands the wheel on to the scroll area around it.
class QWidget;

namespace tabrelo {

void IgnoreWheelUnlessFocused(QWidget& control);

}  // namespace tabrelo
