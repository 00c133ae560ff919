// Log pane benchmark: how long coloured report lines take to reach a visible pane. Report lines
// with their colour markup (as `tabrelo-cli --format markup` prints them) go through the colouring
// component into the window's log pane, shown on screen (any Qt platform; offscreen is fine), and
// the time runs until the last line is in the document and the pane has painted.
//
//   window_logpane MARKUP_FILE PARS_FILE [LINES] [RUNS]
//
// The file's lines are repeated until LINES lines (default 10000) are written. Two ways of
// arriving are measured, RUNS times each (default 5, medians): the window's event pump asked after
// every line (as a pass lets the window breathe: the loop runs at most every 20 ms), and all lines
// written before the event loop runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "colouring/PaneColourer.h"
#include "ui/QtEventPump.h"
#include "ui/QtLogPane.h"

using namespace tabrelo;

namespace {

// The program's processor time (all its threads), which the other loads of a shared machine do not
// inflate as they do the wall-clock time.
double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Timing {
    double wall = 0;
    double processor = 0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<std::string> ReadLines(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    std::vector<std::string> lines;
    if (!file.open(QIODevice::ReadOnly)) return lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        lines.push_back(line.toStdString());
    }
    return lines;
}

// Seconds from the first line written until the pane has painted the last one.
Timing WriteAndShow(PaneColourer& pars, QtLogPane& pane, const std::vector<std::string>& source,
                    std::size_t lines, bool breathe) {
    pars.ClearPane();
    QCoreApplication::processEvents();
    QtEventPump pump;
    QElapsedTimer timer;
    timer.start();
    const double processorStart = ProcessorSeconds();
    for (std::size_t i = 0; i < lines; ++i) {
        pars.AddLine(source[i % source.size()]);
        if (breathe) pump.processPending();
    }
    QCoreApplication::processEvents();
    pane.showWaitingLines();
    pane.widget().viewport()->repaint();
    return Timing{static_cast<double>(timer.nsecsElapsed()) / 1e9, ProcessorSeconds() - processorStart};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_logpane MARKUP_FILE PARS_FILE [LINES] [RUNS]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const std::vector<std::string> source = ReadLines(argv[1]);
    if (source.empty()) {
        std::fprintf(stderr, "no lines in %s\n", argv[1]);
        return 2;
    }
    const std::size_t lines = argc > 3 ? std::max(1L, std::atol(argv[3])) : 10000;
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;

    QPlainTextEdit edit;
    QtLogPane pane(edit);
    PaneColourer pars;
    pars.ColorParsFile = argv[2];
    if (const AttachResult attached = pars.AttachPane(pane); !attached.ok) {
        std::fprintf(stderr, "%s\n", attached.error.c_str());
        return 2;
    }
    edit.resize(960, 480);
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit)) std::fprintf(stderr, "the pane was not exposed\n");

    std::printf("%zu coloured lines, %d runs each (medians), platform %s\n", lines, runs,
                qPrintable(QGuiApplication::platformName()));
    for (const bool breathe : {true, false}) {
        std::vector<double> wall, processor;
        for (int r = 0; r < runs; ++r) {
            const Timing timing = WriteAndShow(pars, pane, source, lines, breathe);
            wall.push_back(timing.wall);
            processor.push_back(timing.processor);
        }
        const double median = Median(wall);
        std::printf("%-26s %7.3f s  (%.0f lines/s)   processor time %.3f s\n",
                    breathe ? "shown as they come" : "all written, then shown", median,
                    static_cast<double>(lines) / median, Median(processor));
    }
    return 0;
}
