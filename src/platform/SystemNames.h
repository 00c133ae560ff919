#pragma once
// What the system says about the running program's surroundings.
#include <string>

namespace tabrelo {

// The account the program runs as (UTF-8); empty when the system does not say.
std::string UserName();
// This computer's name (UTF-8); empty when the system does not say.
std::string ComputerName();
// The character set the system's text output is in ("UTF-8", "ISO-8859-1", "CP1252", ...).
std::string OutputCharset();

}  // namespace tabrelo
