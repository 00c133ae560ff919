/*
 * Small byte-level text helpers for trimming, filling placeholders, padding, slicing and
 * hexadecimal conversion, none of them depending on a locale.
 */
#include "platform/Text.h"

namespace tabrelo {

namespace {

constexpr const char* HexDigits = "0123456789ABCDEF";

// Shared by the trims: moves the start forward and the end back while the predicate holds; a text
// made only of trimmed bytes gives an empty view.
std::string_view TrimmedWhere(std::string_view text, bool (*trimmed)(char)) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && trimmed(text[first])) ++first;
    while (last > first && trimmed(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

std::string_view TrimSpacesView(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // The length runs from the first to the last non-blank byte: for "  ab " that is 3 - 2 + 1 =
    // 2, giving "ab".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TrimSpaces(std::string_view text) { return std::string(TrimSpacesView(text)); }

std::string TrimSpacesAndTabs(std::string_view text) {
    return std::string(TrimmedWhere(text, [](char c) { return c == ' ' || c == '\t'; }));
}

std::string TrimBytesUpToBlank(std::string_view text) {
    return std::string(TrimmedWhere(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; }));
}

std::string ReplacePlaceholder(std::string_view text, std::string_view value, int n) {
    const std::string mark = "<#" + std::to_string(n) + "#>";
    std::string result;
    result.reserve(text.size() + value.size());
    std::size_t from = 0;
    // The search runs over the original text, never over the result, so an inserted value is never
    // searched; "a<#1#>b" with value "X" and n 1 gives "aXb".
    for (auto at = text.find(mark); at != std::string_view::npos; at = text.find(mark, from)) {
        result.append(text, from, at - from).append(value);
        from = at + mark.size();
    }
    // Copies whatever follows the last mark, or the whole text when no mark was found.
    return result.append(text, from, std::string_view::npos);
}

std::string Decimal(long long value) { return std::to_string(value); }

std::string PadLeft(std::string_view text, std::size_t width) {
    std::string padded;
    // "7" padded to width 3 becomes "  7".
    if (text.size() < width) padded.assign(width - text.size(), ' ');
    return padded.append(text);
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string padded(text);
    if (padded.size() < width) padded.append(width - padded.size(), ' ');
    return padded;
}

std::string Slice(std::string_view text, std::size_t from, std::size_t count) {
    return from < text.size() ? std::string(text.substr(from, count)) : std::string();
}

std::string HexByte(int value) {
    // Only the low eight bits count: 255 and -1 both give "FF", and 0x1A2 gives "A2".
    const auto byte = static_cast<unsigned>(value) & 0xFFu;
    return {HexDigits[byte >> 4], HexDigits[byte & 0xFu]};
}

std::string HexBytes(std::string_view bytes) {
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) hex += HexByte(static_cast<unsigned char>(c));
    return hex;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return c - 'a' + 10;
}

}  // namespace tabrelo
