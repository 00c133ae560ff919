#pragma once
// The window's command line:  tabrelo [--settings FILE] [TABLE]   or   tabrelo --help | --version
// A TABLE given becomes the current table, as if chosen with the file button.
#include <string>
#include <vector>

namespace tabrelo {

struct WindowArguments {
    std::string settingsPath;  // empty: chosen as SettingsLocation.h says
    std::string table;         // empty: the current table of the settings file
    bool version = false;
    bool help = false;  // --help or -h: the usage text and nothing else
    std::string error;  // why the command line is wrong; empty when it is right
};

// `args` without the program name (and without the options Qt took for itself).
WindowArguments ParseWindowArguments(const std::vector<std::string>& args);

// What --help prints; its first line is also shown under a wrong command line.
std::string WindowUsage();

// --help and --version are answered before the window's toolkit starts, so they work without a
// display. True when `args` (as the system gave them, Qt's options still in) ask for one of them
// and nothing before it is wrong.
bool AsksForTextOnly(const std::vector<std::string>& args);

}  // namespace tabrelo
