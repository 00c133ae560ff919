/*
 * Builds the group page from top to bottom: the folder row, three boxes of toggles built from a
 * static table, a command column, the log editor wrapped in a log pane, a status bar and a
 * progress bar. Signals are connected last, once every button exists. The run needs bind() first,
 * since the run button does nothing while the passes or pane sink are null. A toggle click goes to
 * the command layer's rule, and then every toggle is set again from the window state, so the
 * buttons always show the state's copies.
 */
#include "ui/GroupPage.h"

#include <QAction>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>
#include <iterator>

#include "commands/CommandScope.h"
#include "commands/GroupToggleRules.h"
#include "commands/GroupToggleStartup.h"
#include "commands/SettingsAccess.h"
#include "commands/SingleFileCommands.h"
#include "commands/WindowState.h"
#include "platform/Dialogs.h"
#include "settings/IniFile.h"
#include "ui/CaptionBuddy.h"
#include "ui/FlowLayout.h"
#include "ui/PageHelpers.h"
#include "ui/PathBox.h"
#include "ui/QtLogPane.h"
#include "ui/QtProgressBar.h"
#include "ui/QtStatusBar.h"

namespace tabrelo {

// One toggle of the page: the rule it runs, the window state's copy it shows, where it sits and
// what it says.
struct GroupToggleControl {
    // Identifies the rule that GroupToggleClick runs for this toggle.
    GroupToggleId id;
    const char* name;
    // A pointer to the member of GroupToggles that this toggle shows, read as state_.Group.*copy.
    bool GroupToggles::*copy;
    // Index into BoxTitles and into the forms built from it.
    int box;  // 0 the run, 1 the listing, 2 the log files
    const char* label;
    const char* hint;
};

namespace {

// The order of this table is the order of the rows inside each box and of toggles_. A \n in a hint
// breaks the tooltip line. A label's trailing colon is dropped from the accessible name.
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

// The text follows the checked state, so it is called again on every toggled signal.
void ShowToggleText(QPushButton* toggle) { toggle->setText(toggle->isChecked() ? "On" : "Off"); }

}  // namespace

GroupPage::GroupPage(WindowState& state, const UserDateFormat& format, QWidget* parent)
    : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(4);
    auto* folderCaption = new QLabel("&Path to a group of DBF files:", this);
    layout->addWidget(folderCaption);
    layout->addWidget(buildFolderRow());
    // This must come after buildFolderRow, which is where PthGrpDbfFi_ is first set.
    BindCaption(*folderCaption, *PthGrpDbfFi_);

    auto* controls = new QHBoxLayout;
    // The stretch of 1 gives the toggle boxes the spare width, while the command column keeps its
    // natural width.
    controls->addWidget(buildToggles(), 1);
    controls->addWidget(buildCommandRow());
    layout->addLayout(controls);

    RichEdG_ = new QPlainTextEdit(this);
    RichEdG_->setObjectName("RichEdG");
    // The pane refers to the editor. Members are destroyed before the QWidget base deletes its
    // children, so pane_ goes before RichEdG_.
    pane_ = std::make_unique<QtLogPane>(*RichEdG_);
    layout->addWidget(RichEdG_, 1);

    statusBar_ = new QtStatusBar({50, 50, 92, 120, 90, 70, 50}, format, this);
    statusBar_->setObjectName("fcStatusBar1");
    layout->addWidget(statusBar_);

    progressBar_ = new QtProgressBar(this);
    progressBar_->setObjectName("RzProgressBarG");
    layout->addWidget(progressBar_);
    // This runs last because it connects to the buttons and toggles made above.
    connectControls();
}

// The destructor is defined here, where QtLogPane is a complete type, as the unique_ptr needs.
GroupPage::~GroupPage() = default;

QWidget* GroupPage::buildFolderRow() {
    PthGrpDbfFi_ = MakePathBox(this, "PthGrpDbfFi", [this] { PthGrpDbfFiButtonClick(); });
    return PthGrpDbfFi_;
}

