// The window of an installed program: a per-user settings file made from the installed one (the
// installed files stay untouched), the About window naming the file in use, and a table given on
// the command line or dropped onto the window becoming the current table.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "ProgramFolder.h"
#include "WindowTestSupport.h"
#include "platform/FileSystem.h"
#include "settings/SettingsLocation.h"
#include "support/TempDir.h"
#include "ui/AboutWindow.h"
#include "ui/MainWindow.h"

using namespace tabrelo;

namespace {

// The installed content is a ProgramFolder nobody writes to; the user's folders are in `home`.
SettingsLocation PerUserLocation(const ProgramFolder& installed, const TempDir& home) {
    // The installed ini and content folder come from the installed ProgramFolder. The user's ini
    // and data folder lie under `home`, so every file a first start writes lands there.
    SettingsLocation location;
    location.mode = SettingsMode::PerUser;
    location.installedIni = installed.iniPath();
    location.contentFolder = installed.exeDir();
    location.iniPath = home.file("config/tabrelo/Tabrelo.ini");
    location.userDataFolder = home.file("data/tabrelo/");
    return location;
}

// Sends the enter event and then the drop straight to the window. A refused enter returns false
// without sending the drop; otherwise the result is whether the drop was accepted.
bool SendDrop(QWidget& window, QMimeData& data) {
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

}  // namespace

class InstalledWindowTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartMakesTheUserFileAndLeavesTheInstalledOneAlone() {
        ProgramFolder installed;
        // With these two path keys empty, the checks below expect backup and logs folders under
        // the user data folder.
        installed.set("Path", "OldDBF Path", "");
        installed.set("Path", "Log Path", "");
        // Read before the window exists, so any write to the installed file shows as a difference
        // below.
        const std::string installedBytes = TempDir::read(installed.iniPath());
        TempDir home;
        const SettingsLocation location = PerUserLocation(installed, home);
        MainWindow window(location);

        QCOMPARE(TempDir::read(installed.iniPath()), installedBytes);
        QVERIFY(FileExists(location.iniPath));
        QCOMPARE(window.state().IniPath, location.iniPath);
        QCOMPARE(window.state().BackupDir, home.file("data/tabrelo/backup"));
        QVERIFY(FolderExists(home.file("data/tabrelo/backup")));
        QVERIFY(FolderExists(home.file("data/tabrelo/logs")));
        // TR_TAB.DBF is made beside the user's ini, and none appears in the installed folder.
        QVERIFY(FileExists(home.file("config/tabrelo/TR_TAB.DBF")));
        QVERIFY(!FileExists(installed.file("TR_TAB.DBF")));

        QString shown;
        // The zero timer fires once the About window's own event loop runs. It reads the settings
        // label and closes the window. If no modal widget is active, nothing is read and the
        // checks below fail.
        QTimer::singleShot(0, this, [&] {
            auto* about = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
            if (about == nullptr) return;
            shown = Control<QLabel>(*about, "Label_Settings")->text();
            about->close();
        });
        // The click returns only after the timer has closed the About window, so `shown` is filled
        // by then.
        QTest::mouseClick(Control<QToolButton>(window, "RzBitBtn1"), Qt::LeftButton);
        QVERIFY2(shown.contains(QString::fromStdString(location.iniPath)), qPrintable(shown));
        QVERIFY2(shown.contains("per-user"), qPrintable(shown));
    }

    void aTableArgumentOrADroppedTableBecomesCurrent() {
        ProgramFolder folder;
        const std::string first = folder.copySample("SOUND.DBF");
        const std::string second = folder.copySample("BAD_DATES.DBF");
        MainWindow window(folder.exeDir());
        // Starting on the third page shows that taking a table switches back to the first one.
        window.pages()->setCurrentIndex(2);
        QVERIFY(window.takeTable(first));
        QCOMPARE(window.pages()->currentIndex(), 0);
        QCOMPARE(window.state().CurDbfPath, first);
        // The Fisierul Curent/PotecaDBF key holds the current table's path.
        QCOMPARE(folder.get("Fisierul Curent", "PotecaDBF"), first);
        QCOMPARE(Control<QLineEdit>(window, "PthNmDbf")->text(), QString::fromStdString(first));

        // Plain text and a non-local URL are both refused, and the current table stays as it was.
        QMimeData text;
        text.setText("not a file");
        QVERIFY(!SendDrop(window, text));
        QMimeData remote;
        remote.setUrls({QUrl("https://example.invalid/T.DBF")});
        QVERIFY(!SendDrop(window, remote));
        QCOMPARE(window.state().CurDbfPath, first);

        QMimeData dropped;
        // A list mixing a remote and a local URL is accepted, and the local file becomes current.
        dropped.setUrls(
            {QUrl("https://example.invalid/T.DBF"), QUrl::fromLocalFile(QString::fromStdString(second))});
        QVERIFY(SendDrop(window, dropped));
        QCOMPARE(window.state().CurDbfPath, second);
        QCOMPARE(folder.get("Fisierul Curent", "PotecaDBF"), second);
    }
};

QTEST_MAIN(InstalledWindowTest)
#include "test_installed.moc"
