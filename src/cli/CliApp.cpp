#include "cli/CliApp.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "cli/CliOptions.h"
#include "cli/CliSink.h"
#include "cli/Console.h"
#include "cli/JsonReports.h"
#include "cli/StopSignal.h"
#include "cli/TerminalStatus.h"
#include "colouring/AnsiRenderer.h"
#include "colouring/PaneColourer.h"
#include "commands/DbfDataSet.h"
#include "commands/GroupRun.h"
#include "commands/OptionTexts.h"
#include "commands/RecodingTable.h"
#include "commands/ReportTexts.h"
#include "commands/SingleFileCommands.h"
#include "commands/WindowState.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "platform/MemoryLogPane.h"
#include "platform/Text.h"
#include "platform/Utf8Path.h"
#include "platform/Version.h"
#include "settings/IniFile.h"
#include "settings/SettingsLocation.h"
#include "settings/SettingsUsable.h"
#include "settings/UserSettingsFile.h"

namespace tabrelo {

namespace {

// One page of the window: its pane, colouring component and the sink the commands write to.
struct Page {
    MemoryLogPane pane;
    PaneColourer pars;
    std::unique_ptr<CliSink> sink;
};

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(Utf8Path(path), ec);
    return ec ? path : Utf8Of(absolute.lexically_normal());
}

// A settings file that cannot be read or holds no settings would run every check switched off
// and pass a faulty table as clean: the run refuses it with one line naming it.
bool SettingsUsable(const std::string& path, std::FILE* err) {
    const SettingsFault fault = JudgeSettingsFile(path);
    if (fault == SettingsFault::None) return true;
    std::fprintf(err, "tabrelo-cli: %s\n", SettingsFaultLine(path, fault).c_str());
    return false;
}

// The settings file of this run (see SettingsLocation.h); a relative path counts from the
// current folder.
SettingsLocation LocateSettings(const CliOptions& options) {
    SettingsLocation location = ResolveSettingsLocation(
        ExeFolder(), options.settingsPath.empty() ? std::string() : AbsolutePath(options.settingsPath),
        SystemSettingsProbe());
    location.iniPath = AbsolutePath(location.iniPath);
    return location;
}

OutputFormat ChosenFormat(const CliOptions& options) {
    if (options.format) return *options.format;
    return AnsiByDefault(IsColourTerminal(stdout), std::getenv("NO_COLOR")) ? OutputFormat::Ansi
                                                                            : OutputFormat::Plain;
}

class CliRun {
public:
    CliRun(const CliOptions& options, std::FILE* out, std::FILE* err)
        : options_(options),
          out_(out),
          err_(err),
          format_(ChosenFormat(options)),
          outputIsTerminal_(IsTerminal(out)),
          status_(err, IsTerminal(err)),
          engine_(ExeFolder()) {}

    int Run();

private:
    void PreparePages();
    void PreparePage(Page& page);
    void PrintLine(const Page& page, std::size_t line);
    void PrintPage(const Page& page);
    bool LoadState();
    void PrepareSettingsFile();
    void CreateDataFolders();
    CommandOutputs Outputs();
    int RunSingle();
    int RunGroup();
    int SingleExitStatus(CommandResult result);
    void PrintJson(const std::string& object);
    std::vector<std::string> PaneLines(const Page& page) const;
    std::string CommandName() const;
    void OpenRecodingTable();

