#include <QApplication>

#include "platform/FileSystem.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tabrelo");
    tabrelo::MainWindow window(tabrelo::ExeFolder());
    window.show();
    return app.exec();
}
