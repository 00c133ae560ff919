#pragma once
// The status bar of the single-file page: nine fixed-width label panels. Panels 0 to 2 show the
// computer name, the user name and the date and time, which the bar keeps up to date itself; the
// data passes write panels 3 to 8.
#include <QStatusBar>
#include <vector>

#include "platform/DateTime.h"
#include "platform/StatusBar.h"

class QLabel;
class QTimer;

namespace tabrelo {

class QtStatusBar final : public QStatusBar, public StatusBar {
    Q_OBJECT

public:
    // Panel widths in pixels, left to right; the last panel also takes whatever room is left.
    QtStatusBar(const std::vector<int>& widths, const UserDateFormat& format, QWidget* parent = nullptr);

    // Texts are 8-bit and shown as Latin-1; an index without a panel is ignored.
    void setPanelText(int index, const std::string& text) override;
    std::string panelText(int index) const override;
    int panelCount() const { return static_cast<int>(panels_.size()); }
    QLabel* panel(int index) const;

private:
    void showClock();

    std::vector<QLabel*> panels_;
    UserDateFormat format_;
    QTimer* clock_ = nullptr;
};

}  // namespace tabrelo