    const CliOptions& options_;
    std::FILE* out_;
    std::FILE* err_;
    OutputFormat format_;
    bool outputIsTerminal_;
    TerminalStatusLine status_;
    WindowState state_;
    SettingsLocation location_;
    Engine engine_;
    Page single_, group_;
    DbfDataSet recodingTable_;
    std::unique_ptr<SingleFileCommands> commands_;
    std::unique_ptr<StopSignalPump> pump_;
    long long findingsPrinted_ = 0;
};

void CliRun::PreparePage(Page& page) {
    page.pars.ColorParsFile = state_.ExeDir + "Pars.txt";
    const AttachResult attached = page.pars.AttachPane(page.pane);
    // Only the colours need the colour file; plain and markup output never miss it.
    if (!attached.ok && format_ == OutputFormat::Ansi && &page == &single_)
        std::fprintf(err_,
                     "tabrelo-cli: colour file not read (%s); reports are shown without keyword colours\n",
                     attached.error.c_str());
    page.sink = std::make_unique<CliSink>(page.pars);
}

void CliRun::PreparePages() {
    PreparePage(single_);
    PreparePage(group_);
}

void CliRun::PrintLine(const Page& page, std::size_t line) {
    std::string text;
    switch (format_) {
        case OutputFormat::Plain:
            // Byte for byte into files and pipes; a terminal never receives a control byte of a table.
            text = outputIsTerminal_ ? RenderPlainForTerminal(page.pane, line, LocaleCharset())
                                     : RenderPlain(page.pane, line);
            break;
        case OutputFormat::Ansi:
            text = RenderAnsi(page.pane, line);
            break;
        case OutputFormat::Markup:
            text = line < page.sink->MarkupLines().size() ? page.sink->MarkupLines()[line] : std::string();
            break;
        case OutputFormat::Json:
            return;  // the pane goes into the closing object
    }
    status_.Clear();
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
}

void CliRun::PrintPage(const Page& page) {
    for (std::size_t i = 0; i < page.pane.lineCount(); ++i) PrintLine(page, i);
    std::fflush(out_);
}

// A per-user settings file is made on first start and given the keys a newer installation
// brings; what goes wrong is said once and the run goes on with what there is.
void CliRun::PrepareSettingsFile() {
    for (const std::string& problem : PrepareUserSettings(location_).problems)
        std::fprintf(err_, "tabrelo-cli: %s\n", problem.c_str());
}

// The per-user backup and log folders are made when a run may need them.
void CliRun::CreateDataFolders() {
    for (const std::string& folder : {state_.BackupDir, state_.LogFilesDir})
        if (!CreateDefaultDataFolder(location_, TrimSpaces(folder)))
            std::fprintf(err_, "tabrelo-cli: the folder %s cannot be made\n", folder.c_str());
}

bool CliRun::LoadState() {
    location_ = LocateSettings(options_);
    // A file the user named is written wherever its link leads (see AllowWritesThroughLink).
    if (location_.mode == SettingsMode::Option) AllowWritesThroughLink(location_.iniPath);
    PrepareSettingsFile();
    // The colour file and the help page are installed content, beside the program or in share/.
    state_.ExeDir = location_.contentFolder;
    state_.IniPath = location_.iniPath;
    if (!SettingsUsable(state_.IniPath, err_)) return false;
    LoadWindowState(state_);
    CreateDataFolders();
    const UserDateFormat format = UserDateFormatFromSystemSettings();
    state_.SavedDateFormat = format.shortDateFormat;
    state_.SavedDateSep = format.dateSeparator;
    state_.SavedTimeSep = format.timeSeparator;
    if (!options_.file.empty()) state_.CurDbfPath = AbsolutePath(options_.file);
    if (options_.groupFolder) state_.GroupDir = AbsolutePath(*options_.groupFolder);
    return true;
}

CommandOutputs CliRun::Outputs() {
    CommandOutputs outputs;
    outputs.singlePane = single_.sink.get();
    outputs.groupPane = group_.sink.get();
    outputs.singleStatus = &status_.SingleFileBar();
    outputs.groupStatus = &status_.GroupBar();
    outputs.singleProgress = &status_.Progress();
    outputs.groupProgress = &status_.Progress();
    // No recoding-field list here: the window refreshes its list after a pass, which on a file
    // that cannot be opened would print the not-open line a second time.
    outputs.fieldList = nullptr;
    outputs.pump = pump_.get();
    // No message boxes: whatever the engine would show in one is a line of the report, said once.
    outputs.dialogs = nullptr;
    outputs.recodingTable = recodingTable_.IsOpen() ? &recodingTable_ : nullptr;
    return outputs;
}

// The recoding table lives beside the settings file in use; a missing table is created with 256
// identity rows.
void CliRun::OpenRecodingTable() {
    const std::string path = FolderOf(state_.IniPath) + RecodingTableName;
    const std::string line = RecodingTableStatusLine(PrepareRecodingTable(recodingTable_, path), path);
    if (!line.empty()) std::fprintf(err_, "tabrelo-cli: %s\n", line.c_str());
}

int CliRun::SingleExitStatus(CommandResult result) {
    if (result == CommandResult::Refused || result == CommandResult::BackupFolderMissing) return ExitFailure;
    if (result == CommandResult::SettingsWriteFailed) {
        std::fprintf(err_, "tabrelo-cli: %s\n", commands_->LastError().c_str());
        return ExitFailure;
    }
    const PassOutcome& o = commands_->LastOutcome();
    if (!o.opened || o.logFailed) return ExitFailure;
    switch (options_.command) {
        case CliCommand::Structure:
            return o.headerFatal || o.headerErrors > 0 || o.headerWarnings > 0 || o.nameErrors > 0 ||
                           o.typeErrors > 0
                       ? ExitFaults
                       : ExitClean;
        case CliCommand::Check:
            if (o.readFailed) return ExitFailure;
            return o.headerFatal || o.dataErrors > 0 || o.missingRecords > 0 ? ExitFaults : ExitClean;
        case CliCommand::Repair:
            if (o.headerFatal) return ExitFaults;
            if (!o.repairOutput) return ExitFailure;
            return o.dataErrors > 0 || o.rejectedRecords > 0 ? ExitFaults : ExitClean;
        case CliCommand::Show:
            if (o.readFailed) return ExitFailure;
            return o.headerFatal || o.shownRecordFaulty ? ExitFaults : ExitClean;
        default:
            return ExitFailure;
    }
}

void CliRun::PrintJson(const std::string& object) {
    status_.Clear();
    std::fwrite(object.data(), 1, object.size(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

std::vector<std::string> CliRun::PaneLines(const Page& page) const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < page.pane.lineCount(); ++i) lines.push_back(RenderPlain(page.pane, i));
    return lines;
}

std::string CliRun::CommandName() const {
    switch (options_.command) {
        case CliCommand::Structure:
            return "structure";
        case CliCommand::Check:
            return "check";
        case CliCommand::Repair:
            return "repair";
        case CliCommand::Show:
            return "show";
        default:
            return "group";
    }
}

int CliRun::RunSingle() {
    if (options_.command == CliCommand::Repair) OpenRecodingTable();
    // Findings are printed the moment the pass reports them.
    if (format_ == OutputFormat::Json)
        engine_.TellFindings([this](const FieldFinding& finding) {
            PrintJson(FindingJson(finding));
            ++findingsPrinted_;
        });
    commands_ = std::make_unique<SingleFileCommands>(state_, engine_, Outputs());
    commands_->ShowRecordOverride = options_.showRecord;
    commands_->TemplateTable = options_.templateTable;
    CommandResult result = CommandResult::Refused;
    switch (options_.command) {
        case CliCommand::Structure:
            result = commands_->CheckStructure();
            break;
        case CliCommand::Check:
            result = commands_->CheckData();
            break;
        case CliCommand::Repair:
            result = commands_->Repair();
            break;
        case CliCommand::Show:
            result = commands_->ShowRecord();
            break;
        default:
            break;
    }
    status_.Clear();
    const int status = SingleExitStatus(result);
    if (format_ == OutputFormat::Json)
        PrintJson(SummaryJson(CommandName(), state_.CurDbfPath, commands_->LastOutcome(), findingsPrinted_,
                              status, PaneLines(single_)));
    else
        PrintPage(single_);
    return status;
}

int GroupExitStatus(const GroupRunResult& result, bool folderThere) {
    if (!result.ran || result.maskRejected || result.endedEarly || !folderThere) return ExitFailure;
    if (result.repairsNotDone > 0 || result.logFailures > 0 || result.readFailures > 0) return ExitFailure;
    return result.counters.withErrors > 0 ? ExitFaults : ExitClean;
}

int CliRun::RunGroup() {
    // A group run prints its own pane only: the tables' reports go to the single-file pane for
    // their log files, which take its text, so keyword colours would be painted for nobody.
    single_.pars.AttachPaneWithoutKeywords(single_.pane);
    commands_ = std::make_unique<SingleFileCommands>(state_, engine_, Outputs());
    // The folder the run will walk, blanks trimmed and an empty text as the root.
    const bool folderThere = FolderExists(AddSlsh(state_.GroupDir));
    if (!folderThere)
        std::fprintf(err_, "tabrelo-cli: the group folder %s does not exist\n", state_.GroupDir.c_str());
    GroupOutputs outputs;
    outputs.groupPane = group_.sink.get();
    outputs.groupStatus = &status_.GroupBar();
    outputs.jobs = options_.jobs.value_or(0);
    outputs.pump = pump_.get();
    if (format_ == OutputFormat::Json) {
        outputs.fileDone = [this](const GroupFileReport& table) {
            PrintJson(TableJson(table, table.repaired ? commands_->LastOutcome().rejectedRecords : 0));
        };
    } else {
        // The group pane is printed line by line while the run goes on.
        group_.sink->Echo = [this](std::size_t line) {
            PrintLine(group_, line);
            std::fflush(out_);
        };
    }
    GroupRun run(state_, *commands_, outputs);
    const GroupRunResult result = run.RunGroup();
    status_.Clear();
    const int status = GroupExitStatus(result, folderThere);
    if (format_ == OutputFormat::Json) PrintJson(TotalsJson(result, status));
    return status;
}

int CliRun::Run() {
    if (!LoadState()) return ExitFailure;
    PreparePages();
    pump_ = std::make_unique<StopSignalPump>([this] {
        if (commands_ == nullptr) return;
        if (options_.command == CliCommand::Group)
            commands_->StopGroup();
        else
            commands_->Stop();
    });
    InstallStopSignal();
    return options_.command == CliCommand::Group ? RunGroup() : RunSingle();
}

}  // namespace

namespace {

// The report reached standard output in full: every write and the final flush succeeded (a full
// disk, a reader that closed the pipe). Otherwise one line says so on standard error.
bool ReportWritten(std::FILE* out, std::FILE* err) {
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    if (flushed && std::ferror(out) == 0) return true;
    const std::string reason =
        !flushed && errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
    std::fprintf(err, "tabrelo-cli: the report could not be written to standard output%s\n", reason.c_str());
    return false;
}

int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.ok) {
        std::fprintf(err, "tabrelo-cli: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return ExitFailure;
    }
    if (parsed.options.command == CliCommand::Help) {
        const SettingsLocation location = LocateSettings(parsed.options);
        std::fprintf(out, "%s\nsettings file in use: %s (%s)\n", HelpText().c_str(), location.iniPath.c_str(),
                     location.ModeText().c_str());
        return ExitClean;
    }
    if (parsed.options.command == CliCommand::Version) {
        std::fprintf(out, "tabrelo-cli %s\n", ProgramVersion().c_str());
        return ExitClean;
    }
    try {
        CliRun run(parsed.options, out, err);
        return run.Run();
    } catch (const std::exception& e) {
        std::fprintf(err, "tabrelo-cli: %s\n", e.what());
        return ExitFailure;
    }
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    const int status = RunCommandLine(args, out, err);
    return ReportWritten(out, err) ? status : ExitFailure;
}

}  // namespace tabrelo
