#pragma once
// The "Options" page: every option of the settings file's SETUP and Path sections that is not on
// another page, and the recoding panel. There is no confirmation button: each control writes its
// key the moment it changes, and the next command reads it. Controls are bound from tables of
// {control, key, rule}; the rules that do not need a widget live in the command layer
// (OptionTexts, OptionToggleRules).
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/OptionToggleRules.h"

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace tabrelo {

struct WindowState;
class Dialogs;
class DbfDataSet;
class QtChoiceList;
class SingleFileCommands;
class RecodingTableModel;

class OptionsPage final : public QWidget {
    Q_OBJECT
public:
    OptionsPage(WindowState& state, Dialogs& dialogs, QWidget* parent = nullptr);
    ~OptionsPage() override;

    // Start-up: every control from the settings file, dependent and exclusive toggles made
    // consistent, normalised box texts written back. What could not be used goes to `notes`.
    void loadFromSettings(std::vector<std::string>& notes);
    // The command layer for the field-list refresh and the open recoding table (either may be null).
    void bind(SingleFileCommands* commands, DbfDataSet* recodingTable);

    QtChoiceList& fieldList() const { return *ListC_Fld_; }

    // While a pass runs the field-list refresh (a pass of its own) is off; while a group run goes
    // on, every option is, since the run reads them afresh for each table.
    void setPassRunning(bool running, bool groupRun);
    // Writes that the settings file refused are told here rather than in a box per click.
    void setWriteFailureReporter(std::function<void(const std::string&)> report) {
        reportWriteFailure_ = std::move(report);
    }

protected:
    // Another page may have switched recoding off while this one was hidden.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (OptionsPageLayout.cpp).
    void buildControls();
    QWidget* buildSettingsPart();
    QWidget* buildPathsSection();
    QWidget* buildRestorationSection();
    QWidget* buildErrorCodePart();
    QWidget* buildErrorList();
    QWidget* buildRecodingPanel();
    QAbstractButton* makeToggle(const char* control);
    QLineEdit* makeBox(const char* control);
    QComboBox* makeChoice(const char* control);
    QDateEdit* makeDate(const char* control);
    QSpinBox* makeGroupJobs();
    QLineEdit* makeFolderBox(const char* control);
    QLabel* caption(const QString& text, const char* control = nullptr);
    void applyHints();
    void bindCaptions();

    // Behaviour (OptionsPage.cpp).
    void connectControls();
    void loadToggles();
    void loadBoxes();
    void loadChoices(std::vector<std::string>& notes);
    void loadDates(std::vector<std::string>& notes);
    void loadFolders();
    void loadGroupJobs();
    void toggleClicked(const std::string& control);
    void runToggleSteps(const std::vector<ToggleStep>& steps);
    void keepWindowCopy(const std::string& control, bool down);
    void boxChanged(const std::string& control);
    void boxLeft(const std::string& control);
    void choiceChanged(const std::string& control);
    void dateChanged(const std::string& control);
    void folderButtonClicked(const std::string& control);
    void groupJobsChanged(int jobs);
    void RecodingClick();
    void ListC_FldChange();
    void fcShapeBtn1Click();
    void showRecodingState(bool on);
    void showGridCharacters();
    bool write(const std::string& section, const std::string& key, const std::string& value);

    WindowState& state_;
    Dialogs& dialogs_;
    SingleFileCommands* commands_ = nullptr;
    std::vector<std::string>* startupNotes_ = nullptr;  // while loading: write failures go here
    std::function<void(const std::string&)> reportWriteFailure_;
    QWidget* settingsPart_ = nullptr;
    QWidget* errorList_ = nullptr;

    std::map<std::string, QAbstractButton*> toggles_;
    std::map<std::string, QLineEdit*> boxes_;
    std::map<std::string, QComboBox*> choices_;
    std::map<std::string, int> lastValidChoice_;
    std::map<std::string, QDateEdit*> dates_;
    std::map<std::string, QLineEdit*> folders_;
    std::map<std::string, QLabel*> captions_;

    QtChoiceList* ListC_Fld_ = nullptr;
    QPushButton* fcShapeBtn1_ = nullptr;
    QSpinBox* GroupJobs_ = nullptr;  // tables a group check checks at once
    QAbstractButton* Recoding_ = nullptr;
    QLabel* LRecoding_ = nullptr;
    QTableView* wwDBGrid1_ = nullptr;
    RecodingTableModel* recodingModel_ = nullptr;
};

}  // namespace tabrelo
