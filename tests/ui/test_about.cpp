/*
 * Runs Qt Test cases for the About window and the placeholder window. Links go to a
 * RecordingOpener instead of the desktop, and messages go to MemoryDialogs. Settings live in a
 * ProgramFolder copy of the settings file. Data-driven cases pair each slot with a _data slot
 * whose rows carry Action functions.
 */
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "ProgramFolder.h"
#include "WindowTestSupport.h"
#include "support/MemoryDialogs.h"
#include "ui/AboutWindow.h"
#include "ui/AnimatedEmblem.h"
#include "ui/MainWindow.h"
#include "ui/PlaceholderWindow.h"

using namespace tabrelo;

namespace {

// Remembers every link instead of opening it and answers as the desktop would.
struct RecordingOpener {
    // Every call of the opener returns this value. Setting it to false plays a desktop that
    // refuses the link.
    bool answer = true;
    QList<QUrl> opened;

    // The lambda captures this, so every copy of the opener records into the same object.
    UrlOpener opener() {
        return [this](const QUrl& url) {
            opened.append(url);
            return answer;
        };
    }
};

// Fixed content, so the window tests that use it do not read a settings file.
AboutContent SomeContent() {
    AboutContent content;
    content.versionText = "9.8.7.6";
    content.homePage = QUrl::fromLocalFile("/opt/tabrelo/Tabrelo.html");
    content.shownMail = "shown@example.invalid";
    content.supportMail = "help@example.invalid";
    return content;
}

using Action = std::function<void(QDialog&)>;

// Control stops the whole run with qFatal when no child has this name.
void ClickOn(QDialog& window, const char* name) {
    QTest::mouseClick(Control<QWidget>(window, name), Qt::LeftButton);
}

}  // namespace

// Registers Action with the meta-type system so that addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Action)

class AboutTest : public QObject {
    Q_OBJECT
private slots:
    // The banner button makes the window afresh with the window's version and the settings
    // file's addresses, shows it modally and destroys it when it closes; its links reach only the
    // window's opener.
    void bannerButtonShowsTheAboutWindowModally() {
        ProgramFolder folder;
        folder.set(AboutSection, ShownMailKey, "shown@example.invalid");
        folder.set(AboutSection, SupportMailKey, "help@example.invalid");
        MainWindow window(folder.exeDir());
        RecordingOpener links;
        window.setUrlOpener(links.opener());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        bool seen = false;
        // Opening the window modally blocks the click below until the window closes. A zero timer
        // fires inside that modal loop, so these checks run while the window is open. If the modal
        // widget is not an AboutWindow, seen stays false and the check after the click fails.
        QTimer::singleShot(0, this, [&] {
            auto* about = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
            if (about == nullptr) return;
            seen = true;
            QCOMPARE(about->windowTitle(), QString("About  Tabrelo "));
            QVERIFY(!(about->windowFlags() & Qt::WindowCloseButtonHint));
            const QString version = Control<QLabel>(*about, "Label_Ver")->text();
            QVERIFY(window.windowTitle().endsWith("(Ver. " + version + ")"));
            QCOMPARE(version, QString("1.4.0.3"));
            QVERIFY(Control<AnimatedEmblem>(*about, "RxGIFAnimator1")->isRunning());
            QCOMPARE(Control<QLabel>(*about, "RzURLLabel2")->text(), QString("shown@example.invalid"));
            ClickOn(*about, "RzURLLabel1");
            ClickOn(*about, "RzURLLabel2");
            // Clicking either link leaves the window open.
            QVERIFY(about->isVisible());
            // Closing the window ends the modal loop, which lets the click below return.
            ClickOn(*about, "RzBitBtn1");
        });
        QTest::mouseClick(Control<QToolButton>(window, "RzBitBtn1"), Qt::LeftButton);

        QVERIFY(seen);
        // No AboutWindow child remains, which shows the window was destroyed when it closed.
        QVERIFY(window.findChildren<AboutWindow*>().isEmpty());
        QCOMPARE(links.opened.size(), 2);
        // The home link is Tabrelo.html in the program folder. The mail link goes to the support
        // address, not the shown one, with an empty subject.
        QCOMPARE(links.opened[0],
                 QUrl::fromLocalFile(QString::fromStdString(folder.exeDir() + "Tabrelo.html")));
        QCOMPARE(links.opened[1].scheme(), QString("mailto"));
        QCOMPARE(links.opened[1].path(), QString("help@example.invalid"));
        QVERIFY(links.opened[1].hasQuery());
        QCOMPARE(links.opened[1].query(), QString("subject="));
    }

