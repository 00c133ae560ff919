/*
 * Rebuilds a table whose header is destroyed by taking the header of a sound template.
 * ReadTemplateHeader takes the template's whole header and record length. PlaceRecords finds where
 * the damaged file's records begin and counts the whole records after that point.
 * RebuildHeaderFromTemplate stamps the template header with today's date and that record count. It
 * writes the header, the records and an end-of-file byte into a temporary file beside the output,
 * and renames that file into place only when every write succeeded. The order is fixed: placement
 * needs the template's lengths, and nothing is written unless the placement fits.
 */
#include "engine/HeaderFromTemplate.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/DbfLayout.h"
#include "engine/RecordShift.h"
#include "engine/RepairNames.h"

namespace tabrelo {

namespace {

// The fixed part of a table header; the field descriptors start right after it.
constexpr std::int64_t FileHeaderSize = 32;
// Read buffer size; CountFlags fits as many whole records into one read as it holds.
constexpr std::size_t ScanBlock = 1 << 16;

// Builds the value from the highest byte down. For example, bytes 0x21 0x01 at offset 8 give
// 0x0121 = 289. The caller keeps `at + n` inside `b`.
std::int64_t LittleEndian(const std::string& b, std::size_t at, int n) {
    std::int64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// A record's first byte: a space for a live record, an asterisk for a deleted one.
bool IsFlag(unsigned char c) { return c == ' ' || c == '*'; }

// Record starts from `start` on that hold a deletion flag, of `records`; -1 when unreadable.
std::int64_t CountFlags(ByteStream& input, std::int64_t start, std::int64_t records, std::int64_t length) {
    // At least one record per read, even when a record is longer than the buffer. For example, a
    // length of 300 reads 218 records (65400 bytes) at a time.
    const std::int64_t perBlock = std::max<std::int64_t>(1, static_cast<std::int64_t>(ScanBlock) / length);
    std::vector<unsigned char> block(static_cast<std::size_t>(perBlock * length));
    std::int64_t flagged = 0;
    for (std::int64_t first = 0; first < records; first += perBlock) {
        // The last read may hold fewer records than the others.
        const std::int64_t count = std::min(perBlock, records - first);
        const auto bytes = static_cast<std::size_t>(count * length);
        // A short read anywhere gives -1 for the whole count, never a partial count.
        if (input.readAt(start + first * length, block.data(), bytes) != static_cast<std::int64_t>(bytes))
            return -1;
        for (std::int64_t i = 0; i < count; ++i)
            flagged += IsFlag(block[static_cast<std::size_t>(i * length)]) ? 1 : 0;
    }
    return flagged;
}

}  // namespace

TemplateHeader ReadTemplateHeader(ByteStream& table) {
    TemplateHeader result;
    std::string head(FileHeaderSize, '\0');
    // A file shorter than the fixed header leaves the result unusable, with empty bytes.
    if (table.readAt(0, head.data(), head.size()) != FileHeaderSize) return result;
    // The header length sits at offsets 8–9 and the record length at 10–11, both little-endian.
    const std::int64_t headerLength = LittleEndian(head, 8, 2);
    const std::int64_t recordLength = LittleEndian(head, 10, 2);
    const std::int64_t size = table.size();
    // The header must hold the fixed part plus a terminator. A record must hold the flag plus at
    // least one byte. The file must hold the whole header.
    if (headerLength < FileHeaderSize + 1 || recordLength < 2 || size < headerLength) return result;
    result.bytes.assign(static_cast<std::size_t>(headerLength), '\0');
    if (table.readAt(0, result.bytes.data(), result.bytes.size()) != headerLength) return result;
    std::int64_t fieldBytes = 1;  // the deletion flag
    std::int64_t at = FileHeaderSize;
    // Steps descriptor by descriptor. It stops at the terminator, or when the next whole
    // descriptor would run past the header length.
    for (; at + DescriptorSize <= headerLength; at += DescriptorSize) {
        if (static_cast<unsigned char>(result.bytes[static_cast<std::size_t>(at)]) == HeaderTerminator) break;
        // Byte 16 of a descriptor is the field's length, so one field adds at most 255.
        fieldBytes += static_cast<unsigned char>(result.bytes[static_cast<std::size_t>(at + 16)]);
    }
    // The loop can also end without a terminator, so the byte where it stopped is checked again,
    // and it must lie inside the header.
    const bool terminated =
        at < headerLength &&
        static_cast<unsigned char>(result.bytes[static_cast<std::size_t>(at)]) == HeaderTerminator;
    // Needs at least one descriptor, and the field lengths plus the flag must equal the header's
    // record length. For example, fields of 10, 8 and 1 give 20, which fits a record length of 20.
    result.usable = terminated && at > FileHeaderSize && fieldBytes == recordLength;
    result.recordLength = recordLength;
    return result;
}

DataPlacement PlaceRecords(ByteStream& damaged, std::int64_t headerLength, std::int64_t recordLength) {
    DataPlacement placement;
    const std::int64_t size = damaged.size();
    // An empty file or a record length under 2 returns a placement with no records that does not
    // fit.
    if (size <= 0 || recordLength < 2) return placement;
    unsigned char last = 0;
    // A trailing end-of-file byte is not data, so the records must end just before it.
    const bool marker = damaged.readAt(size - 1, &last, 1) == 1 && last == EndOfFileMarker;
    const std::int64_t dataEnd = size - (marker ? 1 : 0);
    // Where the template's header ends, or the first start that lets the records end where the data
    // ends; a shift of the whole area from there is what the flags say.
    std::int64_t start = dataEnd % recordLength;
    // The shift search runs only when the template's header length lies inside the data.
    if (headerLength <= dataEnd) {
        ShiftSearch search;
        search.HeaderLength = headerLength;
        search.RecordLength = recordLength;
        search.FileSize = size;
        search.EndsWithMarker = marker;
        const RecordShifts shift = FindRecordShift(search, damaged);
        if (shift.FromRecord == 1) {
            start = headerLength + shift.StartOffset();
        } else if ((dataEnd - headerLength) % recordLength == 0) {
            start = headerLength;
        }
    }
    // The search takes the smaller of two shifts; records whose flags line up before it (a file
    // that lost its first bytes keeps records in front of the template's header length) are the
    // table's too.
    unsigned char flag = 0;
    // Steps back one record at a time while the byte one record earlier is a flag. For example,
    // start 500 with length 30 moves to 470 when byte 470 is '*'.
    while (start >= recordLength && damaged.readAt(start - recordLength, &flag, 1) == 1 && IsFlag(flag))
        start -= recordLength;
    placement.start = start;
    // The division drops a partial record at the end.
    placement.records = (dataEnd - start) / recordLength;
    if (placement.records < 1) return placement;
    placement.flagged = CountFlags(damaged, start, placement.records, recordLength);
    // Most records must start with a flag: a record length that does not fit puts record starts
    // inside the values.
    placement.fits = placement.flagged * 2 > placement.records;
    return placement;
}

namespace {

// Stores the low `n` bytes of `v`, lowest first, the reverse of LittleEndian.
void PutLittleEndian(std::string& b, std::size_t at, std::int64_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// Copies the placed records in buffer-sized pieces from placement.start to writeAt, then one
// end-of-file byte, then flushes. Returns false on any short read or failed write.
bool CopyRecords(ByteStream& from, ByteStream& to, const DataPlacement& placement, std::int64_t recordLength,
                 std::int64_t writeAt) {
    std::vector<char> block(ScanBlock);
    std::int64_t left = placement.records * recordLength;
    std::int64_t readAt = placement.start;
    while (left > 0) {
        const auto n =
            static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(block.size())));
        if (from.readAt(readAt, block.data(), n) != static_cast<std::int64_t>(n)) return false;
        if (!to.writeAt(writeAt, block.data(), n)) return false;
        readAt += static_cast<std::int64_t>(n);
        writeAt += static_cast<std::int64_t>(n);
        left -= static_cast<std::int64_t>(n);
    }
    const char marker = static_cast<char>(EndOfFileMarker);
    return to.writeAt(writeAt, &marker, 1) && to.flush();
}

}  // namespace

HeaderRebuildResult RebuildHeaderFromTemplate(FileOpener& opener, const std::string& templatePath,
                                              const std::string& damagedPath, const std::string& outputPath,
                                              const Date& today, std::uint32_t permissions) {
    HeaderRebuildResult result;
    std::unique_ptr<ByteStream> templ = opener.open(templatePath, OpenMode::ReadShared);
    // A template that cannot be opened is treated like one that is not sound.
    const TemplateHeader header = templ != nullptr ? ReadTemplateHeader(*templ) : TemplateHeader{};
    if (!header.usable) {
        result.outcome = HeaderRebuildResult::Outcome::TemplateUnusable;
        return result;
    }
    std::unique_ptr<ByteStream> damaged = opener.open(damagedPath, OpenMode::ReadShared);
    // A damaged file that cannot be opened or is empty keeps the default outcome, TableUnreadable.
    if (damaged == nullptr || damaged->size() <= 0) return result;
    result.placement =
        PlaceRecords(*damaged, static_cast<std::int64_t>(header.bytes.size()), header.recordLength);
    // -1 means a record read came up short, so the table counts as unreadable.
    if (result.placement.flagged < 0) return result;
    // A count above INT32_MAX is treated as not fitting the 4-byte record-count field.
    if (!result.placement.fits || result.placement.records > INT32_MAX) {
        result.outcome = HeaderRebuildResult::Outcome::DoesNotFit;
        return result;
    }
    std::string fresh = header.bytes;
    // The year byte counts from 1900 and is clamped to one byte, 0 to 255.
    fresh[1] = static_cast<char>(std::clamp(today.year - 1900, 0, 255));
    fresh[2] = static_cast<char>(today.month);
    fresh[3] = static_cast<char>(today.day);
    // The record count goes into offsets 4–7, little-endian.
    PutLittleEndian(fresh, 4, result.placement.records, 4);
    // Set before the first write, so that every early return below reports WriteFailed.
    result.outcome = HeaderRebuildResult::Outcome::WriteFailed;
    CreatedFile temporary = CreateTemporaryBeside(opener, outputPath);
    if (temporary.Stream == nullptr) return result;
    const bool written = temporary.Stream->writeAt(0, fresh.data(), fresh.size()) &&
                         CopyRecords(*damaged, *temporary.Stream, result.placement, header.recordLength,
                                     static_cast<std::int64_t>(fresh.size()));
    // The permissions are set before the rename, so the output appears with them already.
    opener.setPermissions(temporary.Path, permissions);
    const bool placed = written && opener.renameNew(temporary.Path, outputPath) == RenameOutcome::Done;
    // The stream is closed before the temporary file may be removed.
    temporary.Stream.reset();
    if (!placed) {
        opener.remove(temporary.Path);
        return result;
    }
    result.outcome = HeaderRebuildResult::Outcome::Written;
    return result;
}

}  // namespace tabrelo
