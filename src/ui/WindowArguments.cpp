#include "ui/WindowArguments.h"

#include <filesystem>

namespace tabrelo {

namespace {

std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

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
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--version") {
            result.version = true;
        } else if (!optionsEnded && arg == "--settings") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return Wrong("--settings needs a file");
            result.settingsPath = Absolute(args[++i]);
        } else if (!optionsEnded && arg.rfind("--settings=", 0) == 0) {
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

}  // namespace tabrelo
