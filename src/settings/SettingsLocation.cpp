/*
 * Works out which settings file a run uses and where the installed content, the per-user data
 * folder and the recoding table sit. Every look at the system goes through a SettingsProbe, so
 * either system's rules can be worked out on any host. ResolveSettingsLocation tries in turn the
 * option path, the variable, a writable file in the program folder, the per-user folders, and last
 * the installed file itself. Each branch ends in Located, which derives the remaining paths the
 * same way. SystemSettingsProbe wires the probe to getenv and the platform file functions.
 */
#include "settings/SettingsLocation.h"

#include <cstdlib>
#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/Utf8Path.h"

namespace tabrelo {

namespace {

// Appended to a program folder that ends in a separator; for example "/usr/bin/" gives
// "/usr/bin/../share/tabrelo/", which normalises to "/usr/share/tabrelo/".
constexpr const char* InstalledContentBelowBin = "../share/tabrelo/";

// An empty folder stays empty, so a later join yields a bare relative name; a folder ending in
// either separator is left as it is.
std::string WithSeparator(std::string folder, char separator) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += separator;
    return folder;
}

// A variable that is set and not empty.
std::optional<std::string> Given(const SettingsProbe& probe, const char* name) {
    std::optional<std::string> value = probe.variable(name);
    // Dropping empty values lets callers read front() of any value returned.
    if (value && value->empty()) return std::nullopt;
    return value;
}

// The XDG rule: a base folder from its variable when that holds an absolute path, else the
// fallback below the home folder.
std::optional<std::string> XdgBase(const SettingsProbe& probe, const char* variable, const char* belowHome) {
    const std::optional<std::string> set = Given(probe, variable);
    // Only an absolute path counts; a relative value falls back to HOME. For example,
    // XDG_CONFIG_HOME="cfg" with HOME="/home/u" gives "/home/u/.config/".
    if (set && set->front() == '/') return WithSeparator(*set, '/');
    const std::optional<std::string> home = Given(probe, "HOME");
    // Without an absolute HOME there is no base, which sends the resolver to InstalledOnly mode.
    if (!home || home->front() != '/') return std::nullopt;
    return WithSeparator(*home, '/') + belowHome;
}

struct UserFolders {
    std::string config;  // trailing separator
    std::string data;
};

std::optional<UserFolders> UserFoldersOf(const SettingsProbe& probe) {
    if (probe.windowsRules) {
        const std::optional<std::string> roaming = Given(probe, "APPDATA");
        if (!roaming) return std::nullopt;
        const std::string local = Given(probe, "LOCALAPPDATA").value_or(*roaming);
        return UserFolders{WithSeparator(*roaming, '\\') + "Tabrelo\\",
                           WithSeparator(local, '\\') + "Tabrelo\\"};
    }
    const std::optional<std::string> config = XdgBase(probe, "XDG_CONFIG_HOME", ".config/");
    const std::optional<std::string> data = XdgBase(probe, "XDG_DATA_HOME", ".local/share/");
    // Both folders are needed; one missing base means no per-user mode at all.
    if (!config || !data) return std::nullopt;
    return UserFolders{*config + "tabrelo/", *data + "tabrelo/"};
}

// share/tabrelo beside bin when the program is installed, else the program folder.
std::string ContentFolderOf(const std::string& programFolder, const SettingsProbe& probe) {
    // Under Windows rules the content always sits beside the program.
    if (probe.windowsRules) return programFolder;
    // The POSIX layout: "/" separators whatever the system the rules are worked out on.
    const std::u8string normal =
        Utf8Path(programFolder + InstalledContentBelowBin).lexically_normal().generic_u8string();
    const std::string installed(normal.begin(), normal.end());
    // The share layout is taken only when a settings file exists there, so a build folder without
    // ../share/tabrelo/Tabrelo.ini keeps the program folder.
    return probe.fileExists(installed + SettingsFileName) ? installed : programFolder;
}

// The folder part of a path with either separator, so that Windows paths resolve alike everywhere.
std::string FolderPart(const std::string& path) {
    const std::size_t last = path.find_last_of("/\\");
    // The result keeps its trailing separator; a path with no separator gives an empty folder,
    // which makes the recoding table the bare relative name "TR_TAB.DBF".
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

// userDataFolder is left empty here; only the per-user branch of ResolveSettingsLocation fills it.
SettingsLocation Located(SettingsMode mode, std::string iniPath, const std::string& contentFolder) {
    SettingsLocation location;
    location.mode = mode;
    location.iniPath = std::move(iniPath);
    location.installedIni = contentFolder + SettingsFileName;
    location.contentFolder = contentFolder;
    location.recodingTable = FolderPart(location.iniPath) + "TR_TAB.DBF";
    return location;
}

}  // namespace

std::string SettingsLocation::ModeText() const {
    switch (mode) {
        case SettingsMode::Option:
            return "--settings";
        case SettingsMode::Variable:
            return SettingsVariable;
        case SettingsMode::Portable:
            return "portable";
        case SettingsMode::PerUser:
            return "per-user";
        case SettingsMode::InstalledOnly:
            // InstalledOnly falls through to the final return, which also covers any value outside
            // the enumerators.
            break;
    }
    return "installed, read only";
}

SettingsLocation ResolveSettingsLocation(const std::string& programFolder, const std::string& optionPath,
                                         const SettingsProbe& probe) {
    const std::string content = ContentFolderOf(programFolder, probe);
    // The option path is not checked for existence or writability.
    if (!optionPath.empty()) return Located(SettingsMode::Option, optionPath, content);
    if (const std::optional<std::string> variable = Given(probe, SettingsVariable))
        return Located(SettingsMode::Variable, *variable, content);
    const std::string portable = programFolder + SettingsFileName;
    // A program-folder file counts as portable only if it can also be rewritten, so a read-only
    // installed copy falls through to per-user mode. Portable mode takes its content from the
    // program folder, not from share/tabrelo.
    if (probe.fileExists(portable) && probe.writable(portable))
        return Located(SettingsMode::Portable, portable, programFolder);
    // A read-only program folder still holds the settings a per-user file starts from.
    const std::string installedFolder =
        probe.fileExists(content + SettingsFileName) ? content : programFolder;
    const std::optional<UserFolders> user = UserFoldersOf(probe);
    // Here iniPath is the installed file itself.
    if (!user)
        return Located(SettingsMode::InstalledOnly, installedFolder + SettingsFileName, installedFolder);
    SettingsLocation location =
        Located(SettingsMode::PerUser, user->config + SettingsFileName, installedFolder);
    location.userDataFolder = user->data;
    return location;
}

SettingsLocation PortableSettingsLocation(const std::string& folder) {
    return Located(SettingsMode::Portable, folder + SettingsFileName, folder);
}

SettingsProbe SystemSettingsProbe() {
    SettingsProbe probe;
    probe.variable = [](const std::string& name) -> std::optional<std::string> {
        // getenv gives null for an unset variable; a set but empty one comes back as "", which
        // Given then drops.
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
    probe.fileExists = [](const std::string& path) { return FileExists(path); };
    probe.writable = SettingsFileWritable;
    probe.windowsRules = SystemFollowsWindowsRules();
    return probe;
}

}  // namespace tabrelo
