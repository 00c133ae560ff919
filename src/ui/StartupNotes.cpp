/*
 * Folds the start-up notes for the pane. Each note is kept once, in order of first appearance.
 * Every note that begins with the settings file's write-refusal text becomes a single line naming
 * that file.
 */
#include "ui/StartupNotes.h"

#include <algorithm>

#include "settings/IniFile.h"

namespace tabrelo {

std::string SettingsNotWritableNote(const std::string& iniPath) {
    return "The settings file " + iniPath +
           " cannot be written: option changes will not be kept, and the commands go on with the stored "
           "options.";
}

std::vector<std::string> SummariseStartupNotes(const std::vector<std::string>& notes,
                                               const std::string& iniPath) {
    // The prefix that a refused write's note starts with, taken from IniWriteError for this path.
    const std::string refused = IniWriteError(iniPath).what();
    std::vector<std::string> summary;
    bool refusedTold = false;
    for (const std::string& note : notes) {
        if (note.starts_with(refused)) {
            if (!refusedTold) summary.push_back(SettingsNotWritableNote(iniPath));
            refusedTold = true;
            continue;
        }
        // A linear search, so later duplicates are dropped and the order stays the same.
        if (std::find(summary.begin(), summary.end(), note) == summary.end()) summary.push_back(note);
    }
    return summary;
}

}  // namespace tabrelo
