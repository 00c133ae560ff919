#include <QApplication>

#include "platform/FileSystem.h"
#include "ui/MainWindow.h"
#include "ui/PlaceholderWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tabrelo");
    tabrelo::MainWindow window(tabrelo::ExeFolder());
    // Made now for pages still to come; owned by the main window and not shown.
    new tabrelo::PlaceholderWindow(&window);
    window.show();
    return app.exec();
}
