/*
 * Builds the single-file page: a path box, a wrapping row of command buttons and options, a log
 * pane, a status bar and a progress bar, and wires each control to a handler. Option controls
 * write their setting at once through writeSetting; the command buttons run a SingleFileCommands
 * pass through runCommand, which emits passStarting and passEnded around it. The commands, log
 * sink and dialogs are attached later by bind; until then the commands and dialog paths do
 * nothing. setPassRunning disables the commands that start a pass while one runs, leaving Stop and
 * Help usable.
 */
#include "ui/SingleFilePage.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <charconv>
#include <optional>

#include "commands/CommandScope.h"
#include "commands/SettingsAccess.h"
#include "commands/SingleFileCommands.h"
#include "commands/WindowState.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ReportSink.h"
#include "settings/IniFile.h"
#include "ui/CaptionBuddy.h"
#include "ui/FlowLayout.h"
#include "ui/PageHelpers.h"
#include "ui/PathBox.h"
#include "ui/QtLogPane.h"
#include "ui/QtProgressBar.h"
#include "ui/QtStatusBar.h"
#include "ui/WheelGuard.h"

namespace tabrelo {

namespace {

// The bounds shared by the record spin box and by the check on the stored NrShowRecord value.
constexpr int LowestRecord = 1;
constexpr int HighestRecord = 999999999;
// The template button's caption when no template is chosen; TplBtnClick puts it back on a cancel.
constexpr const char* TemplateCaption = "Template table\u2026";

// A margin-less row, so the flow layout moves caption and control as a single item.
QWidget* Pair(QWidget* parent, QWidget* caption, QWidget* control) {
    auto* pair = new QWidget(parent);
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(control);
    return pair;
}

// The open dialog offers the user's own mask first when it says more than "every table file".
QStringList DialogFilters(const std::string& storedMask) {
    // The comparison ignores case only for "*.DBF": "*.dbf" adds no filter, while "A*.dbf" puts
    // "Mask(A*.dbf) (A*.dbf)" first.
    const QString mask = QString::fromLatin1(storedMask.c_str()).trimmed();
    QStringList filters;
    if (!mask.isEmpty() && mask.toUpper() != "*.DBF" && mask != "*.*")
        filters << QString("Mask(%1) (%1)").arg(mask);
    filters << "Dbf files (*.dbf *.DBF *.Dbf)"
            << "All files (*)";
    return filters;
}

// A stored record number in the box's range; nothing for an empty, malformed or out-of-range text.
std::optional<int> RecordNumberOf(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // The whole text must be the number: "12x", " 12" and "+12" all fail, as does "0", which is
    // below the range.
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || value < LowestRecord || value > HighestRecord)
        return std::nullopt;
    return value;
}

}  // namespace

SingleFilePage::SingleFilePage(WindowState& state, const UserDateFormat& format, QWidget* parent)
    : QWidget(parent), state_(state) {
    // Controls are built before they are connected, so the values set while building write no
    // setting.
    buildControls(format);
    connectControls();
}

SingleFilePage::~SingleFilePage() = default;

void SingleFilePage::buildControls(const UserDateFormat& format) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(4);
    layout->addWidget(buildTopPanel());

    RichEd_ = new QPlainTextEdit(this);
    RichEd_->setObjectName("RichEd");
    // The log pane writes into RichEd_.
    pane_ = std::make_unique<QtLogPane>(*RichEd_);
    layout->addWidget(RichEd_, 1);

    // Nine panel widths in pixels; the status bar itself fills panels 0 to 2 with the computer,
    // the user and the clock.
    statusBar_ = new QtStatusBar({50, 50, 92, 80, 120, 90, 60, 40, 50}, format, this);
    statusBar_->setObjectName("fcStBarP");
    layout->addWidget(statusBar_);

    progressBar_ = new QtProgressBar(this);
    progressBar_->setObjectName("RzProgressBarL");
    layout->addWidget(progressBar_);
}

QWidget* SingleFilePage::buildTopPanel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* fileCaption = new QLabel("Select the DBF &file:", panel);
    column->addWidget(fileCaption);
    column->addWidget(buildFileRow());
    // Bound only after buildFileRow, which is what creates PthNmDbf_.
    BindCaption(*fileCaption, *PthNmDbf_);
    column->addWidget(buildCommandRow());
    return panel;
}

