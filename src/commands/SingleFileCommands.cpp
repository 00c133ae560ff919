#include "commands/SingleFileCommands.h"

#include "commands/CommandScope.h"
#include "commands/RecodingTable.h"
#include "commands/ReportTexts.h"
#include "commands/SettingsAccess.h"
#include "commands/TemplateRepair.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "platform/ProgressBar.h"
#include "platform/ReportSink.h"
#include "platform/Text.h"
#include "platform/Utf8Text.h"
#include "settings/IniFile.h"

namespace tabrelo {

namespace {

void ResetProgress(ProgressBar* bar) {
    if (bar != nullptr) bar->setPosition(0);
}

void ColourProgress(ProgressBar* bar, ProgressColour colour) {
    if (bar != nullptr) bar->setColour(colour);
}

}  // namespace

SingleFileCommands::SingleFileCommands(WindowState& state, Engine& engine, CommandOutputs outputs)
    : state_(state), engine_(engine), out_(outputs) {}

// A pass that ends by an exception must not leave the table open: every later command would be
// kept out as if the pass still ran.
void SingleFileCommands::CloseEngineOnExit(CommandScope& scope) {
    scope.onExit([this] {
        if (engine_.IsFileOpen()) engine_.CloseDbf();
    });
}

bool SingleFileCommands::Idle() const { return !engine_.IsFileOpen() && state_.CommandsIdle; }

bool SingleFileCommands::EngineHasFileOpen() const { return engine_.IsFileOpen(); }

void SingleFileCommands::PrepareAndOpen(const std::string& path) {
    engine_.LoadSettings(state_.IniPath);
    engine_.UseDateFormat(state_.UserFormat());
    lastOpened_ = engine_.OpenDbf(path);
}

void SingleFileCommands::AttachOutputs(StatusBar* statusBar, ProgressBar* progressBar) {
    engine_.AttachOutputs({.ParsCmpG = out_.singlePane,
                           .StatusPanels = statusBar,
                           .Progress = progressBar,
                           .MessageBoxes = out_.dialogs,
                           .Pump = out_.pump,
                           .MsgInRichEdit = true,
                           .ClearRichEdit = true});
}

void SingleFileCommands::AfterPass() {
    if (out_.singlePane != nullptr) out_.singlePane->ScrollToTop();
    // The field list's silent header check must leave the report just made in the pane.
    EngineOutputs outputs = engine_.Outputs();
    outputs.ClearRichEdit = false;
    engine_.AttachOutputs(outputs);
    if (out_.fieldList != nullptr) engine_.FillCharFields(*out_.fieldList);
    engine_.CloseDbf();
}

CommandResult SingleFileCommands::CheckStructure() {
    if (!Idle()) return CommandResult::Refused;
    CommandScope scope;
    CloseEngineOnExit(scope);
    PrepareAndOpen(state_.CurDbfPath);
    AttachOutputs(out_.singleStatus, out_.singleProgress);
    ResetProgress(out_.singleProgress);
    engine_.SetGroupMode(false);
    TakeOutcome(engine_.CheckHeader(Operation::Structure));
    AfterPass();
    return CommandResult::Done;
}

CommandResult SingleFileCommands::CheckData() {
    if (!Idle()) return CommandResult::Refused;
    CommandScope scope;
    CloseEngineOnExit(scope);
    PrepareAndOpen(state_.CurDbfPath);
    AttachOutputs(out_.singleStatus, out_.singleProgress);
    ColourProgress(out_.singleProgress, ProgressColour::Navy);
    engine_.SetGroupMode(false);
    TakeOutcome(engine_.CheckData());
    AfterPass();
    return CommandResult::Done;
}

CommandResult SingleFileCommands::Repair() {
    if (!Idle()) return CommandResult::Refused;
    CommandScope scope;
    CloseEngineOnExit(scope);
    outcome_ = PassOutcome{};
    lastRepairOutput_ = false;
    if (!BackupFolderExists()) return CommandResult::BackupFolderMissing;
    if (!TemplateTable.empty()) return RepairWithTemplate();
    if (!WriteTable3FromRecodingTable()) return CommandResult::SettingsWriteFailed;
    PrepareAndOpen(state_.CurDbfPath);
    if (out_.fieldList != nullptr) engine_.FillCharFields(*out_.fieldList);
    AttachOutputs(out_.singleStatus, out_.singleProgress);
    ColourProgress(out_.singleProgress, ProgressColour::Green);
    engine_.SetGroupMode(false);
    TakeOutcome(RunRepairPass());
    // ClearRichEdit stays set: the next field-list refresh starts a fresh pane.
    if (out_.singlePane != nullptr) out_.singlePane->ScrollToTop();
    return CommandResult::Done;
}

// The header from the template: a rebuilt table counts as a repair of an unusable header, a
// template refused as a repair that wrote nothing.
CommandResult SingleFileCommands::RepairWithTemplate() {
    if (out_.singlePane != nullptr && out_.singlePane->HasPane()) out_.singlePane->ClearPane();
    const TemplateRepairOutcome result =
        RepairFromTemplate(DefaultFileOpener(), state_.IniPath, state_.BackupDir, state_.CurDbfPath,
                           TemplateTable, out_.singlePane);
    outcome_ = PassOutcome{};
    outcome_.opened = true;
    outcome_.headerFatal = result.written;
    outcome_.repairOutput = result.written;
    lastRepairOutput_ = result.written;
    if (out_.singlePane != nullptr) out_.singlePane->ScrollToTop();
    return CommandResult::Done;
}

CommandResult SingleFileCommands::ShowRecord() {
    if (!Idle()) return CommandResult::Refused;
    CommandScope scope;
    CloseEngineOnExit(scope);
    PrepareAndOpen(state_.CurDbfPath);
    if (ShowRecordOverride) engine_.ShowRecordNumber(*ShowRecordOverride);
    AttachOutputs(nullptr, nullptr);
    ResetProgress(out_.singleProgress);
    engine_.SetGroupMode(false);
    TakeOutcome(engine_.ShowRecord());
    AfterPass();
    return CommandResult::Done;
}

void SingleFileCommands::TakeOutcome(const PassResult& result) {
    outcome_ = PassOutcome{};
    outcome_.opened = lastOpened_;
    outcome_.headerFatal = result.header.fatal;
    outcome_.headerErrors = result.header.errors;
    outcome_.headerWarnings = result.header.warnings;
    outcome_.nameErrors = result.header.nameErrors;
    outcome_.typeErrors = result.header.typeErrors;
    outcome_.dataErrors = result.records.faults;
    outcome_.rejectedRecords = result.repair.rejected;
    outcome_.repairOutput = lastRepairOutput_;
    outcome_.shownRecordFaulty = result.shownRecordFaulty;
    outcome_.readFailed = result.records.readFailed;
    outcome_.missingRecords = result.records.missing;
    // Only the single-file verbs come here; the group run takes its passes' failures itself.
    outcome_.logFailed = !engine_.TakeLogFailures().empty();
}

bool SingleFileCommands::ListCharacterFields() {
    if (!Idle() || out_.fieldList == nullptr) return false;
    CommandScope scope;
    CloseEngineOnExit(scope);
    engine_.LoadSettings(state_.IniPath);
    engine_.OpenDbf(state_.CurDbfPath);
    EngineOutputs outputs = engine_.Outputs();
    outputs.ParsCmpG = out_.singlePane;
    engine_.AttachOutputs(outputs);
    engine_.FillCharFields(*out_.fieldList);
    engine_.CloseDbf();
    return true;
}

void SingleFileCommands::Stop() { engine_.Stop(); }

std::vector<std::string> SingleFileCommands::TakeLogFailures() { return engine_.TakeLogFailures(); }

void SingleFileCommands::StopGroup() {
    engine_.Stop();
    state_.GroupStop = true;
}

bool SingleFileCommands::BackupFolderExists() {
    const std::string folder = TrimSpaces(state_.BackupDir);
    if (FolderExists(folder)) return true;
    if (out_.singlePane != nullptr)
        out_.singlePane->AddLine(
            Repl_Prm(GetValoareIni(state_.IniPath, "File Header", "22"), NameAsShown(folder), 1));
    return false;
}

bool SingleFileCommands::WriteTable3FromRecodingTable() {
    if (out_.recodingTable == nullptr || !out_.recodingTable->IsOpen()) return true;
    try {
        WriteTable3(state_.IniPath, JoinNewValues(*out_.recodingTable));
    } catch (const IniWriteError& e) {
        lastError_ = e.what();
        return false;
    }
    return true;
}

// The repair names its output in the backup folder (the saved source with IndCreCopy on, the
// repaired copy with it off). A repair that failed after the backup copy was made leaves that copy
// behind with the table as it was, so the copy alone does not mean the repair was done; nor does a
// repair in place whose result was kept as a copy beside the backup.
bool SingleFileCommands::RepairOutputExists(const RepairWriteResult& repair) const {
    return !repair.failed && !repair.tableLeftAsItWas && !repair.outputName.empty() &&
           FileExists(AddSlsh(state_.BackupDir) + repair.outputName);
}

PassResult SingleFileCommands::RunRepairPass() {
    engine_.CloseDbf();  // the repair opens its files itself
    PassResult result = engine_.RepairData();
    lastRepairOutput_ = RepairOutputExists(result.repair);
    return result;
}

void SingleFileCommands::ChkStruDBF(const std::string& path) {
    CommandScope scope;
    CloseEngineOnExit(scope);
    state_.GrpFatal = false;
    state_.CurDbfPath = path;
    PrepareAndOpen(path);
    AttachOutputs(out_.singleStatus, out_.singleProgress);
    engine_.SetGroupMode(true);
    const HeaderVerdict header = engine_.CheckHeader(Operation::Structure).header;
    // A file the engine could not open leaves the previous file's results in the engine; they
    // are not this file's, so nothing is copied and the run lists the file as not examined.
    state_.GrpNotOpened = !lastOpened_;
    if (lastOpened_) {
        state_.GrpHdrErr = header.errors;
        state_.GrpHdrWarn = header.warnings;
        state_.GrpFatal = header.fatal;
        state_.GrpIssue = header.issueCode;
        if (!header.fatal) state_.GrpRecCnt = header.recordCount;
    }
    if (out_.singlePane != nullptr) out_.singlePane->ScrollToTop();
    engine_.CloseDbf();
    state_.CurDbfPath = path;
}

void SingleFileCommands::ChkDataDBF(const std::string& path) {
    CommandScope scope;
    CloseEngineOnExit(scope);
    state_.CurDbfPath = path;
    PrepareAndOpen(path);
    AttachOutputs(out_.singleStatus, out_.groupProgress);
    ColourProgress(out_.groupProgress, ProgressColour::Navy);
    engine_.SetGroupMode(true);
    const WalkRecordCounts records = engine_.CheckData().records;
    state_.GrpNotOpened = !lastOpened_;
    if (lastOpened_) state_.GrpDataErr = records.faults;
    state_.GrpReadFailed = lastOpened_ && records.readFailed;
    if (out_.singlePane != nullptr) out_.singlePane->ScrollToTop();
    engine_.CloseDbf();
    state_.CurDbfPath = path;
}

void SingleFileCommands::StartRDBF(const std::string& path) {
    CommandScope scope;
    scope.onExit([this, remembered = state_.CurDbfPath] { state_.CurDbfPath = remembered; });
    CloseEngineOnExit(scope);
    state_.CurDbfPath = path;
    state_.GrpRepairRan = false;
    state_.GrpRepairReason.clear();
    lastRepairOutput_ = false;
    if (!BackupFolderExists()) {
        state_.GrpRepairReason = GetValoareIni(state_.IniPath, "Other", "NoBackupDir");
    } else {
        PrepareAndOpen(path);
        AttachOutputs(out_.singleStatus, out_.groupProgress);
        ColourProgress(out_.groupProgress, ProgressColour::Green);
        engine_.SetGroupMode(true);
        const RepairWriteResult repair = RunRepairPass().repair;
        // LastRepName only changes when the repair really wrote its file.
        if (lastRepairOutput_) {
            state_.LastRepName = repair.outputName;
            state_.GrpRepairRan = true;
        } else {
            state_.GrpRepairReason = repair.notDoneReason;
        }
        if (out_.singlePane != nullptr) out_.singlePane->ScrollToTop();
    }
}

}  // namespace tabrelo
