// The window on a cp866 table in a folder with a non-ASCII name: the log pane shows the table's
// letters and the folder's name, the highlight sits on the faulty character, and the recoding grid
// shows its characters in the table's code page (Latin-1 with the display option off).
#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <filesystem>

#include "ProgramFolder.h"
#include "WindowTestSupport.h"
#include "support/DbfBuilder.h"
#include "ui/MainWindow.h"
#include "ui/QtLogPane.h"
#include "ui/RecodingTableModel.h"
#include "ui/SingleFilePage.h"

using namespace tabrelo;

namespace {

const char* const Folder = "Müller файлы";
const std::string HelloCp866 = "\x8F\xE0\xA8\xA2\xA5\xE2";  // "Привет"

// One record: "Привет", a 0x00 and "x" in a character field of 10.
std::string Cp866Table(const ProgramFolder& folder) {
    std::filesystem::create_directories(folder.file(Folder));
    return folder.write(std::string(Folder) + "/kunden.dbf",
                        DbfBuilder()
                            .languageDriver(0x26)
                            .field("NAME", 'C', 10)
                            .record({HelloCp866 + std::string(1, '\0') + "x"})
                            .build());
}

// The text of the pane and the colour of the character that follows `before` in it.
QColor ColourAfter(const QPlainTextEdit& edit, const QString& before) {
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        const int at = block.text().indexOf(before);
        if (at < 0) continue;
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + at + static_cast<int>(before.size()) + 1);
        return cursor.charFormat().foreground().color();
    }
    return {};
}

QString GridCharacter(const MainWindow& window, int byte) {
    const QAbstractItemModel* model = Control<QTableView>(window, "wwDBGrid1")->model();
    return model->data(model->index(byte, RecodingTableModel::S1), Qt::DisplayRole).toString();
}

}  // namespace

class CodePageWindowTest : public QObject {
    Q_OBJECT
private slots:
    void paneShowsTheTablesLettersAndTheFolderName() {
        ProgramFolder folder;
        folder.makeCurrent(Cp866Table(folder));
        MainWindow window(folder.exeDir());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Control<QPushButton>(window, "ChkDataBtn")->click();

        auto* edit = Control<QPlainTextEdit>(window, "RichEd");
        window.singleFilePage().logPane().showWaitingLines();
        const QString text = edit->toPlainText();
        QVERIFY2(text.contains(QString::fromUtf8(Folder)), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8("[Привет?x")), qPrintable(text));
        // The 0x00 after six Cyrillic letters is the one character in the highlight colour.
        QCOMPARE(ColourAfter(*edit, QString::fromUtf8("[Привет")), QColor(255, 0, 0));
        QCOMPARE(ColourAfter(*edit, QString::fromUtf8("[Приве")), QColor(0, 0, 255));
        // The log writers read back the line's own bytes.
        bool found = false;
        const QtLogPane& pane = window.singleFilePage().logPane();
        for (std::size_t line = 0; line < pane.lineCount(); ++line)
            found = found || pane.lineText(line).find("Привет") != std::string::npos;
        QVERIFY(found);
    }

    // Columns count bytes of the line; the pane paints the characters those bytes make.
    void paneMapsByteColumnsOntoCharacters() {
        QPlainTextEdit edit;
        QtLogPane pane(edit);
        const std::string line =
            "M\xC3\xBCller \xCF \xF0\x9F\x98\x80!";  // ü in UTF-8, a stray byte, an emoji
        pane.appendLine(line);
        const PaneStyle red{PaneColour::Red, true, false};
        pane.paint(0, 1, 2, red);   // the two bytes of "ü"
        pane.paint(0, 8, 1, red);   // the stray 0xCF
        pane.paint(0, 10, 4, red);  // the emoji (two UTF-16 units)
        pane.showWaitingLines();
        QCOMPARE(edit.toPlainText(), QString::fromUtf8("Müller Ï 😀!"));
        const QTextBlock block = edit.document()->begin();
        for (int at = 0; at < block.text().size(); ++at) {
            QTextCursor cursor(block);
            cursor.setPosition(at + 1);
            const bool painted = at == 1 || at == 7 || at == 9 || at == 10;
            QCOMPARE(cursor.charFormat().foreground().color() == QColor(255, 0, 0), painted);
        }
        QCOMPARE(pane.lineText(0), line);
    }

    void gridShowsCharactersInTheCurrentTablesCodePage() {
        ProgramFolder folder;
        folder.makeCurrent(Cp866Table(folder));
        {
            MainWindow window(folder.exeDir());
            window.show();
            window.pages()->setCurrentIndex(1);
            QCOMPARE(GridCharacter(window, 0x8F), QString::fromUtf8("П"));
            QCOMPARE(GridCharacter(window, 0x41), QString("A"));
        }
        folder.set("SETUP", "ShowInCodePg", "N");
        MainWindow window(folder.exeDir());
        window.show();
        window.pages()->setCurrentIndex(1);
        QCOMPARE(GridCharacter(window, 0x8F), QString(QChar(0x8F)));
    }
};

QTEST_MAIN(CodePageWindowTest)
#include "test_codepage.moc"
