/*
 * Judges whether a settings file can be worked with. It first checks the load status, then whether
 * the parsed document has keys in SETUP and in each report-text section. SettingsFaultLine turns
 * the verdict into a one-line message.
 */
#include "settings/SettingsUsable.h"

#include "settings/IniDocument.h"
#include "settings/IniStore.h"

namespace tabrelo {

namespace {

constexpr const char* SetupSection = "SETUP";
// The sections of report texts every settings file of this program has had from the start.
constexpr const char* ReportTextSections[] = {"File Header", "Other", "Parametri"};

// None and any value outside the enumerators give an empty reason.
const char* FaultReason(SettingsFault fault) {
    switch (fault) {
        case SettingsFault::Missing:
            return "it does not exist";
        case SettingsFault::Unreadable:
            // The 64 MB in this text matches IniMaxFileSize.
            return "it cannot be read (no permission, not a file, or larger than 64 MB)";
        case SettingsFault::NoSetupSection:
            return "it holds no [SETUP] section with settings";
        case SettingsFault::NoReportTexts:
            return "it lacks the report texts of a settings file ([File Header], [Other], [Parametri])";
        case SettingsFault::None:
            break;
    }
    return "";
}

}  // namespace

SettingsFault JudgeSettingsText(const IniDocument& document) {
    // SETUP is tested first, so a file lacking every section reports NoSetupSection. A section
    // that is present but holds no keys counts as absent.
    if (document.keys(SetupSection).empty()) return SettingsFault::NoSetupSection;
    for (const char* section : ReportTextSections)
        if (document.keys(section).empty()) return SettingsFault::NoReportTexts;
    return SettingsFault::None;
}

SettingsFault JudgeSettingsFile(const std::string& path) {
    const IniLoad load = LoadIniDocument(path);
    switch (load.status) {
        case IniLoadStatus::Missing:
            return SettingsFault::Missing;
        case IniLoadStatus::Unreadable:
            return SettingsFault::Unreadable;
        case IniLoadStatus::Loaded:
            break;
    }
    return JudgeSettingsText(*load.document);
}

std::string SettingsFaultLine(const std::string& path, SettingsFault fault) {
    // An empty line for None lets callers test the result with empty().
    if (fault == SettingsFault::None) return {};
    return "the settings file " + path + " cannot be used: " + FaultReason(fault);
}

}  // namespace tabrelo
