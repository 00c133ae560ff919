#pragma once
// Whether a settings file can be worked with at all. A file that cannot be read (missing, a
// folder, no permission, above the size limit) or that holds no SETUP section with at least one
// key (empty, junk, lines ended by CR alone) would leave every check switched off and every report
// text missing, so a pass over it would look clean. A file with a SETUP section but without the
// report texts is some other program's file (every report line would read "Error in INI-file"),
// and the keys a run writes back must not land in it. Callers refuse such files or stand the
// installed defaults in for them, and leave them as they are.
#include <string>

namespace tabrelo {

class IniDocument;

enum class SettingsFault { None, Missing, Unreadable, NoSetupSection, NoReportTexts };

SettingsFault JudgeSettingsText(const IniDocument& document);
SettingsFault JudgeSettingsFile(const std::string& path);

// "the settings file PATH cannot be used: REASON" (empty for SettingsFault::None).
std::string SettingsFaultLine(const std::string& path, SettingsFault fault);

}  // namespace tabrelo
