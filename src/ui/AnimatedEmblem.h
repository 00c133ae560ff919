#pragma once
// A small picture drawn by the program that moves while it is on screen: a table whose rows are
// checked one after another, or a turning dial. It runs only while shown, so a window that is
// created but never shown costs nothing.
#include <QWidget>

class QVariantAnimation;

namespace tabrelo {

class AnimatedEmblem : public QWidget {
    Q_OBJECT
public:
    enum class Kind { CheckedRows, Dial };

    AnimatedEmblem(Kind kind, int side, QWidget* parent = nullptr);

    bool isRunning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintCheckedRows(class QPainter& painter) const;
    void paintDial(class QPainter& painter) const;

    Kind kind_;
    double phase_ = 0.0;  // 0 to 1 over one round
    QVariantAnimation* animation_;
};

}  // namespace tabrelo
