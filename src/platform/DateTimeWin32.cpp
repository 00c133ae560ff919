// Local time and the user's date and time pictures from Windows' regional settings.
#include <windows.h>

#include "platform/DateTime.h"
#include "platform/WideText.h"

namespace tabrelo {

namespace {

// Reads one item of the user's default locale into a 128-character buffer; a failed call gives an
// empty string.
std::string LocaleText(LCTYPE item) {
    wchar_t buffer[128] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, buffer, 128) <= 0) return {};
    return Utf8FromWide(buffer);
}

}  // namespace

DateTime LocalNow() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    DateTime result;
    // SYSTEMTIME holds local calendar fields and milliseconds directly, so no conversion is
    // needed.
    result.date = {local.wYear, local.wMonth, local.wDay};
    result.hour = local.wHour;
    result.minute = local.wMinute;
    result.second = local.wSecond;
    result.millisecond = local.wMilliseconds;
    return result;
}

UserDateFormat UserDateFormatFromSystemSettings() {
    // Both pictures come from the user's default locale.
    return UserDateFormatFromWindowsPictures(LocaleText(LOCALE_SSHORTDATE), LocaleText(LOCALE_STIMEFORMAT));
}

}  // namespace tabrelo
