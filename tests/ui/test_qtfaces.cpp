/*
 * Tests the Qt-facing wrappers: the log pane over a QPlainTextEdit, the progress bar, the status
 * bar, the event pump, and how a UserDateFormat is derived from Qt date and time patterns.
 * ManualClock's reader stands in for the steady clock of the progress bar, status bar and pump, so
 * the throttled updates are deterministic. A move made within RepaintInterval or PumpInterval of
 * the last shown one is held back, and advancing clock.now by the interval lets the next one
 * through. HasStyle reads back the character format the pane reports at a position. Each slot
 * builds its own widgets, so no state carries between test cases.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include "ui/QtEventPump.h"
#include "ui/QtLogPane.h"
#include "ui/QtProgressBar.h"
#include "ui/QtStatusBar.h"
#include "ui/QtUserDateFormat.h"

using namespace tabrelo;

namespace {

// A cell matches only when colour, bold and italic all agree. Colour goes through
// QtLogPane::ColourOf, so the test compares against the same QColor the pane maps each PaneColour
// to. Bold means a weight of exactly QFont::Bold.
bool HasStyle(const QtLogPane& pane, std::size_t line, std::size_t column, const PaneStyle& style) {
    const QTextCharFormat format = pane.formatAt(line, column);
    return format.foreground().color() == QtLogPane::ColourOf(style.colour) &&
           (format.fontWeight() == QFont::Bold) == style.bold && format.fontItalic() == style.italic;
}

// A clock the test moves by hand.
struct ManualClock {
    // Starts one hour past the steady_clock epoch; the tests only ever move it forward, in whole
    // intervals.
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    // The callable captures this, so the clock must outlive every object given the reader. Each
    // test declares its clock before the widgets, so the clock is destroyed after them.
    SteadyClock reader() {
        return [this] { return now; };
    }
};

}  // namespace

// Each private slot runs as one test case; a slot ending in _data supplies the rows for the slot
// of the same name.
class QtFacesTest : public QObject {
    Q_OBJECT
private slots:
    // Every byte a report line can hold comes back as it went in, and an empty line is a line.
    void logPaneKeepsEveryByteAndEveryLine() {
        // The pane writes into this editor, which must outlive it; both are locals, and the pane
        // is declared second.
        QPlainTextEdit edit;
        QtLogPane pane(edit);
        std::string allBytes;
        // Every byte value from 1 to 255 except LF and CR gives 253 characters; byte zero is left
        // out.
        for (int b = 1; b < 256; ++b)
            if (b != '\n' && b != '\r') allBytes += static_cast<char>(b);
        // Empty lines at both ends check that an empty line still counts as a line and keeps its
        // index.
        pane.appendLine("");
        pane.appendLine(allBytes);
        pane.appendLine("");
        pane.appendLine("a\rb\nc");
        // Four appends give four lines, even though the fourth text held both break characters.
        QCOMPARE(pane.lineCount(), std::size_t{4});
        QCOMPARE(pane.lineText(0), std::string());
        QCOMPARE(pane.lineText(1), allBytes);
        QCOMPARE(pane.lineText(2), std::string());
        // A line break inside a line would shift every later line; it is shown as "?".
        QCOMPARE(pane.lineText(3), std::string("a?b?c"));
        // Asking for a line past the last one returns an empty string rather than failing.
        QCOMPARE(pane.lineText(4), std::string());
        pane.clear();
        QCOMPARE(pane.lineCount(), std::size_t{0});
        pane.appendLine("x");
        QCOMPARE(pane.lineCount(), std::size_t{1});
        QCOMPARE(pane.lineText(0), std::string("x"));
    }

    void logPanePaintsOnlyTheCharactersOfItsRange() {
        QPlainTextEdit edit;
        QtLogPane pane(edit);
        pane.appendLine("Error in file");
        pane.appendLine("second");
        const PaneStyle plain;
        const PaneStyle redBold{PaneColour::Red, true, false};
        // "Error in file" has 13 columns: this paints 0–4; the blue paint covers only 9–12 once
        // clipped; the green colour paint covers 3–6.
        pane.paint(0, 0, 5, redBold);
        pane.paint(0, 9, 100, PaneStyle{PaneColour::Blue, false, true});  // clipped to the line
        // Columns 3 and 4 take green but keep the bold of the earlier paint, while 5 and 6 become
        // green and plain.
        pane.paintColour(0, 3, 4, PaneColour::Green);                     // colour only
        pane.paint(7, 0, 3, redBold);                                     // no such line
        pane.paint(1, 6, 3, redBold);                                     // past the end

        // One entry per column of "Error in file". Columns 7 and 8 were never painted, and no
        // paint reached past column 12.
        const PaneStyle expected[] = {redBold,
                                      redBold,
                                      redBold,
                                      {PaneColour::Green, true, false},
                                      {PaneColour::Green, true, false},
                                      {PaneColour::Green, false, false},
                                      {PaneColour::Green, false, false},
                                      plain,
                                      plain,
                                      {PaneColour::Blue, false, true},
                                      {PaneColour::Blue, false, true},
                                      {PaneColour::Blue, false, true},
                                      {PaneColour::Blue, false, true}};
        for (std::size_t column = 0; column < std::size(expected); ++column)
            QVERIFY2(HasStyle(pane, 0, column, expected[column]), qPrintable(QString::number(column)));
        QCOMPARE(pane.lineCount(), std::size_t{2});
        QCOMPARE(pane.lineText(0), std::string("Error in file"));
        for (std::size_t column = 0; column < 6; ++column) QVERIFY(HasStyle(pane, 1, column, plain));
        // Lines already in the document take their paints there, with the same clipping.
        pane.paint(1, 4, 10, redBold);
        // On "second", the red paint clips to columns 4–5. The olive colour paint then covers 3–4,
        // so column 3 turns olive plain, column 4 olive but still bold, and column 5 stays red
        // bold.
        pane.paintColour(1, 3, 2, PaneColour::Olive);
        const PaneStyle secondLine[] = {
            plain,  plain, plain, {PaneColour::Olive, false, false}, {PaneColour::Olive, true, false},
            redBold};
        for (std::size_t column = 0; column < std::size(secondLine); ++column)
            QVERIFY2(HasStyle(pane, 1, column, secondLine[column]), qPrintable(QString::number(column)));
        QCOMPARE(pane.lineText(1), std::string("second"));
        // A line written after a painted one starts plain.
        pane.appendLine("third");
        // Formatting of the painted line must not carry into the next appended one.
        QVERIFY(HasStyle(pane, 2, 0, plain));
    }

    void progressBarNeverShowsTheBusyAnimationNorRunsOver() {
        QtProgressBar bar;
        // With a zero total the range must stay non-empty, because a QProgressBar whose minimum
        // equals its maximum shows the busy animation.
        bar.setTotal(0);
        QVERIFY(bar.maximum() > bar.minimum());
        QCOMPARE(bar.value(), 0);
        // 3000000000 exceeds the int range QProgressBar holds, so the stored total is scaled down;
        // the shown value must still lie within 0..maximum.
        bar.setTotal(3000000000LL);
        bar.setPosition(2500000000LL);
        bar.showStoredValue();
        QVERIFY(bar.value() > 0);
        QVERIFY(bar.value() <= bar.maximum());
        bar.setTotal(10);
        // A position past the total shows as the total, 10, and a negative one shows as 0;
        // showStoredValue pushes the stored position to the widget at once.
        bar.setPosition(25);
        bar.showStoredValue();
        QCOMPARE(bar.value(), 10);
        bar.setPosition(-3);
        bar.showStoredValue();
        QCOMPARE(bar.value(), 0);
    }

    // The chunk shows the pass's colour over the part done; the rest stays white.
    void progressBarPaintsItsChunkInThePassColour() {
        QtProgressBar bar;
        // At position 50 of 100, the left half of the 200-pixel bar is the chunk. Pixel 20 lies
        // inside it and pixel 180 beyond it, both on the middle row, 12.
        bar.resize(200, 24);
        bar.setTotal(100);
        bar.setPosition(50);
        bar.showStoredValue();
        for (const ProgressColour colour :
             {ProgressColour::Navy, ProgressColour::Green, ProgressColour::Stopped}) {
            // Each colour, Stopped included, must reach the chunk's pixels without another
            // position change.
            bar.setColour(colour);
            const QImage shown = bar.grab().toImage();
            QCOMPARE(shown.pixelColor(20, 12), QtProgressBar::ColourOf(colour));
            QCOMPARE(shown.pixelColor(180, 12), QColor(Qt::white));
        }
    }

    // A pass moves the bar thousands of times a second; the widget shows a move at most once per
    // interval, and the last move still reaches it when the event loop runs.
    void progressBarShowsAtMostOneMovePerInterval() {
        ManualClock clock;
        QtProgressBar bar(nullptr, clock.reader());
        int shown = 0;
        connect(&bar, &QProgressBar::valueChanged, [&shown] { ++shown; });
        bar.setTotal(1000000);
        // A thousand moves, 100 to 100000 in steps of 100, all at one clock instant. position()
        // keeps the last, while the widget's value changes at most once.
        for (int record = 100; record <= 100000; record += 100) bar.setPosition(record);
        QCOMPARE(bar.position(), std::int64_t{100000});
        // The maximum equals the total here because 1000000 fits in an int, unlike the scaled case
        // above.
        QCOMPARE(bar.maximum(), 1000000);
        QVERIFY2(shown <= 1, qPrintable(QString::number(shown)));
        // Once a full interval has passed, the next move shows at once, and the move right after
        // it is held. QTRY_COMPARE spins the event loop until the held move arrives or the check
        // times out.
        clock.now += RepaintInterval;
        bar.setPosition(100100);
        QCOMPARE(bar.value(), 100100);
        bar.setPosition(200000);
        QCOMPARE(bar.value(), 100100);
        QTRY_COMPARE(bar.value(), 200000);  // the waiting move, once the interval is over
    }

    void statusBarStoresAtOnceAndShowsAtMostOncePerInterval() {
        ManualClock clock;
        // Panel widths by index: 0 and 1 are 50, 2 is 92, 3 is 80, and 4, the last, is 120.
        QtStatusBar bar({50, 50, 92, 80, 120}, UserDateFormat{}, nullptr, clock.reader());
        // The first text goes straight to the label.
        bar.setPanelText(3, "Total:1");
        QCOMPARE(bar.panel(3)->text(), QString("Total:1"));
        // 4999 texts at the same instant: panelText holds the latest at once, but none of them
        // reaches the label within the interval begun by panel 3's text.
        for (int record = 2; record <= 5000; ++record) bar.setPanelText(4, std::to_string(record));
        QCOMPARE(bar.panelText(4), std::string("5000"));
        QCOMPARE(bar.panel(4)->text(), QString());
        QTRY_COMPARE(bar.panel(4)->text(), QString("5000"));
        // A text wider than its panel widens the panel, and it stays wide.
        clock.now += RepaintInterval;
        bar.setPanelText(3, "Total:3000000000");
        QLabel* total = bar.panel(3);
        // The shown text must fit the panel's contents rectangle, so the panel's minimum width
        // grew past its configured 80.
        QVERIFY(total->fontMetrics().horizontalAdvance(total->text()) <= total->contentsRect().width());
        const int wide = total->minimumWidth();
        QVERIFY(wide > 80);
        clock.now += RepaintInterval;
        // A shorter text afterwards leaves the minimum width where it was.
        bar.setPanelText(3, "Total:1");
        QCOMPARE(total->minimumWidth(), wide);
        // No panel makes the bar wider than a small screen: an inner one grows only so far, the last
        // one (which takes the rest of the row) not at all; the whole text is the panel's hint.
        const QString path = "Check: /" + QString("folder/").repeated(60) + "TABLE.DBF";
        const int before = bar.minimumSizeHint().width();
        clock.now += RepaintInterval;
        bar.setPanelText(3, path.toStdString());
        bar.setPanelText(4, path.toStdString());
        // showStoredTexts pushes both stored texts to their labels without waiting for the
        // interval.
        bar.showStoredTexts();
        // The inner panel stops at MaxPanelWidth, the last keeps its configured 120, and the tool
        // tip carries the whole path.
        QCOMPARE(total->minimumWidth(), MaxPanelWidth);
        QCOMPARE(bar.panel(4)->minimumWidth(), 120);
        QCOMPARE(bar.panel(4)->toolTip(), path);
        // Only panel 3 grew, so the bar's minimum width rises by at most one MaxPanelWidth.
        QVERIFY(bar.minimumSizeHint().width() <= before + MaxPanelWidth);
        // There are only five panels, so index 9 is ignored and reads back empty.
        bar.setPanelText(9, "no such panel");
        QCOMPARE(bar.panelText(9), std::string());
    }

    void eventPumpRunsTheLoopAtMostOncePerInterval() {
        ManualClock clock;
        QtEventPump pump(clock.reader());
        bool delivered = false;
        // A queued call on the application object runs only when the event loop processes events,
        // so delivered shows whether the pump ran the loop.
        QMetaObject::invokeMethod(
            qApp, [&delivered] { delivered = true; }, Qt::QueuedConnection);
        pump.processPending();
        QVERIFY(delivered);  // the first call of a pass runs the loop at once
        // Ten thousand further calls at the same instant add no run; runs() counts only the times
        // the loop was actually run.
        for (int step = 0; step < 10000; ++step) pump.processPending();
        QCOMPARE(pump.runs(), 1LL);
        // After one PumpInterval, the next call runs the loop again.
        clock.now += PumpInterval;
        pump.processPending();
        QCOMPARE(pump.runs(), 2LL);
    }

    // Columns: the locale's date pattern, its time pattern, a date, the text FormatDate should
    // give, and the expected date and time separators as a two-character string.
    void userDateFormatFromTheLocalesPatterns_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("separators");
        QTest::newRow("day first, dots") << "dd.MM.yyyy"
                                         << "HH:mm:ss" << 2024 << 3 << 7 << "07.03.2024"
                                         << ".:";
        QTest::newRow("month first, short year") << "M/d/yy"
                                                 << "h:mm AP" << 2024 << 3 << 7 << "3/7/24"
                                                 << "/:";
        QTest::newRow("year first") << "yyyy-MM-dd"
                                    << "HH.mm" << 2024 << 11 << 30 << "2024-11-30"
                                    << "-.";
        // MMM shows the month as the two-digit number 03. The spaces stay in the text, but the
        // date separator reported is '.'.
        QTest::newRow("month name") << "d MMM yyyy"
                                    << "HH:mm" << 2024 << 3 << 7 << "7 03 2024"
                                    << ".:";
        // The quoted literal is dropped, leaving its leading space at the end. In the next row the
        // weekday is dropped, leaving a space at the start.
        QTest::newRow("quoted text") << "d.MM.yy '\u0433.'"
                                     << "H:mm" << 2024 << 3 << 7 << "7.03.24 "
                                     << ".:";
        QTest::newRow("weekday name") << "dddd d/M/yyyy"
                                      << "HH:mm" << 2024 << 3 << 7 << " 7/3/2024"
                                      << "/:";
        // With no usable date pattern and an empty time pattern, the result is dd.MM.yyyy with '.'
        // and ':'.
        QTest::newRow("nothing usable") << "dddd"
                                        << "" << 2024 << 3 << 7 << "07.03.2024"
                                        << ".:";
    }
    void userDateFormatFromTheLocalesPatterns() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, shown);
        QFETCH(QString, separators);
        // The pattern pair builds the format; the date is rendered through it, and its two
        // separator fields are joined for comparison.
        const UserDateFormat format = UserDateFormatFromQtPatterns(date, time);
        QCOMPARE(QString::fromStdString(FormatDate(Date{year, month, day}, format)), shown);
        QCOMPARE(QString(QChar(format.dateSeparator)) + QChar(format.timeSeparator), separators);
    }
};

// QTEST_MAIN supplies a main that creates the application object and runs every slot. The moc
// include provides the meta-object that Q_OBJECT needs in a .cpp file.
QTEST_MAIN(QtFacesTest)
#include "test_qtfaces.moc"