QWidget* SingleFilePage::buildFileRow() {
    // The box's browse action goes through chooseFile, which ignores it while a pass runs.
    PthNmDbf_ = MakePathBox(this, "PthNmDbf", [this] { chooseFile(); });
    return PthNmDbf_;
}

// The row wraps when the window is too narrow for it, so every button stays on screen at small
// sizes and large scaling.
QWidget* SingleFilePage::buildCommandRow() {
    auto* row = new QWidget(this);
    auto* buttons = new FlowLayout(row, 0, 6, 4);
    ChkStruBtn_ =
        CommandButton("ChkStruBtn", "Check DBF &Structure ", QStyle::SP_FileDialogDetailedView, row);
    ChkDataBtn_ = CommandButton("ChkDataBtn", "Check DBF &Data", QStyle::SP_FileDialogContentsView, row);
    StartRBtn_ = CommandButton("StartRBtn", "Start DBF &Repair", QStyle::SP_BrowserReload, row);
    ShowRecBtn_ = CommandButton("ShowRecBtn", "Sho&w of Record", QStyle::SP_FileDialogInfoView, row);
    TplBtn_ = CommandButton("TplBtn", TemplateCaption, QStyle::SP_FileDialogStart, row);
    SetHint(TplBtn_,
            "A sound table of the same structure:\nthe repair rebuilds a destroyed header from it.\nCancel "
            "the choice for none");
    // The flow order puts the template button before Show of Record.
    for (QPushButton* button : {ChkStruBtn_, ChkDataBtn_, StartRBtn_, TplBtn_, ShowRecBtn_})
        buttons->addWidget(button);

    auto* recordLabel = new QLabel("&Num. of Rec.:", row);
    SetHint(recordLabel, "Number of record of Show ");
    SpShowRec_ = new QSpinBox(row);
    SpShowRec_->setObjectName("SpShowRec");
    SpShowRec_->setRange(LowestRecord, HighestRecord);
    SpShowRec_->setValue(LowestRecord);
    IgnoreWheelUnlessFocused(*SpShowRec_);
    BindCaption(*recordLabel, *SpShowRec_);

    auto* hexLabel = new QLabel("He&x:", row);
    BtnIndHex_ = new QPushButton(row);
    BtnIndHex_->setObjectName("BtnIndHex");
    BtnIndHex_->setCheckable(true);
    BtnIndHex_->setAutoDefault(false);
    // Sized for "Off" plus padding, so the row does not reflow when the caption switches between
    // "On" and "Off".
    BtnIndHex_->setFixedWidth(BtnIndHex_->fontMetrics().horizontalAdvance("Off") + 24);
    SetHint(BtnIndHex_, "Are displayed also \nhexadecimal \nvalues of fields");
    BindCaption(*hexLabel, *BtnIndHex_);
    // Gives the button its caption now, because the toggled connection does not exist yet.
    showHexState();
    // Caption and control stay together when the row wraps.
    buttons->addWidget(Pair(row, recordLabel, SpShowRec_));
    buttons->addWidget(Pair(row, hexLabel, BtnIndHex_));

    RzBtnStop_ = CommandButton("RzBtnStop", "S&top", QStyle::SP_BrowserStop, row);
    SetHint(RzBtnStop_, "End of check or repair");
    HelpBtn_ = CommandButton("HelpBtn", "&Help", QStyle::SP_DialogHelpButton, row);
    SetHint(HelpBtn_, "Help (F1)");
    buttons->addWidget(RzBtnStop_);
    buttons->addWidget(HelpBtn_);
    return row;
}

