/*
 * Builds the "_YYMMDD_hhmmss" file-name stamp from two-digit fields of a moment's date and time.
 */
#include "platform/TimeText.h"

namespace tabrelo {

std::string TwoDigitsOf(int n) {
    // The year 2024 keeps only "24", and 7 becomes "07".
    std::string digits = std::to_string(n < 0 ? 0 : n % 100);
    return digits.size() < 2 ? "0" + digits : digits;
}

std::string FileNameStamp(const DateTime& moment) {
    return "_" + TwoDigitsOf(moment.date.year) + TwoDigitsOf(moment.date.month) +
           TwoDigitsOf(moment.date.day) + "_" + TwoDigitsOf(moment.hour) + TwoDigitsOf(moment.minute) +
           TwoDigitsOf(moment.second);
}

}  // namespace tabrelo
