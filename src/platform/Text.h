#pragma once
// Helpers for 8-bit texts (table bytes, settings values, report lines), one of each, named after
// what they do. Names the reports and the settings rely on are one-line wrappers elsewhere.
#include <cstddef>
#include <string>
#include <string_view>

namespace tabrelo {

// Without leading and trailing blanks (' ' only); the view points into `text`.
std::string_view TrimSpacesView(std::string_view text);
std::string TrimSpaces(std::string_view text);
// Without leading and trailing blanks and tabs.
std::string TrimSpacesAndTabs(std::string_view text);
// Without leading and trailing bytes up to 0x20 (blanks and control bytes).
std::string TrimBytesUpToBlank(std::string_view text);

// Every "<#n#>" of `text` replaced by `value`, scanning on after each inserted value, so a value
// that holds the placeholder itself is not replaced again; "<#1#>" never matches inside "<#10#>".
std::string ReplacePlaceholder(std::string_view text, std::string_view value, int n);

// The decimal digits of `value` (with "-" when negative).
std::string Decimal(long long value);
// `text` with blanks added on the left up to `width` bytes; a longer text stays as it is.
std::string PadLeft(std::string_view text, std::size_t width);
// `text` with blanks added on the right up to `width` bytes; a longer text stays as it is.
std::string PadRight(std::string_view text, std::size_t width);
// Up to `count` bytes of `text` from `from`; empty when `from` is past the end.
std::string Slice(std::string_view text, std::size_t from, std::size_t count = std::string_view::npos);

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The byte with A-Z made a-z; every other byte as it is (no locale).
inline unsigned char LowerAscii(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}
// Equal but for the case of the letters A-Z.
inline bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// Two upper-case hexadecimal digits of the low byte of `value`.
std::string HexByte(int value);
// Two upper-case hexadecimal digits per byte.
std::string HexBytes(std::string_view bytes);
bool IsHexDigit(char c);
// The value of a hexadecimal digit (0 to 15); only for a digit IsHexDigit accepts.
int HexDigitValue(char c);

}  // namespace tabrelo
