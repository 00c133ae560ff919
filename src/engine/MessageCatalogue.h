#pragma once
// The report texts of the settings file's catalogue sections ("Other", "File Header", "Parametri",
// ...) and the helpers that fill their placeholders "<#1#>", "<#2#>", "<#3#>". A key the file
// lacks reads as "Error in INI-file: ([section],key)", so a missing text shows in the report.
#include <string>

#include "platform/DateTime.h"

namespace tabrelo {

struct PassSettings;

class MessageCatalogue {
public:
    // The settings file's name, the settings (the yes/no words and their colours) and the user's
    // date format are the engine's own: the catalogue reads them as they are at each lookup.
    MessageCatalogue(const std::string& iniFileName, const PassSettings& settings,
                     const UserDateFormat& dateFormat)
        : iniFileName_(iniFileName), settings_(settings), dateFormat_(dateFormat) {}

    std::string IniText(const std::string& section, const std::string& key) const;
    // The text, or `fallback` when the settings file lacks the key (a file older than the text).
    std::string TextOr(const std::string& section, const std::string& key, const std::string& fallback) const;
    // IniText of the settings file `iniFileName`, for a reader that holds no catalogue.
    static std::string IniTextIn(const std::string& iniFileName, const std::string& section,
                                 const std::string& key);
    std::string OtherMsg(const std::string& key, const std::string& section = "Other",
                         const std::string& value = "") const;
    std::string OtherMsgInt(const std::string& key, const std::string& section, long long value) const;
    std::string OtherMsg2(const std::string& key, const std::string& section, const std::string& v1,
                          const std::string& v2) const;
    std::string ParamMsg(const std::string& key, const std::string& v1, const std::string& v2 = "",
                         const std::string& section = "Parametri") const;
    std::string ParamMsg3(const std::string& key, const std::string& v1, const std::string& v2,
                          const std::string& v3, const std::string& section = "Parametri") const;
    std::string HdrLabel(const std::string& key) const;
    std::string CodeText(int byteValue, const std::string& section) const;
    bool CodeKnown(int byteValue, const std::string& section) const;
    // A title: "File Header" text with <#1#> = folder (with separator), <#2#> = file name.
    std::string TitleLine(const std::string& key, const std::string& path) const;
    std::string YesNoMark(bool flag) const;
    std::string FmtDate(const Date& date) const;

    static std::string SubstParam(const std::string& text, const std::string& value, int n);
    static std::string ReplFirst(const std::string& text, const std::string& placeholder,
                                 const std::string& value);
    static std::string YesNoText(bool flag);
    static std::string TwoDigits(long long n);
    static std::string HexDump(const std::string& bytes);
    static std::string DirSlash(const std::string& folder);

private:
    const std::string& iniFileName_;
    const PassSettings& settings_;
    const UserDateFormat& dateFormat_;
};

}  // namespace tabrelo
