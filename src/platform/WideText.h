#pragma once
// Windows only: the wide (UTF-16) text of the system's API and the program's UTF-8 text.
#include <string>

namespace tabrelo {

// Empty when the text cannot be converted (invalid UTF-8 or a lone surrogate).
std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);
std::string Utf8FromWide(const wchar_t* wide);

}  // namespace tabrelo
