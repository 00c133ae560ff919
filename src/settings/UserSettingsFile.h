#pragma once
// The per-user settings file: made from the installed settings on first start, and given the keys a
// newer installation brings (with their installed values) on every later start. Nothing a user
// wrote is changed; backup and log folders start out in the user's data folder.
#include <cstddef>
#include <string>
#include <vector>

#include "settings/SettingsLocation.h"

namespace tabrelo {

struct UserSettingsOutcome {
    bool created = false;
    std::size_t keysAdded = 0;
    std::vector<std::string> problems;  // each to be said once at start-up
};

// Does nothing outside per-user mode.
UserSettingsOutcome PrepareUserSettings(const SettingsLocation& location);

// The per-user defaults of the backup and log folders (no trailing separator).
std::string DefaultBackupFolder(const SettingsLocation& location);
std::string DefaultLogFolder(const SettingsLocation& location);

// Creates `folder` when it is missing and is one of the per-user default folders; a folder the
// user chose is left to the user. False when it had to be made and could not be.
bool CreateDefaultDataFolder(const SettingsLocation& location, const std::string& folder);

}  // namespace tabrelo
