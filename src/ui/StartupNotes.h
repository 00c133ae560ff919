#pragma once
// What start-up tells in the pane: each note once, and a settings file that refuses writes once
// (which file, and that changes will not be kept) instead of once per key start-up wrote.
#include <string>
#include <vector>

namespace tabrelo {

std::vector<std::string> SummariseStartupNotes(const std::vector<std::string>& notes,
                                               const std::string& iniPath);

// The line said once when the settings file cannot be written.
std::string SettingsNotWritableNote(const std::string& iniPath);

}  // namespace tabrelo
