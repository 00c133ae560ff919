// The terminal's character set on POSIX systems: the C library's locale of character types.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "colouring/AnsiRenderer.h"

namespace tabrelo {
namespace {

TEST(TerminalCharset, ReadsTheLocaleOfCharacterTypes) {
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    EXPECT_EQ(LocaleCharset(), TerminalCharset::EightBit);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
        EXPECT_EQ(LocaleCharset(), TerminalCharset::Utf8);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace tabrelo
