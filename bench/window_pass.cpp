// Window benchmark: the data check and the repair of one table run in the real window (the
// "Check && Repair" page shown, any Qt platform; offscreen is fine) and by `tabrelo-cli` on the
// same table with the same settings, in the same run. Then a table with a fault in every tenth
// record, all findings shown, measures how fast coloured report lines reach the visible pane.
//
//   window_pass CLI BIN_DIR SOUND.DBF FAULTY.DBF [RUNS]
//
// BIN_DIR holds the installed Tabrelo.ini and Pars.txt. Prints the median seconds of RUNS runs
// (default 3) of each side and the ratio window / command line.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/SettingsAccess.h"
#include "platform/FileSystem.h"
#include "settings/IniFile.h"
#include "ui/MainWindow.h"
#include "ui/QtLogPane.h"
#include "ui/SingleFilePage.h"

using namespace tabrelo;

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Seconds(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Every check on, the first hundred findings shown, no listing and no log files (as the command
// line's data-check benchmark).
void PrepareSettings(const std::string& ini, const std::string& folder) {
    const std::vector<std::pair<const char*, const char*>> keys = {{"ChkDtErr", "Y"},
                                                                   {"ChkDtNull", "Y"},
                                                                   {"ChkDtLess", "Y"},
                                                                   {"ChkDtMore", "Y"},
                                                                   {"ChkNmErr", "Y"},
                                                                   {"ChkDcErr", "Y"},
                                                                   {"ChkNmErr2", "Y"},
                                                                   {"ChkChrEr", "Y"},
                                                                   {"ChkChrEr2", "Y"},
                                                                   {"ChkLgcEr", "Y"},
                                                                   {"ChkFrstEr", "Y"},
                                                                   {"NrToShowErr", "100"},
                                                                   {"NrToAllowErr", "100000000"},
                                                                   {"NrLogRecSkip", "0"},
                                                                   {"NrLogRecLoad", "All"},
                                                                   {"AfisParMemo", "N"},
                                                                   {"IndToCrLogD", "N"},
                                                                   {"IndToCrLogR", "N"},
                                                                   {"IndCreCopy", "N"}};
    for (const auto& [key, value] : keys) PutValoareIni(ini, "SETUP", key, value);
    PutValoareIni(ini, "Path", "OldDBF Path", folder + "/bak");
    PutValoareIni(ini, "Path", "Log Path", folder);
}

void EmptyBackupFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder + "/bak", error);
    std::filesystem::create_directories(folder + "/bak", error);
}

double CliSeconds(const QString& cli, const std::string& ini, const char* command, const std::string& table) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return Seconds([&] {
        process.start(cli, {"--settings", QString::fromStdString(ini), "--format", "plain", command,
                            QString::fromStdString(table)});
        process.waitForFinished(-1);
    });
}

// One click, and the event loop run until what the pass left waiting is on the screen.
double WindowSeconds(MainWindow& window, const char* button) {
    auto* target = window.findChild<QPushButton*>(button);
    return Seconds([&] {
        target->click();
        QCoreApplication::processEvents();
        window.singleFilePage().logPane().showWaitingLines();
        QCoreApplication::processEvents();
    });
}

struct Side {
    const char* name;
    const char* button;
    const char* command;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: window_pass CLI BIN_DIR SOUND.DBF FAULTY.DBF [RUNS]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString cli = QString::fromLocal8Bit(argv[1]);
    const std::string binDir = argv[2];
    const std::string sound = argv[3];
    const std::string faulty = argv[4];
    const int runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 3;

    QTemporaryDir work;
    const std::string folder = work.path().toStdString();
    for (const char* name : {"Tabrelo.ini", "Pars.txt"})
        if (!CopyFile(binDir + "/" + name, folder + "/" + name, true)) {
            std::fprintf(stderr, "cannot copy %s\n", name);
            return 2;
        }
    const std::string ini = folder + "/Tabrelo.ini";
    PrepareSettings(ini, folder);
    EmptyBackupFolder(folder);

    MainWindow window(folder + "/");
    window.resize(980, 680);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "the window was not exposed\n");
    window.singleFilePage().takeChosenFile(sound);

    std::printf("table %s, %d runs each (medians), platform %s\n", sound.c_str(), runs,
                qPrintable(QGuiApplication::platformName()));
    for (const Side& side :
         {Side{"data check", "ChkDataBtn", "check"}, Side{"repair", "StartRBtn", "repair"}}) {
        std::vector<double> windowRuns, cliRuns;
        for (int r = 0; r < runs; ++r) {
            EmptyBackupFolder(folder);
            windowRuns.push_back(WindowSeconds(window, side.button));
            EmptyBackupFolder(folder);
            cliRuns.push_back(CliSeconds(cli, ini, side.command, sound));
        }
        const double w = Median(windowRuns), c = Median(cliRuns);
        std::printf("%-10s  window %7.3f s   tabrelo-cli %7.3f s   window / cli %.2f\n", side.name, w, c,
                    w / c);
    }

    // Every finding shown: each faulty record gives coloured lines in the pane.
    PutValoareIni(ini, "SETUP", "NrToShowErr", "100000000");
    window.singleFilePage().takeChosenFile(faulty);
    std::vector<double> paneRuns;
    std::size_t lines = 0;
    for (int r = 0; r < runs; ++r) {
        paneRuns.push_back(WindowSeconds(window, "ChkDataBtn"));
        lines = window.singleFilePage().logPane().lineCount();
    }
    const double p = Median(paneRuns);
    const double c = CliSeconds(cli, ini, "check", faulty);
    std::printf("findings  %zu lines in the pane: window %.3f s (%.0f lines/s)   tabrelo-cli %.3f s\n", lines,
                p, static_cast<double>(lines) / p, c);
    return 0;
}
