/*
 * Asks POSIX for the account, host and character-set names, each coming back empty when the call
 * yields nothing.
 */
#include <langinfo.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/SystemNames.h"

namespace tabrelo {

// The account's entry first; the environment only when the account has none.
std::string UserName() {
    if (const passwd* account = getpwuid(geteuid()); account != nullptr && account->pw_name != nullptr)
        return account->pw_name;
    for (const char* variable : {"USER", "LOGNAME"})
        if (const char* name = std::getenv(variable); name != nullptr) return name;
    return {};
}

std::string ComputerName() {
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte is never handed to gethostname, so the zeroed array stays terminated even when
    // the name is cut.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string OutputCharset() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset == nullptr ? std::string() : std::string(codeset);
}

}  // namespace tabrelo
