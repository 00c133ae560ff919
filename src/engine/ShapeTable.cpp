/*
 * Finds the .SHP and .SHX files beside a table, opens the .SHX for shared reading and reads up to
 * 100 bytes of its header. ShapeCountOfIndex checks that header against the file's length and
 * derives the shape count. FindShapeTable gathers the outcome in ShapeTableFacts, and
 * ShapeTableLine turns those facts into the report line.
 */
#include "engine/ShapeTable.h"

#include <array>
#include <cstdint>
#include <memory>

#include "engine/MessageCatalogue.h"
#include "engine/Sidecars.h"
#include "platform/ByteStream.h"

namespace tabrelo {

namespace {

constexpr std::int64_t IndexHeaderSize = 100;
constexpr std::int64_t IndexEntrySize = 8;
constexpr std::uint32_t ShapeFileCode = 9994;
constexpr std::size_t FileCodeOffset = 0;
constexpr std::size_t FileLengthOffset = 24;
// A table holds at most this many records: a larger count describes no table there could be.
constexpr std::int64_t MostShapes = INT32_MAX;

// Reads four bytes with the most significant byte first, as the .SHX header stores them.
std::uint32_t BigEndian32(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

}  // namespace

std::int64_t ShapeCountOfIndex(std::int64_t length, const unsigned char* header, std::size_t headerBytes) {
    // A file or header shorter than the 100-byte header gives no count.
    if (length < IndexHeaderSize || headerBytes < static_cast<std::size_t>(IndexHeaderSize)) return -1;
    if ((length - IndexHeaderSize) % IndexEntrySize != 0) return -1;
    if (BigEndian32(header + FileCodeOffset) != ShapeFileCode) return -1;
    // The stated length is widened before doubling, so the product cannot overflow. Trace: a
    // 116-byte file must state 58, and (116−100)/8 gives 2 shapes.
    if (static_cast<std::int64_t>(BigEndian32(header + FileLengthOffset)) * 2 != length) return -1;
    const std::int64_t shapes = (length - IndexHeaderSize) / IndexEntrySize;
    return shapes <= MostShapes ? shapes : -1;
}

ShapeTableFacts FindShapeTable(FileOpener& opener, const std::string& tablePath) {
    ShapeTableFacts table;
    const std::string shapes = FindBesideTable(opener, tablePath, {".SHP"});
    table.Index = FindBesideTable(opener, tablePath, {".SHX"});
    // Both files must be present. The .SHP is only looked for; the count comes from the .SHX
    // alone.
    table.Found = !shapes.empty() && !table.Index.empty();
    if (!table.Found) return table;
    const std::unique_ptr<ByteStream> index = opener.open(table.Index, OpenMode::ReadShared);
    // A failed open leaves Found true but Counted false, which gives the "ShapeNoCount" line.
    if (index == nullptr) return table;
    std::array<unsigned char, IndexHeaderSize> header{};
    const std::int64_t got = index->readAt(0, header.data(), header.size());
    const std::int64_t count =
        ShapeCountOfIndex(index->size(), header.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    table.Counted = count >= 0;
    table.Shapes = table.Counted ? count : 0;
    return table;
}

std::string ShapeTableLine(const MessageCatalogue& texts, const ShapeTableFacts& table) {
    if (!table.Counted) return texts.OtherMsg("ShapeNoCount", "Other", table.Index);
    return texts.OtherMsg2("ShapeTable", "Other", table.Index, std::to_string(table.Shapes));
}

}  // namespace tabrelo
