#pragma once
// On-disk layout of a table file (all integers unsigned little-endian):
//
//   Part of file            Offset                                  Size
//   Header                  0                                       32
//   Field descriptor i      32 * i                  (i = 1..n)      32
//   Header terminator       32 * (n + 1)                            1 (0x0D)
//   Backlink area (VFP)     32 * (n + 1) + 1                        263
//   Record k                header length + (k - 1) * record length record length
//   End-of-file marker      header length + count * record length   1 (0x1A, optional)
//
//   Header: 0 version | 1-3 YY MM DD of last update | 4-7 record count | 8-9 header length |
//           10-11 record length | 28 table flags | 29 language driver
//   Descriptor: 0-10 name (NUL padded) | 11 type | 16 length | 17 decimals (C: length high byte) |
//               18 flags (Visual FoxPro: 0x01 system field, 0x02 nullable, 0x04 binary)
#include <cstdint>
#include <string>

namespace tabrelo {

inline constexpr int HeaderSize = 32;
inline constexpr int DescriptorSize = 32;
inline constexpr int BacklinkSize = 263;
inline constexpr std::uint8_t HeaderTerminator = 0x0D;
inline constexpr std::uint8_t EndOfFileMarker = 0x1A;

// 0x30, 0x31, 0x32 select the Visual FoxPro layout.
bool IsVfpVersion(int versionByte);
std::int32_t GetWord(const std::uint8_t* bytes);
// Low word + high word * 65536; a high word of 0x8000 or more counts as 0x7FFF.
std::int32_t GetRecCount(const std::uint8_t* bytes);
// trunc(2147483647 / recordLength) when the record length is not 0.
std::int32_t CapRecCount(std::int32_t count, std::int32_t recordLength);
// Where a field descriptor (DescriptorSize bytes) keeps its parts: the name in bytes 0-10, then
// these (a character field keeps the high byte of its length in the decimals byte).
inline constexpr int DescriptorTypeOffset = 11;
inline constexpr int DescriptorLengthOffset = 16;
inline constexpr int DescriptorDecimalsOffset = 17;
inline constexpr int DescriptorFlagsOffset = 18;
inline constexpr std::uint8_t SystemFieldFlag = 0x01;

// The sixteen accepted type letters; the Visual FoxPro layout adds "0" (the system field of the
// null flags), "Q" (varbinary) and "W" (blob), which later versions of its writer use.
bool IsKnownFieldType(char type, bool vfp = false);
// A descriptor of the Visual FoxPro layout marked as a system field (such as "_NullFlags"): its
// name is the writer's own and stays as it is.
bool IsSystemDescriptor(const std::uint8_t* descriptor, bool vfp);
// Length and decimals of a descriptor by its type.
std::int32_t FieldLengthOf(char type, std::uint8_t lengthByte, std::uint8_t decimalsByte);
std::int32_t FieldDecimalsOf(char type, std::uint8_t decimalsByte);
// Number of fields from the header length (integer division toward zero).
std::int32_t FieldCountFromHeaderLength(std::int32_t headerLength, bool vfp);

}  // namespace tabrelo
