// The terminal's character set on Windows: a console shows its output code page; a file or a pipe
// gets the program's UTF-8 as it is, whatever the console (or the lack of one) says.
#include <gtest/gtest.h>
#include <windows.h>

#include "colouring/AnsiRenderer.h"
#include "platform/WideText.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

TEST(TerminalCharset, OutputIntoAFileIsUtf8) {
    TempDir dir;
    const std::wstring path = WideFromUtf8(dir.file("out.txt"));
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    ASSERT_TRUE(SetStdHandle(STD_OUTPUT_HANDLE, file));
    const TerminalCharset charset = LocaleCharset();
    SetStdHandle(STD_OUTPUT_HANDLE, saved);
    CloseHandle(file);
    EXPECT_EQ(charset, TerminalCharset::Utf8);
}

}  // namespace
}  // namespace tabrelo
