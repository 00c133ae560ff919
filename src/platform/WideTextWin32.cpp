/*
 * Converts text between UTF-8 and UTF-16 with the Win32 conversion calls: each direction first
 * asks how many units the result needs, then converts into a string of exactly that size, and an
 * empty result stands for both empty input and any failure.
 */
#include <windows.h>

#include "platform/WideText.h"

namespace tabrelo {

std::wstring WideFromUtf8(const std::string& utf8) {
    // Lengths above the int range cannot be passed to the API, so such text fails like invalid
    // text and yields an empty string.
    if (utf8.empty() || utf8.size() > 0x7fffffff) return {};
    const int length = static_cast<int>(utf8.size());
    // Called with a null buffer, the function only counts the needed units; MB_ERR_INVALID_CHARS
    // makes an invalid byte fail the count, so the result is empty.
    const int needed = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), needed);
    return wide;
}

std::string Utf8FromWide(const std::wstring& wide) {
    if (wide.empty() || wide.size() > 0x7fffffff) return {};
    const int length = static_cast<int>(wide.size());
    const int needed =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), length, utf8.data(), needed, nullptr,
                        nullptr);
    return utf8;
}

std::string Utf8FromWide(const wchar_t* wide) {
    // A null pointer gives an empty string instead of constructing from null.
    return wide == nullptr ? std::string() : Utf8FromWide(std::wstring(wide));
}

}  // namespace tabrelo
