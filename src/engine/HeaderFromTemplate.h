#pragma once
// A table whose first bytes are destroyed (zeroed, overwritten, cut off) rebuilt with the header of
// a template: a sound table of the same structure (an older copy, a sibling from the same
// program). The template gives the version byte, the field descriptors, the language driver and
// the header's length; the damaged file gives the records. Where they start is found as a shift
// of the whole data area (RecordShift.h) against the template's record length: the records end
// where the data ends, and from the start found on most record starts hold a deletion flag. A
// template whose record length no start fits is refused, and nothing is written.
#include <cstdint>
#include <string>

#include "platform/ByteStream.h"
#include "platform/DateTime.h"

namespace tabrelo {

// What a template gives: its whole header (descriptors, terminator and any Visual FoxPro area).
struct TemplateHeader {
    bool usable = false;
    std::string bytes;
    std::int64_t recordLength = 0;
};

// The template's header when it is a sound one: a header length and record length that agree
// with its field descriptors (the terminator inside the header, the fields filling the record).
TemplateHeader ReadTemplateHeader(ByteStream& table);

// Where the records of the damaged file lie against the template's header and record lengths.
struct DataPlacement {
    bool fits = false;
    std::int64_t start = 0;    // the first byte of record 1
    std::int64_t records = 0;  // whole records from there to the end of the data
    std::int64_t flagged = 0;  // of them, those that start with a deletion flag
};
DataPlacement PlaceRecords(ByteStream& damaged, std::int64_t headerLength, std::int64_t recordLength);

struct HeaderRebuildResult {
    enum class Outcome { Written, TemplateUnusable, TableUnreadable, DoesNotFit, WriteFailed };
    Outcome outcome = Outcome::TableUnreadable;
    DataPlacement placement;
};

// Writes the rebuilt table to exactly `outputPath` (never over anything; complete or not at all):
// the template's header with the record count found and `today` as the date of the last update,
// then the records, then the end-of-file byte. `permissions`: the bits of the file written.
HeaderRebuildResult RebuildHeaderFromTemplate(FileOpener& opener, const std::string& templatePath,
                                              const std::string& damagedPath, const std::string& outputPath,
                                              const Date& today, std::uint32_t permissions);

}  // namespace tabrelo
