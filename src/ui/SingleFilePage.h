#pragma once
// The "Check && Repair" page: one table file, four commands, a stop button, the log pane, the
// status bar and the progress bar. Every button hands over to the command layer; the page itself
// only keeps its controls and the settings keys they stand for (current file, record number,
// hexadecimal values).
#include <QCursor>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DateTime.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace tabrelo {

struct WindowState;
class SingleFileCommands;
class ReportSink;
class Dialogs;
class QtLogPane;
class QtStatusBar;
class QtProgressBar;

class SingleFilePage final : public QWidget {
    Q_OBJECT
public:
    SingleFilePage(WindowState& state, const UserDateFormat& format, QWidget* parent = nullptr);
    ~SingleFilePage() override;

    // The window's commands, the colouring component of this page's pane and the message box.
    void bind(SingleFileCommands& commands, ReportSink& parsLog, Dialogs& dialogs);
    // Start-up: the current file into the file box, the Hex toggle and the record number from the
    // settings file. What could not be used is added to `notes`.
    void loadFromSettings(std::vector<std::string>& notes);
    // From now on an edit of the file box clears the pane and switches recoding off.
    void finishStartup() { startupDone_ = true; }

    QtLogPane& logPane() const { return *pane_; }
    QtStatusBar& statusBar() const { return *statusBar_; }
    QtProgressBar& progressBar() const { return *progressBar_; }

    // The file button once its dialog gave a file: it becomes the current file and is remembered.
    void takeChosenFile(const std::string& path);
    // The file button (Ctrl+O): the open dialog, unless a pass runs.
    void chooseFile();

    // While a pass of the window runs: the controls that would start another pass or change the
    // current file are off and the pane shows a busy cursor; Stop and the pane stay live.
    void setPassRunning(bool running);
    // Writes that the settings file refused go to the pane's status rather than a box per click.
    void setWriteFailureReporter(std::function<void(const std::string&)> report) {
        reportWriteFailure_ = std::move(report);
    }

signals:
    // A command of this page is about to run a pass, and has ended it (however it ended).
    void passStarting();
    void passEnded();
    void helpRequested();

private:
    void buildControls(const UserDateFormat& format);
    QWidget* buildTopPanel();
    QWidget* buildFileRow();
    QWidget* buildCommandRow();
    void connectControls();

    void PthNmDbfButtonClick();
    void PthNmDbfChange();
    void SpShowRecChange(int value);
    void BtnIndHexClick();
    void ChkStruBtnClick();
    void ChkDataBtnClick();
    void StartRBtnClick();
    void TplBtnClick();
    void ShowRecBtnClick();
    void RzBtnStopClick();

    void showFileInBox(const std::string& path);
    void switchRecodingOff();
    void showHexState();
    bool writeSetting(const std::string& section, const std::string& key, const std::string& value);
    template <typename Command>
    void runCommand(Command command);

    WindowState& state_;
    SingleFileCommands* commands_ = nullptr;
    ReportSink* parsLog_ = nullptr;
    Dialogs* dialogs_ = nullptr;
    bool startupDone_ = false;
    bool passRunning_ = false;
    QCursor paneCursor_;
    std::function<void(const std::string&)> reportWriteFailure_;

    QLineEdit* PthNmDbf_ = nullptr;
    QPushButton* ChkStruBtn_ = nullptr;
    QPushButton* ChkDataBtn_ = nullptr;
    QPushButton* StartRBtn_ = nullptr;
    QPushButton* TplBtn_ = nullptr;  // the template table a repair rebuilds a destroyed header from
    std::string templateTable_;      // empty: none (the usual repair)
    QPushButton* ShowRecBtn_ = nullptr;
    QSpinBox* SpShowRec_ = nullptr;
    QPushButton* BtnIndHex_ = nullptr;
    QPushButton* RzBtnStop_ = nullptr;
    QPushButton* HelpBtn_ = nullptr;
    QPlainTextEdit* RichEd_ = nullptr;
    QtStatusBar* statusBar_ = nullptr;
    QtProgressBar* progressBar_ = nullptr;
    std::unique_ptr<QtLogPane> pane_;
};

}  // namespace tabrelo
