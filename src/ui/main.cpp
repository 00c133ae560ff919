#include <QApplication>
#include <QFile>
#include <QIcon>
#include <cstdio>

#include "platform/FileSystem.h"
#include "platform/Version.h"
#include "settings/SettingsLocation.h"
#include "ui/MainWindow.h"
#include "ui/PlaceholderWindow.h"
#include "ui/WindowArguments.h"

namespace {

// The arguments Qt left, as the file system spells them.
std::vector<std::string> ProgramArguments() {
    std::vector<std::string> args;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) args.push_back(QFile::encodeName(all[i]).toStdString());
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tabrelo");
    QApplication::setApplicationVersion(QString::fromStdString(tabrelo::ProgramVersion()));
    // Matches the desktop entry, so the desktop shows the window with the program's icon.
    QApplication::setDesktopFileName("tabrelo");
    QApplication::setWindowIcon(QIcon::fromTheme("tabrelo"));
    const tabrelo::WindowArguments args = tabrelo::ParseWindowArguments(ProgramArguments());
    if (!args.error.empty()) {
        std::fprintf(stderr, "tabrelo: %s\nusage: tabrelo [--settings FILE] [TABLE]\n", args.error.c_str());
        return 2;
    }
    if (args.version) {
        std::printf("tabrelo %s\n", tabrelo::ProgramVersion().c_str());
        return 0;
    }
    tabrelo::MainWindow window(tabrelo::ResolveSettingsLocation(tabrelo::ExeFolder(), args.settingsPath,
                                                                tabrelo::SystemSettingsProbe()));
    // Made now for pages still to come; owned by the main window and not shown.
    new tabrelo::PlaceholderWindow(&window);
    if (!args.table.empty()) window.takeTable(args.table);
    window.show();
    return app.exec();
}
