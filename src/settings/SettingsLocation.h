#pragma once
// Which settings file a run uses, and where the files around it live.
//
//   1. An override: the --settings option, else the TABRELO_SETTINGS variable. Used as it is.
//   2. Portable mode: a Tabrelo.ini in the program folder that can be written (a copy run from
//      its own folder, or the build folder).
//   3. Per-user mode: Tabrelo.ini in the user's configuration folder ($XDG_CONFIG_HOME/tabrelo,
//      else ~/.config/tabrelo; %APPDATA%\Tabrelo on Windows), made from the installed settings
//      on first start. Backup and log folders default to the user's data folder
//      ($XDG_DATA_HOME/tabrelo, else ~/.local/share/tabrelo; %LOCALAPPDATA%\Tabrelo on Windows).
//   4. Without any home folder to write to: the installed settings themselves (read only).
//
// The installed content (settings, colour file, help page, samples) sits in share/tabrelo beside
// the program's bin folder when installed, else in the program folder itself.
// The recoding table always lives beside the settings file in use.
#include <functional>
#include <optional>
#include <string>

namespace tabrelo {

inline constexpr const char* SettingsFileName = "Tabrelo.ini";
inline constexpr const char* SettingsVariable = "TABRELO_SETTINGS";

enum class SettingsMode { Option, Variable, Portable, PerUser, InstalledOnly };

// What the choice looks at; the system's own answers come from SystemSettingsProbe().
struct SettingsProbe {
    std::function<std::optional<std::string>(const std::string&)> variable;  // environment
    std::function<bool(const std::string&)> fileExists;
    std::function<bool(const std::string&)> writable;  // a file that can be rewritten in place
    bool windowsRules = false;
};

struct SettingsLocation {
    SettingsMode mode = SettingsMode::Portable;
    std::string iniPath;         // the settings file in use
    std::string installedIni;    // the installed settings: source of a per-user file and its new keys
    std::string contentFolder;   // colour file, help page, samples; trailing separator
    std::string userDataFolder;  // per-user mode: default home of backup/ and logs/; trailing separator
    std::string recodingTable;   // beside iniPath

    // "portable", "per-user", "--settings", "TABRELO_SETTINGS" or "installed, read only".
    std::string ModeText() const;
};

// programFolder: the folder of the executable, with its trailing separator. optionPath: the
// --settings value (empty when not given); a relative path is taken as given.
SettingsLocation ResolveSettingsLocation(const std::string& programFolder, const std::string& optionPath,
                                         const SettingsProbe& probe);

// Portable use of `folder` (trailing separator): settings and content both there.
SettingsLocation PortableSettingsLocation(const std::string& folder);

SettingsProbe SystemSettingsProbe();
// Whether a settings file can be rewritten: a regular file with a write permission that this
// process may use, in a folder where the replacement can be created.
bool SettingsFileWritable(const std::string& path);
// Windows' rules for the settings (APPDATA, everything beside the program) instead of the XDG ones.
bool SystemFollowsWindowsRules();

}  // namespace tabrelo