    // Only Shift alone and the two links keep the window open. Every other click or key closes it.
    void closesOnClicksAndKeysButNotOnItsLinks_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("close button") << Action([](QDialog& w) { ClickOn(w, "RzBitBtn1"); }) << false;
        QTest::newRow("panel") << Action([](QDialog& w) { ClickOn(w, "RzPanel1"); }) << false;
        QTest::newRow("product name") << Action([](QDialog& w) { ClickOn(w, "fcLabel1"); }) << false;
        QTest::newRow("picture") << Action([](QDialog& w) { ClickOn(w, "RxGIFAnimator1"); }) << false;
        QTest::newRow("double click on the panel")
            << Action([](QDialog& w) { QTest::mouseDClick(Control<QWidget>(w, "RzPanel1"), Qt::LeftButton); })
            << false;
        QTest::newRow("letter") << Action([](QDialog& w) { QTest::keyClick(&w, Qt::Key_A); }) << false;
        QTest::newRow("Enter") << Action([](QDialog& w) { QTest::keyClick(&w, Qt::Key_Return); }) << false;
        // This is a press with no release, so only the modifier is seen.
        QTest::newRow("Shift alone") << Action([](QDialog& w) { QTest::keyPress(&w, Qt::Key_Shift); })
                                     << true;
        QTest::newRow("home link") << Action([](QDialog& w) { ClickOn(w, "RzURLLabel1"); }) << true;
        QTest::newRow("mail link") << Action([](QDialog& w) { ClickOn(w, "RzURLLabel2"); }) << true;
    }
    void closesOnClicksAndKeysButNotOnItsLinks() {
        QFETCH(Action, action);
        QFETCH(bool, staysOpen);
        RecordingOpener links;
        MemoryDialogs dialogs;
        // The window is built directly from SomeContent, without the main window.
        AboutWindow about(SomeContent(), links.opener(), dialogs);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        action(about);
        QCOMPARE(about.isVisible(), staysOpen);
    }

    // Only a refused mail says so; a refused help page leaves everything as it was.
    void aRefusedMailIsReported_data() {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<bool>("desktopTakesIt");
        QTest::addColumn<bool>("reported");
        QTest::newRow("mail taken") << QByteArray("RzURLLabel2") << true << false;
        QTest::newRow("mail refused") << QByteArray("RzURLLabel2") << false << true;
        QTest::newRow("home refused") << QByteArray("RzURLLabel1") << false << false;
    }
    void aRefusedMailIsReported() {
        QFETCH(QByteArray, link);
        QFETCH(bool, desktopTakesIt);
        QFETCH(bool, reported);
        RecordingOpener links;
        // False plays a desktop that refuses the link.
        links.answer = desktopTakesIt;
        MemoryDialogs dialogs;
        AboutWindow about(SomeContent(), links.opener(), dialogs);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        ClickOn(about, link.constData());
        QCOMPARE(links.opened.size(), 1);
        // Exactly one message, and only in the row where the mail link is refused.
        QCOMPARE(dialogs.messages().size(), reported ? std::size_t{1} : std::size_t{0});
        if (reported) QCOMPARE(dialogs.messages()[0].text, std::string("Auto method failed."));
    }

    // Each address stands in for the other; with neither there is no mail link to see.
    void mailAddressesFromTheSettingsFile_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("support");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mailTo");
        QTest::newRow("both") << "a@example.invalid"
                              << "b@example.invalid"
                              << "a@example.invalid"
                              << "b@example.invalid";
        QTest::newRow("shown only") << "a@example.invalid"
                                    << ""
                                    << "a@example.invalid"
                                    << "a@example.invalid";
        // The support address is padded with spaces, and the expected caption and target are
        // trimmed.
        QTest::newRow("support only") << ""
                                      << " b@example.invalid "
                                      << "b@example.invalid"
                                      << "b@example.invalid";
        QTest::newRow("neither") << ""
                                 << ""
                                 << ""
                                 << "";
    }
    void mailAddressesFromTheSettingsFile() {
        QFETCH(QString, shown);
        QFETCH(QString, support);
        QFETCH(QString, caption);
        QFETCH(QString, mailTo);
        ProgramFolder folder;
        folder.set(AboutSection, ShownMailKey, shown.toStdString());
        folder.set(AboutSection, SupportMailKey, support.toStdString());
        // Only the mail addresses of the content read here are checked.
        const AboutContent content = ReadAboutContent("1.0", folder.exeDir(), folder.iniPath());
        QCOMPARE(content.shownMail, caption);

        RecordingOpener links;
        MemoryDialogs dialogs;
        AboutWindow about(content, links.opener(), dialogs);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* mail = Control<QLabel>(about, "RzURLLabel2");
        // An empty caption disables the mail label and hides it together with fcLabel8.
        QCOMPARE(mail->isEnabled(), !caption.isEmpty());
        QCOMPARE(mail->isVisible(), !caption.isEmpty());
        QCOMPARE(Control<QLabel>(about, "fcLabel8")->isVisible(), !caption.isEmpty());
        if (!caption.isEmpty()) QCOMPARE(mail->text(), caption);
        // The handler is called directly, because a hidden label cannot be clicked. With neither
        // address nothing is opened.
        about.RzURLLabel2Click();
        if (mailTo.isEmpty()) {
            QVERIFY(links.opened.isEmpty());
        } else {
            QCOMPARE(links.opened.size(), 1);
            QCOMPARE(links.opened[0].path(), mailTo);
        }
        // No row reports anything: the opener answers true, and in the neither row nothing is
        // opened at all.
        QVERIFY(dialogs.messages().empty());
    }

    void placeholderClosesOnCancelAndEscape_data() {
        QTest::addColumn<Action>("action");
        QTest::newRow("Cancel") << Action([](QDialog& w) { ClickOn(w, "fcShapeBtn1"); });
        QTest::newRow("Escape") << Action([](QDialog& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    }
    void placeholderClosesOnCancelAndEscape() {
        QFETCH(Action, action);
        QWidget owner;
        // The owner is the parent, so the placeholder is deleted along with it.
        auto* placeholder = new PlaceholderWindow(&owner);
        QCOMPARE(placeholder->windowTitle(), QString("Under Construction"));
        QVERIFY(placeholder->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!placeholder->isVisible());
        auto* report = Control<AnimatedEmblem>(*placeholder, "RxGIFAnimator1");
        auto* options = Control<AnimatedEmblem>(*placeholder, "RxGIFAnimator2");
        // Not shown, nothing moves.
        QVERIFY(!report->isRunning() && !options->isRunning());

        placeholder->show();
        QVERIFY(QTest::qWaitForWindowExposed(placeholder));
        QVERIFY(report->isRunning() && options->isRunning());
        action(*placeholder);
        // Both Cancel and Escape hide the window and stop both animations.
        QVERIFY(!placeholder->isVisible());
        QVERIFY(!report->isRunning() && !options->isRunning());
    }
};

// Generates a main that creates the QApplication and runs every slot of AboutTest.
QTEST_MAIN(AboutTest)
#include "test_about.moc"
