#include "ui/OptionsPage.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <algorithm>
#include <charconv>
#include <optional>

#include "commands/GroupRun.h"
#include "commands/OptionTexts.h"
#include "commands/SettingsAccess.h"
#include "commands/SingleFileCommands.h"
#include "commands/TableCodePage.h"
#include "commands/WindowState.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "settings/IniFile.h"
#include "ui/OptionsBindings.h"
#include "ui/PageHelpers.h"
#include "ui/QtChoiceList.h"
#include "ui/RecodingTableModel.h"

namespace tabrelo {

namespace {

constexpr const char* StoredDateFormat = "dd.MM.yyyy";
constexpr int TypeChoiceKeys = 25;

std::string Latin1(const QString& text) { return text.toLatin1().toStdString(); }

QString Shown(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end) return std::nullopt;
    return value;
}

template <typename Binding, typename List>
const Binding* Find(const List& list, const std::string& control) {
    for (const Binding& binding : list)
        if (control == binding.control) return &binding;
    return nullptr;
}

}  // namespace

OptionsPage::OptionsPage(WindowState& state, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), state_(state), dialogs_(dialogs) {
    buildControls();
    connectControls();
}

OptionsPage::~OptionsPage() = default;

void OptionsPage::connectControls() {
    // Toggle rules hang on the click, so a state set in code runs no rule.
    for (const auto& [control, button] : toggles_)
        connect(button, &QAbstractButton::clicked, this, [this, name = control] { toggleClicked(name); });
    for (const auto& [control, box] : boxes_) {
        connect(box, &QLineEdit::textChanged, this, [this, name = control] { boxChanged(name); });
        box->installEventFilter(this);
    }
    for (const auto& [control, box] : choices_)
        connect(box, &QComboBox::currentIndexChanged, this, [this, name = control] { choiceChanged(name); });
    for (const auto& [control, date] : dates_)
        connect(date, &QDateEdit::dateChanged, this, [this, name = control] { dateChanged(name); });
    connect(GroupJobs_, &QSpinBox::valueChanged, this, [this](int jobs) { groupJobsChanged(jobs); });
    connect(Recoding_, &QAbstractButton::clicked, this, [this] { RecodingClick(); });
    connect(ListC_Fld_, &QComboBox::activated, this, [this] { ListC_FldChange(); });
    connect(fcShapeBtn1_, &QAbstractButton::clicked, this, [this] { fcShapeBtn1Click(); });
}

void OptionsPage::bind(SingleFileCommands* commands, DbfDataSet* recodingTable) {
    commands_ = commands;
    recodingModel_->setTable(recodingTable);
    // The grid's current row starts at byte value 1A.
    constexpr int FirstRowShown = 0x1A;
    if (recodingModel_->rowCount() > FirstRowShown)
        wwDBGrid1_->setCurrentIndex(recodingModel_->index(FirstRowShown, RecodingTableModel::NEW_VAL));
    showGridCharacters();
}

// The grid's characters in the code page of the current table, when the display option asks for it.
void OptionsPage::showGridCharacters() {
    recodingModel_->setCharacters(TableValueText(state_.IniPath, state_.CurDbfPath));
}

// ---- start-up --------------------------------------------------------------------------------

void OptionsPage::loadFromSettings(std::vector<std::string>& notes) {
    startupNotes_ = &notes;
    loadToggles();
    loadBoxes();
    loadChoices(notes);
    loadDates(notes);
    loadFolders();
    loadGroupJobs();
    showRecodingState(false);  // recoding always starts off; the window stores "N"
    startupNotes_ = nullptr;
}

void OptionsPage::loadToggles() {
    ToggleStates states;
    for (const auto& [control, button] : toggles_) {
        const bool on = GetValoareIni(state_.IniPath, "SETUP", FindOptionToggle(control)->key) == "Y";
        button->setChecked(on);
        states[control] = on;
    }
    runToggleSteps(OptionTogglesAtStartup(states));
}

// Putting a text into a box runs its change rule, so a normalised text is written back at once.
void OptionsPage::loadBoxes() {
    for (const BoxBinding& binding : OptionBoxes()) {
        const std::string stored = GetValoareIni(state_.IniPath, "SETUP", binding.key);
        std::string shown = stored;
        if (KindOf(binding.rule) == BoxKind::Code) shown = G_INI(stored, "1");
        if (binding.rule == BoxRule::RecordsToSkip) shown = G_INI(stored, "0");
        // An empty number is 0 to the passes; the box shows it (and its change rule stores it).
        if (binding.rule == BoxRule::NumberWithDefault) shown = NVL(stored, "0");
        boxes_.at(binding.control)->setText(Shown(shown));
    }
}

// Absent, empty or not a number reads as 1, as the group run reads it; the box writes nothing then.
void OptionsPage::loadGroupJobs() {
    const std::optional<int> stored = WholeNumber(GetValoareIni(state_.IniPath, "SETUP", GroupJobsKey));
    const QSignalBlocker quiet(GroupJobs_);
    GroupJobs_->setValue(stored ? std::clamp(*stored, 1, MaxGroupJobs) : 1);
}

