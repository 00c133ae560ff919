#pragma once
// The "Group DBF" page: the folder of the run, the eight group toggles, the run, stop and help
// buttons, the group pane, its status bar and the progress bar the passes of the run report to.
// The run itself and the toggles' rules belong to the command layer; the page keeps its controls
// in step with the window state and hands every click over.
#include <QCursor>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/GroupRun.h"
#include "platform/DateTime.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tabrelo {

struct WindowState;
class GroupFilePasses;
class ReportSink;
class EventPump;
class Dialogs;
class QtLogPane;
class QtStatusBar;
class QtProgressBar;
struct GroupToggleControl;

class GroupPage final : public QWidget {
    Q_OBJECT
public:
    GroupPage(WindowState& state, const UserDateFormat& format, QWidget* parent = nullptr);
    ~GroupPage() override;

    // The passes of the run (the window's commands), the colouring component bound to this page's
    // pane, the event pump that keeps the window alive during a run, and the message box.
    void bind(GroupFilePasses& passes, ReportSink& parsLogG, EventPump& pump, Dialogs& dialogs);
    // Start-up: the group folder into its box (text and hint) and the toggles from the window
    // state; a dependent toggle forced off by its master is stored "N". What could not be written
    // is added to `notes`.
    void loadFromSettings(std::vector<std::string>& notes);

    QtLogPane& logPane() const { return *pane_; }
    QtStatusBar& statusBar() const { return *statusBar_; }
    QtProgressBar& progressBar() const { return *progressBar_; }
    const GroupRunResult& lastRun() const { return lastRun_; }

    // The folder button once its dialog gave a folder: it becomes the group folder and is stored.
    void takeChosenFolder(const std::string& path);
    // The clock of the run's times (the local time unless replaced).
    void setClock(std::function<DateTime()> now) { now_ = std::move(now); }

    // While a pass of the window runs the run and folder buttons are off; while a group run goes
    // on, the toggles too (the run reads them for every table), and the pane shows a busy cursor.
    void setPassRunning(bool running, bool groupRun);
    void setWriteFailureReporter(std::function<void(const std::string&)> report) {
        reportWriteFailure_ = std::move(report);
    }

signals:
    // The run switched recoding off; the recoding toggle elsewhere in the window shows it.
    void recodingSwitchedOff();
    void passStarting();
    void passEnded();
    void helpRequested();

private:
    QWidget* buildFolderRow();
    QWidget* buildToggles();
    QWidget* buildCommandRow();
    QPushButton* makeToggle(const GroupToggleControl& control, QWidget* parent);
    void connectControls();

    void PthGrpDbfFiButtonClick();
    void toggleClicked(const GroupToggleControl& control);
    void showToggleStates();
    void RzBitBtn5Click();
    void RzBtnStopGClick();
    void showFolderInBox(const std::string& path);
    void tell(const std::string& text);
    void tellWriteFailure(const std::string& text);

    WindowState& state_;
    GroupFilePasses* passes_ = nullptr;
    ReportSink* parsLogG_ = nullptr;
    EventPump* pump_ = nullptr;
    Dialogs* dialogs_ = nullptr;
    std::function<DateTime()> now_ = LocalNow;
    GroupRunResult lastRun_;
    bool passRunning_ = false;
    std::function<void(const std::string&)> reportWriteFailure_;

    QLineEdit* PthGrpDbfFi_ = nullptr;
    std::vector<std::pair<const GroupToggleControl*, QPushButton*>> toggles_;
    QPushButton* RzBitBtn5_ = nullptr;
    QPushButton* RzBtnStopG_ = nullptr;
    QPushButton* HelpBtnG_ = nullptr;
    QPlainTextEdit* RichEdG_ = nullptr;
    QtStatusBar* statusBar_ = nullptr;
    QtProgressBar* progressBar_ = nullptr;
    std::unique_ptr<QtLogPane> pane_;
    QCursor paneCursor_;
};

}  // namespace tabrelo
