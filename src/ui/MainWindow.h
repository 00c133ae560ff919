#pragma once
// The main window: a banner strip above three pages. It owns what the commands work with (window
// state, engine, the two colouring components, the recoding table) and binds the single-file page
// to the command layer; the window itself holds no engine logic.
#include <QMainWindow>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "colouring/TCmpParsG.h"
#include "commands/DbfDataSet.h"
#include "commands/WindowState.h"
#include "settings/SettingsLocation.h"
#include "ui/QtEventPump.h"
#include "ui/UrlOpener.h"

class QTabWidget;

namespace tabrelo {

class TCmpDbfG;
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

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* makeBanner();
    void makePages();
    void loadState();
    void prepareSettingsFile();
    void createDataFolders();
    void prepareRecodingTable();
    void attachPanes();
    void showStartupNotes();

    SettingsLocation location_;
    WindowState state_;
    std::vector<std::string> startupNotes_;
    DbfDataSet recodingTable_;
    TCmpParsG parsLog_;
    TCmpParsG parsLogG_;
    QtEventPump pump_;
    std::unique_ptr<QtDialogs> dialogs_;
    std::unique_ptr<TCmpDbfG> engine_;
    std::unique_ptr<SingleFileCommands> commands_;

    QTabWidget* pages_ = nullptr;
    SingleFilePage* singleFilePage_ = nullptr;
    OptionsPage* optionsPage_ = nullptr;
    GroupPage* groupPage_ = nullptr;
    QtChoiceList* ListC_Fld_ = nullptr;
    UrlOpener urlOpener_ = DesktopUrlOpener();
};

}  // namespace tabrelo