void OptionsPage::groupJobsChanged(int jobs) { write("SETUP", GroupJobsKey, std::to_string(jobs)); }

// A stored position that is no entry of its box is replaced by the first entry (and stored).
void OptionsPage::loadChoices(std::vector<std::string>& notes) {
    QComboBox* types = choices_.at("CmbBoxNT");
    for (int key = 1; key <= TypeChoiceKeys; ++key) {
        const std::string entry = GetValoareIni(state_.IniPath, "Ctrl DBF Fi CB", std::to_string(key));
        if (!TrimBytesUpToBlank(entry).empty()) types->addItem(Shown(entry));
    }
    for (const ChoiceBinding& binding : OptionChoices()) {
        QComboBox* box = choices_.at(binding.control);
        const std::string stored = GetValoareIni(state_.IniPath, "SETUP", binding.key);
        const std::optional<int> position = WholeNumber(stored);
        const bool usable = position && *position >= 0 && *position < box->count();
        if (!usable)
            notes.push_back("The option SETUP, " + std::string(binding.key) + " = \"" + stored +
                            "\" names no entry of its list; the first entry is used.");
        lastValidChoice_[binding.control] = usable ? *position : 0;
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(usable ? *position : 0);
        if (!usable) write("SETUP", binding.key, "0");
    }
}

void OptionsPage::loadDates(std::vector<std::string>& notes) {
    for (const DateBinding& binding : OptionDates()) {
        const std::string stored = GetValoareIni(state_.IniPath, "SETUP", binding.key);
        QDate date = QDate::fromString(Shown(stored), StoredDateFormat);
        if (!date.isValid()) {
            notes.push_back("The date SETUP, " + std::string(binding.key) + " = \"" + stored +
                            "\" is not a date as dd.mm.yyyy; " + binding.fallback + " is used.");
            date = QDate::fromString(binding.fallback, StoredDateFormat);
        }
        QDateEdit* picker = dates_.at(binding.control);
        if (picker->date() == date)
            dateChanged(binding.control);
        else
            picker->setDate(date);
    }
}

void OptionsPage::loadFolders() {
    for (const FolderBinding& binding : OptionFolders())
        folders_.at(binding.control)->setText(ShownPath(state_.*binding.copy));
}

// ---- toggles ---------------------------------------------------------------------------------

void OptionsPage::toggleClicked(const std::string& control) {
    ToggleStates states;
    for (const auto& [name, button] : toggles_) states[name] = button->isChecked();
    // The state before the click, as the rules take it.
    const bool down = toggles_.at(control)->isChecked();
    states[control] = !down;
    runToggleSteps(OptionToggleClick(states, control, down));
}

// Each step stores its key first; a write the file refuses ends the rule, and the toggles keep
// what they show.
void OptionsPage::runToggleSteps(const std::vector<ToggleStep>& steps) {
    for (const ToggleStep& step : steps) {
        if (!write("SETUP", FindOptionToggle(step.control)->key, step.down ? "Y" : "N")) return;
        toggles_.at(step.control)->setChecked(step.down);
        keepWindowCopy(step.control, step.down);
    }
}

// The window keeps copies of the options its commands and the group run read between passes.
void OptionsPage::keepWindowCopy(const std::string& control, bool down) {
    if (control == "IndCreCopy") state_.repairInPlace = down;
    if (control == "InToCrLogD") state_.InToCrLogD = down;
    if (control == "InToCrLogR") state_.InToCrLogR = down;
}

// ---- boxes -----------------------------------------------------------------------------------

void OptionsPage::boxChanged(const std::string& control) {
    const BoxBinding* binding = Find<BoxBinding>(OptionBoxes(), control);
    QLineEdit* box = boxes_.at(control);
    const std::string text = Latin1(box->text());
    switch (binding->rule) {
        case BoxRule::Raw:
        case BoxRule::ErrorCode:
        case BoxRule::RecordsToSkip:
            write("SETUP", binding->key, text);
            return;
        case BoxRule::Mask:
            state_.MaskDbf = text;
            write("SETUP", binding->key, text);
            return;
        case BoxRule::ErrorCodeOrZero:
        case BoxRule::NumberWithDefault: {
            // The box shows the value in force even when the file refuses to keep it.
            const std::string value = NVL(text, "0");
            write("SETUP", binding->key, value);
            if (value != text) box->setText(Shown(value));
            return;
        }
        case BoxRule::RecordsToLoad:
            write("SETUP", binding->key, RecordsToLoadValue(text));
            return;
        case BoxRule::EmptyDate:
            return;  // checked and written once the box is left
    }
}

