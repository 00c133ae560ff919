/*
 * Prepares the per-user settings file. When it is missing, the file is created from the installed
 * text, with the backup and log paths pointed at the user's data folder. When it exists, each
 * installed key it lacks is appended. Values are written so they read back unchanged. An
 * IniWriteError raised while writing becomes a problem line in the outcome.
 * CreateDefaultDataFolder makes a folder only when it is one of the per-user default folders.
 */
#include "settings/UserSettingsFile.h"

#include <filesystem>

#include "platform/FileSystem.h"
#include "settings/IniDocument.h"
#include "settings/IniFile.h"
#include "settings/IniStore.h"

namespace tabrelo {

namespace {

constexpr const char* PathSection = "Path";
constexpr const char* BackupKey = "OldDBF Path";
constexpr const char* LogKey = "Log Path";

// Section and key names are matched without regard to case.
bool SameText(const std::string& a, const std::string& b) { return CaseInsensitiveEqual{}(a, b); }

// A value as it must be written to read back the same: blanks at either end, or a pair of
// enclosing quotes, survive only inside quotes.
std::string WritableValue(const std::string& value) {
    // Examples: " x" becomes "\" x\"", and "'a'" becomes "\"'a'\"". A lone quote character is not
    // wrapped, since it needs at least two characters.
    if (value.empty()) return value;
    const bool blankEnd =
        value.front() == ' ' || value.back() == ' ' || value.front() == '\t' || value.back() == '\t';
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return blankEnd || quoted ? "\"" + value + "\"" : value;
}

// What a per-user file gets for a key it lacks.
std::string PerUserValue(const SettingsLocation& location, const std::string& section, const std::string& key,
                         const std::string& installed) {
    // The two Path keys get the data-folder defaults instead of the installed value. These are
    // returned unquoted, and empty when there is no data folder.
    if (SameText(section, PathSection) && SameText(key, BackupKey)) return DefaultBackupFolder(location);
    if (SameText(section, PathSection) && SameText(key, LogKey)) return DefaultLogFolder(location);
    return WritableValue(installed);
}

std::vector<IniEntry> MissingEntries(const SettingsLocation& location, const IniDocument& installed,
                                     const IniDocument& user) {
    std::vector<IniEntry> missing;
    for (const std::string& section : installed.sections())
        for (const std::string& key : installed.keys(section))
            if (user.find(section, key) == nullptr)
                missing.push_back(
                    {section, key, PerUserValue(location, section, key, *installed.find(section, key))});
    return missing;
}

bool MakeFolder(const std::string& folder) {
    std::error_code ec;
    // Errors are ignored; success is judged by the folder existing afterwards, so an existing
    // folder also counts as success.
    std::filesystem::create_directories(folder, ec);
    return FolderExists(folder);
}

void CreateFromInstalled(const SettingsLocation& location, const IniDocument& installed,
                         UserSettingsOutcome& outcome) {
    // The installed text is written whole before the Path values are overwritten in it. If either
    // write throws, created stays false.
    IniWriteText(location.iniPath, installed.text());
    IniWriteValues(location.iniPath, {{PathSection, BackupKey, DefaultBackupFolder(location)},
                                      {PathSection, LogKey, DefaultLogFolder(location)}});
    outcome.created = true;
}

void AddMissingKeys(const SettingsLocation& location, const IniDocument& installed,
                    UserSettingsOutcome& outcome) {
    const IniLoad user = LoadIniDocument(location.iniPath);
    // An unreadable file is not rewritten: what it holds is the user's.
    if (user.status != IniLoadStatus::Loaded) return;
    const std::vector<IniEntry> missing = MissingEntries(location, installed, *user.document);
    if (missing.empty()) return;
    IniWriteValues(location.iniPath, missing);
    // Counts the entries written by the single IniWriteValues call.
    outcome.keysAdded = missing.size();
}

}  // namespace

std::string DefaultBackupFolder(const SettingsLocation& location) {
    // No trailing separator; the result is empty outside per-user mode, where userDataFolder is
    // empty.
    return location.userDataFolder.empty() ? std::string() : location.userDataFolder + "backup";
}

std::string DefaultLogFolder(const SettingsLocation& location) {
    return location.userDataFolder.empty() ? std::string() : location.userDataFolder + "logs";
}

UserSettingsOutcome PrepareUserSettings(const SettingsLocation& location) {
    UserSettingsOutcome outcome;
    // Any other mode returns an outcome with nothing created, nothing added and no problems.
    if (location.mode != SettingsMode::PerUser) return outcome;
    const IniLoad installed = LoadIniDocument(location.installedIni);
    if (installed.status != IniLoadStatus::Loaded) {
        outcome.problems.push_back("The installed settings file " + location.installedIni +
                                   " cannot be read.");
        return outcome;
    }
    if (!MakeFolder(FolderOf(location.iniPath))) {
        outcome.problems.push_back("The settings folder " + FolderOf(location.iniPath) + " cannot be made.");
        return outcome;
    }
    try {
        // Existence alone picks the branch, so a file that exists but cannot be read goes to
        // AddMissingKeys, which leaves it untouched.
        if (FileExists(location.iniPath))
            AddMissingKeys(location, *installed.document, outcome);
        else
            CreateFromInstalled(location, *installed.document, outcome);
    } catch (const IniWriteError& e) {
        outcome.problems.push_back(e.what());
    }
    return outcome;
}

bool CreateDefaultDataFolder(const SettingsLocation& location, const std::string& folder) {
    // The function reports true when there is nothing to do.
    if (location.mode != SettingsMode::PerUser || FolderExists(folder)) return true;
    const auto normal = [](const std::string& text) {
        std::filesystem::path path = std::filesystem::path(text).lexically_normal();
        // A trailing separator leaves an empty filename, so parent_path strips it. For example,
        // "/home/u/.local/share/tabrelo/backup/" and "/home/u/.local/share/tabrelo/backup" compare
        // equal.
        return path.has_filename() ? path : path.parent_path();
    };
    const auto same = [&](const std::string& other) {
        // An empty default never matches.
        return !other.empty() && normal(folder) == normal(other);
    };
    // A folder the user chose is reported as fine without being created.
    if (!same(DefaultBackupFolder(location)) && !same(DefaultLogFolder(location))) return true;
    return MakeFolder(folder);
}

}  // namespace tabrelo
