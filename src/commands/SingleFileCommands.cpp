#include "commands/SingleFileCommands.h"

#include "commands/GroupTexts.h"
#include "commands/RecodingTable.h"
#include "engine/TCmpDbfG.h"
#include "platform/FileSystem.h"
#include "platform/ProgressBar.h"
#include "platform/ReportSink.h"
#include "settings/IniFile.h"

namespace tabrelo {

namespace {

std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void ResetProgress(ProgressBar* bar) {
    if (bar != nullptr) bar->setPosition(0);
}

void ColourProgress(ProgressBar* bar, ProgressColour colour) {
    if (bar != nullptr) bar->setColour(colour);
}

}  // namespace

SingleFileCommands::SingleFileCommands(WindowState& state, TCmpDbfG& engine, CommandOutputs outputs)
    : state_(state), engine_(engine), out_(outputs) {}

bool SingleFileCommands::Idle() const { return !engine_.FileOpen && state_.CommandsIdle; }

bool SingleFileCommands::EngineHasFileOpen() const { return engine_.FileOpen; }

void SingleFileCommands::PrepareAndOpen(const std::string& path) {
    engine_.IniFileName = state_.IniPath;
    engine_.LoadSettings(state_.IniPath);
    engine_.UserFormat = state_.UserFormat();
    lastOpened_ = engine_.OpenDbf(path);
}

void SingleFileCommands::AttachOutputs(StatusBar* statusBar, ProgressBar* progressBar) {
    engine_.ParsCmpG = out_.ParsLog;
    engine_.MsgInRichEdit = true;
    engine_.ClearRichEdit = true;
    engine_.fcStBarP = statusBar;
    engine_.ProgressBarL = progressBar;
    engine_.DialogsP = out_.DialogsP;
    engine_.PumpP = out_.Pump;
}

void SingleFileCommands::AfterPass() {
    if (out_.ParsLog != nullptr) out_.ParsLog->ScrollToTop();
    // The field list's silent header check must leave the report just made in the pane.
    engine_.ClearRichEdit = false;
    if (out_.ListC_Fld != nullptr) engine_.FillCharFields(*out_.ListC_Fld);
    engine_.CloseDbf();
}

CommandResult SingleFileCommands::ChkStruBtnClick() {
    if (!Idle()) return CommandResult::Refused;
    PrepareAndOpen(state_.CurDbfPath);
    AttachOutputs(out_.fcStBarP, out_.RzProgressBarL);
    ResetProgress(out_.RzProgressBarL);
    engine_.GroupMode = false;
    engine_.CheckHeader(OpStructure);
    TakeOutcome();
    AfterPass();
    return CommandResult::Done;
}

CommandResult SingleFileCommands::ChkDataBtnClick() {
    if (!Idle()) return CommandResult::Refused;
    PrepareAndOpen(state_.CurDbfPath);
    AttachOutputs(out_.fcStBarP, out_.RzProgressBarL);
    ColourProgress(out_.RzProgressBarL, ProgressColour::Navy);
    engine_.GroupMode = false;
    engine_.CheckData();
    TakeOutcome();
    AfterPass();
    return CommandResult::Done;
}

CommandResult SingleFileCommands::StartRBtnClick() {
    if (!Idle()) return CommandResult::Refused;
    outcome_ = PassOutcome{};
    lastRepairOutput_ = false;
    if (!BackupFolderExists()) return CommandResult::BackupFolderMissing;
    if (!WriteTable3FromRecodingTable()) return CommandResult::SettingsWriteFailed;
    PrepareAndOpen(state_.CurDbfPath);
    if (out_.ListC_Fld != nullptr) engine_.FillCharFields(*out_.ListC_Fld);
    AttachOutputs(out_.fcStBarP, out_.RzProgressBarL);
    ColourProgress(out_.RzProgressBarL, ProgressColour::Green);
    engine_.GroupMode = false;
    RunRepairPass();
    TakeOutcome();
    // ClearRichEdit stays set: the next field-list refresh starts a fresh pane.
    if (out_.ParsLog != nullptr) out_.ParsLog->ScrollToTop();
    return CommandResult::Done;
}

CommandResult SingleFileCommands::ShowRecBtnClick() {
    if (!Idle()) return CommandResult::Refused;
    PrepareAndOpen(state_.CurDbfPath);
    if (ShowRecordOverride) engine_.S.NrShowRecord = *ShowRecordOverride;
    AttachOutputs(nullptr, nullptr);
    ResetProgress(out_.RzProgressBarL);
    engine_.GroupMode = false;
    engine_.ShowRecord();
    TakeOutcome();
    outcome_.shownRecordFaulty = ShownRecordFaulty();
    AfterPass();
    return CommandResult::Done;
}

void SingleFileCommands::TakeOutcome() {
    outcome_ = PassOutcome{};
    outcome_.opened = lastOpened_;
    outcome_.headerFatal = engine_.Hdr.HdrFatal;
    outcome_.headerErrors = engine_.HdrErrCount;
    outcome_.headerWarnings = engine_.HdrWarnCount;
    outcome_.nameErrors = engine_.NameErrCount;
    outcome_.typeErrors = engine_.TypeErrCount;
    outcome_.dataErrors = engine_.ErrTotal;
    outcome_.rejectedRecords = engine_.RepRecsRejected;
    outcome_.repairOutput = lastRepairOutput_;
}

// The record display keeps no counters, so the shown record is judged again, field by field, with
// the checks the user has switched on (the display itself switches most of them on for its listing).
bool SingleFileCommands::ShownRecordFaulty() {
    if (!engine_.FileOpen || engine_.Hdr.HdrFatal) return false;
    const std::int32_t r = engine_.S.NrShowRecord;
    if (r < 1 || r > engine_.Hdr.RecCount) return false;
    for (int i = 1; i <= static_cast<int>(engine_.Fields.size()); ++i) {
        engine_.ReadField(i, r);
        int numberClass = 0;
        if (engine_.FieldCheckDue(i, numberClass) && engine_.CheckField(i, numberClass, false).Code > 0)
            return true;
    }
    return false;
}

bool SingleFileCommands::fcShapeBtn1Click() {
    if (!Idle() || out_.ListC_Fld == nullptr) return false;
    engine_.IniFileName = state_.IniPath;
    engine_.LoadSettings(state_.IniPath);
    engine_.OpenDbf(state_.CurDbfPath);
    engine_.ParsCmpG = out_.ParsLog;
    engine_.FillCharFields(*out_.ListC_Fld);
    engine_.CloseDbf();
    return true;
}

void SingleFileCommands::RzBtnStopClick() { engine_.StopFlag = true; }

void SingleFileCommands::RzBtnStopGClick() {
    engine_.StopFlag = true;
    state_.GroupStop = true;
}

bool SingleFileCommands::BackupFolderExists() {
    const std::string folder = TrimBlanks(state_.BackupDir);
    if (FolderExists(folder)) return true;
    if (out_.ParsLog != nullptr)
        out_.ParsLog->AddLine(Repl_Prm(GetValoareIni(state_.IniPath, "File Header", "22"), folder, 1));
    return false;
}

bool SingleFileCommands::WriteTable3FromRecodingTable() {
    if (out_.RecodingTable == nullptr || !out_.RecodingTable->IsOpen()) return true;
    try {
        WriteTable3(state_.IniPath, JoinNewValues(*out_.RecodingTable));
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
bool SingleFileCommands::RepairOutputExists() const {
    return !engine_.RepairFailed && !engine_.TableLeftAsItWas && !engine_.TargetShortName.empty() &&
           FileExists(AddSlsh(state_.BackupDir) + engine_.TargetShortName);
}

void SingleFileCommands::RunRepairPass() {
    engine_.CloseDbf();  // the repair opens its files itself
    engine_.TargetShortName.clear();
    engine_.RepairData();
    lastRepairOutput_ = RepairOutputExists();
}

void SingleFileCommands::ChkStruDBF(const std::string& path) {
    state_.GrpFatal = false;
    state_.CurDbfPath = path;
    PrepareAndOpen(path);
    AttachOutputs(out_.fcStBarP, out_.RzProgressBarL);
    engine_.GroupMode = true;
    engine_.CheckHeader(OpStructure);
    // A file the engine could not open leaves the previous file's results in the engine; they
    // are not this file's, so nothing is copied and the run lists the file as not examined.
    state_.GrpNotOpened = !lastOpened_;
    if (lastOpened_) {
        state_.GrpHdrErr = engine_.HdrErrCount;
        state_.GrpHdrWarn = engine_.HdrWarnCount;
        state_.GrpFatal = engine_.Hdr.HdrFatal;
        state_.GrpIssue = engine_.HdrIssueCode;
        if (!engine_.Hdr.HdrFatal) state_.GrpRecCnt = engine_.Hdr.RecCount;
    }
    if (out_.ParsLog != nullptr) out_.ParsLog->ScrollToTop();
    engine_.CloseDbf();
    state_.CurDbfPath = path;
}

void SingleFileCommands::ChkDataDBF(const std::string& path) {
    state_.CurDbfPath = path;
    PrepareAndOpen(path);
    AttachOutputs(out_.fcStBarP, out_.RzProgressBarG);
    ColourProgress(out_.RzProgressBarG, ProgressColour::Navy);
    engine_.GroupMode = true;
    engine_.CheckData();
    state_.GrpNotOpened = !lastOpened_;
    if (lastOpened_) state_.GrpDataErr = engine_.ErrTotal;
    if (out_.ParsLog != nullptr) out_.ParsLog->ScrollToTop();
    engine_.CloseDbf();
    state_.CurDbfPath = path;
}

void SingleFileCommands::StartRDBF(const std::string& path) {
    const std::string remembered = state_.CurDbfPath;
    state_.CurDbfPath = path;
    state_.GrpRepairRan = false;
    state_.GrpRepairReason.clear();
    lastRepairOutput_ = false;
    if (!BackupFolderExists()) {
        state_.GrpRepairReason = GetValoareIni(state_.IniPath, "Other", "NoBackupDir");
    } else {
        PrepareAndOpen(path);
        AttachOutputs(out_.fcStBarP, out_.RzProgressBarG);
        ColourProgress(out_.RzProgressBarG, ProgressColour::Green);
        engine_.GroupMode = true;
        RunRepairPass();
        // LastRepName only changes when the repair really wrote its file.
        if (lastRepairOutput_) {
            state_.LastRepName = engine_.TargetShortName;
            state_.GrpRepairRan = true;
        } else {
            state_.GrpRepairReason = engine_.RepairNotDoneReason;
        }
        if (out_.ParsLog != nullptr) out_.ParsLog->ScrollToTop();
    }
    state_.CurDbfPath = remembered;
}

}  // namespace tabrelo
