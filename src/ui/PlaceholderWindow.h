#pragma once
// A small borderless window for pages still to come: "Report:" and "Options:" beside two moving
// pictures, and a "Cancel" button (also Escape) that closes it. The program creates it at start-up
// and nothing shows it yet.
#include <QDialog>

namespace tabrelo {

class PlaceholderWindow : public QDialog {
    Q_OBJECT
public:
    explicit PlaceholderWindow(QWidget* parent = nullptr);

    void fcShapeBtn1Click();

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tabrelo
