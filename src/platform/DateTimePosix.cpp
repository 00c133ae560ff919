// Local time and the user's date format from the C library (POSIX systems).
#include <langinfo.h>

#include <chrono>
#include <clocale>
#include <cstring>
#include <ctime>

#include "platform/DateTime.h"

namespace tabrelo {

namespace {

// Names the locales whose formats are the C library's defaults; a null name counts among them.
bool IsBareCLocale(const char* name) {
    if (name == nullptr) return true;
    for (const char* bare : {"C", "POSIX", "C.UTF-8", "C.utf8"})
        if (std::strcmp(name, bare) == 0) return true;
    return false;
}

}  // namespace

DateTime LocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Whole seconds go to localtime_r for the calendar fields, and the remainder below one second
    // becomes the milliseconds.
    const auto seconds = floor<std::chrono::seconds>(now);
    const std::time_t whole = system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&whole, &local);
    DateTime result;
    result.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.millisecond = static_cast<int>(duration_cast<milliseconds>(now - seconds).count());
    return result;
}

UserDateFormat UserDateFormatFromCLocale() {
    // In a bare locale the default "dd.mm.yyyy" form is returned without asking nl_langinfo.
    if (IsBareCLocale(std::setlocale(LC_TIME, nullptr))) return UserDateFormat{};
    return UserDateFormatFromCFormats(nl_langinfo(D_FMT), nl_langinfo(T_FMT));
}

// On POSIX systems the system settings are the C library's LC_TIME locale.
UserDateFormat UserDateFormatFromSystemSettings() { return UserDateFormatFromCLocale(); }

}  // namespace tabrelo
