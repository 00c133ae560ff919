#include "ui/MainWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/RecodingTable.h"
#include "commands/SettingsAccess.h"
#include "commands/SingleFileCommands.h"
#include "engine/TCmpDbfG.h"
#include "platform/FileSystem.h"
#include "ui/AboutWindow.h"
#include "ui/GroupPage.h"
#include "ui/OptionsPage.h"
#include "ui/QtChoiceList.h"
#include "ui/QtDialogs.h"
#include "ui/QtLogPane.h"
#include "ui/QtProgressBar.h"
#include "ui/QtStatusBar.h"
#include "ui/QtUserDateFormat.h"
#include "ui/SingleFilePage.h"

namespace tabrelo {

namespace {

constexpr const char* VersionText = "1.4.0.3";

}  // namespace

// Start-up never stops half-way: whatever file is missing, the engine and both colouring
// components are made, so every command can still run and report; what could not be used is
// listed in the single-file pane.
MainWindow::MainWindow(const std::string& exeDir, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::make_unique<QtDialogs>(this)) {
    loadState(exeDir);
    prepareRecodingTable();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeBanner());
    makePages();
    layout->addWidget(pages_, 1);
    setCentralWidget(central);

    singleFilePage_->loadFromSettings(startupNotes_);
    optionsPage_->loadFromSettings(startupNotes_);
    groupPage_->loadFromSettings(startupNotes_);
    attachPanes();
    setWindowTitle(QString("Tabrelo  (Ver. %1)").arg(VersionText));

    engine_ = std::make_unique<TCmpDbfG>(state_.ExeDir);
    CommandOutputs outputs;
    outputs.singlePane = &parsLog_;
    outputs.groupPane = &parsLogG_;
    outputs.singleStatus = &singleFilePage_->statusBar();
    outputs.singleProgress = &singleFilePage_->progressBar();
    outputs.groupStatus = &groupPage_->statusBar();
    outputs.groupProgress = &groupPage_->progressBar();
    outputs.fieldList = ListC_Fld_;
    outputs.pump = &pump_;
    outputs.dialogs = dialogs_.get();
    outputs.recodingTable = recodingTable_.IsOpen() ? &recodingTable_ : nullptr;
    commands_ = std::make_unique<SingleFileCommands>(state_, *engine_, outputs);
    singleFilePage_->bind(*commands_, parsLog_, *dialogs_);
    optionsPage_->bind(commands_.get(), outputs.recodingTable);
    groupPage_->bind(*commands_, parsLogG_, pump_, *dialogs_);
    showStartupNotes();
    singleFilePage_->finishStartup();
    resize(980, 680);
}

MainWindow::~MainWindow() = default;

void MainWindow::loadState(const std::string& exeDir) {
    state_.ExeDir = exeDir;
    state_.IniPath = exeDir + "Tabrelo.ini";
    state_.CommandsIdle = true;
    const UserDateFormat format = SystemUserDateFormat();
    state_.SavedDateFormat = format.shortDateFormat;
    state_.SavedDateSep = format.dateSeparator;
    state_.SavedTimeSep = format.timeSeparator;
    if (!FileExists(state_.IniPath))
        startupNotes_.push_back(
            "The settings file " + state_.IniPath +
            " cannot be read; every option has its default and the report texts are missing.");
    LoadWindowState(state_);
}

// Recoding always starts switched off; the repair copies the table into the settings file.
void MainWindow::prepareRecodingTable() {
    const std::string path = state_.ExeDir + RecodingTableName;
    if (PrepareRecodingTable(recodingTable_, path) == RecodingTableStatus::Unusable)
        startupNotes_.push_back("The recoding table " + path +
                                " cannot be used; the repair keeps Table3 as stored.");
    state_.Recoding = false;
    try {
        PutValoareIni(state_.IniPath, "SETUP", "Recoding", "N");
    } catch (const std::exception& e) {
        startupNotes_.push_back(e.what());
    }
}

void MainWindow::attachPanes() {
    parsLog_.ColorParsFile = state_.ExeDir + "Pars.txt";
    parsLogG_.ColorParsFile = state_.ExeDir + "Pars.txt";
    const AttachResult attached = parsLog_.AttachPane(singleFilePage_->logPane());
    if (!attached.ok)
        startupNotes_.push_back("The colour file " + parsLog_.ColorParsFile + " cannot be read (" +
                                attached.error + "); keywords are shown without their colours.");
    // The same colour file: a failure is already told above.
    static_cast<void>(parsLogG_.AttachPane(groupPage_->logPane()));
}

void MainWindow::showStartupNotes() {
    for (const std::string& note : startupNotes_) parsLog_.AddLine("<^R>" + note + "^>");
}

QWidget* MainWindow::makeBanner() {
    auto* banner = new QWidget(this);
    banner->setObjectName("Banner");
    banner->setFixedHeight(49);
    banner->setAutoFillBackground(true);
    banner->setStyleSheet(
        "#Banner { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0b3d91, stop:1 #4f8fd8); }"
        "QLabel { color: white; background: transparent; }");
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 0, 12, 0);
    auto* name = new QLabel("Tabrelo", banner);
    QFont big = name->font();
    big.setPointSize(20);
    big.setBold(true);
    name->setFont(big);
    row->addWidget(name);
    row->addStretch(1);
    row->addWidget(new QLabel("Tabrelo files", banner));
    auto* about = new QToolButton(banner);
    about->setObjectName("RzBitBtn1");
    about->setIcon(AboutButtonIcon(28));
    about->setIconSize(QSize(28, 28));
    about->setAutoRaise(true);
    about->setToolTip("About Tabrelo");
    connect(about, &QToolButton::clicked, this, &MainWindow::RzBitBtn1Click);
    row->addSpacing(8);
    row->addWidget(about);
    return banner;
}

void MainWindow::RzBitBtn1Click() {
    AboutWindow about(ReadAboutContent(VersionText, state_.ExeDir, state_.IniPath), urlOpener_, *dialogs_,
                      this);
    about.setCursor(Qt::ArrowCursor);
    about.exec();
}

void MainWindow::makePages() {
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl");
    singleFilePage_ = new SingleFilePage(state_, state_.UserFormat(), pages_);
    singleFilePage_->setObjectName("TabSheet1");
    optionsPage_ = new OptionsPage(state_, *dialogs_, pages_);
    optionsPage_->setObjectName("TabSheet2");
    groupPage_ = new GroupPage(state_, state_.UserFormat(), pages_);
    groupPage_->setObjectName("TabSheet3");
    // A doubled "&" in a tab caption shows as one "&".
    pages_->addTab(singleFilePage_, "Check && Repair");
    pages_->addTab(optionsPage_, "Options");
    pages_->addTab(groupPage_, "Group DBF");
    // The recoding-field list of the Options page's recoding panel; the commands refresh it.
    ListC_Fld_ = &optionsPage_->fieldList();
    pages_->setCurrentIndex(0);
}

// Closing the window while a pass or a group run goes on stops it at its next record (the run
// after its current file), so it completes its files instead of running on behind a closed window.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (engine_ != nullptr && commands_ != nullptr && engine_->FileOpen) commands_->Stop();
    if (commands_ != nullptr && !state_.CommandsIdle) commands_->StopGroup();
    QMainWindow::closeEvent(event);
}

}  // namespace tabrelo
