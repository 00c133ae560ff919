#include <QApplication>
#include <QFile>
#include <QIcon>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/StandardStreams.h"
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

// --help or --version: the text on standard output, and no window.
int AnswerTextRequest(const tabrelo::WindowArguments& args) {
    if (args.help)
        std::fputs(tabrelo::WindowUsage().c_str(), stdout);
    else
        std::printf("tabrelo %s\n", tabrelo::ProgramVersion().c_str());
    return 0;
}

int RefuseCommandLine(const std::string& error) {
    const std::string usage = tabrelo::WindowUsage();
    std::fprintf(stderr, "tabrelo: %s\n%s", error.c_str(), usage.substr(0, usage.find('\n') + 1).c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Before the toolkit or anything else opens a file: a stream the program was started without
    // must not become one of its files.
    if (!tabrelo::GuardStandardStreams()) return 2;
    // Answered before the toolkit starts, so they need no display.
    const std::vector<std::string> given(argv + 1, argv + argc);
    if (tabrelo::AsksForTextOnly(given)) return AnswerTextRequest(tabrelo::ParseWindowArguments(given));
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tabrelo");
    QApplication::setApplicationVersion(QString::fromStdString(tabrelo::ProgramVersion()));
    // Matches the desktop entry, so the desktop shows the window with the program's icon.
    QApplication::setDesktopFileName("tabrelo");
    QApplication::setWindowIcon(QIcon::fromTheme("tabrelo"));
    const tabrelo::WindowArguments args = tabrelo::ParseWindowArguments(ProgramArguments());
    if (!args.error.empty()) return RefuseCommandLine(args.error);
    if (args.help || args.version) return AnswerTextRequest(args);
    tabrelo::MainWindow window(tabrelo::ResolveSettingsLocation(tabrelo::ExeFolder(), args.settingsPath,
                                                                tabrelo::SystemSettingsProbe()));
    // Made now for pages still to come; owned by the main window and not shown.
    new tabrelo::PlaceholderWindow(&window);
    if (!args.table.empty()) window.takeTable(args.table);
    window.show();
    return app.exec();
}
