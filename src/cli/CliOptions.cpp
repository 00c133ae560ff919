/*
 * Turns the argument list into CliOptions in two stages: the loop consumes every argument that
 * starts with a dash as an option and collects everything else as positionals, then
 * ApplyPositionals picks the command from the first positional, checks its argument count against
 * the Commands table and refuses options that belong to another command. Options and positionals
 * may be interleaved in any order, and "--" makes every later argument a positional. "--help" and
 * "--version" return as soon as they are met. Every refusal is one message, which RunCli prints
 * with UsageText.
 */
#include "cli/CliOptions.h"

#include <cstddef>
#include <string>

#include "commands/GroupRun.h"

namespace tabrelo {

namespace {

// Nine digits at most, so it also fits an int.
constexpr long long LargestRecordNumber = 999999999;

// minArgs and maxArgs count the positionals after the command name, not the name itself.
struct CommandEntry {
    const char* name;
    CliCommand command;
    std::size_t minArgs;
    std::size_t maxArgs;
};

// For example, "show a.dbf 5" has two arguments, within show's 1 to 2, and "group" takes no folder
// or one. Help and version are reached only as options, so a bare "help" is an unknown command.
constexpr CommandEntry Commands[] = {
    {"structure", CliCommand::Structure, 1, 1}, {"check", CliCommand::Check, 1, 1},
    {"repair", CliCommand::Repair, 1, 1},       {"show", CliCommand::Show, 1, 2},
    {"group", CliCommand::Group, 0, 1},
};

// Exact, case-sensitive match: "Check" is refused as unknown.
const CommandEntry* FindCommand(const std::string& name) {
    for (const auto& entry : Commands)
        if (name == entry.name) return &entry;
    return nullptr;
}

// Names are case-sensitive. An empty result lets the caller report the name it was given.
std::optional<OutputFormat> FormatNamed(const std::string& name) {
    if (name == "plain") return OutputFormat::Plain;
    if (name == "markup") return OutputFormat::Markup;
    if (name == "ansi") return OutputFormat::Ansi;
    if (name == "json") return OutputFormat::Json;
    return std::nullopt;
}

// Digits only, 1 to 999999999, as the record-number box takes them.
std::optional<int> RecordNumberOf(const std::string& text) {
    // The length limit comes before the sum, so the value cannot overflow. "007" gives 7, "0"
    // passes the digit loop but is refused by the range check, and "+5" or "1e3" fail on a
    // non-digit.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > LargestRecordNumber) return std::nullopt;
    return static_cast<int>(value);
}

// At most two digits, all of them decimal, so std::stoi can neither throw nor overflow. "01" gives
// 1, and anything above MaxGroupJobs is refused.
std::optional<int> JobCountOf(const std::string& text) {
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int count = std::stoi(text);
    if (count < 1 || count > MaxGroupJobs) return std::nullopt;
    return count;
}

// Only the message is set. The caller returns ExitFailure once it has printed it.
ParsedCommandLine Failure(const std::string& error) {
    ParsedCommandLine result;
    result.error = error;
    return result;
}

// Takes the value of an option given as "--name VALUE" or "--name=VALUE".
bool TakeOptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                     std::string& value) {
    // In the "=" form the value may be empty, so each caller judges emptiness itself: settings and
    // template refuse it, FormatNamed and JobCountOf reject "".
    const std::string& arg = args[i];
    if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    // The separate form takes the next argument whatever it is, so "--format --help" asks for a
    // format named "--help". Advancing i makes the loop skip the consumed value.
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
}

ParsedCommandLine ApplyPositionals(CliOptions options, const std::vector<std::string>& positionals) {
    if (positionals.empty()) return Failure("no command given");
    const CommandEntry* entry = FindCommand(positionals[0]);
    if (entry == nullptr) return Failure("unknown command \"" + positionals[0] + "\"");
    // Counts the arguments after the command name.
    const std::size_t argCount = positionals.size() - 1;
    if (argCount < entry->minArgs) return Failure(std::string(entry->name) + ": missing argument");
    if (argCount > entry->maxArgs) return Failure(std::string(entry->name) + ": too many arguments");
    options.command = entry->command;
    // Checked only here because the command may follow the option: "--jobs 2 check a.dbf" is
    // refused.
    if (options.jobs && entry->command != CliCommand::Group) return Failure("--jobs is an option of group");
    if (!options.templateTable.empty() && entry->command != CliCommand::Repair)
        return Failure("--template is an option of repair");
    if (entry->command == CliCommand::Group) {
        // With no folder, groupFolder stays empty and CliApp keeps the stored group folder.
        if (argCount == 1) options.groupFolder = positionals[1];
    } else {
        // positionals[1] exists here because every command except group has a minArgs of 1.
        options.file = positionals[1];
        // An empty argument such as "" goes to the positionals by the loop's empty test, so it can
        // only be caught here.
        if (options.file.empty()) return Failure(std::string(entry->name) + ": empty file name");
    }
    // With the file alone, showRecord stays empty and the record number comes from the settings.
    if (entry->command == CliCommand::Show && argCount == 2) {
        options.showRecord = RecordNumberOf(positionals[2]);
        if (!options.showRecord) return Failure("show: N must be a whole number from 1 to 999999999");
    }
    ParsedCommandLine result;
    result.ok = true;
    result.options = std::move(options);
    return result;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CliOptions options;
    std::vector<std::string> positionals;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are positionals rather than options, and after "--"
        // every argument is.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            positionals.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            ParsedCommandLine help;
            help.ok = true;
            // Only options seen so far are kept: "--settings x --help" reports x, while "--help
            // --settings x" never reads x.
            help.options = options;  // --help names the settings file a --settings before it gives
            help.options.command = CliCommand::Help;
            return help;
        } else if (arg == "--version") {
            // Everything else on the line is ignored, including invalid arguments after it.
            ParsedCommandLine version;
            version.ok = true;
            version.options.command = CliCommand::Version;
            return version;
        } else if (arg == "--settings" || arg.rfind("--settings=", 0) == 0) {
            // The value must be non-empty in both forms, "--settings FILE" and "--settings=FILE".
            if (!TakeOptionValue(args, i, "--settings", options.settingsPath) || options.settingsPath.empty())
                return Failure("--settings needs a file");
        } else if (arg == "--format" || arg.rfind("--format=", 0) == 0) {
            std::string name;
            if (!TakeOptionValue(args, i, "--format", name))
                return Failure("--format needs plain, markup, ansi or json");
            // A repeated --format overwrites the earlier one. An unknown name fails right away
            // instead of falling back to the default.
            options.format = FormatNamed(name);
            if (!options.format)
                return Failure("unknown format \"" + name + "\" (plain, markup, ansi or json)");
        } else if (arg == "--template" || arg.rfind("--template=", 0) == 0) {
            if (!TakeOptionValue(args, i, "--template", options.templateTable) ||
                options.templateTable.empty())
                return Failure("--template needs a table file");
        } else if (arg == "--jobs" || arg.rfind("--jobs=", 0) == 0) {
            std::string count;
            // The assignment inside the condition stores the parsed count, and an empty optional
            // fails the test.
            if (!TakeOptionValue(args, i, "--jobs", count) || !(options.jobs = JobCountOf(count)))
                return Failure("--jobs needs a whole number from 1 to " + std::to_string(MaxGroupJobs));
        } else {
            return Failure("unknown option \"" + arg + "\"");
        }
    }
    // The options are fully parsed before the command is known, which is why the command-specific
    // checks live in ApplyPositionals.
    return ApplyPositionals(std::move(options), positionals);
}

