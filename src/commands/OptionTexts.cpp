/*
 * The options boxes' text rules, built on trimming, ClampNumberText for counts and digit checks
 * for dates and codes. NVL and G_INI differ only in whether "0" falls back. ChkFormatDT feeds
 * ChkTrSpDt, which feeds EmptyDateOnExit, and RecordsToLoadValue reuses RecordsToLoadIsValid.
 */
#include "commands/OptionTexts.h"

#include <algorithm>
#include <cctype>

#include "platform/DateTime.h"
#include "platform/Text.h"

namespace tabrelo {

namespace {

constexpr const char* LargestNumber = "2147483647";
constexpr std::size_t LargestNumberLength = 10;
constexpr std::size_t ErrorCodeDigits = 6;
constexpr long HighestErrorCode = 999;
constexpr std::size_t DateDigits = 8;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int DigitsValue(const std::string& text, std::size_t from, std::size_t count) {
    int value = 0;
    // Its only caller passes a range already checked to be digits inside the text, so no bounds or
    // sign check is made here.
    for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

std::string ClampNumberText(const std::string& text) {
    if (text.size() > LargestNumberLength) return LargestNumber;
    // Equal-length texts compare as numbers under string order: "2147483648" sorts after the limit
    // and is clamped, while "2147483647" itself is kept.
    if (text.size() == LargestNumberLength && text > LargestNumber) return LargestNumber;
    return text;
}

std::string NVL(const std::string& text, const std::string& fallback) {
    const std::string trimmed = TrimBytesUpToBlank(text);
    return ClampNumberText(trimmed.empty() ? fallback : trimmed);
}

std::string G_INI(const std::string& text, const std::string& fallback) {
    const std::string trimmed = TrimBytesUpToBlank(text);
    return ClampNumberText(trimmed.empty() || trimmed == "0" ? fallback : trimmed);
}

std::string TstErCode(const std::string& text) {
    std::string digits;
    for (char c : TrimBytesUpToBlank(text))
        if (IsAsciiDigit(c) && digits.size() < ErrorCodeDigits) digits += c;
    long value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    if (value == 0) return "1";
    return std::to_string(std::min(value, HighestErrorCode));
}

int ChkFormatDT(const std::string& text) {
    // Only an all-blank text gives -1; an empty text passes both checks and gives 0, so ChkTrSpDt
    // tests emptiness itself.
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; })) return -1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!IsAsciiDigit(text[i])) return static_cast<int>(i) + 1;
    return 0;
}

bool ChkTrSpDt(const std::string& text) {
    if (text.empty() || ChkFormatDT(text) != 0 || text.size() < DateDigits) return true;
    const int year = DigitsValue(text, 0, 4);
    const int month = DigitsValue(text, 4, 2);
    const int day = DigitsValue(text, 6, 2);
    // Year 0 and months outside 1 to 12 are refused before the day check; for example, "20241301"
    // fails here on month 13.
    if (year < 1 || month < 1 || month > 12) return true;
    return day < 1 || day > DaysInMonth(year, month);
}

std::string EmptyDateOnExit(const std::string& text) {
    const std::string trimmed = TrimBytesUpToBlank(text);
    if (trimmed.empty()) return trimmed;
    // The "NULL" test ignores case, so "null" is kept as typed instead of being replaced by
    // "Null".
    if (Upper(trimmed) != "NULL" && ChkTrSpDt(trimmed)) return "Null";
    return trimmed;
}

bool RecordsToLoadIsValid(const std::string& text) {
    const std::string trimmed = Upper(TrimBytesUpToBlank(text));
    return trimmed.empty() || trimmed == "ALL" || std::all_of(trimmed.begin(), trimmed.end(), IsAsciiDigit);
}

std::string RecordsToLoadValue(const std::string& text) {
    return RecordsToLoadIsValid(text) ? TrimBytesUpToBlank(text) : "All";
}

}  // namespace tabrelo
