#pragma once
// The window's command line:  tabrelo [--settings FILE] [TABLE]   or   tabrelo --version
// A TABLE given becomes the current table, as if chosen with the file button.
#include <string>
#include <vector>

namespace tabrelo {

struct WindowArguments {
    std::string settingsPath;  // empty: chosen as SettingsLocation.h says
    std::string table;         // empty: the current table of the settings file
    bool version = false;
    std::string error;  // why the command line is wrong; empty when it is right
};

// `args` without the program name (and without the options Qt took for itself).
WindowArguments ParseWindowArguments(const std::vector<std::string>& args);

}  // namespace tabrelo
