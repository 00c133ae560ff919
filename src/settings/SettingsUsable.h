#pragma once
// Whether a settings file can be worked with at all. A file that cannot be read (missing, a
// folder, no permission, above the size limit) or that holds no SETUP section with at least one
// key (empty, junk, lines ended by CR alone) would leave every check switched off and every report
// text missing, so a pass over it would look clean; callers refuse it or stand the installed
// defaults in for it instead.
#include <string>

namespace tabrelo {

class IniDocument;

enum class SettingsFault { None, Missing, Unreadable, NoSetupSection };

SettingsFault JudgeSettingsText(const IniDocument& document);
SettingsFault JudgeSettingsFile(const std::string& path);

// "the settings file PATH cannot be used: REASON" (empty for SettingsFault::None).
std::string SettingsFaultLine(const std::string& path, SettingsFault fault);

}  // namespace tabrelo
