#pragma once
// The main window: a banner strip above three pages. It owns what the commands work with (window
// state, engine, the two colouring components, the recoding table) and binds the single-file page
// to the command layer; the window itself holds no engine logic.
#include <QMainWindow>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "colouring/PaneColourer.h"
#include "commands/DbfDataSet.h"
#include "commands/WindowState.h"
#include "settings/SettingsLocation.h"
#include "ui/QtEventPump.h"
#include "ui/UrlOpener.h"

class QLabel;
class QTabWidget;
class QTimer;

namespace tabrelo {

class Engine;
class SingleFileCommands;
class SingleFilePage;
class OptionsPage;
class GroupPage;
class QtChoiceList;
class QtDialogs;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // exeDir: the program folder with its trailing separator, used portably: the settings file, the
    // colour file, the recoding table and the help page live there.
    explicit MainWindow(const std::string& exeDir, QWidget* parent = nullptr);
    // The settings file and content folders as chosen at start-up (see SettingsLocation.h).
    explicit MainWindow(const SettingsLocation& location, QWidget* parent = nullptr);
    ~MainWindow() override;

    QTabWidget* pages() const { return pages_; }
    SingleFilePage& singleFilePage() const { return *singleFilePage_; }
    OptionsPage& optionsPage() const { return *optionsPage_; }
    GroupPage& groupPage() const { return *groupPage_; }
    const WindowState& state() const { return state_; }
    // Where the links of the About window go (the desktop unless replaced).
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

    // A table named on the command line or dropped onto the window becomes the current table (not
    // while a pass or a group run goes on). False when it was not taken.
    bool takeTable(const std::string& path);

    // The banner button: the About window, made afresh, shown modally and destroyed when closed.
    void RzBitBtn1Click();

    // F1 and the help buttons: the help page through the URL opener; when nothing can show it, a
    // message names the page's path.
    void showHelp();
    // Esc: stops the running pass or group run; nothing when none runs.
    void stopPass();
    bool passRunning() const { return passRunning_; }
    // A line under the pages for what the user should know but need not answer: a settings write
    // the file refused (once per failed write, not a box per click), a help page nothing can show.
    void showNotice(const std::string& text);
    QLabel& notice() const { return *notice_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* makeBanner();
    void makePages();
    void loadState();
    void useInstalledDefaultsWhenUnusable();
    void prepareSettingsFile();
    void createDataFolders();
    void prepareRecodingTable();
    void attachPanes();
    void showStartupNotes();
    void makeShortcuts();
    void bindPassLocks();
    void lockForPass(bool running, bool groupRun);

    SettingsLocation location_;
    WindowState state_;
    std::vector<std::string> startupNotes_;
    DbfDataSet recodingTable_;
    PaneColourer parsLog_;
    PaneColourer parsLogG_;
    QtEventPump pump_;
    std::unique_ptr<QtDialogs> dialogs_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SingleFileCommands> commands_;

    QTabWidget* pages_ = nullptr;
    SingleFilePage* singleFilePage_ = nullptr;
    OptionsPage* optionsPage_ = nullptr;
    GroupPage* groupPage_ = nullptr;
    QtChoiceList* ListC_Fld_ = nullptr;
    QLabel* notice_ = nullptr;
    QTimer* noticeTimer_ = nullptr;
    bool passRunning_ = false;
    UrlOpener urlOpener_ = DesktopUrlOpener();
};

}  // namespace tabrelo
