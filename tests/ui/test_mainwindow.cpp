/*
 * Tests the main window and its single-file page. It covers the three tabs and the title, the
 * named controls and status-bar widths, a structure check compared span for span with the same
 * command run into a memory pane, the stop button during a long data pass, the read-only file box,
 * an unusable settings file, and the record-number and hex keys. HeadlessRun copies the window's
 * state and runs SingleFileCommands::CheckStructure through a PaneColourer into a MemoryLogPane,
 * with a MemoryChoiceList taking the field list. The window's QtLogPane and field list are then
 * checked against it line by line and column by column. Each slot makes its own ProgramFolder and
 * window.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "ProgramFolder.h"
#include "WindowTestSupport.h"
#include "colouring/PaneColourer.h"
#include "commands/SingleFileCommands.h"
#include "engine/Engine.h"
#include "platform/MemoryLogPane.h"
#include "settings/IniStore.h"
#include "support/DbfBuilder.h"
#include "support/MemoryChoiceList.h"
#include "ui/MainWindow.h"
#include "ui/QtChoiceList.h"
#include "ui/QtLogPane.h"
#include "ui/QtProgressBar.h"
#include "ui/QtStatusBar.h"
#include "ui/SingleFilePage.h"

using namespace tabrelo;

namespace {

// The single-file pane of a headless run of the same command, as the command line would make it.
struct HeadlessRun {
    // A copy, so the reference run leaves the window's state untouched.
    WindowState state;
    PaneColourer pars;
    MemoryLogPane pane;
    MemoryChoiceList fields;

    explicit HeadlessRun(const WindowState& windowState) : state(windowState) {
        // ExeDir is joined without a separator. If Pars.txt cannot be attached, qFatal ends the
        // test program.
        pars.ColorParsFile = state.ExeDir + "Pars.txt";
        if (!pars.AttachPane(pane).ok) qFatal("colour file not read");
    }
    // A fresh Engine per call. fieldList receives the field names the structure check writes, for
    // comparison with ListC_Fld.
    void structureCheck() {
        Engine engine(state.ExeDir);
        CommandOutputs outputs;
        outputs.singlePane = &pars;
        outputs.fieldList = &fields;
        SingleFileCommands(state, engine, outputs).CheckStructure();
    }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsThreePagesWithTheSingleFilePageFirst() {
        ProgramFolder folder;
        MainWindow window(folder.exeDir());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTabWidget* pages = window.pages();
        QCOMPARE(pages->count(), 3);
        QCOMPARE(WithoutMnemonic(pages->tabText(0)), QString("Check & Repair"));
        QCOMPARE(WithoutMnemonic(pages->tabText(1)), QString("Options"));
        QCOMPARE(WithoutMnemonic(pages->tabText(2)), QString("Group DBF"));
        // TabSheet1 is the current page right after start-up.
        QCOMPARE(pages->currentWidget()->objectName(), QString("TabSheet1"));
        // The title is compared as written, two spaces included.
        QCOMPARE(window.windowTitle(), QString("Tabrelo  (Ver. 1.4.0.3)"));
    }

    void singleFilePageHasItsNamedControls() {
        ProgramFolder folder;
        const std::string table = folder.copySample("SOUND.DBF");
        folder.makeCurrent(table);
        MainWindow window(folder.exeDir());

        // Captions are compared with their mnemonic marks taken out; "Check DBF Structure " keeps
        // its trailing space.
        const std::pair<const char*, const char*> buttons[] = {{"ChkStruBtn", "Check DBF Structure "},
                                                               {"ChkDataBtn", "Check DBF Data"},
                                                               {"StartRBtn", "Start DBF Repair"},
                                                               {"ShowRecBtn", "Show of Record"}};
        for (const auto& [name, caption] : buttons)
            QCOMPARE(WithoutMnemonic(Control<QPushButton>(window, name)->text()), QString(caption));
        QCOMPARE(Control<QPushButton>(window, "RzBtnStop")->toolTip(), QString("End of check or repair"));
        Control<QPushButton>(window, "HelpBtn");
        QVERIFY(Control<QPushButton>(window, "BtnIndHex")->isCheckable());
        Control<QPlainTextEdit>(window, "RichEd");
        Control<QtProgressBar>(window, "RzProgressBarL");

        auto* record = Control<QSpinBox>(window, "SpShowRec");
        QCOMPARE(record->minimum(), 1);
        // Record numbers run from 1 to 999999999. The data rows of
        // recordNumberAndHexToggleAreWrittenAtOnce show stored values outside this range falling
        // back to 1.
        QCOMPARE(record->maximum(), 999999999);
        auto* fileBox = Control<QLineEdit>(window, "PthNmDbf");
        QCOMPARE(fileBox->text(), Shown(table));
        QCOMPARE(fileBox->toolTip(), Shown(table));

        auto* status = Control<QtStatusBar>(window, "fcStBarP");
        // The loop checks panels 0 to 7 except the clock (2). Panel 8 is checked only for a
        // minimum width.
        const int widths[] = {50, 50, 92, 80, 120, 90, 60, 40, 50};
        QCOMPARE(status->panelCount(), 9);
        for (int i = 0; i < 8; ++i)
            if (i != 2) QCOMPARE(status->panel(i)->width(), widths[i]);
        // The clock panel is at least as wide as designed and shows its whole text.
        QLabel* clock = status->panel(2);
        QVERIFY(clock->width() >= widths[2]);
        QVERIFY(clock->fontMetrics().horizontalAdvance(clock->text()) <= clock->contentsRect().width());
        QVERIFY(status->panel(8)->minimumWidth() >= widths[8]);
        // Date and time are kept up to date by the bar itself.
        QVERIFY(!status->panelText(2).empty());
    }

    // The pane shows every line the command layer writes, each span painted on its own characters.
    void structureCheckPaintsThePaneAsTheCommandLayerColoursIt() {
        ProgramFolder folder;
        folder.makeCurrent(folder.copySample("SOUND.DBF"));
        MainWindow window(folder.exeDir());
        // The reference runs first, on the state as the window started.
        HeadlessRun reference(window.state());
        reference.structureCheck();

        Control<QPushButton>(window, "ChkStruBtn")->click();

        const QtLogPane& pane = window.singleFilePage().logPane();
        // Both panes must hold the same number of lines, and more than five, so an almost empty
        // pane cannot pass.
        QCOMPARE(pane.lineCount(), reference.pane.lineCount());
        QVERIFY(pane.lineCount() > 5);
        int colouredCharacters = 0;
        for (std::size_t line = 0; line < pane.lineCount(); ++line) {
            const std::string text = pane.lineText(line);
            // Each byte column of each line must match the reference style: colour through
            // ColourOf, bold as weight Bold, and italic. The first mismatch fails with its line
            // and column.
            QCOMPARE(text, reference.pane.text(line));
            for (std::size_t column = 0; column < text.size(); ++column) {
                const PaneStyle want = reference.pane.styleAt(line, column);
                const QTextCharFormat got = pane.formatAt(line, column);
                if (got.foreground().color() != QtLogPane::ColourOf(want.colour) ||
                    (got.fontWeight() == QFont::Bold) != want.bold || got.fontItalic() != want.italic)
                    QFAIL(qPrintable(
                        QString("line %1 column %2 of \"%3\"").arg(line).arg(column).arg(Shown(text))));
                // Counts non-black columns, so a pane with no colour at all fails below.
                colouredCharacters += want.colour != PaneColour::Black ? 1 : 0;
            }
        }
        QVERIFY(colouredCharacters > 0);
        // The field list is refreshed after the pass, as the command layer says.
        auto* fields = Control<QtChoiceList>(window, "ListC_Fld");
        QCOMPARE(fields->itemCount(), reference.fields.itemCount());
        QVERIFY(fields->itemCount() > 0);
        for (int i = 0; i < fields->itemCount(); ++i)
            QCOMPARE(fields->itemText(i), Shown(reference.fields.items()[static_cast<std::size_t>(i)]));
    }

    // The stop click waits in the event queue; only the pass's event pump can deliver it.
    void stopButtonEndsADataPassThroughTheEventPump() {
        ProgramFolder folder;
        // Enough records that the pass still has work left when its event pump delivers the stop.
        constexpr int records = 20000;
        DbfBuilder builder;
        builder.field("NAME", 'C', 12);
        for (int i = 0; i < records; ++i) builder.record({"row " + std::to_string(i)});
        folder.makeCurrent(folder.write("LARGE.DBF", builder.build()));
        MainWindow window(folder.exeDir());
        window.show();

        auto* stop = Control<QPushButton>(window, "RzBtnStop");
        // Queued before the pass begins, so only the pass's own event pump can deliver it.
        QMetaObject::invokeMethod(stop, &QPushButton::click, Qt::QueuedConnection);
        Control<QPushButton>(window, "ChkDataBtn")->click();

        const std::string state = window.singleFilePage().statusBar().panelText(8);
        const std::string suffix = "  Stop of Check";
        QVERIFY2(state.size() > suffix.size() && state.ends_with(suffix), state.c_str());
        // The number before the suffix is the count done at the stop. For example, "1234  Stop of
        // Check" gives 1234, which must lie between 1 and 19999.
        const int done = std::stoi(state.substr(0, state.size() - suffix.size()));
        QVERIFY(done > 0 && done < records);
        const QtProgressBar& bar = window.singleFilePage().progressBar();
        // The bar stops short of its maximum because the pass did not finish.
        QVERIFY(bar.value() < bar.maximum());
    }

    // The file box is read-only: only a chosen file changes it, and choosing clears the pane and
    // switches recoding off, also when the same file is chosen again.
    void choosingAFileRemembersItAndTypingChangesNothing() {
        ProgramFolder folder;
        const std::string first = folder.copySample("SOUND.DBF");
        const std::string second = folder.copySample("BAD_DATES.DBF");
        folder.makeCurrent(first);
        folder.set("SETUP", "Recoding", "Y");
        MainWindow window(folder.exeDir());
        // Although the key was stored as Y, making the window writes N.
        QCOMPARE(folder.get("SETUP", "Recoding"), std::string("N"));  // recoding always starts off
        Control<QPushButton>(window, "ChkStruBtn")->click();
        const QtLogPane& pane = window.singleFilePage().logPane();
        QVERIFY(pane.lineCount() > 0);

        const std::size_t shownLines = pane.lineCount();
        // Typing "x" leaves the box text, the pane's lines and the current path as they were.
        QTest::keyClicks(Control<QLineEdit>(window, "PthNmDbf"), "x");
        QCOMPARE(Control<QLineEdit>(window, "PthNmDbf")->text(), Shown(first));
        QCOMPARE(pane.lineCount(), shownLines);
        QCOMPARE(window.state().CurDbfPath, first);

        // Set to Y again, so the test can see choosing the same file switch recoding off and clear
        // the pane.
        folder.set("SETUP", "Recoding", "Y");
        window.singleFilePage().takeChosenFile(first);
        QCOMPARE(pane.lineCount(), std::size_t{0});
        QCOMPARE(window.state().CurDbfPath, first);
        QCOMPARE(folder.get("Fisierul Curent", "PotecaDBF"), first);
        QCOMPARE(folder.get("SETUP", "Recoding"), std::string("N"));

        Control<QPushButton>(window, "ChkStruBtn")->click();
        QVERIFY(pane.lineCount() > 0);
        window.singleFilePage().takeChosenFile(second);
        QCOMPARE(pane.lineCount(), std::size_t{0});
        QCOMPARE(window.state().CurDbfPath, second);
        QCOMPARE(folder.get("Fisierul Curent", "PotecaDBF"), second);
        QCOMPARE(Control<QLineEdit>(window, "PthNmDbf")->text(), Shown(second));
    }

    // A settings file without settings is said once and left alone; the window works on the
    // installed defaults, report texts included.
    void unusableSettingsFileIsToldOnceAndTheInstalledDefaultsRun() {
        ProgramFolder folder;
        // Lines end in bare CR. The window reports this file once as unusable and falls back to
        // the installed defaults.
        const std::string junk = "[SETUP]\rChkDtErr=N\rIndRezInHex=Y\r";
        folder.write("Tabrelo.ini", junk);
        MainWindow window(folder.exeDir());
        const QtLogPane& pane = window.singleFilePage().logPane();
        QCOMPARE(pane.lineCount(), std::size_t{1});
        QVERIFY(pane.lineText(0).starts_with("The settings file " + folder.iniPath() + " cannot be used: "));

        auto* hex = Control<QPushButton>(window, "BtnIndHex");
        // Unchecked because the junk file's IndRezInHex=Y is ignored.
        QVERIFY(!hex->isChecked());  // the installed value, not the junk file's
        hex->click();
        QCOMPARE(window.state().IniPath, folder.iniPath());
        // The click leaves IniPath as it was and the junk file byte for byte unchanged.
        QCOMPARE(TempDir::read(folder.iniPath()), junk);

        window.singleFilePage().takeChosenFile(folder.copySample("BAD_DATES.DBF"));
        Control<QPushButton>(window, "ChkDataBtn")->click();
        QVERIFY(pane.lineCount() > 5);
        bool dateFaultShown = false;
        for (std::size_t line = 0; line < pane.lineCount(); ++line)
            dateFaultShown = dateFaultShown ||
                             pane.lineText(line).find("faulty value, new:[20230228]") != std::string::npos;
        QVERIFY(dateFaultShown);
        QCOMPARE(TempDir::read(folder.iniPath()), junk);
        EndIniStandIns();
    }

    void recordNumberAndHexToggleAreWrittenAtOnce_data() {
        // Rows give the stored text, the value the spin box shows, and the key after start-up.
        // Zero, non-numbers, empty text and values above 999999999 show 1 and are written back as
        // "1"; for example, "12ab" gives 1.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("storedAfterStartup");
        QTest::newRow("a record number") << "7" << 7 << "7";
        QTest::newRow("zero") << "0" << 1 << "1";
        QTest::newRow("not a number") << "12ab" << 1 << "1";
        QTest::newRow("empty") << "" << 1 << "1";
        QTest::newRow("too large") << "1000000000" << 1 << "1";
    }
    void recordNumberAndHexToggleAreWrittenAtOnce() {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        QFETCH(QString, storedAfterStartup);
        ProgramFolder folder;
        folder.set("SETUP", "NrShowRecord", stored.toStdString());
        folder.set("SETUP", "IndRezInHex", "Y");
        MainWindow window(folder.exeDir());

        auto* record = Control<QSpinBox>(window, "SpShowRec");
        QCOMPARE(record->value(), shown);
        QCOMPARE(folder.get("SETUP", "NrShowRecord"), storedAfterStartup.toStdString());
        // A new value is written to the key at once.
        record->setValue(42);
        QCOMPARE(folder.get("SETUP", "NrShowRecord"), std::string("42"));

        auto* hex = Control<QPushButton>(window, "BtnIndHex");
        QVERIFY(hex->isChecked());
        hex->click();
        QCOMPARE(folder.get("SETUP", "IndRezInHex"), std::string("N"));
        hex->click();
        QCOMPARE(folder.get("SETUP", "IndRezInHex"), std::string("Y"));
        // Checking from code writes nothing, so the key keeps the Y from the last click.
        hex->setChecked(false);  // a state set in code runs no rule
        QCOMPARE(folder.get("SETUP", "IndRezInHex"), std::string("Y"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