QWidget* GroupPage::buildToggles() {
    auto* row = new QWidget(this);
    // The three boxes wrap below each other in a narrow window.
    auto* boxes = new FlowLayout(row, 0, 6, 4);
    // Each toggle's box number indexes this array, so every box value in the table must stay below
    // the number of titles.
    QFormLayout* forms[std::size(BoxTitles)] = {};
    for (std::size_t i = 0; i < std::size(BoxTitles); ++i) {
        auto* box = new QGroupBox(BoxTitles[i], row);
        forms[i] = new QFormLayout(box);
        forms[i]->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        forms[i]->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
        boxes->addWidget(box);
    }
    for (const GroupToggleControl& control : ToggleControls) {
        QPushButton* toggle = makeToggle(control, row);
        auto* label = new QLabel(control.label, row);
        BindCaption(*label, *toggle);
        SetHint(label, control.hint);
        forms[control.box]->addRow(label, toggle);
        // The pointer refers to the static table, so it stays valid for the whole program.
        toggles_.emplace_back(&control, toggle);
    }
    return row;
}

QPushButton* GroupPage::makeToggle(const GroupToggleControl& control, QWidget* parent) {
    auto* toggle = new QPushButton(parent);
    toggle->setObjectName(control.name);
    toggle->setCheckable(true);
    toggle->setAutoDefault(false);
    // The width is fixed from the width of "Off" plus padding, so the button keeps its size
    // whatever its text.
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
        CommandButton("RzBitBtn5", "Check DBF files &group", QStyle::SP_FileDialogContentsView, column);
    RzBtnStopG_ = CommandButton("RzBtnStopG", "S&top", QStyle::SP_BrowserStop, column);
    SetHint(RzBtnStopG_, "End of group check or repair");
    HelpBtnG_ = CommandButton("HelpBtnG", "&Help", QStyle::SP_DialogHelpButton, column);
    SetHint(HelpBtnG_, "Help (F1)");
    for (QPushButton* button : {RzBitBtn5_, RzBtnStopG_, HelpBtnG_}) buttons->addWidget(button);
    buttons->addStretch(1);
    return column;
}

void GroupPage::connectControls() {
    for (const auto& [control, toggle] : toggles_) {
        // The rules hang on the click, so setting a state in code runs none of them.
        connect(toggle, &QPushButton::clicked, this, [this, control = control] { toggleClicked(*control); });
        // toggled also fires on setChecked, so the text stays right when the state is set in code.
        connect(toggle, &QPushButton::toggled, this, [toggle = toggle] { ShowToggleText(toggle); });
    }
    connect(RzBitBtn5_, &QPushButton::clicked, this, [this] { RzBitBtn5Click(); });
    connect(RzBtnStopG_, &QPushButton::clicked, this, [this] { RzBtnStopGClick(); });
    connect(HelpBtnG_, &QPushButton::clicked, this, [this] { emit helpRequested(); });
}

// The page only keeps these pointers and does not own them; they must outlive the page.
void GroupPage::bind(GroupFilePasses& passes, ReportSink& parsLogG, EventPump& pump, Dialogs& dialogs) {
    passes_ = &passes;
    parsLogG_ = &parsLogG;
    pump_ = &pump;
    dialogs_ = &dialogs;
}

void GroupPage::loadFromSettings(std::vector<std::string>& notes) {
    showFolderInBox(state_.GroupDir);
    showToggleStates();
    // A false result means the forced-off values were not written; a note is added to the caller's
    // list instead of showing a dialog.
    if (!StoreForcedGroupToggles(state_))
        notes.push_back(std::string(IniWriteError(state_.IniPath).what()) +
                        ": the group options forced off are not stored.");
}

void GroupPage::showFolderInBox(const std::string& path) {
    // The box and its tooltip show the same path, so a path too long for the box can still be read
    // in full.
    PthGrpDbfFi_->setText(ShownPath(path));
    SetHint(PthGrpDbfFi_, ShownPath(path));
}

void GroupPage::PthGrpDbfFiButtonClick() {
    PathQuestion question;
    question.title = "Select the folder of the DBF files";
    question.folder = true;
    question.directory = ShownPath(state_.GroupDir);
    const QString chosen = AskForPath(this, question);
    // An empty answer from the dialog leaves the folder unchanged.
    if (!chosen.isEmpty()) takeChosenFolder(NativePath(chosen));
}

