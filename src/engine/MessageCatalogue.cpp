// Message lookup and the helpers that build report lines from catalogue texts.
#include "engine/MessageCatalogue.h"

#include <exception>

#include "engine/SettingsSnapshot.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Utf8Text.h"
#include "settings/IniFile.h"

namespace tabrelo {

namespace {

// Header labels are padded with dots to this many characters.
constexpr std::size_t LabelWidth = 42;
constexpr const char* FallbackStart = "Error in INI-file: ([";
// The first 14 characters of the fallback text: enough to tell it from a real text.
constexpr std::string_view FallbackPrefix = "Error in INI-f";

// For example, Placeholder(2) gives "<#2#>".
std::string Placeholder(int n) { return "<#" + std::to_string(n) + "#>"; }

// An empty text or the fallback for a missing key counts as unusable, so callers can switch to a
// default.
bool IsUsableCodeText(const std::string& text) { return !text.empty() && !text.starts_with(FallbackPrefix); }

}  // namespace

std::string MessageCatalogue::IniText(const std::string& section, const std::string& key) const {
    return IniTextIn(iniFileName_, section, key);
}

std::string MessageCatalogue::TextOr(const std::string& section, const std::string& key,
                                     const std::string& fallback) const {
    const std::string text = IniText(section, key);
    return IsUsableCodeText(text) ? text : fallback;
}

// An exception from IniRead reads as an empty value. An empty value becomes the fallback text, for
// example section "Other", key "X" gives "Error in INI-file: ([Other],X)". The exceptions are
// FrmDatIncl and NrLogRecLoad, which stay empty.
std::string MessageCatalogue::IniTextIn(const std::string& iniFileName, const std::string& section,
                                        const std::string& key) {
    std::string value;
    try {
        value = IniRead(iniFileName, section, key);
    } catch (const std::exception&) {
        value.clear();
    }
    if (!value.empty()) return value;
    if (key == "FrmDatIncl" || key == "NrLogRecLoad") return value;
    return FallbackStart + section + "]," + key + ")";
}

std::string MessageCatalogue::SubstParam(const std::string& text, const std::string& value, int n) {
    return ReplacePlaceholder(text, value, n);
}

// Only the first occurrence is replaced. ReplFirst("a <#1#> <#1#>", "<#1#>", "b") gives "a b
// <#1#>". An empty or absent placeholder returns the text unchanged.
std::string MessageCatalogue::ReplFirst(const std::string& text, const std::string& placeholder,
                                        const std::string& value) {
    const std::size_t at = placeholder.empty() ? std::string::npos : text.find(placeholder);
    if (at == std::string::npos) return text;
    std::string result = text;
    return result.replace(at, placeholder.size(), value);
}

std::string MessageCatalogue::OtherMsg(const std::string& key, const std::string& section,
                                       const std::string& value) const {
    return ReplFirst(IniText(section, key), Placeholder(1), value);
}

std::string MessageCatalogue::OtherMsgInt(const std::string& key, const std::string& section,
                                          long long value) const {
    return OtherMsg(key, section, std::to_string(value));
}

std::string MessageCatalogue::OtherMsg2(const std::string& key, const std::string& section,
                                        const std::string& v1, const std::string& v2) const {
    return ReplFirst(ReplFirst(IniText(section, key), Placeholder(1), v1), Placeholder(2), v2);
}

std::string MessageCatalogue::ParamMsg(const std::string& key, const std::string& v1, const std::string& v2,
                                       const std::string& section) const {
    // A blank is appended before substitution, so every ParamMsg result ends in a space.
    return ReplFirst(ReplFirst(IniText(section, key) + " ", Placeholder(1), v1), Placeholder(2), v2);
}

std::string MessageCatalogue::ParamMsg3(const std::string& key, const std::string& v1, const std::string& v2,
                                        const std::string& v3, const std::string& section) const {
    const std::string first = ReplFirst(IniText(section, key) + " ", Placeholder(1), v1);
    return ReplFirst(ReplFirst(first, Placeholder(2), v2), Placeholder(3), v3);
}

std::string MessageCatalogue::HdrLabel(const std::string& key) const {
    std::string label = IniText("File Header", key);
    // A 30-character label gets 12 dots and then a space, 43 characters in all. A label of 42 or
    // more characters is kept whole.
    if (label.size() < LabelWidth) label.append(LabelWidth - label.size(), '.');
    return label + " ";
}

// The key is "0x" plus HexByte's text. When that text is unusable, the generic "0xXX" text is used
// instead. A known code above 9 is prefixed with its decimal value, for example byte 27 gives
// "<^M>27^> " before the text. <#1#> always receives the hex.
std::string MessageCatalogue::CodeText(int byteValue, const std::string& section) const {
    const std::string hex = HexByte(byteValue);
    std::string text = IniText(section, "0x" + hex);
    if (!IsUsableCodeText(text)) {
        text = IniText(section, "0xXX");
    } else if ((byteValue & 0xFF) > 9) {
        text = "<^M>" + std::to_string(byteValue & 0xFF) + "^> " + text;
    }
    return SubstParam(text, hex, 1);
}

// This applies the same key and usability test as CodeText, without the generic fallback.
bool MessageCatalogue::CodeKnown(int byteValue, const std::string& section) const {
    return IsUsableCodeText(IniText(section, "0x" + HexByte(byteValue)));
}

std::string MessageCatalogue::YesNoMark(bool flag) const {
    // Each mark is the colour, then the word, then "^>" to close the colour.
    return flag ? settings_.yesColour + settings_.yesWord + "^>"
                : settings_.noColour + settings_.noWord + "^>";
}

std::string MessageCatalogue::YesNoText(bool flag) { return flag ? "Y" : "N"; }

std::string MessageCatalogue::FmtDate(const Date& date) const { return FormatDate(date, dateFormat_); }

std::string MessageCatalogue::TwoDigits(long long n) {
    const std::string digits = std::to_string(n);
    // Only 0 to 9 gain a leading zero: 7 gives "07", while -3 and 12 stay as written.
    return n >= 0 && n < 10 ? "0" + digits : digits;
}

std::string MessageCatalogue::HexDump(const std::string& bytes) { return HexBytes(bytes); }

std::string MessageCatalogue::DirSlash(const std::string& folder) {
    // Spaces and tabs are trimmed first, so the separator lands right after the last real
    // character.
    return WithTrailingSeparator(TrimSpacesAndTabs(folder));
}

std::string MessageCatalogue::TitleLine(const std::string& key, const std::string& path) const {
    // The folder fills <#1#> before the file name fills <#2#>, each as NameAsShown renders it.
    const std::string withFolder = SubstParam(IniText("File Header", key), NameAsShown(FolderOf(path)), 1);
    return SubstParam(withFolder, NameAsShown(FileNameOf(path)), 2);
}

}  // namespace tabrelo
