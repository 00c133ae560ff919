#pragma once
// The four commands on one table and their group variants, over the window state and the platform
// interfaces: everything a button does, minus the widget. The window's slots and the command line
// both call these verbs.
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
#include "engine/PassResult.h"

namespace tabrelo {

class Engine;
class ReportSink;
class StatusBar;
class ProgressBar;
class ChoiceList;
class EventPump;
class Dialogs;
class DbfDataSet;
class CommandScope;

// What a front end hands to its commands, by role. Any of them may be null, except the
// single-file pane.
struct CommandOutputs {
    ReportSink* singlePane = nullptr;       // report of the single-file commands
    ReportSink* groupPane = nullptr;        // report of the group run
    StatusBar* singleStatus = nullptr;      // status panels of the single-file commands
    StatusBar* groupStatus = nullptr;       // status panels of the group run
    ProgressBar* singleProgress = nullptr;  // progress of a single-file command
    ProgressBar* groupProgress = nullptr;   // progress of a pass inside the group run
    ChoiceList* fieldList = nullptr;        // the character fields offered for recoding
    EventPump* pump = nullptr;
    Dialogs* dialogs = nullptr;
    DbfDataSet* recodingTable = nullptr;  // the open recoding table; null leaves Table3 as stored
};

// How the last pass of a command came out, taken the moment the pass ends (the field-list refresh
// after it starts a silent header check that resets the engine's counters).
struct PassOutcome {
    bool opened = false;  // P3 opened the file
    bool headerFatal = false;
    int headerErrors = 0, headerWarnings = 0, nameErrors = 0, typeErrors = 0;
    long long dataErrors = 0;  // faults counted by the data check or the repair
    long long rejectedRecords = 0;
    bool repairOutput = false;       // the repair wrote its file into the backup folder
    bool shownRecordFaulty = false;  // the record display showed a fault in its record
    bool logFailed = false;          // the pass's log file could not be written (none was left)
    bool readFailed = false;         // a record of the range could not be read: the pass ended there
    long long missingRecords = 0;    // records the header counts that the file does not hold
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
    // Asks the pass inside the group run to stop.
    virtual void StopGroup() = 0;
    // Log files the passes since the last call could not write in full.
    virtual std::vector<std::string> TakeLogFailures() { return {}; }
};

class SingleFileCommands final : public GroupFilePasses {
public:
    SingleFileCommands(WindowState& state, Engine& engine, CommandOutputs outputs);

    CommandResult CheckStructure();
    CommandResult CheckData();
    CommandResult Repair();
    CommandResult ShowRecord();
    void Stop();
    void StopGroup() override;
    std::vector<std::string> TakeLogFailures() override;
    // The character fields of the current file into the field list (the " R" button of the
    // recoding panel). It leaves ClearRichEdit as the last command left it, so after a repair the
    // refresh starts a fresh pane. False when the guard kept it out or there is no field list.
    bool ListCharacterFields();

    void ChkStruDBF(const std::string& path) override;
    void ChkDataDBF(const std::string& path) override;
    void StartRDBF(const std::string& path) override;
    bool EngineHasFileOpen() const override;

    // Replaces NrShowRecord for "Show of Record" without touching the settings file.
    std::optional<int> ShowRecordOverride;
    // A template table: the repair rebuilds the current table's header from it (empty: the usual
    // repair).
    std::string TemplateTable;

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
    bool RepairOutputExists(const RepairWriteResult& repair) const;
    PassResult RunRepairPass();
    CommandResult RepairWithTemplate();
    void TakeOutcome(const PassResult& result);

    WindowState& state_;
    Engine& engine_;
    CommandOutputs out_;
    bool lastOpened_ = false;
    bool lastRepairOutput_ = false;
    PassOutcome outcome_;
    std::string lastError_;
};

}  // namespace tabrelo
