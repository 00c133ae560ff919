// Window benchmark: the data check and the repair of one table run in the real window (the
// "Check && Repair" page shown, any Qt platform; offscreen is fine) and by `tabrelo-cli` on the
// same table with the same settings, in the same run. Then a table with a fault in every tenth
// record, all findings shown, measures how fast coloured report lines reach the visible pane.
//
//   window_pass CLI BIN_DIR SOUND.DBF FAULTY.DBF [RUNS]
//
// BIN_DIR holds the installed Tabrelo.ini and Pars.txt. Prints the median seconds of RUNS runs
// (default 3) of each side and the ratio window / command line, in wall-clock time and in processor
// time (the latter is not inflated by the other loads of a shared machine).
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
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

struct Timing {
    double wall = 0;
    double processor = 0;
};

double OwnProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Of the child processes waited for so far.
double ChildrenProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Timing Measure(const std::function<void()>& work, double (*processorClock)()) {
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorClock();
    work();
    return Timing{static_cast<double>(timer.nsecsElapsed()) / 1e9, processorClock() - processorStart};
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

Timing CliSeconds(const QString& cli, const std::string& ini, const char* command, const std::string& table) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return Measure(
        [&] {
            process.start(cli, {"--settings", QString::fromStdString(ini), "--format", "plain", command,
                                QString::fromStdString(table)});
            process.waitForFinished(-1);
        },
        ChildrenProcessorSeconds);
}

// One click, and the event loop run until what the pass left waiting is on the screen.
Timing WindowSeconds(MainWindow& window, const char* button) {
    auto* target = window.findChild<QPushButton*>(button);
    return Measure(
        [&] {
            target->click();
            QCoreApplication::processEvents();
            window.singleFilePage().logPane().showWaitingLines();
            QCoreApplication::processEvents();
        },
        OwnProcessorSeconds);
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
        std::vector<double> windowRuns, cliRuns, windowProcessor, cliProcessor;
        for (int r = 0; r < runs; ++r) {
            EmptyBackupFolder(folder);
            const Timing w = WindowSeconds(window, side.button);
            EmptyBackupFolder(folder);
            const Timing c = CliSeconds(cli, ini, side.command, sound);
            windowRuns.push_back(w.wall);
            windowProcessor.push_back(w.processor);
            cliRuns.push_back(c.wall);
            cliProcessor.push_back(c.processor);
        }
        const double w = Median(windowRuns), c = Median(cliRuns);
        const double wp = Median(windowProcessor), cp = Median(cliProcessor);
        std::printf("%-10s  window %7.3f s   tabrelo-cli %7.3f s   window / cli %.2f\n", side.name, w, c,
                    w / c);
        std::printf("%-10s  processor time: window %7.3f s   tabrelo-cli %7.3f s   window / cli %.2f\n", "",
                    wp, cp, wp / cp);
    }

    // Every finding shown: each faulty record gives coloured lines in the pane.
    PutValoareIni(ini, "SETUP", "NrToShowErr", "100000000");
    window.singleFilePage().takeChosenFile(faulty);
    std::vector<double> paneRuns;
    std::size_t lines = 0;
    for (int r = 0; r < runs; ++r) {
        paneRuns.push_back(WindowSeconds(window, "ChkDataBtn").wall);
        lines = window.singleFilePage().logPane().lineCount();
    }
    const double p = Median(paneRuns);
    const double c = CliSeconds(cli, ini, "check", faulty).wall;
    std::printf("findings  %zu lines in the pane: window %.3f s (%.0f lines/s)   tabrelo-cli %.3f s\n", lines,
                p, static_cast<double>(lines) / p, c);
    return 0;
}
