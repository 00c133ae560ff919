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

// The console's output code page, which the command line sets to UTF-8 at start-up.
std::string OutputCharset() {
    const UINT page = GetConsoleOutputCP();
    if (page == CP_UTF8) return "UTF-8";
    return "CP" + std::to_string(page == 0 ? GetACP() : page);
}

}  // namespace tabrelo
