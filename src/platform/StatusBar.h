#pragma once
#include <string>

namespace tabrelo {

// The panels of a status bar by index: the computer, the user and the clock the window keeps up to
// date; the record count, the start, the elapsed time, the current record (in a group run the
// current file) and the state that a pass writes.
namespace StatusPanel {
inline constexpr int Computer = 0, User = 1, Clock = 2, Total = 3, Start = 4, Elapsed = 5, Current = 6,
                     State = 8;
}  // namespace StatusPanel

class StatusBar {
public:
    virtual ~StatusBar() = default;
    virtual void setPanelText(int index, const std::string& text) = 0;
    virtual std::string panelText(int index) const = 0;
};

}  // namespace tabrelo