void SingleFilePage::connectControls() {
    connect(PthNmDbf_, &QLineEdit::textChanged, this, [this] { PthNmDbfChange(); });
    // Writes NrShowRecord on every value change, including the one loadFromSettings makes.
    connect(SpShowRec_, &QSpinBox::valueChanged, this, [this](int value) { SpShowRecChange(value); });
    // The toggle's rule hangs on the click, so setting its state in code writes nothing.
    connect(BtnIndHex_, &QPushButton::clicked, this, [this] { BtnIndHexClick(); });
    // toggled also fires on setChecked from code, so the caption follows the state however it
    // changes.
    connect(BtnIndHex_, &QPushButton::toggled, this, [this] { showHexState(); });
    connect(ChkStruBtn_, &QPushButton::clicked, this, [this] { ChkStruBtnClick(); });
    connect(ChkDataBtn_, &QPushButton::clicked, this, [this] { ChkDataBtnClick(); });
    connect(StartRBtn_, &QPushButton::clicked, this, [this] { StartRBtnClick(); });
    connect(TplBtn_, &QPushButton::clicked, this, [this] { TplBtnClick(); });
    connect(ShowRecBtn_, &QPushButton::clicked, this, [this] { ShowRecBtnClick(); });
    connect(RzBtnStop_, &QPushButton::clicked, this, [this] { RzBtnStopClick(); });
    connect(HelpBtn_, &QPushButton::clicked, this, [this] { emit helpRequested(); });
}

// Stores the pointers only; runCommand, RzBtnStopClick and the message boxes check them for null.
void SingleFilePage::bind(SingleFileCommands& commands, ReportSink& parsLog, Dialogs& dialogs) {
    commands_ = &commands;
    parsLog_ = &parsLog;
    dialogs_ = &dialogs;
}

void SingleFilePage::loadFromSettings(std::vector<std::string>& notes) {
    // PthNmDbfChange returns at once until startupDone_ is set, so showing the stored path here
    // neither clears the pane nor turns recoding off.
    showFileInBox(state_.CurDbfPath);
    // setChecked emits toggled but not clicked: the caption updates and nothing is written.
    BtnIndHex_->setChecked(GetValoareIni(state_.IniPath, "SETUP", "IndRezInHex") == "Y");

    const std::string stored = GetValoareIni(state_.IniPath, "SETUP", "NrShowRecord");
    if (const std::optional<int> record = RecordNumberOf(stored)) {
        SpShowRec_->setValue(*record);
        return;
    }
    // A bad stored value is reported through notes, and the fallback is written back, so the next
    // start reads a valid 1.
    notes.push_back("The record number to show (SETUP, NrShowRecord = \"" + stored +
                    "\") is not a number from " + std::to_string(LowestRecord) + " to " +
                    std::to_string(HighestRecord) + "; " + std::to_string(LowestRecord) + " is used.");
    SpShowRec_->setValue(LowestRecord);
    writeSetting("SETUP", "NrShowRecord", std::to_string(LowestRecord));
}

void SingleFilePage::showFileInBox(const std::string& path) {
    PthNmDbf_->setText(ShownPath(path));
    SetHint(PthNmDbf_, ShownPath(path));
}

void SingleFilePage::chooseFile() {
    if (!passRunning_) PthNmDbfButtonClick();
}

void SingleFilePage::PthNmDbfButtonClick() {
    PathQuestion question;
    question.title = "Select the DBF file";
    // The dialog opens at the folder and name of the current file.
    question.directory = ShownPath(FolderOf(state_.CurDbfPath));
    question.file = ShownPath(FileNameOf(state_.CurDbfPath));
    question.filters = DialogFilters(state_.MaskDbf);
    const QString chosen = AskForPath(this, question);
    // An empty answer means the dialog was cancelled; path, box and settings stay as they were.
    if (!chosen.isEmpty()) takeChosenFile(NativePath(chosen));
}

void SingleFilePage::takeChosenFile(const std::string& path) {
    state_.CurDbfPath = path;
    // Showing the file runs the file box's rule (the pane is cleared, recoding goes off), also when
    // the same file is chosen again.
    if (PthNmDbf_->text() == ShownPath(path)) PthNmDbfChange();
    showFileInBox(path);
    writeSetting("Fisierul Curent", "PotecaDBF", path);
    // Runs even before startupDone_, when PthNmDbfChange does nothing.
    switchRecodingOff();
}

// The box is read-only; its text changes only when the file button gives a file.
void SingleFilePage::PthNmDbfChange() {
    if (!startupDone_) return;
    if (parsLog_ != nullptr) parsLog_->ClearPane();
    switchRecodingOff();
}

void SingleFilePage::switchRecodingOff() {
    // The in-memory flag and the stored setting are changed together.
    state_.recodeCharacters = false;
    writeSetting("SETUP", "Recoding", "N");
}

