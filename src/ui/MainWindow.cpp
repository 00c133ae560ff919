#include "ui/MainWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tabrelo {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Tabrelo");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeBanner());

    pages_ = new QTabWidget(central);
    pages_->setObjectName("PageControl");
    // A doubled "&" in a tab caption shows as one "&".
    for (const char* caption : {"Check && Repair", "Options", "Group DBF"}) {
        auto* page = new QWidget(pages_);
        pages_->addTab(page, caption);
    }
    pages_->widget(0)->setObjectName("TabSheet1");
    pages_->widget(1)->setObjectName("TabSheet2");
    pages_->widget(2)->setObjectName("TabSheet3");
    layout->addWidget(pages_, 1);
    setCentralWidget(central);
    resize(980, 680);
}

QWidget* MainWindow::makeBanner() {
    auto* banner = new QWidget(this);
    banner->setObjectName("Banner");
    banner->setFixedHeight(49);
    banner->setAutoFillBackground(true);
    banner->setStyleSheet(
        "#Banner { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0b3d91, stop:1 #4f8fd8); }"
        "QLabel { color: white; background: transparent; }");
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 0, 12, 0);
    auto* name = new QLabel("Tabrelo", banner);
    QFont big = name->font();
    big.setPointSize(20);
    big.setBold(true);
    name->setFont(big);
    row->addWidget(name);
    row->addStretch(1);
    row->addWidget(new QLabel("Tabrelo files", banner));
    return banner;
}

}  // namespace tabrelo
