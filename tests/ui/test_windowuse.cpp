// The window as people use it: locked controls during a pass, keys, captions, safe edits, honest
// messages, small screens.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "ProgramFolder.h"
#include "WindowTestSupport.h"
#include "commands/RecodingTable.h"
#include "support/DbfBuilder.h"
#include "ui/GroupPage.h"
#include "ui/MainWindow.h"
#include "ui/OptionsPage.h"
#include "ui/PageHelpers.h"
#include "ui/QtLogPane.h"
#include "ui/QtProgressBar.h"
#include "ui/QtStatusBar.h"
#include "ui/SingleFilePage.h"

using namespace tabrelo;
namespace fs = std::filesystem;

namespace {

// One 12-character field, NAME, with records "row 0", "row 1" and so on. With 20000 records a pass
// lasts long enough for queued calls to run during it.
std::string LargeTable(int records) {
    DbfBuilder builder;
    builder.field("NAME", 'C', 12);
    for (int i = 0; i < records; ++i) builder.record({"row " + std::to_string(i)});
    return builder.build();
}

// What the window showed while a pass ran, taken by a call the pass's event pump delivers.
struct SeenDuringPass {
    // Set by TakeWhatIsShown, so a test can tell that the queued snapshot ran at all.
    bool taken = false;
    // Keyed by object name; covers the pass starters, the controls that stay live, and indGRepair.
    std::map<QString, bool> enabled;
    Qt::CursorShape paneCursor = Qt::ArrowCursor;
    Qt::CursorShape groupPaneCursor = Qt::ArrowCursor;
    // This field and the next default to the opposite of what the during-pass checks expect, so a
    // snapshot that never ran cannot pass those checks.
    bool tabsEnabled = false;
    bool fileBrowseEnabled = true;
};

// Object names of the controls that start a pass; each must be disabled while a pass runs and
// enabled again afterwards.
const char* const kPassStarters[] = {"ChkStruBtn", "ChkDataBtn", "StartRBtn",
                                     "ShowRecBtn", "RzBitBtn5",  "fcShapeBtn1"};
// Controls that must stay enabled during a single-file pass, including both stop buttons and the
// log pane.
const char* const kStaysLive[] = {"RzBtnStop", "RzBtnStopG", "HelpBtn", "RichEd"};

// Looks up each control by object name through Control. It also records the cursor shown over each
// log pane's viewport and whether the file-browse action is enabled.
void TakeWhatIsShown(const MainWindow& window, SeenDuringPass& seen) {
    seen.taken = true;
    for (const char* name : kPassStarters) seen.enabled[name] = Control<QWidget>(window, name)->isEnabled();
    for (const char* name : kStaysLive) seen.enabled[name] = Control<QWidget>(window, name)->isEnabled();
    seen.enabled["indGRepair"] = Control<QWidget>(window, "indGRepair")->isEnabled();
    seen.paneCursor = Control<QPlainTextEdit>(window, "RichEd")->viewport()->cursor().shape();
    seen.groupPaneCursor = Control<QPlainTextEdit>(window, "RichEdG")->viewport()->cursor().shape();
    // The tabs count as enabled only if both the tab widget and its tab bar are.
    seen.tabsEnabled = window.pages()->isEnabled() && window.pages()->tabBar()->isEnabled();
    seen.fileBrowseEnabled = Control<QAction>(window, "PthNmDbfButton")->isEnabled();
}

// Closes every message box the window opens, keeping its text.
struct ModalCloser {
    QStringList texts;
    QTimer timer;
    // Every 20 ms the timer looks for an active modal QMessageBox, records its text and closes it
    // with Ok. A box's exec runs its own event loop, so the timer keeps firing while the box is
    // up. The timer is a member, so it stops when the closer is destroyed.
    ModalCloser() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(20);
    }
};

// Counts the paint events of the widgets it watches.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets) {
            // Counts start at zero for every watched widget, so paints() can use at(); at() throws
            // for a widget that was never watched.
            widget->installEventFilter(this);
            paints_[widget] = 0;
        }
    }
    int paints(QWidget* widget) const { return paints_.at(widget); }

