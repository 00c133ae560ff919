#pragma once
// The main window: a banner strip above three pages. The pages are filled in as the command layer
// grows; the window itself holds no engine logic.
#include <QMainWindow>

class QTabWidget;

namespace tabrelo {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    QTabWidget* pages() const { return pages_; }

private:
    QWidget* makeBanner();
    QTabWidget* pages_ = nullptr;
};

}  // namespace tabrelo
