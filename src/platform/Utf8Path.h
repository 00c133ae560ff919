#pragma once
// File names are UTF-8 text everywhere in the program. std::filesystem reads a plain std::string as
// the system's narrow encoding, which on Windows is a legacy code page; these two conversions go
// through UTF-8 explicitly, so a name like "Übersicht.DBF" survives the trip on every system.
#include <filesystem>
#include <string>

namespace tabrelo {

std::filesystem::path Utf8Path(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

}  // namespace tabrelo
