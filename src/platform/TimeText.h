#pragma once
// Moments as texts for file names.
#include <string>

#include "platform/DateTime.h"

namespace tabrelo {

// Two digits of n modulo 100, "00" for a negative n.
std::string TwoDigitsOf(int n);

// "_" + YYMMDD + "_" + hhmmss of `moment`: the stamp in the names of log files and repair output.
std::string FileNameStamp(const DateTime& moment);

}  // namespace tabrelo
