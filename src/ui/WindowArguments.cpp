/*
 * Turns the window's arguments into a WindowArguments in one left-to-right pass. It stops at the
 * first wrong argument or at help. Paths are made absolute against the current folder.
 * AsksForTextOnly reuses the same parse.
 */
#include "ui/WindowArguments.h"

#include <filesystem>

namespace tabrelo {

namespace {

// If the absolute path cannot be formed, the path is kept as given; otherwise "a/../T.DBF" in
// /home/u becomes "/home/u/T.DBF".
std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// A fresh result, so fields set before the fault are dropped and only the error is kept.
WindowArguments Wrong(const std::string& error) {
    WindowArguments wrong;
    wrong.error = error;
    return wrong;
}

}  // namespace

WindowArguments ParseWindowArguments(const std::vector<std::string>& args) {
    WindowArguments result;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--", even a name beginning with '-' is taken as the table.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            result.help = true;
            return result;
        } else if (!optionsEnded && arg == "--version") {
            result.version = true;
        } else if (!optionsEnded && arg == "--settings") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return Wrong("--settings needs a file");
            result.settingsPath = Absolute(args[++i]);
        } else if (!optionsEnded && arg.rfind("--settings=", 0) == 0) {
            // 11 is the length of "--settings=", so "--settings=" alone names no file.
            if (arg.size() == 11) return Wrong("--settings needs a file");
            result.settingsPath = Absolute(arg.substr(11));
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return Wrong("unknown option \"" + arg + "\"");
        } else if (result.table.empty() && !arg.empty()) {
            result.table = Absolute(arg);
        } else {
            return Wrong("one table at most");
        }
    }
    return result;
}

std::string WindowUsage() {
    return "usage: tabrelo [--settings FILE] [TABLE]\n"
           "       tabrelo --help | --version\n"
           "\n"
           "Tabrelo checks and repairs dBASE-family table files (.DBF) in a window.\n"
           "\n"
           "  TABLE            the table to work on, as if chosen with the file button\n"
           "  --settings FILE  the settings file (default: as tabrelo-cli --help describes)\n"
           "  --help, -h       this text\n"
           "  --version        the version number\n"
           "\n"
           "The same checks and repairs without a window: tabrelo-cli --help.\n";
}

bool AsksForTextOnly(const std::vector<std::string>& args) {
    const WindowArguments parsed = ParseWindowArguments(args);
    return parsed.error.empty() && (parsed.help || parsed.version);
}

}  // namespace tabrelo