protected:
    // Returning false passes every event on, so watching changes nothing the widget does; only
    // Paint events are counted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints_[watched];
        return false;
    }

private:
    std::map<QObject*, int> paints_;
};

// True only when the control's whole rectangle, mapped into window coordinates, lies within the
// window; a partly clipped control counts as outside.
bool Inside(const QWidget& window, const QWidget& control) {
    const QRect area(control.mapTo(&window, QPoint(0, 0)), control.size());
    return window.rect().contains(area);
}

}  // namespace

class WindowUseTest : public QObject {
    Q_OBJECT
private slots:
    void passLocksWhatWouldStartAnotherAndGivesItBack() {
        ProgramFolder folder;
        folder.makeCurrent(folder.write("LARGE.DBF", LargeTable(20000)));
        MainWindow window(folder.exeDir());
        window.show();
        SeenDuringPass before;
        // The state before the pass is the baseline for the cursor check after it.
        TakeWhatIsShown(window, before);
        SeenDuringPass seen;
        // Queued before the click: the click runs the pass inside itself, and the pass's event
        // pump delivers this call mid-pass. So seen holds the state during the pass, and after
        // holds the state once click returns.
        QMetaObject::invokeMethod(
            &window, [&] { TakeWhatIsShown(window, seen); }, Qt::QueuedConnection);
        Control<QPushButton>(window, "ChkDataBtn")->click();

        QVERIFY(seen.taken);
        for (const char* name : kPassStarters) QVERIFY2(!seen.enabled[name], name);
        for (const char* name : kStaysLive) QVERIFY2(seen.enabled[name], name);
        // File browsing is refused during the pass, so the chosen table cannot change under it.
        QVERIFY(!seen.fileBrowseEnabled);
        QVERIFY(seen.enabled["indGRepair"]);  // a single pass does not read the group's options
        QCOMPARE(seen.paneCursor, Qt::BusyCursor);
        // The tabs stay usable during a single pass.
        QVERIFY(seen.tabsEnabled);

        SeenDuringPass after;
        TakeWhatIsShown(window, after);
        for (const char* name : kPassStarters) QVERIFY2(after.enabled[name], name);
        QVERIFY(after.fileBrowseEnabled);
        // The log pane's cursor goes back to what it was before the pass, not just to some
        // non-busy shape.
        QCOMPARE(after.paneCursor, before.paneCursor);
        QVERIFY(!window.passRunning());
    }

    void groupRunLocksItsTogglesAndTheOptions() {
        ProgramFolder folder;
        fs::create_directories(folder.file("tree"));
        // Three 3000-record tables in a subfolder, named as the group's folder through the Path
        // section's PthGrpDbfFi setting.
        for (int i = 0; i < 3; ++i) folder.write("tree/T" + std::to_string(i) + ".DBF", LargeTable(3000));
        folder.set("Path", "PthGrpDbfFi", folder.file("tree"));
        MainWindow window(folder.exeDir());
        window.show();
        SeenDuringPass seen;
        bool optionsEnabled = true;
        // One queued call reads both the snapshot and the options toggle, so both show the state
        // at the same moment of the group run.
        QMetaObject::invokeMethod(
            &window,
            [&] {
                TakeWhatIsShown(window, seen);
                optionsEnabled = Control<QWidget>(window, "ChkLogicFld")->isEnabled();
            },
            Qt::QueuedConnection);
        Control<QPushButton>(window, "RzBitBtn5")->click();
        QVERIFY(seen.taken);
        QVERIFY(!seen.enabled["indGRepair"]);
        QVERIFY(!seen.enabled["RzBitBtn5"]);
        QVERIFY(seen.enabled["RzBtnStopG"]);
        QCOMPARE(seen.groupPaneCursor, Qt::BusyCursor);
        // The options toggle is locked during the group run and given back afterwards, as is
        // indGRepair.
        QVERIFY(!optionsEnabled);
        QVERIFY(Control<QWidget>(window, "ChkLogicFld")->isEnabled());
        QVERIFY(Control<QWidget>(window, "indGRepair")->isEnabled());
    }

