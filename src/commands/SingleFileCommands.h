#pragma once
// The four commands of the single-file page and their group variants, over the window state and
// the platform interfaces: everything a button does, minus the widget.
//
// Every command prepares the engine the same way:
//   P1 settings afresh from the settings file, P2 the user's date formats, P3 open the file,
//   P4 the outputs (pane, status bar, progress bar)
// then runs exactly one pass and tidies up. The guard keeps a command out while the engine has a
// file open or a group run is in progress.
#include <optional>
#include <string>
#include <vector>

#include "commands/WindowState.h"

namespace tabrelo {

class TCmpDbfG;
class ReportSink;
class StatusBar;
class ProgressBar;
class ChoiceList;
class EventPump;
class Dialogs;
class DbfDataSet;
class CommandScope;

// What the window hands to its commands. Any of them may be null, except the single-file pane.
struct CommandOutputs {
    ReportSink* ParsLog = nullptr;          // pane of the single-file page
    ReportSink* ParsLogG = nullptr;         // pane of the group page
    StatusBar* fcStBarP = nullptr;          // status bar of the single-file page
    StatusBar* fcStatusBar1 = nullptr;      // status bar of the group page
    ProgressBar* RzProgressBarL = nullptr;  // progress bar of the single-file page
    ProgressBar* RzProgressBarG = nullptr;  // progress bar of the group page
    ChoiceList* ListC_Fld = nullptr;        // the recoding-field list
    EventPump* Pump = nullptr;
    Dialogs* DialogsP = nullptr;
    DbfDataSet* RecodingTable = nullptr;  // the open recoding table; null leaves Table3 as stored
};

// How the last pass of a command came out, taken the moment the pass ends (the field-list refresh
// after it starts a silent header check that resets the engine's counters).
struct PassOutcome {
    bool opened = false;  // P3 opened the file
    bool headerFatal = false;
    int headerErrors = 0, headerWarnings = 0, nameErrors = 0, typeErrors = 0;
    long long dataErrors = 0;  // ErrTotal of the data check or the repair
    long long rejectedRecords = 0;
    bool repairOutput = false;       // the repair wrote its file into the backup folder
    bool shownRecordFaulty = false;  // the record display showed a fault in its record
};

enum class CommandResult {
    Refused,              // the guard kept the command out
    Done,                 // the pass ran (its report tells how it went)
    BackupFolderMissing,  // repair: the "22" line, nothing else
    SettingsWriteFailed,  // repair: Table3 could not be written (see LastError)
};

// The passes a group run needs; SingleFileCommands is the real one, tests may script their own.
class GroupFilePasses {
public:
    virtual ~GroupFilePasses() = default;
    virtual void ChkStruDBF(const std::string& path) = 0;
    virtual void ChkDataDBF(const std::string& path) = 0;
    virtual void StartRDBF(const std::string& path) = 0;
    virtual bool EngineHasFileOpen() const = 0;
    // The group page's stop button.
    virtual void RzBtnStopGClick() = 0;
    // Log files the passes since the last call could not write in full.
    virtual std::vector<std::string> TakeLogFailures() { return {}; }
};

class SingleFileCommands final : public GroupFilePasses {
public:
    SingleFileCommands(WindowState& state, TCmpDbfG& engine, CommandOutputs outputs);

    CommandResult ChkStruBtnClick();
    CommandResult ChkDataBtnClick();
    CommandResult StartRBtnClick();
    CommandResult ShowRecBtnClick();
    void RzBtnStopClick();
    void RzBtnStopGClick() override;
    std::vector<std::string> TakeLogFailures() override;
    // The " R" button of the recoding panel: the character fields of the current file into the
    // field list. It leaves ClearRichEdit as the last command left it, so after a repair the
    // refresh starts a fresh pane. False when the guard kept it out or there is no field list.
    bool fcShapeBtn1Click();

    void ChkStruDBF(const std::string& path) override;
    void ChkDataDBF(const std::string& path) override;
    void StartRDBF(const std::string& path) override;
    bool EngineHasFileOpen() const override;

    // Replaces NrShowRecord for "Show of Record" without touching the settings file.
    std::optional<int> ShowRecordOverride;

    const PassOutcome& LastOutcome() const { return outcome_; }
    const std::string& LastError() const { return lastError_; }

private:
    bool Idle() const;
    void CloseEngineOnExit(CommandScope& scope);
    void PrepareAndOpen(const std::string& path);                        // P1, P2, P3
    void AttachOutputs(StatusBar* statusBar, ProgressBar* progressBar);  // P4
    void AfterPass();  // scroll, keep the report, refresh the field list, close
    bool BackupFolderExists();
    bool WriteTable3FromRecodingTable();
    bool RepairOutputExists() const;
    void RunRepairPass();
    void TakeOutcome();

    WindowState& state_;
    TCmpDbfG& engine_;
    CommandOutputs out_;
    bool lastOpened_ = false;
    bool lastRepairOutput_ = false;
    PassOutcome outcome_;
    std::string lastError_;
};

}  // namespace tabrelo
