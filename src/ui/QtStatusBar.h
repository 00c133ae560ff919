#pragma once
// The status bar of a page: label panels of given widths. Panels 0 to 2 show the computer name,
// the user name and the date and time, which the bar keeps up to date itself; the passes write the
// others, thousands of times a second, so a text is stored at once and shown at most about 25 times
// a second. A panel grows (and never shrinks back) when a text needs more room than its width, up
// to `MaxPanelWidth`; the last panel keeps its width.
#include <QStatusBar>
#include <memory>
#include <vector>

#include "platform/DateTime.h"
#include "platform/StatusBar.h"
#include "ui/PaintThrottle.h"

class QLabel;
class QTimer;

namespace tabrelo {

inline constexpr int MaxPanelWidth = 200;

class QtStatusBar final : public QStatusBar, public StatusBar {
    Q_OBJECT

public:
    // Panel widths in pixels, left to right; the last panel also takes whatever room is left.
    QtStatusBar(const std::vector<int>& widths, const UserDateFormat& format, QWidget* parent = nullptr,
                SteadyClock clock = RealSteadyClock());

    // Texts are 8-bit and shown as Latin-1; an index without a panel is ignored.
    void setPanelText(int index, const std::string& text) override;
    // The text last stored, shown or not yet.
    std::string panelText(int index) const override;
    int panelCount() const { return static_cast<int>(panels_.size()); }
    QLabel* panel(int index) const;
    // Shows the stored texts now.
    void showStoredTexts();

private:
    void showClock();
    void showOnPanel(std::size_t index, const QString& text);

    std::vector<QLabel*> panels_;
    std::vector<QString> stored_;
    std::unique_ptr<PaintThrottle> throttle_;
    UserDateFormat format_;
    QTimer* clock_ = nullptr;
};

}  // namespace tabrelo
