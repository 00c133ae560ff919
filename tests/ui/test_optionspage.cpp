// The options page: each control writes its key the moment it changes, bad texts are rewritten to
// valid ones, and the bound toggles stay consistent.
#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>
#include <filesystem>

#include "ProgramFolder.h"
#include "commands/RecodingTable.h"
#include "commands/WindowState.h"
#include "support/MemoryDialogs.h"
#include "ui/OptionsPage.h"
#include "ui/PageHelpers.h"
#include "ui/QtChoiceList.h"

using namespace tabrelo;

namespace {

// "Key=Value;Key=Value" into SETUP.
void Store(const ProgramFolder& folder, const QString& pairs) {
    // The text is split on ';' with empty pieces skipped, so a trailing ';' or an empty text
    // writes nothing. Each piece is split on '=', and kv.value(1) yields an empty string when a
    // piece has no '='. For example, "ErInLgc=" and "ErInLgc" both store an empty value, and only
    // the text between the first and second '=' is stored.
    for (const QString& pair : pairs.split(';', Qt::SkipEmptyParts)) {
        const QStringList kv = pair.split('=');
        folder.set("SETUP", kv[0].toStdString(), kv.value(1).toStdString());
    }
}

// A page over its own program folder, loaded as at start-up.
struct LoadedPage {
    // Members are built in declaration order, so folder, state and dialogs exist before the
    // constructor body hands state and dialogs to the page. They are destroyed in reverse order,
    // so page goes first, before the objects it was given.
    ProgramFolder folder;
    WindowState state;
    MemoryDialogs dialogs;
    std::vector<std::string> notes;
    std::unique_ptr<OptionsPage> page;

    // Defaults give a page over an empty SETUP section with the date format "dd.mm.yyyy" and '.'
    // as separator. datesShowTheUsersFormatAndStoreTheFixedOne passes its own format and
    // separator.
    explicit LoadedPage(const QString& stored = {}, const std::string& dateFormat = "dd.mm.yyyy",
                        char dateSep = '.') {
        // Seeding must come before LoadWindowState and loadFromSettings, so that start-up sees the
        // stored values and any corrections it makes are written over them.
        Store(folder, stored);
        state.ExeDir = folder.exeDir();
        state.IniPath = folder.iniPath();
        state.SavedDateFormat = dateFormat;
        state.SavedDateSep = dateSep;
        // The state gets its folder paths and saved date format filled in before LoadWindowState
        // is given it.
        LoadWindowState(state);
        page = std::make_unique<OptionsPage>(state, dialogs);
        // Loading appends one note per stored value it cannot use. choicesStoreTheirPosition and
        // datesShowTheUsersFormatAndStoreTheFixedOne each expect exactly one, while
        // startupMakesStoredOptionsConsistent expects none for its corrections.
        page->loadFromSettings(notes);
    }
    template <typename T>
    T* control(const QString& name) const {
        // findChild searches all descendants by object name. A missing name aborts the whole run
        // through qFatal instead of handing a null pointer to the caller.
        T* found = page->findChild<T*>(name);
        if (found == nullptr) qFatal("no control %s", qPrintable(name));
        return found;
    }
    QAbstractButton* toggle(const QString& name) const { return control<QAbstractButton>(name); }
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(name); }
    // Reads the value back from the folder, so each check sees what was written to the file rather
    // than what a widget shows. groupJobsReadAsOneUnlessStored relies on a key never written
    // reading back as an empty string.
    QString stored(const QString& key, const char* section = "SETUP") const {
        return QString::fromStdString(folder.get(section, key.toStdString()));
    }
    // A synthetic FocusOut is sent straight to the box, so the page's leave handling runs without
    // a shown window or real keyboard focus. Qt::TabFocusReason stands for the user tabbing away.
    void leave(QLineEdit* box) const {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &focusOut);
    }
};

}  // namespace

