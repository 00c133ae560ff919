/*
 * Tests the group page of the main window. It covers the page's named controls and status-bar
 * widths, a group run over a sample tree compared line for line with the same run built without a
 * window, the stop button, the folder box, and the rules tying the eight group toggles together.
 * SampleTree copies sample tables into the program folder and stores the tree's root as the group
 * folder before any window is made. HeadlessGroupRun wires Engine, SingleFileCommands and GroupRun
 * to memory panes and a memory status bar, working from a copy of the window's state. Both runs
 * read FixedMoment, so time-stamped lines and the list log's name agree.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ProgramFolder.h"
#include "WindowTestSupport.h"
#include "colouring/PaneColourer.h"
#include "commands/GroupRun.h"
#include "commands/ReportTexts.h"
#include "commands/SingleFileCommands.h"
#include "engine/Engine.h"
#include "platform/MemoryLogPane.h"
#include "support/MemoryStatusBar.h"
#include "ui/GroupPage.h"
#include "ui/MainWindow.h"
#include "ui/QtLogPane.h"
#include "ui/QtProgressBar.h"
#include "ui/QtStatusBar.h"

using namespace tabrelo;

namespace {

namespace fs = std::filesystem;

// One moment for every time the run reads, so two runs of the same tree give the same lines.
DateTime FixedMoment() {
    // What matters is that the window run, the reference run and the log file name built with
    // TimeStampOf all read the same moment.
    DateTime t;
    t.date = Date{2026, 12, 12};
    t.hour = 9;
    t.minute = 30;
    t.second = 15;
    return t;
}

// A small tree of sample tables inside the program folder, with one file the mask passes over.
struct SampleTree {
    std::string root;
    // Only copied tables are recorded, never notes.txt, so the per-table checks expect no listing
    // for that file.
    std::vector<std::string> tables;  // paths of the tables the run must process

    // Creates tree and tree/sub, copies four samples and writes notes.txt for the mask to skip. It
    // then stores the root under Path/PthGrpDbfFi so the window starts with this folder.
    explicit SampleTree(const ProgramFolder& folder) : root(folder.file("tree")) {
        fs::create_directories(root + "/sub");
        add("SOUND.DBF");
        add("BAD_DATES.DBF");
        add("sub/BAD_NUMBERS.DBF");
        add("sub/WRONG_RECORD_COUNT.DBF");
        std::ofstream(root + "/notes.txt") << "not a table";
        folder.set("Path", "PthGrpDbfFi", root);
    }
    void add(const std::string& relative) {
        const std::string name = fs::path(relative).filename().string();
        const std::string path = root + "/" + relative;
        // qFatal ends the whole test program when a sample cannot be copied, since every slot here
        // depends on the samples.
        if (!CopyFile(std::string(TABRELO_BIN_DIR) + "/samples/" + name, path, true))
            qFatal("cannot copy the sample %s", name.c_str());
        tables.push_back(path);
    }
};

// The same group run without a window, as the command line makes it.
struct HeadlessGroupRun {
    // Held by value, so the headless run works on its own copy and never changes the window's
    // state.
    WindowState state;
    // One colourer per pane: pars for single-file output and parsG for group output, each attached
    // to its own memory pane.
    PaneColourer pars, parsG;
    MemoryLogPane pane, paneG;
    MemoryStatusBar statusBar;

    explicit HeadlessGroupRun(const WindowState& windowState) : state(windowState) {
        // Both read Pars.txt from the program folder. ExeDir is joined without a separator, so it
        // must already end in one.
        for (PaneColourer* p : {&pars, &parsG}) p->ColorParsFile = state.ExeDir + "Pars.txt";
        if (!pars.AttachPane(pane).ok || !parsG.AttachPane(paneG).ok) qFatal("colour file not read");
    }
    // Makes a fresh Engine on each call. Single-file output goes to pars; group lines and status
    // panels go to parsG and statusBar, which the window's run is compared against.
    GroupRunResult run() {
        Engine engine(state.ExeDir);
        CommandOutputs outputs;
        outputs.singlePane = &pars;
        outputs.groupPane = &parsG;
        SingleFileCommands commands(state, engine, outputs);
        GroupOutputs group;
        group.groupPane = &parsG;
        group.groupStatus = &statusBar;
        group.now = FixedMoment;
        return GroupRun(state, commands, group).RunGroup();
    }
};

// Reads every line through the LogPane interface, so the window's pane and a memory pane compare
// as plain string vectors.
std::vector<std::string> PaneLines(const LogPane& pane) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < pane.lineCount(); ++i) lines.push_back(pane.lineText(i));
    return lines;
}

// A settings text as the pane shows it: colour marks taken out.
std::string AsShown(const ProgramFolder& folder, const std::string& markedUp) {
    PaneColourer pars;
    MemoryLogPane pane;
    pars.ColorParsFile = folder.file("Pars.txt");
    // The attach result is discarded.
    static_cast<void>(pars.AttachPane(pane));
    pars.AddLine(markedUp);
    return pane.lineText(0);
}

// The order matters: the Y/N strings of togglesKeepTheirDependentRules_data and CopiesOf use one
// character per name in this order.
constexpr const char* kToggleNames[] = {"indGRepair", "indExRep",   "indGOnlyEr", "indGErExS",
                                        "indGErExSN", "indGLogLst", "indGLogRep", "indGLogChk"};

// Builds the same Y/N string from the state's GroupToggles, in kToggleNames order.
std::string CopiesOf(const GroupToggles& g) {
    std::string text;
    for (bool on : {g.indGRepair, g.indExRep, g.indGOnlyEr, g.indGErExS, g.indGErExSN, g.indGLogLst,
                    g.indGLogRep, g.indGLogChk})
        text += on ? 'Y' : 'N';
    return text;
}

}  // namespace

class GroupPageTest : public QObject {
    Q_OBJECT
private slots:
    void pageHasItsNamedControls() {
        ProgramFolder folder;
        SampleTree tree(folder);
        MainWindow window(folder.exeDir());

        // The group page is the third tab.
        QCOMPARE(window.pages()->widget(2), static_cast<QWidget*>(&window.groupPage()));
        QCOMPARE(WithoutMnemonic(Control<QPushButton>(window, "RzBitBtn5")->text()),
                 QString("Check DBF files group"));
        Control<QPushButton>(window, "RzBtnStopG");
        Control<QPushButton>(window, "HelpBtnG");
        Control<QPlainTextEdit>(window, "RichEdG");
        Control<QtProgressBar>(window, "RzProgressBarG");
        for (const char* name : kToggleNames) QVERIFY(Control<QPushButton>(window, name)->isCheckable());
        auto* folderBox = Control<QLineEdit>(window, "PthGrpDbfFi");
        // The folder box starts at the folder SampleTree stored, as text and as tooltip.
        QCOMPARE(folderBox->text(), Shown(tree.root));
        QCOMPARE(folderBox->toolTip(), Shown(tree.root));

        auto* status = Control<QtStatusBar>(window, "fcStatusBar1");
        // Designed width of each panel. The loop covers panels 0 to 5 and skips the clock (2),
        // which is checked for fit instead. Panel 6 is checked only for a minimum width.
        const int widths[] = {50, 50, 92, 120, 90, 70, 50};
        QCOMPARE(status->panelCount(), 7);
        for (int i = 0; i < 6; ++i)
            if (i != 2) QCOMPARE(status->panel(i)->width(), widths[i]);
        // The clock panel is at least as wide as designed and shows its whole text.
        QLabel* clock = status->panel(2);
        QVERIFY(clock->width() >= widths[2]);
        QVERIFY(clock->fontMetrics().horizontalAdvance(clock->text()) <= clock->contentsRect().width());
        QVERIFY(status->panel(6)->minimumWidth() >= widths[6]);
    }

    // The group pane shows the lines the command layer writes for the tree, one listing line per
    // table and none for the file the mask passes over; the list log holds the same lines.
    void runListsEveryTableOfTheTreeAsTheCommandLayerDoes() {
        ProgramFolder folder;
        SampleTree tree(folder);
        // List logging on, so the run writes the ListDBF…L.Log file; recoding on, so the test can
        // see the run switch it off.
        folder.set("SETUP", "indGLogLst", "Y");
        folder.set("SETUP", "Recoding", "Y");
        MainWindow window(folder.exeDir());
        // The page's clock is fixed to the same moment the reference run uses, so time-stamped
        // lines and the log name match.
        window.groupPage().setClock(FixedMoment);
        // The reference copies the window's state as it is before the click.
        HeadlessGroupRun reference(window.state());
        QSignalSpy recodingOff(&window.groupPage(), &GroupPage::recodingSwitchedOff);

        // The whole run happens inside this click, so every check below sees it finished.
        Control<QPushButton>(window, "RzBitBtn5")->click();

        const std::vector<std::string> lines = PaneLines(window.groupPage().logPane());
        const std::string listLog =
            TempDir::read(folder.file("ListDBF" + TimeStampOf(FixedMoment()) + "L.Log"));
        // The reference run covers the same tree after the window's run and must produce the same
        // group pane lines.
        const GroupRunResult expected = reference.run();
        QCOMPARE(lines, PaneLines(reference.paneG));
        // processed must equal the four copied tables, so notes.txt is not counted.
        QCOMPARE(window.groupPage().lastRun().counters.processed, static_cast<long long>(tree.tables.size()));
        QCOMPARE(window.groupPage().lastRun().counters.listed, expected.counters.listed);
        for (const std::string& table : tree.tables) {
            const std::string name = fs::path(table).filename().string();
            const std::string folderText = AddSlsh(fs::path(table).parent_path().string());
            // Each table must appear on exactly one line holding both its folder, with AddSlsh
            // applied, and its name followed by a space. The space keeps a longer name that starts
            // with the same letters from counting.
            const auto listing = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(folderText) != std::string::npos &&
                       line.find(name + " ") != std::string::npos;
            });
            QVERIFY2(listing == 1, name.c_str());
        }
        for (const std::string& line : lines) QVERIFY(line.find("notes.txt") == std::string::npos);
        // Only status panels 3 to 6 are compared with the reference.
        for (int panel = 3; panel <= 6; ++panel)
            QCOMPARE(window.groupPage().statusBar().panelText(panel), reference.statusBar.panelText(panel));

        std::string shown;
        // The list log holds exactly the shown lines, each ended by CR LF.
        for (const std::string& line : lines) shown += line + "\r\n";
        QCOMPARE(listLog, shown);
        // The passes of the run report to the group page's progress bar; a fast run may end inside
        // the bar's repaint interval, so the stored total shows once the event loop runs again.
        QTRY_VERIFY(window.groupPage().progressBar().maximum() > 1);
        // recodingSwitchedOff fires once, and the stored Recoding key reads N afterwards.
        QCOMPARE(recodingOff.count(), 1);
        QCOMPARE(folder.get("SETUP", "Recoding"), std::string("N"));
        // After the run the commands are idle again and the run button is enabled.
        QVERIFY(window.state().CommandsIdle);
        QVERIFY(Control<QPushButton>(window, "RzBitBtn5")->isEnabled());
    }

    // The stop click waits in the event queue; only the run's event pump can deliver it, and the
    // run then ends after the file it is working on, closing lines included.
    void stopButtonEndsTheRunAfterTheCurrentFile() {
        ProgramFolder folder;
        SampleTree tree(folder);
        MainWindow window(folder.exeDir());

        auto* stop = Control<QPushButton>(window, "RzBtnStopG");
        // Queued before the run starts, so the first event pump inside the run delivers the stop.
        // One table is therefore processed.
        QMetaObject::invokeMethod(stop, &QPushButton::click, Qt::QueuedConnection);
        Control<QPushButton>(window, "RzBitBtn5")->click();

        const GroupRunResult& run = window.groupPage().lastRun();
        QVERIFY(run.stopped);
        QCOMPARE(run.counters.processed, 1LL);
        const std::string state = window.groupPage().statusBar().panelText(6);
        // Panel 6 starts with the counts, "Stop of Check: " and the root with its separator;
        // anything after that is not compared.
        const std::string stopped = "1 (1)  Stop of Check: " + AddSlsh(tree.root);
        QVERIFY2(state.starts_with(stopped), state.c_str());
        const std::vector<std::string> lines = PaneLines(window.groupPage().logPane());
        const auto stopLine =
            std::find(lines.begin(), lines.end(), AsShown(folder, folder.get("Other", "49")));
        QVERIFY(stopLine != lines.end());
        const auto closing =
            std::find(stopLine, lines.end(), AsShown(folder, folder.get("File Header", "18")));
        QVERIFY(closing != lines.end());
        QVERIFY(window.state().CommandsIdle);
    }

    void folderComesOnlyFromTheFolderButton() {
        ProgramFolder folder;
        SampleTree tree(folder);
        MainWindow window(folder.exeDir());
        auto* box = Control<QLineEdit>(window, "PthGrpDbfFi");

        // Typing into the box changes neither the state's GroupDir nor the stored key.
        QTest::keyClicks(box, "x");
        QCOMPARE(window.state().GroupDir, tree.root);
        QCOMPARE(folder.get("Path", "PthGrpDbfFi"), tree.root);

        const std::string chosen = tree.root + "/sub";
        // takeChosenFolder takes a chosen folder; it updates the state, the stored key, the box
        // text and the tooltip together.
        window.groupPage().takeChosenFolder(chosen);
        QCOMPARE(window.state().GroupDir, chosen);
        QCOMPARE(folder.get("Path", "PthGrpDbfFi"), chosen);
        QCOMPARE(box->text(), Shown(chosen));
        QCOMPARE(box->toolTip(), Shown(chosen));
    }

    void togglesKeepTheirDependentRules_data() {
        // Rows give the stored Y/N per toggle, the buttons clicked in order, and the expected Y/N
        // afterwards. indExRep needs indGRepair; indGErExS and indGErExSN need indGOnlyEr; the
        // three log toggles stand alone.
        QTest::addColumn<QString>("stored");  // Y/N per toggle, order of kToggleNames
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("after");
        QTest::newRow("start-up: filters without their masters are stored off")
            << "NYNYYNNN" << QStringList{} << "NNNNNNNN";
        QTest::newRow("start-up: consistent toggles stay") << "YYYYYYNY" << QStringList{} << "YYYYYYNY";
        QTest::newRow("repair off takes the exclusion along")
            << "YYNNNNNN" << QStringList{"indGRepair"} << "NNNNNNNN";
        QTest::newRow("exclusion needs repair") << "NNNNNNNN" << QStringList{"indExRep"} << "NNNNNNNN";
        QTest::newRow("repair, then exclusion")
            << "NNNNNNNN" << QStringList{"indGRepair", "indExRep"} << "YYNNNNNN";
        QTest::newRow("only-errors off takes both filters along")
            << "NNYYYNNN" << QStringList{"indGOnlyEr"} << "NNNNNNNN";
        QTest::newRow("filters need only-errors")
            << "NNNNNNNN" << QStringList{"indGErExS", "indGErExSN"} << "NNNNNNNN";
        QTest::newRow("only-errors, then one filter")
            << "NNNNNNNN" << QStringList{"indGOnlyEr", "indGErExSN"} << "NNYNYNNN";
        // indGLogRep is clicked twice and ends off, while indGLogLst and indGLogChk end on:
        // "YYYYYYNY".
        QTest::newRow("log toggles stand alone")
            << "YYYYYNNN" << QStringList{"indGLogLst", "indGLogRep", "indGLogChk", "indGLogRep"}
            << "YYYYYYNY";
    }
    void togglesKeepTheirDependentRules() {
        QFETCH(QString, stored);
        QFETCH(QStringList, clicks);
        QFETCH(QString, after);
        ProgramFolder folder;
        // Written before the window is made, so the start-up rules act on these values.
        for (int i = 0; i < 8; ++i)
            folder.set("SETUP", kToggleNames[i], std::string(1, stored.at(i).toLatin1()));
        MainWindow window(folder.exeDir());

        for (const QString& name : clicks) Control<QPushButton>(window, qPrintable(name))->click();

        std::string shown, keys;
        for (const char* name : kToggleNames) {
            shown += Control<QPushButton>(window, name)->isChecked() ? 'Y' : 'N';
            keys += folder.get("SETUP", name) == "Y" ? 'Y' : 'N';
        }
        // Three views must agree: the checked buttons, the settings keys, and the copies in the
        // state's Group.
        QCOMPARE(Shown(shown), after);
        QCOMPARE(Shown(keys), after);
        QCOMPARE(Shown(CopiesOf(window.state().Group)), after);

        // A state set in code runs no rule.
        for (const char* name : kToggleNames) Control<QPushButton>(window, name)->setChecked(true);
        std::string keysAfterCode;
        for (const char* name : kToggleNames) keysAfterCode += folder.get("SETUP", name) == "Y" ? 'Y' : 'N';
        QCOMPARE(Shown(keysAfterCode), after);
    }
};

QTEST_MAIN(GroupPageTest)
#include "test_grouppage.moc"