// Only the folder button changes the group folder (the box itself is read-only).
void GroupPage::takeChosenFolder(const std::string& path) {
    // The state and the box are updated before the write, so a failed write still keeps the new
    // folder for this session and is only reported.
    state_.GroupDir = path;
    showFolderInBox(path);
    try {
        PutValoareIni(state_.IniPath, "Path", "PthGrpDbfFi", path);
    } catch (const std::exception& e) {
        tellWriteFailure(e.what());
    }
}

void GroupPage::toggleClicked(const GroupToggleControl& control) {
    // The button is found by the address of its table entry; an entry that is not bound does
    // nothing.
    QPushButton* clicked = nullptr;
    for (const auto& [bound, toggle] : toggles_)
        if (bound == &control) clicked = toggle;
    if (clicked == nullptr) return;
    // The message shown on failure says the option still holds, and the state was already passed
    // to the rule.
    if (!GroupToggleClick(state_, control.id, clicked->isChecked()))
        tellWriteFailure("The settings file " + state_.IniPath +
                         " cannot be written; the group option holds until the program ends.");
    // A rule may change other toggles too, such as a dependent one forced off, so every toggle is
    // set again, not just the one clicked.
    showToggleStates();
}

// The toggles show the window state's copies, which the rules keep consistent.
void GroupPage::showToggleStates() {
    for (const auto& [control, toggle] : toggles_) toggle->setChecked(state_.Group.*(control->copy));
}

void GroupPage::RzBitBtn5Click() {
    // There is no run before bind() or while a pass is running.
    if (passes_ == nullptr || parsLogG_ == nullptr || passRunning_) return;
    GroupOutputs outputs;
    outputs.groupPane = parsLogG_;
    outputs.groupStatus = statusBar_;
    outputs.pump = pump_;
    outputs.now = now_;
    outputs.recodingSwitchedOff = [this] { emit recodingSwitchedOff(); };
    // passStarting is emitted before the scope that later emits passEnded is set up.
    emit passStarting();
    CommandScope ended;
    ended.onExit([this] { emit passEnded(); });
    try {
        GroupRunResult result = GroupRun(state_, *passes_, outputs).RunGroup();
        // Only a run that actually ran replaces the last result; otherwise the previous result
        // stays readable through lastRun().
        if (result.ran) lastRun_ = result;
    } catch (const std::exception& e) {
        // Nothing may leave a handler through the event loop; the run has put back what it changed.
        tell(e.what());
    }
}

void GroupPage::setPassRunning(bool running, bool groupRun) {
    // A call with the same running value changes nothing, whatever groupRun says.
    if (running == passRunning_) return;
    passRunning_ = running;
    RzBitBtn5_->setEnabled(!running);
    SetBrowseEnabled(*PthGrpDbfFi_, !running);
    // The toggles are disabled only when groupRun is true; otherwise they are enabled.
    for (const auto& [control, toggle] : toggles_) toggle->setEnabled(!groupRun);
    QWidget* paneArea = RichEdG_->viewport();
    if (running) {
        // The editor's cursor is saved when the pass starts, so it can be put back when the pass
        // ends.
        paneCursor_ = paneArea->cursor();
        paneArea->setCursor(Qt::BusyCursor);
    } else {
        paneArea->setCursor(paneCursor_);
    }
}

void GroupPage::RzBtnStopGClick() {
    // Stop only forwards to the passes; before bind() it does nothing.
    if (passes_ != nullptr) passes_->StopGroup();
}

void GroupPage::tell(const std::string& text) {
    // Before bind() there is no dialog, so the text is dropped; the title is empty.
    if (dialogs_ != nullptr) dialogs_->messageBox("", text);
}

void GroupPage::tellWriteFailure(const std::string& text) {
    // A reporter set with setWriteFailureReporter takes the place of the message box.
    if (reportWriteFailure_)
        reportWriteFailure_(text);
    else
        tell(text);
}

}  // namespace tabrelo
