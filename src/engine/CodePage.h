#pragma once
// How the bytes of a table's text become the characters a person reads.
//
// A table names the code page of its text with its language-driver byte (header byte 29); the
// user may name another one when that byte is wrong. With the display option on, values enter a
// report line converted from that code page into UTF-8; a byte that names no page (0x00, unknown)
// or a double-byte page leaves the values in Latin-1, one character per byte, as always. With the
// option off the values keep their own bytes. What goes into a repaired or rejected-records file
// never passes through here.
//
//   const ValueText values = ValueText::ForTable(optionOn, userPage, driverByte);
//   line += values(shownBytes);          // no allocation beyond the result for an ASCII value
#include <cstdint>
#include <string>
#include <string_view>

namespace tabrelo {

// The code page a language-driver byte names; 0 when it names none.
int CodePageOfDriver(std::uint8_t driverByte);

// The characters of bytes 0x80..0xFF of a single-byte code page; null when there is no table for it
// (unknown number, double-byte page).
const char16_t* UpperHalfOfPage(int page);

class ValueText {
public:
    // Bytes as they are: the display option off.
    ValueText() = default;

    // The converter a pass uses: off, or the user's page when given (above 0), else the table's.
    static ValueText ForTable(bool displayOption, int userPage, std::uint8_t driverByte);
    // UTF-8 from `page`; Latin-1 (into UTF-8) when there is no table for it.
    static ValueText FromPage(int page);

    bool Converts() const { return converts_; }
    // The page whose characters are shown; 0 when values are shown as Latin-1 or as their bytes.
    int Page() const { return page_; }

    void AppendTo(std::string& out, std::string_view bytes) const;
    std::string operator()(std::string_view bytes) const;
    // The character shown for one byte, as UTF-8 (the byte itself when nothing converts).
    std::string CharacterOf(std::uint8_t byte) const;

private:
    bool converts_ = false;
    int page_ = 0;
    const char16_t* upperHalf_ = nullptr;  // null: Latin-1
};

}  // namespace tabrelo
