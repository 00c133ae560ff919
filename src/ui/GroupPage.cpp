#include "ui/GroupPage.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>
#include <iterator>

#include "commands/GroupToggleRules.h"
#include "commands/GroupToggleStartup.h"
#include "commands/SettingsAccess.h"
#include "commands/SingleFileCommands.h"
#include "commands/WindowState.h"
#include "platform/Dialogs.h"
#include "ui/PageHelpers.h"
#include "ui/QtLogPane.h"
#include "ui/QtProgressBar.h"
#include "ui/QtStatusBar.h"

namespace tabrelo {

// One toggle of the page: the rule it runs, the window state's copy it shows, where it sits and
// what it says.
struct GroupToggleControl {
    GroupToggleId id;
    const char* name;
    bool GroupToggles::*copy;
    int box;  // 0 the run, 1 the listing, 2 the log files
    const char* label;
    const char* hint;
};

namespace {

const GroupToggleControl ToggleControls[] = {
    {GroupToggleId::indGRepair, "indGRepair", &GroupToggles::indGRepair, 0,
     "DBF repair:", "Files found faulty are repaired"},
    {GroupToggleId::indExRep, "indExRep", &GroupToggles::indExRep, 0, "Except header warnings:",
     "Files with non-critical header errors only\nare not repaired (needs DBF repair)"},
    {GroupToggleId::indGOnlyEr, "indGOnlyEr", &GroupToggles::indGOnlyEr, 1,
     "Show only error:", "Only files with errors are listed"},
    {GroupToggleId::indGErExS, "indGErExS", &GroupToggles::indGErExS, 1,
     "Hide the DBF files with errors only in header", "Needs Show only error"},
    {GroupToggleId::indGErExSN, "indGErExSN", &GroupToggles::indGErExSN, 1, "Hide header warnings only:",
     "Files with non-critical header errors only\nare not listed (needs Show only error)"},
    {GroupToggleId::indGLogLst, "indGLogLst", &GroupToggles::indGLogLst, 2,
     "List:", "The list of the run is saved as a log file"},
    {GroupToggleId::indGLogRep, "indGLogRep", &GroupToggles::indGLogRep, 2,
     "Repair:", "Every repair saves its report as a log file"},
    {GroupToggleId::indGLogChk, "indGLogChk", &GroupToggles::indGLogChk, 2,
     "Check:", "Every data check saves its report as a log file"},
};

constexpr const char* BoxTitles[] = {"Group run", "Listing", "Log files"};

void ShowToggleText(QPushButton* toggle) { toggle->setText(toggle->isChecked() ? "On" : "Off"); }

}  // namespace

GroupPage::GroupPage(WindowState& state, const UserDateFormat& format, QWidget* parent)
    : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(4);
    layout->addWidget(new QLabel("Path to a group of DBF files:", this));
    layout->addWidget(buildFolderRow());

    auto* controls = new QHBoxLayout;
    controls->addWidget(buildToggles(), 1);
    controls->addWidget(buildCommandRow());
    layout->addLayout(controls);

    RichEdG_ = new QPlainTextEdit(this);
    RichEdG_->setObjectName("RichEdG");
    pane_ = std::make_unique<QtLogPane>(*RichEdG_);
    layout->addWidget(RichEdG_, 1);

    statusBar_ = new QtStatusBar({50, 50, 92, 120, 90, 70, 50}, format, this);
    statusBar_->setObjectName("fcStatusBar1");
    layout->addWidget(statusBar_);

    progressBar_ = new QtProgressBar(this);
    progressBar_->setObjectName("RzProgressBarG");
    layout->addWidget(progressBar_);
    connectControls();
}

GroupPage::~GroupPage() = default;

QWidget* GroupPage::buildFolderRow() {
    PthGrpDbfFi_ = MakePathBox(this, "PthGrpDbfFi", [this] { PthGrpDbfFiButtonClick(); });
    return PthGrpDbfFi_;
}

QWidget* GroupPage::buildToggles() {
    auto* row = new QWidget(this);
    auto* boxes = new QHBoxLayout(row);
    boxes->setContentsMargins(0, 0, 0, 0);
    QFormLayout* forms[std::size(BoxTitles)] = {};
    for (std::size_t i = 0; i < std::size(BoxTitles); ++i) {
        auto* box = new QGroupBox(BoxTitles[i], row);
        forms[i] = new QFormLayout(box);
        forms[i]->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        forms[i]->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
        boxes->addWidget(box, 0, Qt::AlignTop);
    }
    boxes->addStretch(1);
    for (const GroupToggleControl& control : ToggleControls) {
        QPushButton* toggle = makeToggle(control, row);
        auto* label = new QLabel(control.label, row);
        label->setBuddy(toggle);
        SetHint(label, control.hint);
        forms[control.box]->addRow(label, toggle);
        toggles_.emplace_back(&control, toggle);
    }
    return row;
}

QPushButton* GroupPage::makeToggle(const GroupToggleControl& control, QWidget* parent) {
    auto* toggle = new QPushButton(parent);
    toggle->setObjectName(control.name);
    toggle->setCheckable(true);
    toggle->setAutoDefault(false);
    toggle->setFixedWidth(toggle->fontMetrics().horizontalAdvance("Off") + 24);
    SetHint(toggle, control.hint);
    ShowToggleText(toggle);
    return toggle;
}

