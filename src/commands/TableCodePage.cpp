/*
 * Works out how the window shows a table's text outside a pass, from two SETUP keys and one byte
 * of the table's header.
 */
#include "commands/TableCodePage.h"

#include <charconv>

#include "commands/SettingsAccess.h"

namespace tabrelo {

namespace {

constexpr std::int64_t LanguageDriverOffset = 29;

std::uint8_t LanguageDriverOf(const std::string& tablePath, FileOpener& opener) {
    if (tablePath.empty()) return 0;
    const std::unique_ptr<ByteStream> table = opener.open(tablePath, OpenMode::ReadShared);
    std::uint8_t byte = 0;
    // An empty path, a file that cannot be opened or a failed one-byte read all give 0.
    if (table == nullptr || table->readAt(LanguageDriverOffset, &byte, 1) != 1) return 0;
    return byte;
}

int NumberOf(const std::string& text) {
    int value = 0;
    // Text that does not begin with digits leaves the value at 0, and anything after the digits is
    // ignored, so "1250x" gives 1250.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

ValueText TableValueText(const std::string& iniPath, const std::string& tablePath, FileOpener& opener) {
    // Any value other than exactly "Y" returns a default ValueText without opening the table.
    if (GetValoareIni(iniPath, "SETUP", "ShowInCodePg") != "Y") return {};
    return ValueText::ForTable(true, NumberOf(GetValoareIni(iniPath, "SETUP", "UserCodePage")),
                               LanguageDriverOf(tablePath, opener));
}

}  // namespace tabrelo