void OptionsPage::boxLeft(const std::string& control) {
    const BoxBinding* binding = Find<BoxBinding>(OptionBoxes(), control);
    QLineEdit* box = boxes_.at(control);
    const std::string text = Latin1(box->text());
    switch (binding->rule) {
        case BoxRule::ErrorCode:
        case BoxRule::ErrorCodeOrZero:
            box->setText(Shown(TstErCode(text)));  // the change rule writes a new text
            return;
        case BoxRule::RecordsToSkip:
            if (TrimBytesUpToBlank(text).empty()) box->setText("0");
            return;
        case BoxRule::RecordsToLoad:
            if (!RecordsToLoadIsValid(text)) box->setText("All");
            write("SETUP", binding->key, TrimBytesUpToBlank(Latin1(box->text())));
            return;
        case BoxRule::EmptyDate:
            box->setText(Shown(EmptyDateOnExit(text)));
            write("SETUP", binding->key, Latin1(box->text()));
            return;
        case BoxRule::Raw:
        case BoxRule::NumberWithDefault:
        case BoxRule::Mask:
            return;
    }
}

bool OptionsPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        for (const auto& [control, box] : boxes_)
            if (box == watched) boxLeft(control);
    return QWidget::eventFilter(watched, event);
}

// ---- choices, dates, folders -----------------------------------------------------------------

// The choice boxes offer their entries only (no typed text), so a position is always an entry;
// a box left without one falls back to its last valid choice.
void OptionsPage::choiceChanged(const std::string& control) {
    QComboBox* box = choices_.at(control);
    int& last = lastValidChoice_[control];
    if (last < 0) last = 0;
    if (box->currentIndex() < 0 && box->count() > 0) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(std::min(last, box->count() - 1));
    }
    last = std::max(box->currentIndex(), 0);
    write("SETUP", Find<ChoiceBinding>(OptionChoices(), control)->key, std::to_string(last));
}

// The picker shows the user's own date format; the file always gets dd.mm.yyyy.
void OptionsPage::dateChanged(const std::string& control) {
    const QString text = dates_.at(control)->date().toString(StoredDateFormat);
    write("SETUP", Find<DateBinding>(OptionDates(), control)->key, Latin1(text));
}

// Text typed into a folder box by hand is neither kept nor written; only the dialog sets it.
void OptionsPage::folderButtonClicked(const std::string& control) {
    const FolderBinding* binding = Find<FolderBinding>(OptionFolders(), control);
    PathQuestion question;
    question.title = binding->dialogTitle;
    question.folder = true;
    question.directory = ShownPath(state_.*binding->copy);
    const QString chosen = AskForPath(this, question);
    if (chosen.isEmpty()) return;
    const std::string folder = NativePath(chosen);
    if (!write("Path", binding->key, folder)) return;
    state_.*binding->copy = folder;
    folders_.at(control)->setText(chosen);
}

// ---- recoding panel --------------------------------------------------------------------------

void OptionsPage::RecodingClick() {
    if (ListC_Fld_->count() == 0) Recoding_->setChecked(false);  // recoding needs a field
    if (!Recoding_->isChecked()) {
        if (write("SETUP", "Recoding", "N")) showRecodingState(false);
        return;
    }
    if (ListC_Fld_->currentIndex() < 0) ListC_Fld_->setCurrentIndex(0);
    if (!write("SETUP", "Recoding", "Y")) return;
    write("SETUP", "RecodingFld", Latin1(ListC_Fld_->currentText()));
    showRecodingState(true);
}

void OptionsPage::ListC_FldChange() {
    if (ListC_Fld_->currentIndex() >= 0) write("SETUP", "RecodingFld", Latin1(ListC_Fld_->currentText()));
}

void OptionsPage::fcShapeBtn1Click() {
    if (commands_ != nullptr) commands_->ListCharacterFields();
}

void OptionsPage::showRecodingState(bool on) {
    state_.recodeCharacters = on;
    Recoding_->setChecked(on);
    LRecoding_->setText(on ? "Recoding enabled" : "Recoding disabled");
}

void OptionsPage::setPassRunning(bool running, bool groupRun) {
    fcShapeBtn1_->setEnabled(!running);
    // The page's scroll area stays live so the options can still be read.
    settingsPart_->setEnabled(!groupRun);
    errorList_->setEnabled(!groupRun);
    for (QWidget* recoding : std::initializer_list<QWidget*>{ListC_Fld_, Recoding_, wwDBGrid1_})
        recoding->setEnabled(!groupRun);
}

void OptionsPage::showEvent(QShowEvent* event) {
    if (!state_.recodeCharacters && Recoding_->isChecked()) showRecodingState(false);
    showGridCharacters();
    QWidget::showEvent(event);
}

// Every option change is written at once; a settings file that refuses the write is told to the
// user (at start-up: listed with the other start-up notes) rather than let out of the handler.
bool OptionsPage::write(const std::string& section, const std::string& key, const std::string& value) {
    try {
        PutValoareIni(state_.IniPath, section, key, value);
        return true;
    } catch (const std::exception& e) {
        if (startupNotes_ != nullptr)
            startupNotes_->push_back(e.what());
        else if (reportWriteFailure_)
            reportWriteFailure_(e.what());
        else
            dialogs_.messageBox("", e.what());
        return false;
    }
}

}  // namespace tabrelo