std::string UsageText() {
    // Printed after every parse error, so it should list every command that the Commands table
    // accepts.
    return "usage: tabrelo-cli [--settings FILE] [--format plain|markup|ansi|json] COMMAND ARGS\n"
           "       tabrelo-cli --help | --version\n"
           "commands: structure FILE | check FILE | repair FILE | show FILE [N] | group [FOLDER]\n"
           "tabrelo-cli --help tells more.\n";
}

std::string HelpText() {
    // The exit-status paragraph describes SingleExitStatus and GroupExitStatus in CliApp.cpp. A
    // change to either must be mirrored here, and so must a new command or option.
    return "tabrelo-cli: checks and repairs dBASE-family table files (.DBF) from the command line.\n"
           "\n"
           "usage: tabrelo-cli [--settings FILE] [--format plain|markup|ansi|json] COMMAND ARGS\n"
           "\n"
           "commands:\n"
           "  structure FILE     Check DBF Structure: the header, the field descriptors, the data size\n"
           "  check FILE         Check DBF Data: every record, field by field\n"
           "  repair FILE        Start DBF Repair: a repaired copy, with a backup, by the settings\n"
           "  repair --template GOOD FILE\n"
           "                     a table whose header is destroyed, rebuilt with the header of GOOD\n"
           "                     (a sound table of the same structure) into the backup folder\n"
           "  show FILE [N]      Show of Record: record N (default: NrShowRecord of the settings)\n"
           "  group [FOLDER]     Check DBF files group: every matching table under FOLDER (default:\n"
           "                     the stored group folder); the group pane is printed\n"
           "\n"
           "options:\n"
           "  --settings FILE    the settings file; every option is read from it, as the window\n"
           "                     reads it. Without it: the file named by TABRELO_SETTINGS, else a\n"
           "                     writable Tabrelo.ini in the program folder (portable use), else\n"
           "                     the user's own $XDG_CONFIG_HOME/tabrelo/Tabrelo.ini, made from the\n"
           "                     installed one on first start\n"
           "  --format plain     the report text\n"
           "  --format markup    each report line as written, colour codes intact\n"
           "  --format ansi      the report text in terminal colours\n"
           "  --format json      JSON Lines: one object per finding (group: per table) and a closing\n"
           "                     object with the counters and the exit status (see the manual page)\n"
           "                     (default: ansi when standard output is a terminal and NO_COLOR is\n"
           "                     unset, else plain)\n"
           "  --template GOOD    repair: the header of a destroyed table rebuilt from GOOD\n"
           "  --jobs N           group, check mode: N tables checked at once (default: GroupJobs of\n"
           "                     the settings, else 1); the listing is the same as with one\n"
           "  --help             this text\n"
           "  --version          the version number\n"
           "\n"
           "exit status:\n"
           "  0  the pass found nothing wrong\n"
           "  1  it found faults (structure: an unusable header or any header error, warning, name or\n"
           "     type fault; check: an unusable header, data errors or records the header counts\n"
           "     beyond the end of the file; repair: an unusable header, data errors or rejected\n"
           "     records; show: an unusable header or a fault in the shown record; group: any file\n"
           "     with errors)\n"
           "  2  it could not do its job (the file could not be opened, the backup folder is missing,\n"
           "     an input or output failure: a table read, a log file or standard output; a repair\n"
           "     in place that left the table as it was, an unusable settings file, a wrong command\n"
           "     line)\n"
           "\n"
           "Dates are shown in the date format of the locale (LC_TIME). Status texts and a progress\n"
           "bar go to standard error when it is a terminal. Ctrl+C stops the pass between records;\n"
           "the files are completed and the closing lines printed. The recoding table TR_TAB.DBF is\n"
           "kept beside the settings file. Backup and log folders of a per-user settings file start\n"
           "in $XDG_DATA_HOME/tabrelo (backup, logs) and are made when first needed.\n";
}

}  // namespace tabrelo