    void escapeStopsARunningPassAndDoesNothingOtherwise() {
        ProgramFolder folder;
        constexpr int records = 20000;
        folder.makeCurrent(folder.write("LARGE.DBF", LargeTable(records)));
        MainWindow window(folder.exeDir());
        window.show();
        window.activateWindow();
        // The Escape key event goes to the window, so the window must be active before the pass
        // starts.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.stopPass();  // no pass: nothing to stop, nothing changes
        // Queued so that Escape arrives while the pass the next line starts is running.
        QMetaObject::invokeMethod(
            &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); }, Qt::QueuedConnection);
        Control<QPushButton>(window, "ChkDataBtn")->click();
        // Panel 8 carries the pass's state; a stopped check ends its text with "  Stop of Check".
        const std::string state = window.singleFilePage().statusBar().panelText(8);
        QVERIFY2(state.ends_with("  Stop of Check"), state.c_str());
        // The next pass runs to its end.
        Control<QPushButton>(window, "ChkDataBtn")->click();
        // The stop does not linger: a plain "End Check" shows this pass ran to completion.
        QCOMPARE(window.singleFilePage().statusBar().panelText(8), std::string("End Check"));
    }

    // Each page's Alt keys lead to one control each, together with the tabs'.
    void mnemonicsAreUniqueOnEveryPage() {
        ProgramFolder folder;
        MainWindow window(folder.exeDir());
        std::set<int> tabKeys;
        // Every tab text must carry an Alt key. toCombined turns the key into an int for the set,
        // and a failed insert means two tabs share a key.
        for (int i = 0; i < window.pages()->count(); ++i) {
            const QKeySequence key = QKeySequence::mnemonic(window.pages()->tabText(i));
            QVERIFY2(!key.isEmpty(), qPrintable(window.pages()->tabText(i)));
            QVERIFY(tabKeys.insert(key[0].toCombined()).second);
        }
        for (QWidget* page :
             {static_cast<QWidget*>(&window.singleFilePage()), static_cast<QWidget*>(&window.groupPage())}) {
            // Each page starts from the tabs' keys, so a control on the page whose key clashes
            // with a tab fails too.
            std::set<int> keys = tabKeys;
            int marked = 0;
            for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
                if (const QKeySequence key = QKeySequence::mnemonic(button->text()); !key.isEmpty()) {
                    QVERIFY2(keys.insert(key[0].toCombined()).second, qPrintable(button->text()));
                    ++marked;
                }
            for (QLabel* label : page->findChildren<QLabel*>())
                if (const QKeySequence key = QKeySequence::mnemonic(label->text()); !key.isEmpty()) {
                    // A label's Alt key does nothing without a buddy, so every marked label must
                    // have one.
                    QVERIFY2(label->buddy() != nullptr, qPrintable(label->text()));
                    QVERIFY2(keys.insert(key[0].toCombined()).second, qPrintable(label->text()));
                }
            // At least three buttons on each page must carry an Alt key.
            QVERIFY(marked >= 3);
        }
    }

    void helpNamesItsPageWhenNothingCanShowIt() {
        ProgramFolder folder;
        MainWindow window(folder.exeDir());
        QList<QUrl> opened;
        // Returning false acts as if nothing could open the page, which is the case this test
        // checks.
        window.setUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return false;
        });
        // The help file is written after the window is built and before the click.
        std::ofstream(folder.file("Tabrelo.html")) << "<html></html>";
        Control<QPushButton>(window, "HelpBtn")->click();
        QCOMPARE(opened.size(), 1);
        // The opener is asked exactly once, with a local-file URL for the help file in the program
        // folder.
        QCOMPARE(opened[0].toLocalFile().toStdString(), folder.file("Tabrelo.html"));
        QVERIFY(window.notice().text().contains(QString::fromStdString(folder.file("Tabrelo.html"))));
        QVERIFY(!window.notice().isHidden());
    }

    void ctrlOChoosesTheTableExceptDuringAPass() {
        ProgramFolder folder;
        const std::string table = folder.copySample("SOUND.DBF");
        MainWindow window(folder.exeDir());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        int asked = 0;
        // The destructor resets the path hook when the scope ends, even if a QVERIFY returns
        // early, so later tests see the real dialog again.
        struct RealDialogAfterwards {
            ~RealDialogAfterwards() { SetPathAnswerForTests({}); }
        } realDialogAfterwards;
        SetPathAnswerForTests([&](const PathQuestion&) {
            ++asked;
            return QString::fromStdString(table);
        });
        // Ctrl+O from page 2 switches to page 0 and takes the answered path as the current table.
        window.pages()->setCurrentIndex(2);
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(asked, 1);
        QCOMPARE(window.pages()->currentIndex(), 0);
        QCOMPARE(window.state().CurDbfPath, table);
        // The path box is read-only; Enter in it opens the dialog too.
        auto* box = Control<QLineEdit>(window, "PthNmDbf");
        QVERIFY(box->isReadOnly());
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(asked, 2);
    }

    // A table dropped onto the window (or handed over otherwise) while a pass runs is refused, so
    // the file box always names the table the pass reports on.
    void aTableGivenDuringAPassIsRefused() {
        ProgramFolder folder;
        const std::string chosen = folder.write("LARGE.DBF", LargeTable(20000));
        const std::string other = folder.copySample("SOUND.DBF");
        folder.makeCurrent(chosen);
        MainWindow window(folder.exeDir());
        window.show();
        const QString box = Control<QLineEdit>(window, "PthNmDbf")->text();
        // For each pass button, a queued call checks whether a pass is running and, if so, offers
        // the other table.
        for (const char* button : {"ChkStruBtn", "ChkDataBtn", "StartRBtn", "ShowRecBtn"}) {
            bool tried = false, taken = true;
            QMetaObject::invokeMethod(
                &window,
                [&] {
                    tried = window.passRunning();
                    if (tried) taken = window.takeTable(other);
                },
                Qt::QueuedConnection);
            Control<QPushButton>(window, button)->click();
            // If the pass ended before the pump delivered the queued call, this delivers it now.
            // passRunning is then false, so the round is skipped rather than leaking into the next
            // button's pass.
            QCoreApplication::processEvents();
            if (!tried) continue;  // a pass too short to let the window breathe
            QVERIFY2(!taken, button);
            QCOMPARE(Control<QLineEdit>(window, "PthNmDbf")->text(), box);
            QCOMPARE(window.state().CurDbfPath, chosen);
        }
        // The long passes do let the window breathe, and a table given afterwards is taken.
        bool tried = false;
        // The check pass on 20000 records always runs long enough for the queued call to see it
        // running.
        QMetaObject::invokeMethod(
            &window, [&] { tried = window.passRunning(); }, Qt::QueuedConnection);
        Control<QPushButton>(window, "ChkDataBtn")->click();
        QVERIFY(tried);
        // With no pass running, the same table is now accepted.
        QVERIFY(window.takeTable(other));
        QCOMPARE(window.state().CurDbfPath, other);
    }

    // The table cut short or deleted while a pass reads it: the pass ends with a line that says so
    // (a repair also with its message box), and the window takes the next command.
    void aTableCutOrDeletedDuringAPassIsReported() {
        ProgramFolder folder;
        const std::string table = folder.write("LARGE.DBF", LargeTable(20000));
        folder.makeCurrent(table);
        MainWindow window(folder.exeDir());
        window.show();
        ModalCloser boxes;
        const QtLogPane& pane = window.singleFilePage().logPane();
        // Joins all pane lines with newlines, both for searching and for the failure message.
        const auto paneText = [&pane] {
            std::string all;
            for (std::size_t i = 0; i < pane.lineCount(); ++i) all += pane.lineText(i) + "\n";
            return all;
        };
        for (const char* button : {"ChkDataBtn", "StartRBtn"}) {
            // Each round rewrites the table whole, since the previous round cut it to 2000 bytes.
            folder.write("LARGE.DBF", LargeTable(20000));
            bool cut = false;
            QMetaObject::invokeMethod(
                &window,
                [&] {
                    // The error_code overload of resize_file reports failure instead of throwing.
                    // cut is set only if the cut happened while a pass was running.
                    std::error_code error;
                    fs::resize_file(table, 2000, error);
                    cut = !error && window.passRunning();
                },
                Qt::QueuedConnection);
            Control<QPushButton>(window, button)->click();
            QVERIFY2(cut, button);
            QVERIFY2(paneText().find("The table file could not be read at record") != std::string::npos,
                     paneText().c_str());
            QVERIFY(!window.passRunning());
        }
        // Over both rounds, exactly one box appears, the repair's, naming the table.
        QCOMPARE(boxes.texts, QStringList{QString::fromStdString("File " + table + " Error")});

        // A deleted file stays readable to the pass that has it open; the next pass says it is gone.
        folder.write("LARGE.DBF", LargeTable(20000));
        bool deleted = false;
        // Removed while the pass has the file open; deleted is set only if removal succeeded
        // during the pass.
        QMetaObject::invokeMethod(
            &window, [&] { deleted = fs::remove(table) && window.passRunning(); }, Qt::QueuedConnection);
        Control<QPushButton>(window, "ChkDataBtn")->click();
        QVERIFY(deleted);
        // The open pass still reads all 20000 records.
        QVERIFY2(paneText().find("Records checked ............................ 20000") != std::string::npos,
                 paneText().c_str());
        Control<QPushButton>(window, "ChkDataBtn")->click();
        // The next pass starts by naming the missing table on its first line.
        QCOMPARE(pane.lineText(0), "Error The table file is not open: " + table);
        QVERIFY(!window.passRunning());
    }

    // A colour file or recoding table that is missing, a folder or garbage: one start-up line that
    // names it (a garbage recoding table is made anew), and the window works on (the passes run,
    // uncoloured keywords at worst).
    void unusableColourFileOrRecodingTableIsToldAndTheWindowWorks_data() {
        // Each row gives a file in the program folder, the damage to do to it, and the start-up
        // line expected, with %1 for its full path.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("line");
        const QString colours = "The colour file %1 cannot be read";
        const QString recoding = "The recoding table %1 cannot be used";
        QTest::newRow("colour file missing") << "Pars.txt"
                                             << "missing" << colours;
        QTest::newRow("colour file a folder") << "Pars.txt"
                                              << "folder" << colours;
        QTest::newRow("recoding table a folder") << "TR_TAB.DBF"
                                                 << "folder" << recoding;
        QTest::newRow("recoding table garbage")
            << "TR_TAB.DBF"
            << "garbage"
            << "The recoding table %1 could not be read; it was made anew";
    }
    void unusableColourFileOrRecodingTableIsToldAndTheWindowWorks() {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(QString, line);
        ProgramFolder folder;
        const std::string path = folder.file(file.toStdString());
        // Removed first, so "missing" leaves nothing. "folder" puts a directory at the path, and
        // "garbage" writes 700 copies of one byte.
        fs::remove(path);
        if (damage == "folder") fs::create_directories(path);
        if (damage == "garbage") folder.write(file.toStdString(), std::string(700, '\x7f'));
        folder.makeCurrent(folder.copySample("BAD_DATES.DBF"));
        MainWindow window(folder.exeDir());
        window.show();
        const QtLogPane& pane = window.singleFilePage().logPane();
        const std::string expected = line.arg(QString::fromStdString(path)).toStdString();
        int told = 0;
        // Counts the lines that start with the expected text; exactly one must.
        for (std::size_t i = 0; i < pane.lineCount(); ++i) told += pane.lineText(i).starts_with(expected);
        QCOMPARE(told, 1);
        Control<QPushButton>(window, "ChkDataBtn")->click();
        // The data check still runs on the sample table, and its state ends in "End Check".
        QVERIFY(pane.lineText(0).starts_with("Data check of "));
        QCOMPARE(window.singleFilePage().statusBar().panelText(8), std::string("End Check"));
    }

    // Every toggle and every other option: a name for screen readers, and a click on the caption
    // acts on its control.
    void captionsNameAndToggleTheirControls() {
        ProgramFolder folder;
        MainWindow window(folder.exeDir());
        window.show();
        // Page 1 is the options page; the checks below read its checkable buttons and named
        // controls.
        window.pages()->setCurrentIndex(1);
        OptionsPage& page = window.optionsPage();
        int toggles = 0;
        for (QAbstractButton* toggle : page.findChildren<QAbstractButton*>())
            if (toggle->isCheckable()) {
                ++toggles;
                QVERIFY2(!toggle->accessibleName().isEmpty(), qPrintable(toggle->objectName()));
            }
        // More than 30 checkable buttons, so the check cannot pass on a nearly empty page.
        QVERIFY2(toggles > 30, qPrintable(QString::number(toggles)));
        for (const char* name :
             {"ChkLogicFld", "ErrToAllow", "ErInDate", "RzDateLess", "DirCopyFi", "Mask_DBF"})
            QVERIFY2(!Control<QWidget>(page, name)->accessibleName().isEmpty(), name);

        auto* toggle = Control<QAbstractButton>(page, "AfSuplMsg");
        QLabel* caption = nullptr;
        // The caption is found as the label whose buddy is the AfSuplMsg toggle.
        for (QLabel* label : page.findChildren<QLabel*>())
            if (label->buddy() == toggle) caption = label;
        QVERIFY(caption != nullptr);
        const bool before = toggle->isChecked();
        QTest::mouseClick(caption, Qt::LeftButton);
        QCOMPARE(toggle->isChecked(), !before);
        // A click on the caption flips the toggle and stores the new state: Y if it was off, N if
        // it was on.
        QCOMPARE(folder.get("SETUP", "AfSuplMsg"), std::string(before ? "N" : "Y"));
        // The scroll area takes no focus.
        QCOMPARE(Control<QScrollArea>(page, "OptionsScroll")->focusPolicy(), Qt::NoFocus);
    }

    void wheelChangesChoicesOnlyWithTheFocus() {
        ProgramFolder folder;
        // Stored as 0 before the window reads it, so the combo starts at index 0.
        folder.set("SETUP", "TransfLogFld", "0");
        MainWindow window(folder.exeDir());
        window.show();
        window.activateWindow();
        window.pages()->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* choice = Control<QComboBox>(window, "ChkLogicFld");
        auto* date = Control<QDateEdit>(window, "RzDateLess");
        const QDate dateBefore = date->date();
        // A synthesized wheel event at the widget's centre: an angleDelta of -120 is one notch
        // downward. It is sent straight to the widget.
        auto wheel = [](QWidget* target) {
            const QPointF at(target->width() / 2.0, target->height() / 2.0);
            QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
        };
        wheel(choice);
        wheel(date);
        // Without focus, the wheel changes neither the combo, its stored setting, nor the date.
        QCOMPARE(choice->currentIndex(), 0);
        QCOMPARE(folder.get("SETUP", "TransfLogFld"), std::string("0"));
        QCOMPARE(date->date(), dateBefore);
        // Once the combo has focus, one notch moves it from index 0 to 1, and 1 is stored at once.
        choice->setFocus();
        QTRY_VERIFY(choice->hasFocus());
        wheel(choice);
        QCOMPARE(choice->currentIndex(), 1);
        QCOMPARE(folder.get("SETUP", "TransfLogFld"), std::string("1"));
    }

    // The reported case: a click on the highlighted 1A cell and "41" typed quickly edit row 1A,
    // never the row whose old code matches what was typed.
    void recodingGridEditsTheCurrentRowOnly() {
        ProgramFolder folder;
        MainWindow window(folder.exeDir());
        window.show();
        window.activateWindow();
        window.pages()->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* grid = Control<QTableView>(window, "wwDBGrid1");
        QAbstractItemModel* model = grid->model();
        // The grid opens with row 0x1A current.
        QCOMPARE(grid->currentIndex().row(), 0x1A);
        // Row 0x40's code, read before the edit, must be the same after it.
        const QString row40 = model->index(0x40, 3).data().toString();
        grid->scrollTo(grid->currentIndex());
        const QRect cell = grid->visualRect(grid->currentIndex());
        // The cell is scrolled into view first, so its visual rectangle lies inside the viewport
        // for the click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // Keys go where the focus is: the grid, then the editor the first key opened.
        QTest::keyClick(grid, '4');
        // The first key opens an editor, which takes the focus; the rest of the keys go to it.
        QVERIFY(QApplication::focusWidget() != grid);
        QTest::keyClick(QApplication::focusWidget(), '1');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The editor hands its text over once the event loop runs.
        QTRY_COMPARE(model->index(0x1A, 3).data().toString(), QString("41"));
        QCOMPARE(model->index(0x40, 3).data().toString(), row40);

        // Typing on another column of the row edits that row's new code.
        grid->setFocus();
        // A cell in column 1 of row 0x30 is made current; the typed "5a" lands in column 3 of that
        // row as "5A".
        grid->setCurrentIndex(model->index(0x30, 1));
        QTest::keyClick(grid, '5');
        QTest::keyClick(QApplication::focusWidget(), 'a');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(model->index(0x30, 3).data().toString(), QString("5A"));
        // The edit leaves row 0x30 current.
        QCOMPARE(grid->currentIndex().row(), 0x30);
    }

    // A settings file the program may not write: said once at start-up, once per refused write
    // after it, never as a box; an emptied number box shows the value in force.
    void readOnlySettingsAreToldOnceAndBoxesShowWhatIsInForce() {
        ProgramFolder folder;
        // An empty number, to check that its box shows the value in force.
        folder.set("SETUP", "NrToAllowErr", "");
        folder.set("SETUP", "ChkDtErr", "N");
        folder.set("SETUP", "ChkDtNull", "Y");  // start-up wants to store ChkDtNull = N
        // The settings file is made read-only for everyone before the window reads it.
        fs::permissions(folder.iniPath(),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        MainWindow window(folder.exeDir());
        const QtLogPane& pane = window.singleFilePage().logPane();
        int told = 0;
        for (std::size_t i = 0; i < pane.lineCount(); ++i)
            if (pane.lineText(i).find(folder.iniPath()) != std::string::npos) ++told;
        // Start-up names the settings file in exactly one pane line.
        QCOMPARE(told, 1);
        // The emptied setting shows as 0 in its box.
        QCOMPARE(Control<QLineEdit>(window, "ErrToAllow")->text(), QString("0"));

        // A toggle click tries to store a setting; the refusal shows in the notice, which names
        // the settings file.
        Control<QAbstractButton>(window, "AfSuplMsg")->click();
        QVERIFY(!window.notice().isHidden());
        QVERIFY(window.notice().text().contains(QString::fromStdString(folder.iniPath())));
        // Owner read and write are given back to the settings file once the checks have passed.
        fs::permissions(folder.iniPath(), fs::perms::owner_read | fs::perms::owner_write);
    }

    void datePickersShowFourDigitYears() {
        ProgramFolder folder;
        MainWindow window(folder.exeDir());
        // Both date pickers' display formats must contain yyyy.
        for (const char* name : {"RzDateLess", "RzDateMore"})
            QVERIFY2(Control<QDateEdit>(window, name)->displayFormat().contains("yyyy"), name);
    }

    // At 800 x 600 every command control is on screen, and the window asks for no more.
    // A pass writes its panels and moves its bar many times a second: each shown update repaints
    // the panel or the bar, never the rest of the page (which once was repainted whole each time).
    void statusAndProgressUpdatesRepaintOnlyTheBars() {
        ProgramFolder folder;
        MainWindow window(folder.exeDir());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QtStatusBar& status = window.singleFilePage().statusBar();
        QtProgressBar& progress = window.singleFilePage().progressBar();
        // The widest texts first: a panel may grow once, which lays out the page again.
        status.setPanelText(6, "1000000");
        status.showStoredTexts();
        progress.setTotal(1000000);
        QTest::qWait(200);

        auto* sibling = Control<QPushButton>(window, "ChkDataBtn");
        auto* fileBox = Control<QLineEdit>(window, "PthNmDbf");
        // Watches two controls outside the bars, two status panels and the progress bar.
        PaintCounter counter({sibling, fileBox, status.panel(6), status.panel(8), &progress});
        // RepaintInterval's count is passed to qWait, which takes milliseconds.
        const int interval = static_cast<int>(RepaintInterval.count());
        for (int step = 1; step <= 8; ++step) {
            status.setPanelText(5, "00:00:0" + std::to_string(step));
            status.setPanelText(6, std::to_string(step * 100000));
            // Panel 8 alternates between empty and "End Check", and the bar alternates colours, so
            // every step changes each watched bar.
            status.setPanelText(8, step % 2 == 1 ? "" : "End Check");
            progress.setPosition(step * 100000);
            progress.setColour(step % 2 == 1 ? ProgressColour::Busy : ProgressColour::Done);
            QTest::qWait(2 * interval);  // every step is shown
        }
        // At least 4 of the 8 steps must have repainted each watched bar, while the two other
        // controls were never repainted.
        QVERIFY(counter.paints(status.panel(6)) >= 4);
        QVERIFY(counter.paints(status.panel(8)) >= 4);
        QVERIFY(counter.paints(&progress) >= 4);
        QCOMPARE(counter.paints(sibling), 0);
        QCOMPARE(counter.paints(fileBox), 0);
        // Step 8 is even, so the last shown text is "End Check".
        QCOMPARE(status.panel(8)->text(), QString("End Check"));
    }

    void smallScreenShowsEveryControl() {
        ProgramFolder folder;
        MainWindow window(folder.exeDir());
        // 800 x 600 is the small screen size checked.
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window's minimum size hint must fit within 800 x 600.
        QVERIFY2(window.minimumSizeHint().width() <= 800,
                 qPrintable(QString::number(window.minimumSizeHint().width())));
        QVERIFY(window.minimumSizeHint().height() <= 600);
        // The settings of the Options page scroll; everything else must fit.
        const QScrollArea* scrolled = Control<QScrollArea>(window.optionsPage(), "OptionsScroll");
        // On each page, every visible button outside the options scroll area must lie wholly
        // inside the window.
        for (int page = 0; page < window.pages()->count(); ++page) {
            window.pages()->setCurrentIndex(page);
            // processEvents lets the newly shown page lay out before its positions are read.
            QCoreApplication::processEvents();
            for (QAbstractButton* button : window.pages()->currentWidget()->findChildren<QAbstractButton*>())
                if (button->isVisible() && !scrolled->isAncestorOf(button))
                    QVERIFY2(Inside(window, *button),
                             qPrintable(button->objectName() + " " + button->text()));
        }
        window.pages()->setCurrentIndex(0);
        QCoreApplication::processEvents();
        // The status bar and progress bar, shown on page 0, must also lie inside the window.
        for (const char* name : {"fcStBarP", "RzProgressBarL"})
            QVERIFY2(Inside(window, *Control<QWidget>(window, name)), name);
    }
};

// QTEST_MAIN supplies the main that creates the application object and runs every slot of this
// class.
QTEST_MAIN(WindowUseTest)
#include "test_windowuse.moc"
