#pragma once
// The program's version number, as the build was told it ("1.4.0.3").
#include <string>

namespace tabrelo {

std::string ProgramVersion();

}  // namespace tabrelo
