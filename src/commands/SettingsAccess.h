#pragma once
// The window's settings access under its published names: an empty text for a missing file,
// section or key. The writer throws IniWriteError naming the file when the file system refuses
// the write.
#include <string>

namespace tabrelo {

std::string GetValoareIni(const std::string& iniPath, const std::string& section, const std::string& key);
void PutValoareIni(const std::string& iniPath, const std::string& section, const std::string& key,
                   const std::string& value);

}  // namespace tabrelo
