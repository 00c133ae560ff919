#include "platform/Version.h"

namespace tabrelo {

// Hands back, as a string, the TABRELO_VERSION text the build defines.
std::string ProgramVersion() { return TABRELO_VERSION; }

}  // namespace tabrelo
