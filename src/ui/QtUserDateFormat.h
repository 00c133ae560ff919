#pragma once
// The user's own short date format and separators, read from the desktop's locale once at start-up
// and handed to whatever shows a date the user's way.
#include <QString>

#include "platform/DateTime.h"

namespace tabrelo {

// Translates Qt date and time patterns ("dd.MM.yyyy", "M/d/yy", "HH:mm:ss", "h:mm AP") into the
// short date format of the passes: day and month numbers with or without a leading zero, two- or
// four-digit years; a month name becomes its number; a weekday name and quoted text are left out;
// other characters stay. The fixed "dd.mm.yyyy" when no date part is left.
UserDateFormat UserDateFormatFromQtPatterns(const QString& datePattern, const QString& timePattern);

// The short formats of QLocale::system(); the fixed "dd.mm.yyyy" in the C locale.
UserDateFormat SystemUserDateFormat();

}  // namespace tabrelo
