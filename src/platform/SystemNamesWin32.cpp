#include <windows.h>

#include "platform/SystemNames.h"
#include "platform/WideText.h"

namespace tabrelo {

std::string UserName() {
    wchar_t name[257] = {};
    DWORD size = 257;
    return GetUserNameW(name, &size) ? Utf8FromWide(name) : std::string();
}

std::string ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &size) ? Utf8FromWide(name) : std::string();
}

namespace {

bool OutputIsConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace

// Files and pipes get the program's text as it is, UTF-8; a console shows its output code page,
// which the command line sets to UTF-8 at start-up.
std::string OutputCharset() {
    if (!OutputIsConsole()) return "UTF-8";
    const UINT page = GetConsoleOutputCP();
    if (page == CP_UTF8) return "UTF-8";
    return "CP" + std::to_string(page == 0 ? GetACP() : page);
}

}  // namespace tabrelo
