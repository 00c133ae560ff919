// The window program's command line: what it takes, and --help / --version answered on standard
// output without a display and without a window.
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>
#include <string>
#include <vector>

#include "ui/WindowArguments.h"

using namespace tabrelo;

namespace {

// Result of one child run. exitCode stays -1 when the run timed out or did not exit normally, so a
// check for 0 or 2 fails instead of passing.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program with no display of any kind (a window could not even start), or with the offscreen
// platform.
Run RunProgram(const QStringList& args, bool offscreen = false) {
    // Starts from this process's environment and strips every variable a Qt platform plugin could
    // use to find a display. A run without `offscreen` then has nothing it could open a window on.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    if (offscreen) env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    // TABRELO_BIN_DIR is a build-time macro naming the folder that holds the built program.
    process.start(QString(TABRELO_BIN_DIR) + "/tabrelo", args);
    Run run;
    // A run still going after 30 seconds is killed and reaped, then returned with empty output and
    // exitCode -1.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash yields -1 rather than the value exitCode() reports for a crashed process.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are read only after the process has finished, so they hold all it wrote.
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

}  // namespace

// The parser rows run inside this process; the other two slots start the built program as a child
// process.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments and the four expected outcomes: help, version, an error, and a
    // named table. "--" ends option reading, so "--help" after it is a table name. The word after
    // "--settings" is taken as the settings file even when it looks like an option, so that row
    // asks for nothing.
    void argumentsAreRead_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("wrong");
        QTest::addColumn<bool>("table");
        QTest::newRow("nothing") << QStringList{} << false << false << false << false;
        QTest::newRow("--help") << QStringList{"--help"} << true << false << false << false;
        QTest::newRow("-h") << QStringList{"-h"} << true << false << false << false;
        QTest::newRow("help after a table")
            << QStringList{"T.DBF", "--help"} << true << false << false << true;
        QTest::newRow("--version") << QStringList{"--version"} << false << true << false << false;
        QTest::newRow("a table named --help")
            << QStringList{"--", "--help"} << false << false << false << true;
        QTest::newRow("unknown option") << QStringList{"--helpme"} << false << false << true << false;
        QTest::newRow("settings file named --help")
            << QStringList{"--settings", "--help"} << false << false << false << false;
    }
    void argumentsAreRead() {
        QFETCH(QStringList, args);
        std::vector<std::string> given;
        for (const QString& arg : args) given.push_back(arg.toStdString());
        // The QStringList is turned into the std::string vector the parser takes.
        const WindowArguments parsed = ParseWindowArguments(given);
        QFETCH(bool, help);
        QFETCH(bool, version);
        QFETCH(bool, wrong);
        QFETCH(bool, table);
        QCOMPARE(parsed.help, help);
        QCOMPARE(parsed.version, version);
        QCOMPARE(!parsed.error.empty(), wrong);
        QCOMPARE(!parsed.table.empty(), table);
        // AsksForTextOnly must be true exactly when the line has no error and asks for help or
        // version. For example, "--helpme" is wrong, so it asks for no text-only answer.
        QCOMPARE(AsksForTextOnly(given), !wrong && (help || version));
    }

    // The child has no display at all. It can only exit 0 with the usage text if help and version
    // are answered before any window is made.
    void helpAndVersionNeedNoDisplay() {
        for (const QString& option : {QString("--help"), QString("-h")}) {
            const Run run = RunProgram({option});
            QCOMPARE(run.exitCode, 0);
            // Standard output must equal the usage text exactly, with nothing before or after it.
            QCOMPARE(run.out, QString::fromStdString(WindowUsage()));
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        }
        // rfind with position 0 succeeds only at the start, so this checks that the usage text
        // begins with this line.
        QVERIFY(WindowUsage().rfind("usage: tabrelo [--settings FILE] [TABLE]\n", 0) == 0);

        const Run version = RunProgram({"--version"});
        QCOMPARE(version.exitCode, 0);
        // Only the form of the version line is checked: its prefix and its final newline.
        QVERIFY2(version.out.startsWith("tabrelo ") && version.out.endsWith("\n"), qPrintable(version.out));
        QVERIFY(version.err.isEmpty());
    }

    // A wrong command line is refused with the usage line on standard error, and no window.
    void wrongCommandLineIsRefused() {
        // The offscreen platform is given so that only the argument check, not a missing display,
        // can make the program fail with code 2.
        const Run run = RunProgram({"--no-such-option"}, true);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(
            run.err.contains("unknown option \"--no-such-option\"") && run.err.contains("usage: tabrelo"),
            qPrintable(run.err));
    }
};

// QTEST_GUILESS_MAIN is used because these tests make no widgets; they need only a core
// application.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_commandline.moc"
