#pragma once
// The command line of tabrelo-cli:
//   tabrelo-cli [--settings FILE] [--format plain|markup|ansi|json] COMMAND ARGS
//   tabrelo-cli --help | --version
// Options may also follow the command; "--" ends the options, so a file named "-x.dbf" can be given.
#include <optional>
#include <string>
#include <vector>

namespace tabrelo {

enum class CliCommand { Help, Version, Structure, Check, Repair, Show, Group };
enum class OutputFormat { Plain, Markup, Ansi, Json };

struct CliOptions {
    CliCommand command = CliCommand::Help;
    std::string settingsPath;                // empty: chosen as SettingsLocation.h says
    std::optional<OutputFormat> format;      // empty: chosen by the terminal
    std::string file;                        // structure, check, repair, show
    std::optional<int> showRecord;           // show N
    std::optional<std::string> groupFolder;  // group FOLDER
    std::optional<int> jobs;                 // group --jobs N: tables checked at once
    std::string templateTable;               // repair --template GOOD: the header comes from GOOD
};

struct ParsedCommandLine {
    bool ok = false;
    CliOptions options;
    std::string error;  // why the command line is wrong
};

// `args` without the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The short usage printed with a wrong command line.
std::string UsageText();
// The whole contract, printed by --help.
std::string HelpText();

}  // namespace tabrelo
