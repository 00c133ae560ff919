/*
 * Passes the window's published settings names straight to the IniFile reader and writer, with no
 * defaults, caching or exception handling of its own.
 */
#include "commands/SettingsAccess.h"

#include "settings/IniFile.h"

namespace tabrelo {

std::string GetValoareIni(const std::string& iniPath, const std::string& section, const std::string& key) {
    return IniRead(iniPath, section, key);
}

void PutValoareIni(const std::string& iniPath, const std::string& section, const std::string& key,
                   const std::string& value) {
    IniWriteValue(iniPath, section, key, value);
}

}  // namespace tabrelo
