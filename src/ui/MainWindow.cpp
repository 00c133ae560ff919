#include "ui/MainWindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/OptionTexts.h"
#include "commands/RecodingTable.h"
#include "commands/SettingsAccess.h"
#include "commands/SingleFileCommands.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/Version.h"
#include "settings/IniFile.h"
#include "settings/IniStore.h"
#include "settings/InstalledDefaults.h"
#include "settings/SettingsUsable.h"
#include "settings/UserSettingsFile.h"
#include "ui/AboutWindow.h"
#include "ui/GroupPage.h"
#include "ui/OptionsPage.h"
#include "ui/PageHelpers.h"
#include "ui/QtChoiceList.h"
#include "ui/QtDialogs.h"
#include "ui/QtLogPane.h"
#include "ui/QtProgressBar.h"
#include "ui/QtStatusBar.h"
#include "ui/QtUserDateFormat.h"
#include "ui/SingleFilePage.h"
#include "ui/StartupNotes.h"

namespace tabrelo {

namespace {

constexpr int NoticeMilliseconds = 10000;

}  // namespace

// Start-up never stops half-way: whatever file is missing, the engine and both colouring
// components are made, so every command can still run and report; what could not be used is
// listed in the single-file pane.
MainWindow::MainWindow(const std::string& exeDir, QWidget* parent)
    : MainWindow(PortableSettingsLocation(exeDir), parent) {}

MainWindow::MainWindow(const SettingsLocation& location, QWidget* parent)
    : QMainWindow(parent), location_(location), dialogs_(std::make_unique<QtDialogs>(this)) {
    loadState();
    prepareRecodingTable();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeBanner());
    makePages();
    layout->addWidget(pages_, 1);
    notice_ = new QLabel(central);
    notice_->setObjectName("Notice");
    notice_->setWordWrap(true);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setStyleSheet("QLabel { color: #a00000; padding: 2px 6px; }");
    notice_->hide();
    layout->addWidget(notice_);
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setSingleShot(true);
    connect(noticeTimer_, &QTimer::timeout, notice_, &QLabel::hide);
    setCentralWidget(central);

    singleFilePage_->loadFromSettings(startupNotes_);
    optionsPage_->loadFromSettings(startupNotes_);
    groupPage_->loadFromSettings(startupNotes_);
    attachPanes();
    setWindowTitle(QString("Tabrelo  (Ver. %1)").arg(QString::fromStdString(ProgramVersion())));

    engine_ = std::make_unique<Engine>(state_.ExeDir);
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
    bindPassLocks();
    makeShortcuts();
    // Never larger than the screen it opens on (a small or strongly scaled one).
    QSize size(980, 680);
    if (const QScreen* shown = screen(); shown != nullptr)
        size = size.boundedTo(shown->availableGeometry().size());
    resize(size);
    setAcceptDrops(true);
}

MainWindow::~MainWindow() = default;

// A per-user settings file is made on first start and given the keys a newer installation brings.
// A file the user named is written wherever its link leads (see AllowWritesThroughLink).
void MainWindow::prepareSettingsFile() {
    if (location_.mode == SettingsMode::Option) AllowWritesThroughLink(location_.iniPath);
    const UserSettingsOutcome outcome = PrepareUserSettings(location_);
    startupNotes_.insert(startupNotes_.end(), outcome.problems.begin(), outcome.problems.end());
}

// The per-user backup and log folders, made before a command may need them.
void MainWindow::createDataFolders() {
    for (const std::string& folder : {state_.BackupDir, state_.LogFilesDir})
        if (!CreateDefaultDataFolder(location_, TrimSpaces(folder)))
            startupNotes_.push_back("The folder " + folder + " cannot be made.");
}

void MainWindow::loadState() {
    prepareSettingsFile();
    // The colour file and the help page are installed content, beside the program or in share/.
    state_.ExeDir = location_.contentFolder;
    state_.IniPath = location_.iniPath;
    state_.CommandsIdle = true;
    const UserDateFormat format = SystemUserDateFormat();
    state_.SavedDateFormat = format.shortDateFormat;
    state_.SavedDateSep = format.dateSeparator;
    state_.SavedTimeSep = format.timeSeparator;
    useInstalledDefaultsWhenUnusable();
    LoadWindowState(state_);
    createDataFolders();
}

// A settings file that cannot be read or holds no settings is left as it is: the window says so
// once and runs on the installed defaults, keeping option changes until it closes.
void MainWindow::useInstalledDefaultsWhenUnusable() {
    const SettingsFault fault = JudgeSettingsFile(state_.IniPath);
    if (fault == SettingsFault::None) return;
    std::string note = SettingsFaultLine(state_.IniPath, fault);
    note[0] = 'T';
    startupNotes_.push_back(note +
                            ". The window runs on the installed defaults; option changes are not saved.");
    StandInForIniFile(state_.IniPath, InstalledDefaultSettings());
}

