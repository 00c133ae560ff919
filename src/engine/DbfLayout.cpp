#include "engine/DbfLayout.h"

#include <limits>
#include <string_view>

namespace tabrelo {

namespace {

// Header lengths of a table without fields: 30 rounds 33 down and leaves room for up to 28 extra
// bytes; 294 does the same with the 263-byte backlink area added.
constexpr std::int64_t PlainHeaderBase = 30;
constexpr std::int64_t VfpHeaderBase = 294;
constexpr std::int32_t HighWordCeiling = 0x7FFF;
constexpr std::string_view KnownFieldTypes = "248BCDFGILMNPTVY";
constexpr std::string_view VfpOnlyFieldTypes = "0QW";

}  // namespace

bool IsVfpVersion(int versionByte) {
    return versionByte == 0x30 || versionByte == 0x31 || versionByte == 0x32;
}

std::int32_t GetWord(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(bytes[0]) | (static_cast<std::int32_t>(bytes[1]) << 8);
}

std::int32_t GetRecCount(const std::uint8_t* bytes) {
    const std::int32_t low = GetWord(bytes);
    std::int32_t high = GetWord(bytes + 2);
    // A high word with its top bit set would make the count negative.
    if (high > HighWordCeiling) high = HighWordCeiling;
    return low + high * 65536;
}

std::int32_t CapRecCount(std::int32_t count, std::int32_t recordLength) {
    if (recordLength <= 0) return count;
    const std::int32_t limit = std::numeric_limits<std::int32_t>::max() / recordLength;
    return count > limit ? limit : count;
}

bool IsKnownFieldType(char type, bool vfp) {
    if (type == '\0') return false;
    return KnownFieldTypes.find(type) != std::string_view::npos ||
           (vfp && VfpOnlyFieldTypes.find(type) != std::string_view::npos);
}

bool IsSystemDescriptor(const std::uint8_t* descriptor, bool vfp) {
    return vfp && (descriptor[DescriptorFlagsOffset] & SystemFieldFlag) != 0;
}

std::int32_t FieldLengthOf(char type, std::uint8_t lengthByte, std::uint8_t decimalsByte) {
    if (type == 'C')
        return static_cast<std::int32_t>(lengthByte) + 256 * static_cast<std::int32_t>(decimalsByte);
    return lengthByte;
}

std::int32_t FieldDecimalsOf(char type, std::uint8_t decimalsByte) { return type == 'N' ? decimalsByte : 0; }

std::int32_t FieldCountFromHeaderLength(std::int32_t headerLength, bool vfp) {
    // 64-bit so that an absurd header length cannot overflow; C++ division truncates toward zero.
    const std::int64_t base = vfp ? VfpHeaderBase : PlainHeaderBase;
    return static_cast<std::int32_t>((static_cast<std::int64_t>(headerLength) - base) / 32);
}

}  // namespace tabrelo