// Each private slot is a test function. A slot ending in _data fills the table of rows for the
// slot of the same name, which QTest then runs once per row.
class OptionsPageTest : public QObject {
    Q_OBJECT
private slots:
    // Rows hold the SETUP text before start-up, the comma-separated object names clicked in order,
    // and the key=value pairs expected afterwards.
    void togglesWriteTheirGroupAtOnce_data() {
        QTest::addColumn<QString>("stored");    // SETUP before start-up
        QTest::addColumn<QString>("clicks");    // toggles clicked in order
        QTest::addColumn<QString>("expected");  // key=value after the clicks; each toggle shows it
        // Turning the parent check off clears all three dependents in the same step.
        QTest::newRow("date check off takes its dependents along")
            << "ChkDtErr=Y;ChkDtNull=Y;ChkDtLess=Y;ChkDtMore=Y"
            << "ChkDtErr"
            << "ChkDtErr=N;ChkDtNull=N;ChkDtLess=N;ChkDtMore=N";
        // With ChkDtErr off, clicking ChkDtLess leaves it unchecked and still stored as N.
        QTest::newRow("a dependent stays off without its parent") << "ChkDtErr=N;ChkDtLess=N"
                                                                  << "ChkDtLess"
                                                                  << "ChkDtErr=N;ChkDtLess=N";
        // ChkNmErr is turned on first, so the following click on ChkDcErr takes effect, while
        // ChkNmErr2, which is not clicked, stays N.
        QTest::newRow("parent on again, then a dependent") << "ChkNmErr=N;ChkDcErr=N;ChkNmErr2=N"
                                                           << "ChkNmErr,ChkDcErr"
                                                           << "ChkNmErr=Y;ChkDcErr=Y;ChkNmErr2=N";
        // Turning ExclBit1 on turns ExclBit2 off and writes both.
        QTest::newRow("first header option releases the second") << "ExclBit1=N;ExclBit2=Y;ExclBit3=N"
                                                                 << "ExclBit1"
                                                                 << "ExclBit1=Y;ExclBit2=N;ExclBit3=N";
        // The three deleted-record choices act as a group: clicking the one already on does not
        // turn it off.
        QTest::newRow("clicking the deleted choice that is on keeps it on")
            << "InclRDel=Y;ExclDelRec=N;RestDelRec=N"
            << "InclRDel"
            << "InclRDel=Y;ExclDelRec=N;RestDelRec=N";
        // The control RecRDel writes the key RestDelRec and turns InclRDel off.
        QTest::newRow("another deleted choice") << "InclRDel=Y;ExclDelRec=N;RestDelRec=N"
                                                << "RecRDel"
                                                << "InclRDel=N;ExclDelRec=N;RestDelRec=Y";
        // The control name CrNewFld differs from its key, so the test maps it back through
        // controlOf.
        QTest::newRow("a plain flag under another key") << "CreateNewFld=N"
                                                        << "CrNewFld"
                                                        << "CreateNewFld=Y";
        QTest::newRow("empty values kept") << "KeepEmptyVal=N"
                                           << "KeepEmptyVal"
                                           << "KeepEmptyVal=Y";
        // Two clicks on the same toggle bring the stored value back to N.
        QTest::newRow("log toggle twice") << "IndToCrLogV=N"
                                          << "InToCrLogV,InToCrLogV"
                                          << "IndToCrLogV=N";
    }
    void togglesWriteTheirGroupAtOnce() {
        QFETCH(QString, stored);
        QFETCH(QString, clicks);
        QFETCH(QString, expected);
        LoadedPage p(stored);
        // Nothing is saved explicitly after the clicks. The checks below pass only if each click
        // wrote its keys at once.
        for (const QString& name : clicks.split(',')) p.toggle(name)->click();
        // Maps a stored key to the object name of its control where the two differ. Any other key
        // is its own control name.
        const std::map<QString, QString> controlOf = {{"ExclDelRec", "ExclRDel"},
                                                      {"RestDelRec", "RecRDel"},
                                                      {"CreateNewFld", "CrNewFld"},
                                                      {"IndToCrLogV", "InToCrLogV"}};
        for (const QString& pair : expected.split(';')) {
            const QStringList kv = pair.split('=');
            QCOMPARE(p.stored(kv[0]), kv[1]);
            const QString control = controlOf.contains(kv[0]) ? controlOf.at(kv[0]) : kv[0];
            // Checking the widget as well as the file shows that the page updates the dependent
            // toggles it rewrites, not just their keys.
            QCOMPARE(p.toggle(control)->isChecked(), kv[1] == "Y");
        }
    }

