// The typed reads of the settings file behind the settings snapshot.
#include "engine/SettingsFileReader.h"

#include <charconv>
#include <exception>
#include <string_view>

#include "engine/MessageCatalogue.h"
#include "platform/Text.h"
#include "settings/IniFile.h"

namespace tabrelo {

namespace {

// Section that IniFlag, IniInt and IniDate read. RawValue and IniWrite take their section from the
// caller.
constexpr const char* Setup = "SETUP";
// 16 keys of 32 digits give 512 digits, two for each byte of the 256-byte table.
constexpr std::size_t CodeTableKeys = 16;
constexpr std::size_t CodeTableDigits = 512;
// Byte stored for a pair that is not two hexadecimal digits.
constexpr std::uint8_t UnreadableCode = '?';

// A strict decimal parse of the whole text: an optional "-" and digits, nothing else. A "+" sign,
// blanks inside, hexadecimal or a value beyond the int range all read as "not a number".
bool ParseStrictInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trace: for "12a" the parse stops at "a", so end falls short of the text's end and the text
    // is no number. For "99999999999" the error is result_out_of_range.
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

std::string SettingsFileReader::RawValue(const std::string& section, const std::string& key) const {
    try {
        // Any std::exception from the read turns into "", the same as a missing key, so callers
        // need no try block.
        return IniRead(iniFileName_, section, key);
    } catch (const std::exception&) {
        return {};
    }
}

bool SettingsFileReader::IniFlag(const std::string& key) const { return RawValue(Setup, key) == "Y"; }

int SettingsFileReader::IniInt(const std::string& key) const {
    int value = 0;
    // A stored "0" and a stored "x" both give 0, so the result alone cannot tell them apart.
    return ParseStrictInt(RawValue(Setup, key), value) ? value : 0;
}

Date SettingsFileReader::IniDate(const std::string& key) const {
    Date date;
    // Date{} is returned instead of whatever the parser left in date, so a failed parse never
    // passes on part of a date.
    if (!ParseFixedDate(RawValue(Setup, key), date)) return Date{};
    return date;
}

bool SettingsFileReader::IniWrite(const std::string& section, const std::string& key,
                                  const std::string& text) const {
    try {
        IniWriteValue(iniFileName_, section, key, text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::uint8_t SettingsFileReader::HexPairToByte(const std::string& text) {
    const auto digit = [&](std::size_t i) {
        const int code = i < text.size() ? static_cast<unsigned char>(text[i]) : '0';
        // This is ASCII arithmetic: '0'-'9' give 0-9 and 'A'-'F' give 10-15. For example, "F5"
        // gives 15×16+5 = 245. Callers pass upper-case digits, as VersionByteOf does.
        return code < 58 ? code - 48 : code - 55;
    };
    return static_cast<std::uint8_t>(16 * digit(0) + digit(1));
}

CodeTable SettingsFileReader::LoadCodeTable(const std::string& section) const {
    std::string digits;
    for (std::size_t k = 1; k <= CodeTableKeys; ++k)
        digits += MessageCatalogue::IniTextIn(iniFileName_, section, std::to_string(k));
    // Short text is padded with '!', which is no hexadecimal digit. Bytes whose pairs are missing
    // then read as "?", and index 2*i+1, at most 511, stays inside. Digits past the 512th are
    // ignored.
    if (digits.size() < CodeTableDigits) digits.append(CodeTableDigits - digits.size(), '!');
    CodeTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char high = digits[2 * i];
        const char low = digits[2 * i + 1];
        table[i] = IsHexDigit(high) && IsHexDigit(low)
                       ? static_cast<std::uint8_t>(16 * HexDigitValue(high) + HexDigitValue(low))
                       : UnreadableCode;
    }
    return table;
}

}  // namespace tabrelo