// Recoding always starts switched off; the repair copies the table into the settings file.
void MainWindow::prepareRecodingTable() {
    const std::string path = FolderOf(state_.IniPath) + RecodingTableName;
    const std::string line = RecodingTableStatusLine(PrepareRecodingTable(recodingTable_, path), path);
    if (!line.empty()) startupNotes_.push_back(line);
    state_.recodeCharacters = false;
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
    for (const std::string& note : SummariseStartupNotes(startupNotes_, state_.IniPath))
        parsLog_.AddLine("<^R>" + note + "^>");
}

void MainWindow::showNotice(const std::string& text) {
    notice_->setText(QString::fromLatin1(text.c_str()));
    notice_->show();
    noticeTimer_->start(NoticeMilliseconds);
}

// The pages say when a pass starts and ends; every page then locks what would start another pass
// or change the running one's inputs.
void MainWindow::bindPassLocks() {
    connect(singleFilePage_, &SingleFilePage::passStarting, this, [this] { lockForPass(true, false); });
    connect(singleFilePage_, &SingleFilePage::passEnded, this, [this] { lockForPass(false, false); });
    connect(groupPage_, &GroupPage::passStarting, this, [this] { lockForPass(true, true); });
    connect(groupPage_, &GroupPage::passEnded, this, [this] { lockForPass(false, false); });
    connect(singleFilePage_, &SingleFilePage::helpRequested, this, &MainWindow::showHelp);
    connect(groupPage_, &GroupPage::helpRequested, this, &MainWindow::showHelp);
    const auto report = [this](const std::string& text) { showNotice(text); };
    singleFilePage_->setWriteFailureReporter(report);
    optionsPage_->setWriteFailureReporter(report);
    groupPage_->setWriteFailureReporter(report);
}

// A group run reads the options afresh for every table, so it also locks the Options page; a
// single pass works from the snapshot it took and leaves the options live.
void MainWindow::lockForPass(bool running, bool groupRun) {
    passRunning_ = running;
    singleFilePage_->setPassRunning(running);
    groupPage_->setPassRunning(running, groupRun);
    optionsPage_->setPassRunning(running, groupRun);
}

void MainWindow::makeShortcuts() {
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &MainWindow::showHelp);
    auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(stop, &QShortcut::activated, this, &MainWindow::stopPass);
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, [this] {
        if (passRunning_) return;
        pages_->setCurrentWidget(singleFilePage_);
        singleFilePage_->chooseFile();
    });
}

void MainWindow::stopPass() {
    if (!passRunning_ || commands_ == nullptr) return;
    commands_->Stop();
    if (!state_.CommandsIdle) commands_->StopGroup();
}

void MainWindow::showHelp() {
    const std::string page = state_.ExeDir + "Tabrelo.html";
    if (FileExists(page) && urlOpener_(QUrl::fromLocalFile(ShownPath(page)))) return;
    showNotice(
        "The help page " + page +
        (FileExists(page) ? " cannot be shown: no program on this computer opens it." : " is missing."));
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
    AboutContent content = ReadAboutContent(ProgramVersion(), state_.ExeDir, state_.IniPath);
    content.settingsFile = QString::fromStdString(state_.IniPath + " (" + location_.ModeText() + ")");
    AboutWindow about(content, urlOpener_, *dialogs_, this);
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
    // A doubled "&" in a tab caption shows as one "&"; a single one marks the Alt key.
    pages_->addTab(singleFilePage_, "Chec&k && Repair");
    pages_->addTab(optionsPage_, "&Options");
    pages_->addTab(groupPage_, "Gro&up DBF");
    // The recoding-field list of the Options page's recoding panel; the commands refresh it.
    ListC_Fld_ = &optionsPage_->fieldList();
    pages_->setCurrentIndex(0);
}

// Closing the window while a pass or a group run goes on stops it at its next record (the run
// after its current file), so it completes its files instead of running on behind a closed window.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (engine_ != nullptr && commands_ != nullptr && engine_->IsFileOpen()) commands_->Stop();
    if (commands_ != nullptr && !state_.CommandsIdle) commands_->StopGroup();
    QMainWindow::closeEvent(event);
}

bool MainWindow::takeTable(const std::string& path) {
    if (path.empty() || passRunning_ || !state_.CommandsIdle || (engine_ != nullptr && engine_->IsFileOpen()))
        return false;
    pages_->setCurrentIndex(0);
    singleFilePage_->takeChosenFile(path);
    return true;
}

namespace {

// The first local file among the dropped links, as the file system spells it.
std::string DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return QFile::encodeName(url.toLocalFile()).toStdString();
    return {};
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (takeTable(DroppedFile(event->mimeData()))) event->acceptProposedAction();
}

}  // namespace tabrelo
