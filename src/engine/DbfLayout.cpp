#include "engine/DbfLayout.h"

namespace tabrelo {
// TODO(frame): replace this stub.
bool IsVfpVersion(int v) { return v == 0x30 || v == 0x31 || v == 0x32; }
std::int32_t GetWord(const std::uint8_t* b) { return b[0] | (b[1] << 8); }
std::int32_t GetRecCount(const std::uint8_t*) { return 0; }
std::int32_t CapRecCount(std::int32_t c, std::int32_t) { return c; }
bool IsKnownFieldType(char) { return false; }
std::int32_t FieldLengthOf(char, std::uint8_t l, std::uint8_t) { return l; }
std::int32_t FieldDecimalsOf(char, std::uint8_t) { return 0; }
std::int32_t FieldCountFromHeaderLength(std::int32_t, bool) { return 0; }
}  // namespace tabrelo
