/*
 * Resolves a table's code page, from the user's number or the language-driver byte, to the table
 * of its upper 128 characters. ValueText then turns value bytes into UTF-8 through that table, or
 * as Latin-1 when there is no table for the page.
 */
#include "engine/CodePage.h"

#include "engine/CodePageTables.h"
#include "platform/Utf8Text.h"

namespace tabrelo {

int CodePageOfDriver(std::uint8_t driverByte) {
    for (std::size_t k = 0; k < DriverCodePageCount; ++k)
        if (DriverCodePages[k].DriverByte == driverByte) return DriverCodePages[k].Number;
    return 0;
}

const char16_t* UpperHalfOfPage(int page) {
    for (std::size_t k = 0; k < SingleBytePageCount; ++k)
        if (SingleBytePages[k].Number == page) return SingleBytePages[k].UpperHalf;
    return nullptr;
}

ValueText ValueText::ForTable(bool displayOption, int userPage, std::uint8_t driverByte) {
    if (!displayOption) return {};
    // A user page above 0 wins; with 0 the driver byte decides, and an unknown byte gives page 0.
    return FromPage(userPage > 0 ? userPage : CodePageOfDriver(driverByte));
}

ValueText ValueText::FromPage(int page) {
    ValueText text;
    text.converts_ = true;
    text.upperHalf_ = UpperHalfOfPage(page);
    // With no table, Page() reports 0 even though conversion stays on.
    text.page_ = text.upperHalf_ != nullptr ? page : 0;
    return text;
}

void ValueText::AppendTo(std::string& out, std::string_view bytes) const {
    // Bytes append unchanged when conversion is off or HasHighByte finds nothing.
    if (!converts_ || !HasHighByte(bytes)) {
        out.append(bytes);
        return;
    }
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            // Byte 0xE9 reads upperHalf_[0x69]; without a table it becomes U+00E9.
            AppendUtf8(out, upperHalf_ != nullptr ? upperHalf_[byte - 0x80] : static_cast<char32_t>(byte));
        }
    }
}

std::string ValueText::operator()(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size());
    AppendTo(out, bytes);
    return out;
}

std::string ValueText::CharacterOf(std::uint8_t byte) const {
    const char c = static_cast<char>(byte);
    return (*this)(std::string_view(&c, 1));
}

}  // namespace tabrelo