void SingleFilePage::SpShowRecChange(int value) {
    writeSetting("SETUP", "NrShowRecord", std::to_string(value));
}

void SingleFilePage::BtnIndHexClick() {
    writeSetting("SETUP", "IndRezInHex", BtnIndHex_->isChecked() ? "Y" : "N");
}

void SingleFilePage::showHexState() { BtnIndHex_->setText(BtnIndHex_->isChecked() ? "On" : "Off"); }

template <typename Command>
void SingleFilePage::runCommand(Command command) {
    // Ignored with no commands bound or while a pass runs, so a second click cannot start a pass
    // inside another.
    if (commands_ == nullptr || passRunning_) return;
    emit passStarting();
    CommandScope ended;
    // passEnded is handed to the scope object rather than called at the end of the function.
    ended.onExit([this] { emit passEnded(); });
    try {
        // Only a failed settings write is shown in a box here; other results show nothing from
        // this page.
        if (command(*commands_) == CommandResult::SettingsWriteFailed && dialogs_ != nullptr)
            dialogs_->messageBox("", commands_->LastError());
    } catch (const std::exception& e) {
        // Nothing may leave a handler through the event loop.
        if (dialogs_ != nullptr) dialogs_->messageBox("", e.what());
    }
}

void SingleFilePage::ChkStruBtnClick() {
    runCommand([](SingleFileCommands& c) { return c.CheckStructure(); });
}

void SingleFilePage::ChkDataBtnClick() {
    runCommand([](SingleFileCommands& c) { return c.CheckData(); });
}

void SingleFilePage::StartRBtnClick() {
    runCommand([this](SingleFileCommands& c) {
        // The template is copied in just before the repair; it is an empty string when none is
        // chosen.
        c.TemplateTable = templateTable_;
        return c.Repair();
    });
}

// The template stays chosen until the dialog is cancelled; the button names it.
void SingleFilePage::TplBtnClick() {
    PathQuestion question;
    question.title = "Template table";
    question.file = ShownPath(templateTable_);
    question.filters = {"Table files (*.dbf *.DBF)", "All files (*)"};
    const QString chosen = AskForPath(this, question);
    // A cancel clears the template; choosing "C:/t/base.dbf" makes the caption "Template:
    // base.dbf".
    templateTable_ = chosen.isEmpty() ? std::string() : NativePath(chosen);
    TplBtn_->setText(chosen.isEmpty() ? QString(TemplateCaption)
                                      : "Template: " + QFileInfo(chosen).fileName());
}

void SingleFilePage::ShowRecBtnClick() {
    runCommand([](SingleFileCommands& c) { return c.ShowRecord(); });
}

void SingleFilePage::RzBtnStopClick() {
    // Not gated by passRunning_, so it can reach a pass that is running.
    if (commands_ != nullptr) commands_->Stop();
}

void SingleFilePage::setPassRunning(bool running) {
    // Without this check, a second true would save the busy cursor as the one to restore.
    if (running == passRunning_) return;
    passRunning_ = running;
    // Stop and Help stay enabled during a pass.
    for (QPushButton* button : {ChkStruBtn_, ChkDataBtn_, StartRBtn_, TplBtn_, ShowRecBtn_})
        button->setEnabled(!running);
    SetBrowseEnabled(*PthNmDbf_, !running);
    QWidget* paneArea = RichEd_->viewport();
    if (running) {
        // The viewport's own cursor is saved and put back when the pass ends.
        paneCursor_ = paneArea->cursor();
        paneArea->setCursor(Qt::BusyCursor);
    } else {
        paneArea->setCursor(paneCursor_);
    }
}

// Every option change is written at once; a settings file that refuses the write is told once per
// failed write in the status, not in a box per click.
bool SingleFilePage::writeSetting(const std::string& section, const std::string& key,
                                  const std::string& value) {
    try {
        PutValoareIni(state_.IniPath, section, key, value);
        return true;
    } catch (const std::exception& e) {
        // A failure goes to reportWriteFailure_ when one is set, else to a message box; with
        // neither set it is dropped, and false tells the caller.
        if (reportWriteFailure_)
            reportWriteFailure_(e.what());
        else if (dialogs_ != nullptr)
            dialogs_->messageBox("", e.what());
        return false;
    }
}

}  // namespace tabrelo
