#pragma once
// The attribute table of a shapefile: NAME.DBF beside NAME.SHP and NAME.SHX. Record N of the
// table describes shape N, so a record taken out or added shifts every later record onto another
// shape and breaks the shapefile for good. The shape count comes from the index file (.SHX):
//
//   .SHX   header of 100 bytes: 0-3 file code 9994, 24-27 file length in 16-bit words (both
//          big-endian); then 8 bytes per shape.
//
// The count is believed only when the file is one: file code 9994, a length that is 100 bytes
// plus whole entries and that the header states itself. Anything else gives no count.
#include <cstdint>
#include <string>

namespace tabrelo {

class FileOpener;
class MessageCatalogue;

struct ShapeTableFacts {
    bool Found = false;    // a .SHP and a .SHX beside the table
    std::string Index;     // the .SHX
    bool Counted = false;  // the .SHX gives a shape count
    std::int64_t Shapes = 0;
};

ShapeTableFacts FindShapeTable(FileOpener& opener, const std::string& tablePath);

// The report line that says the table is kept whole for its shapes: with the shape count, or that
// the index gives none.
std::string ShapeTableLine(const MessageCatalogue& texts, const ShapeTableFacts& table);

// The shape count of an index file of `length` bytes whose first bytes are `header` (at least the
// 100 of its header when the file has them; fewer make no count); -1 when it gives none.
std::int64_t ShapeCountOfIndex(std::int64_t length, const unsigned char* header, std::size_t headerBytes);

}  // namespace tabrelo
