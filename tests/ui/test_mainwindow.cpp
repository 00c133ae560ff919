#include <QTabWidget>
#include <QtTest>

#include "ui/MainWindow.h"

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsThreePagesWithTheirCaptions() {
        tabrelo::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTabWidget* pages = window.pages();
        QCOMPARE(pages->count(), 3);
        QCOMPARE(pages->tabText(0), QString("Check && Repair"));
        QCOMPARE(pages->tabText(1), QString("Options"));
        QCOMPARE(pages->tabText(2), QString("Group DBF"));
        QCOMPARE(window.windowTitle(), QString("Tabrelo"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