    void startupMakesStoredOptionsConsistent() {
        // Each pair is inconsistent in a different way: a dependent on under a parent that is off,
        // two exclusive header options on, a code of 0, an empty code, an empty skip count, and
        // recoding on with no fields listed.
        LoadedPage p(
            "ChkDtErr=N;ChkDtNull=Y;ExclBit1=Y;ExclBit2=N;ExclBit3=Y;ErInDate=0;ErInLgc=;"
            "NrLogRecSkip=;IndCreCopy=Y;Recoding=Y");
        // The dependent is cleared both on screen and in the file.
        QVERIFY(!p.toggle("ChkDtNull")->isChecked());
        QCOMPARE(p.stored("ChkDtNull"), QString("N"));
        // Of the two header options stored on, ExclBit1 stays on and ExclBit3 is cleared.
        QVERIFY(p.toggle("ExclBit1")->isChecked());
        QVERIFY(!p.toggle("ExclBit3")->isChecked());
        QCOMPARE(p.stored("ExclBit3"), QString("N"));
        for (const char* code : {"ErInDate", "ErInLgc"}) {
            // A code stored as 0 or left empty is shown and written as 1.
            QCOMPARE(p.box(code)->text(), QString("1"));
            QCOMPARE(p.stored(code), QString("1"));
        }
        QCOMPARE(p.box("NrLogRecSkip")->text(), QString("0"));
        QVERIFY(p.toggle("IndCreCopy")->isChecked());
        // Recoding stored as Y comes up off and labelled disabled, because the field list is still
        // empty at start-up (see recodingNeedsAField).
        QVERIFY(!p.toggle("Recoding")->isChecked());
        QCOMPARE(p.control<QLabel>("LRecoding")->text(), QString("Recoding disabled"));
        // All these corrections are silent, unlike the out-of-range choice and the invalid date in
        // later tests.
        QVERIFY(p.notes.empty());
    }

