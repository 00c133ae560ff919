#pragma once
// Typed reads of the settings file behind the engine's settings snapshot: flags, integers and dates
// of section "SETUP", the 256-byte code tables, and the one write the engine makes. A value that
// is missing or unreadable reads as off, 0 or 01.01.0001; nothing here throws.
#include <cstdint>
#include <string>

#include "engine/SettingsSnapshot.h"
#include "platform/DateTime.h"

namespace tabrelo {

class SettingsFileReader {
public:
    // The path is the caller's and must outlive the reader (it is read at each call).
    explicit SettingsFileReader(const std::string& iniFileName) : iniFileName_(iniFileName) {}

    // True exactly when the "SETUP" value is the text "Y".
    bool IniFlag(const std::string& key) const;
    // The "SETUP" value as a strict decimal number; 0 when missing or not a number.
    int IniInt(const std::string& key) const;
    // The "SETUP" value as a DD.MM.YYYY date; 01.01.0001 when missing or not a valid date.
    Date IniDate(const std::string& key) const;
    // False when the file system refuses the write.
    bool IniWrite(const std::string& section, const std::string& key, const std::string& text) const;
    // The value exactly as stored ("" when missing or unreadable).
    std::string RawValue(const std::string& section, const std::string& key) const;
    // Sixteen keys "1" ... "16" of 32 hexadecimal digits each, joined: byte i becomes pair i; a pair
    // that is no hexadecimal number gives "?". A missing key contributes the catalogue's fallback text.
    CodeTable LoadCodeTable(const std::string& section) const;

    // 16 × d(c1) + d(c2) of the first two characters, d(c) = code − 48 below "9" + 1, else code − 55;
    // a character the text lacks counts as "0".
    static std::uint8_t HexPairToByte(const std::string& text);

private:
    const std::string& iniFileName_;
};

}  // namespace tabrelo