QWidget* GroupPage::buildCommandRow() {
    auto* column = new QWidget(this);
    auto* buttons = new QVBoxLayout(column);
    buttons->setContentsMargins(0, 6, 0, 0);
    RzBitBtn5_ =
        CommandButton("RzBitBtn5", "Check DBF files group", QStyle::SP_FileDialogContentsView, column);
    RzBtnStopG_ = CommandButton("RzBtnStopG", "Stop", QStyle::SP_BrowserStop, column);
    SetHint(RzBtnStopG_, "End of group check or repair");
    HelpBtnG_ = CommandButton("HelpBtnG", "Help", QStyle::SP_DialogHelpButton, column);
    for (QPushButton* button : {RzBitBtn5_, RzBtnStopG_, HelpBtnG_}) buttons->addWidget(button);
    buttons->addStretch(1);
    return column;
}

void GroupPage::connectControls() {
    for (const auto& [control, toggle] : toggles_) {
        // The rules hang on the click, so setting a state in code runs none of them.
        connect(toggle, &QPushButton::clicked, this, [this, control = control] { toggleClicked(*control); });
        connect(toggle, &QPushButton::toggled, this, [toggle = toggle] { ShowToggleText(toggle); });
    }
    connect(RzBitBtn5_, &QPushButton::clicked, this, [this] { RzBitBtn5Click(); });
    connect(RzBtnStopG_, &QPushButton::clicked, this, [this] { RzBtnStopGClick(); });
    connect(HelpBtnG_, &QPushButton::clicked, this, [this] { HelpBtnGClick(); });
}

void GroupPage::bind(GroupFilePasses& passes, ReportSink& parsLogG, EventPump& pump, Dialogs& dialogs) {
    passes_ = &passes;
    parsLogG_ = &parsLogG;
    pump_ = &pump;
    dialogs_ = &dialogs;
}

void GroupPage::loadFromSettings(std::vector<std::string>& notes) {
    showFolderInBox(state_.GroupDir);
    showToggleStates();
    if (!StoreForcedGroupToggles(state_))
        notes.push_back("The group options forced off cannot be stored in " + state_.IniPath + ".");
}

void GroupPage::showFolderInBox(const std::string& path) {
    PthGrpDbfFi_->setText(ShownPath(path));
    SetHint(PthGrpDbfFi_, ShownPath(path));
}

void GroupPage::PthGrpDbfFiButtonClick() {
    PathQuestion question;
    question.title = "Select the folder of the DBF files";
    question.folder = true;
    question.directory = ShownPath(state_.GroupDir);
    const QString chosen = AskForPath(this, question);
    if (!chosen.isEmpty()) takeChosenFolder(NativePath(chosen));
}

// Only the folder button changes the group folder; text typed into the box is neither kept nor
// stored.
void GroupPage::takeChosenFolder(const std::string& path) {
    state_.GroupDir = path;
    showFolderInBox(path);
    try {
        PutValoareIni(state_.IniPath, "Path", "PthGrpDbfFi", path);
    } catch (const std::exception& e) {
        tell(e.what());
    }
}

void GroupPage::toggleClicked(const GroupToggleControl& control) {
    QPushButton* clicked = nullptr;
    for (const auto& [bound, toggle] : toggles_)
        if (bound == &control) clicked = toggle;
    if (clicked == nullptr) return;
    if (!GroupToggleClick(state_, control.id, clicked->isChecked()))
        tell("The settings file " + state_.IniPath +
             " cannot be written; the group option holds until the program ends.");
    showToggleStates();
}

// The toggles show the window state's copies, which the rules keep consistent.
void GroupPage::showToggleStates() {
    for (const auto& [control, toggle] : toggles_) toggle->setChecked(state_.Group.*(control->copy));
}

void GroupPage::RzBitBtn5Click() {
    if (passes_ == nullptr || parsLogG_ == nullptr) return;
    GroupOutputs outputs;
    outputs.groupPane = parsLogG_;
    outputs.groupStatus = statusBar_;
    outputs.pump = pump_;
    outputs.now = now_;
    outputs.recodingSwitchedOff = [this] { emit recodingSwitchedOff(); };
    const bool wasIdle = state_.CommandsIdle && !passes_->EngineHasFileOpen();
    // A second click while the run goes on would be refused anyway; the greyed button says so.
    if (wasIdle) RzBitBtn5_->setEnabled(false);
    try {
        GroupRunResult result = GroupRun(state_, *passes_, outputs).RunGroup();
        if (result.ran) lastRun_ = result;
    } catch (const std::exception& e) {
        // Nothing may leave a handler through the event loop, and the commands must not stay shut.
        if (wasIdle) state_.CommandsIdle = true;
        tell(e.what());
    }
    if (wasIdle) RzBitBtn5_->setEnabled(true);
}

void GroupPage::RzBtnStopGClick() {
    if (passes_ != nullptr) passes_->StopGroup();
}

// The result is not looked at: a help page that cannot be opened leaves the window as it was.
void GroupPage::HelpBtnGClick() {
    QDesktopServices::openUrl(QUrl::fromLocalFile(ShownPath(state_.ExeDir + "Tabrelo.html")));
}

void GroupPage::tell(const std::string& text) {
    if (dialogs_ != nullptr) dialogs_->messageBox("", text);
}

}  // namespace tabrelo