    // Each row types into a box that has just been emptied. It records the box text and the stored
    // value twice: right after typing, and again after focus leaves the box.
    void boxesRewriteBadTexts_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");  // typed into the emptied box
        QTest::addColumn<QString>("shownWhileTyped");
        QTest::addColumn<QString>("storedWhileTyped");
        QTest::addColumn<QString>("shownAfterLeaving");
        QTest::addColumn<QString>("storedAfterLeaving");
        // Zero is accepted and stored while typing, and rewritten to 1 only on leaving.
        QTest::newRow("code zero") << "ErInDate"
                                   << "00"
                                   << "00"
                                   << "00"
                                   << "1"
                                   << "1";
        // Leading zeros survive typing and are dropped on leaving.
        QTest::newRow("code with leading zeros") << "ErInDate"
                                                 << "007"
                                                 << "007"
                                                 << "007"
                                                 << "7"
                                                 << "7";
        // Letters are refused and the box holds at most three digits: a, b and the final 4 are
        // dropped, leaving "123".
        QTest::newRow("code takes no letters and three digits") << "DtIsMore"
                                                                << "a12b34"
                                                                << "123"
                                                                << "123"
                                                                << "123"
                                                                << "123";
        QTest::newRow("code emptied") << "ErInLgc"
                                      << ""
                                      << ""
                                      << ""
                                      << "1"
                                      << "1";
        // Unlike ErInLgc, this box shows and stores 0 as soon as it is emptied, then becomes 1 on
        // leaving.
        QTest::newRow("first-byte code emptied shows 0 at once") << "ErInFirstB"
                                                                 << ""
                                                                 << "0"
                                                                 << "0"
                                                                 << "1"
                                                                 << "1";
        // Emptied, this box shows and stores 0, and 0 is kept on leaving.
        QTest::newRow("errors to allow emptied shows 0 at once") << "ErrToAllow"
                                                                 << ""
                                                                 << "0"
                                                                 << "0"
                                                                 << "0"
                                                                 << "0";
        // An eleven-digit number is capped at 2147483647, the largest 32-bit signed int, both
        // shown and stored.
        QTest::newRow("errors to show above 32 bits") << "ErrToShow"
                                                      << "12345678901"
                                                      << "2147483647"
                                                      << "2147483647"
                                                      << "2147483647"
                                                      << "2147483647";
        QTest::newRow("records to skip emptied") << "NrLogRecSkip"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "0"
                                                 << "0";
        // The box keeps the letters, but the stored value becomes "All" at once.
        QTest::newRow("records to load: letters") << "NrLogRecLoad"
                                                  << "abc"
                                                  << "abc"
                                                  << "All"
                                                  << "All"
                                                  << "All";
        // "all" in lower case is kept exactly as typed.
        QTest::newRow("records to load: all") << "NrLogRecLoad"
                                              << "all"
                                              << "all"
                                              << "all"
                                              << "all"
                                              << "all";
        QTest::newRow("records to load: number") << "NrLogRecLoad"
                                                 << "500"
                                                 << "500"
                                                 << "500"
                                                 << "500"
                                                 << "500";
        // 20100231 names no real day, so leaving writes "Null". Until then the key still holds the
        // seeded marker.
        QTest::newRow("empty date: 31 February") << "FrmDatIncl"
                                                 << "20100231"
                                                 << "20100231"
                                                 << "marker"
                                                 << "Null"
                                                 << "Null";
        // A date with hyphens is not accepted and also becomes "Null".
        QTest::newRow("empty date: hyphens") << "FrmDatIncl"
                                             << "2010-02-28"
                                             << "2010-02-28"
                                             << "marker"
                                             << "Null"
                                             << "Null";
        QTest::newRow("empty date: a date") << "FrmDatIncl"
                                            << "20100228"
                                            << "20100228"
                                            << "marker"
                                            << "20100228"
                                            << "20100228";
        // Lower-case "null" is kept as typed rather than rewritten to "Null".
        QTest::newRow("empty date: null") << "FrmDatIncl"
                                          << "null"
                                          << "null"
                                          << "marker"
                                          << "null"
                                          << "null";
        // The x is refused as it is typed, so only the two digits remain.
        QTest::newRow("raw number takes digits only") << "MaxErCod"
                                                      << "9x9"
                                                      << "99"
                                                      << "99"
                                                      << "99"
                                                      << "99";
        QTest::newRow("mask as typed") << "Mask_DBF"
                                       << "A*.DBF"
                                       << "A*.DBF"
                                       << "A*.DBF"
                                       << "A*.DBF"
                                       << "A*.DBF";
    }
    void boxesRewriteBadTexts() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, shownWhileTyped);
        QFETCH(QString, storedWhileTyped);
        QFETCH(QString, shownAfterLeaving);
        QFETCH(QString, storedAfterLeaving);
        // Maps a control to its stored key where the names differ. Every other control writes
        // under its own name.
        const std::map<QString, QString> keyOf = {
            {"ErrToAllow", "NrToAllowErr"}, {"ErrToShow", "NrToShowErr"}, {"MaxErCod", "NrMaxAcEr"}};
        const QString key = keyOf.contains(control) ? keyOf.at(control) : control;
        // FrmDatIncl is written only on leaving: a marker shows that typing wrote nothing.
        LoadedPage p(key + "=" + "marker");
        QLineEdit* box = p.box(control);
        // Clearing first means the typed text is the whole content. keyClicks then sends one key
        // event per character, so every keystroke goes through the box's checks.
        box->clear();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), shownWhileTyped);
        QCOMPARE(p.stored(key), storedWhileTyped);
        // Leaving triggers the final rewrite. The second pair of expectations is checked only
        // after it.
        p.leave(box);
        QCOMPARE(box->text(), shownAfterLeaving);
        QCOMPARE(p.stored(key), storedAfterLeaving);
    }

    // Typing into the mask box hands the text to the window state at once, with no leave event
    // needed.
    void maskIsHandedToTheWindow() {
        LoadedPage p;
        QTest::keyClicks(p.box("Mask_DBF"), "A*.DBF");
        QCOMPARE(p.state.MaskDbf, std::string("A*.DBF"));
    }

    // The group check's jobs read as 1 when the file lacks them (or holds no number), and the box
    // writes the key only when it is changed.
    void groupJobsReadAsOneUnlessStored() {
        {
            // A fresh page with no GroupJobs key shows 1 and writes nothing at load. Only changing
            // the value writes the key.
            LoadedPage page;
            auto* jobs = page.control<QSpinBox>("GroupJobs");
            QCOMPARE(jobs->value(), 1);
            QCOMPARE(page.stored("GroupJobs"), QString());
            jobs->setValue(3);
            QCOMPARE(page.stored("GroupJobs"), QString("3"));
        }
        // Each case is a stored text and the value shown. "x", "0" and "" are shown as 1, and
        // "999" is shown as 64.
        const std::pair<QString, int> cases[] = {{"4", 4}, {"x", 1}, {"0", 1}, {"", 1}, {"999", 64}};
        for (const auto& [stored, shown] : cases) {
            LoadedPage page("GroupJobs=" + stored);
            QCOMPARE(page.control<QSpinBox>("GroupJobs")->value(), shown);
            // The stored text is left untouched even when the shown value differs from it, so
            // loading never rewrites this key.
            QCOMPARE(page.stored("GroupJobs"), stored);
        }
    }

    void choicesStoreTheirPosition() {
        // TransfLogFld=1 selects entry 1 of the ChkLogicFld control, and the choice is stored by
        // its position in the list.
        LoadedPage p("ChkCQntRec=7;TransfLogFld=1");
        QCOMPARE(p.control<QComboBox>("ChkLogicFld")->currentIndex(), 1);
        // The out-of-range 7 falls back to entry 0, is written back as "0", and produces the one
        // note checked next.
        QCOMPARE(p.control<QComboBox>("ChkCQntRec")->currentIndex(), 0);  // 7 names no entry
        QCOMPARE(p.stored("ChkCQntRec"), QString("0"));
        QCOMPARE(p.notes.size(), std::size_t{1});
        auto* types = p.control<QComboBox>("CmbBoxNT");
        QVERIFY(types->count() > 2);
        // The entry texts come from the section "Ctrl DBF Fi CB", with the entry at index 1 read
        // from key "2".
        QCOMPARE(types->itemText(1), QString::fromStdString(p.folder.get("Ctrl DBF Fi CB", "2")));
        // Selecting index 2 stores "2", the zero-based position, and not the entry's text.
        types->setCurrentIndex(2);
        QCOMPARE(p.stored("CmbBoxNT"), QString("2"));
        p.control<QComboBox>("DefLogicFld")->setCurrentIndex(3);
        QCOMPARE(p.stored("DefLogicFld"), QString("3"));
    }

    void datesShowTheUsersFormatAndStoreTheFixedOne() {
        // The stored dates are always day.month.year. The user's format is m/d/yyyy with '-' as
        // separator.
        LoadedPage p("DateLess=05.03.1999;DateMore=31.02.2000", "m/d/yyyy", '-');
        auto* less = p.control<QDateEdit>("RzDateLess");
        // The stored 05.03.1999 is shown in the user's format with the given separator and no
        // leading zeros: month 3, day 5, giving "3-5-1999".
        QCOMPARE(less->text(), QString("3-5-1999"));
        QCOMPARE(p.stored("DateMore"), QString("31.12.2099"));  // not a date: the installed default
        QCOMPARE(p.notes.size(), std::size_t{1});
        // A date picked in the control is written back in the fixed dd.mm.yyyy form, zero-padded.
        less->setDate(QDate(2001, 12, 9));
        QCOMPARE(p.stored("DateLess"), QString("09.12.2001"));
    }

    void folderButtonsStoreOnlyAChosenFolder() {
        // Resets the dialog hook when the test function returns, including when a failed QCOMPARE
        // returns early, so later tests get the real dialog again.
        struct RealDialogAfterwards {
            ~RealDialogAfterwards() { SetPathAnswerForTests({}); }
        } realDialogAfterwards;
        LoadedPage p;
        const std::string before = p.folder.get("Path", "Log Path");
        QString offered;
        // The hook records the folder the dialog was opened at and answers with an empty string,
        // which the page treats as a cancelled dialog.
        SetPathAnswerForTests([&](const PathQuestion& question) {
            offered = question.directory;
            return QString();
        });
        auto* logs = p.box("DirLogFi");
        // The folder button is a QAction owned by the line edit, so it is found under the box
        // rather than under the page.
        logs->findChild<QAction*>("DirLogFiButton")->trigger();
        // The dialog opens at the stored Log Path, and a cancelled answer leaves that path
        // untouched.
        QCOMPARE(offered.toStdString(), before);
        QCOMPARE(p.folder.get("Path", "Log Path"), before);

        const std::string chosen = p.folder.file("logs");
        // The second answer picks a real folder inside the program folder.
        SetPathAnswerForTests([&](const PathQuestion&) { return QString::fromStdString(chosen); });
        logs->findChild<QAction*>("DirLogFiButton")->trigger();
        // A chosen folder reaches three places: the Path section, the window state and the box
        // text.
        QCOMPARE(p.folder.get("Path", "Log Path"), chosen);
        QCOMPARE(p.state.LogFilesDir, chosen);
        QCOMPARE(logs->text().toStdString(), chosen);
        QTest::keyClicks(p.box("DirCopyFi"), "typed");  // typed by hand: neither kept nor written
        // Both values agree because neither was changed by the typing.
        QCOMPARE(p.folder.get("Path", "OldDBF Path"), p.state.BackupDir);
    }

    void recodingNeedsAField() {
        LoadedPage p;
        QAbstractButton* recoding = p.toggle("Recoding");
        // With an empty field list, turning recoding on is refused: the box stays unchecked and N
        // is written.
        recoding->click();
        QVERIFY(!recoding->isChecked());
        QCOMPARE(p.stored("Recoding"), QString("N"));

        QtChoiceList& fields = p.page->fieldList();
        fields.addItem(std::string("NAME"));
        fields.addItem(std::string("CITY"));
        // No field is selected, so the page has to choose one itself when recoding is turned on.
        fields.setCurrentIndex(-1);
        recoding->click();
        QVERIFY(recoding->isChecked());
        // The first field is selected, and its name, not its index, is stored under RecodingFld.
        QCOMPARE(fields.currentIndex(), 0);
        QCOMPARE(p.stored("Recoding"), QString("Y"));
        QCOMPARE(p.stored("RecodingFld"), QString("NAME"));
        QCOMPARE(p.control<QLabel>("LRecoding")->text(), QString("Recoding enabled"));
        // Turning recoding on also sets the flag in the window state, which the window reads.
        QVERIFY(p.state.recodeCharacters);
        recoding->click();
        QCOMPARE(p.stored("Recoding"), QString("N"));
        QCOMPARE(p.control<QLabel>("LRecoding")->text(), QString("Recoding disabled"));
    }

    // A write the file refuses is told, leaves the stored value and stops the rule.
    void refusedWriteIsToldAndStopsTheRule() {
        LoadedPage p("ChkDtErr=Y;ChkDtNull=Y");
        namespace fs = std::filesystem;
        // The settings file is made read-only, so the write the click causes fails.
        fs::permissions(p.folder.iniPath(),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        p.toggle("ChkDtErr")->click();
        // Write permission is restored right after the click and before any check that could
        // return early.
        fs::permissions(p.folder.iniPath(), fs::perms::owner_read | fs::perms::owner_write);
        // The refusal is reported once through the memory dialogs. The parent key keeps Y, and its
        // dependent is neither cleared in the file nor on screen.
        QCOMPARE(p.dialogs.messages().size(), std::size_t{1});
        QCOMPARE(p.stored("ChkDtErr"), QString("Y"));
        QCOMPARE(p.stored("ChkDtNull"), QString("Y"));
        QVERIFY(p.toggle("ChkDtNull")->isChecked());
    }

    // Each row types a new code for the row with code 0x41 ('A'). It records the code as stored,
    // the character shown for it, and whether the row counts as recoded.
    void gridStoresCorrectedCodes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<QString>("shownCharacter");
        QTest::addColumn<bool>("recoded");
        // A single hex digit is padded to two upper-case digits. The new code differs from the
        // row's own 41, so the row is recoded and shown in red.
        QTest::newRow("one hex digit") << "a"
                                       << "0A"
                                       << " " << true;  // code 10 shows a blank
        // Text that is not hexadecimal falls back to the row's own code 41, which counts as not
        // recoded and is shown in blue.
        QTest::newRow("not hexadecimal") << "zz"
                                         << "41"
                                         << "A" << false;
        // Lower-case hex is stored in upper case, and code 5A shows 'Z'.
        QTest::newRow("lower case") << "5a"
                                    << "5A"
                                    << "Z" << true;
    }
    void gridStoresCorrectedCodes() {
        QFETCH(QString, typed);
        QFETCH(QString, newCode);
        QFETCH(QString, shownCharacter);
        QFETCH(bool, recoded);
        LoadedPage p;
        // The recoding table lives in its own file inside the fresh program folder, so preparing
        // it must report Created.
        const std::string path = p.folder.file(RecodingTableName);
        DbfDataSet table;
        QCOMPARE(PrepareRecodingTable(table, path), RecodingTableStatus::Created);
        p.page->bind(nullptr, &table);
        QAbstractItemModel* model = p.control<QTableView>("wwDBGrid1")->model();
        // The grid has one row for each byte value 0 to 255. Only column 3, the new code, accepts
        // edits, while column 2, the character, is derived from it.
        QCOMPARE(model->rowCount(), 256);
        const QModelIndex cell = model->index(0x41, 3);
        QVERIFY(model->flags(cell) & Qt::ItemIsEditable);
        QVERIFY(!(model->flags(model->index(0x41, 2)) & Qt::ItemIsEditable));
        QVERIFY(model->setData(cell, typed, Qt::EditRole));
        QCOMPARE(model->data(cell, Qt::DisplayRole).toString(), newCode);
        QCOMPARE(model->data(model->index(0x41, 2), Qt::DisplayRole).toString(), shownCharacter);
        const QColor colour = model->data(cell, Qt::ForegroundRole).value<QBrush>().color();
        // The colour marks whether the stored code differs from the row's own code: red when it
        // differs, blue when it matches.
        QCOMPARE(colour, recoded ? QColor(Qt::red) : QColor(Qt::blue));
        // Stored in the file at once.
        table.Close();
        QVERIFY(table.Open(path) && table.First());
        // Starting from the first record, 0x41 steps of Next reach the record for code 0x41.
        for (int i = 0; i < 0x41; ++i) table.Next();
        QCOMPARE(QString::fromStdString(table.FieldByName("NEW_VAL")), newCode);
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every test slot. The moc
// include is required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(OptionsPageTest)
#include "test_optionspage.moc"
