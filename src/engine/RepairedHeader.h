#pragma once
// Header areas of the files a repair writes: the repaired file and the rejected-records file.
// Both start from the source's own header area (header, descriptors and whatever follows the
// terminator), so reserved bytes, flags and the backlink area stay the source's.
//
//   Repaired file, header length W and version byte (first matching rule):
//     ExclBit2, Visual FoxPro source   W = CH         version T (ExclBit4, T plain) else 0x03
//     ExclBit1, plain source           W = CH         version kept
//     ExclBit3, plain source           W = CH + 263   version T (ExclBit4, T VFP) else 0x30;
//                                                     bytes CH .. CH + 262 zero (new backlink area)
//     otherwise                        W = HL
//   then ExclBit4 alone (outside a group run, or for an unlisted version byte): T when it is a
//   byte of the source's own layout, else the byte stays; finally W >= CH. The version byte is
//   the one the short header block names (NewVersionByteFor), so a type change never crosses
//   layouts nor drops a memo or varchar mark.
//   Terminator 0x0D at CH - 1; every field's cleaned name written back, zero-filled to 11 bytes,
//   except a Visual FoxPro system field's (descriptor byte 18 bit 0x01), kept byte for byte.
//
//   Rejected-records file: the source's own layout and version byte; W' = CH (ExclBit1, plain
//   source) else HL, W' >= CH; 0x0D at CH - 1 and at W' - 1; names as the source has them.
//
// A supplementary field (records longer than their fields) gets its descriptor right after the
// source's last one; what followed the source's terminator moves down by 32 bytes with it, so a
// Visual FoxPro header keeps its whole backlink area (W >= CH + 263 there) and still yields the
// right field count when it is read again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/DbfLayout.h"

namespace tabrelo {

inline constexpr std::int32_t MaxHeaderWord = 0xFFFF;

struct RepairLayoutOptions {
    bool writeStandardHeader = false;  // drop what lies between terminator and data (plain)
    bool convertVfpToPlain = false;    // Visual FoxPro -> plain
    bool convertPlainToVfp = false;    // plain -> Visual FoxPro
    bool applyNewTableType = false;    // write the chosen version byte
    int ChosenByte = 0x03;             // T
    bool GroupMode = false;
    bool VerUnknown = false;
};

struct HeaderSource {
    std::vector<std::uint8_t> Area;  // the source's first bytes: header, descriptors, tail
    std::int32_t HdrLen = 0;         // HL, as the header check capped it
    int FieldCount = 0;              // the source's own descriptors
    bool IsVfp = false;
    // As the header check read it (0x30 for a header read as Visual FoxPro), or the file's own
    // plain byte that such a header keeps when it fits the fields.
    int VersionByte = 0;
};

struct SupplementaryField {
    std::string Name;
    std::int32_t Length = 0;  // 0: there is none
};

struct HeaderAreaBytes {
    std::vector<std::uint8_t> Bytes;  // exactly W bytes
    int VersionByte = 0;
    std::int32_t CompHdrLen = 0;  // CH of this file (32 x its fields + 33)
    std::int32_t Length() const { return static_cast<std::int32_t>(Bytes.size()); }
};

// How many bytes of the source a header area is built from: max(HL, CH) + 8.
std::int32_t SourceAreaLength(std::int32_t hdrLen, int fieldCount);

int RepairedVersionByte(const HeaderSource& source, const RepairLayoutOptions& options);
HeaderAreaBytes RepairedHeaderArea(const HeaderSource& source, const std::vector<std::string>& names,
                                   const SupplementaryField& extra, const RepairLayoutOptions& options);
HeaderAreaBytes RejectHeaderArea(const HeaderSource& source, const SupplementaryField& extra, bool exclBit1);

// The values FinishHeader puts into a header copy after the last record.
struct HeaderCompletion {
    bool clearIndexFlag = false;
    std::int32_t RecordCount = 0;
    bool headerDateToday = false;
    int Year = 2000, Month = 1, Day = 1;  // today, used with SetLastUpd
    std::int32_t HdrLen = 0;
    std::int32_t RecLen = 0;
};
void CompleteHeaderCopy(std::uint8_t* header32, const HeaderCompletion& completion);

class ByteStream;
class Engine;

// The headers of one repair's two output files, taken from the header check's state of the source
// (the engine's fields, the supplementary one included) and the open source. Each file's 32-byte
// header copy is kept here between the header area written first and the values completed last.
class RepairHeaders {
public:
    explicit RepairHeaders(Engine& engine) : e_(engine) {}

    // Records of the repaired file (its fields, a supplementary one included) and of the
    // rejected-records file (the records as read: never shorter than the source's fields).
    std::int32_t RepairedRecordLength() const;
    std::int32_t RejectRecordLength() const;
    // Each writes its file's header area at offset 0 and gives its length W: 0 when the source
    // could not be read or the write failed, -1 when the header would not fit the format's
    // 16-bit lengths (nothing is written then).
    std::int32_t BuildRepairedHeader(ByteStream& out);
    std::int32_t BuildRejectHeader(ByteStream& out);
    // Index flag, record count, date of last update and both lengths into the file's header copy;
    // the copy written at offset 0. False when the write failed.
    bool FinishRepairedHeader(ByteStream& file, std::int32_t recordCount, std::int32_t headerLength,
                              std::int32_t recordLength);
    bool FinishRejectHeader(ByteStream& file, std::int32_t recordCount, std::int32_t headerLength,
                            std::int32_t recordLength);

private:
    // The source's own fields, without a supplementary field the header check added.
    int SourceFieldCount() const;
    bool ReadHeaderSource(HeaderSource& source) const;
    bool HasSupplementary() const;
    SupplementaryField RepairedSupplementary() const;
    SupplementaryField RejectSupplementary() const;
    std::vector<std::string> CleanedNames() const;
    RepairLayoutOptions LayoutOptions() const;
    std::int32_t WriteHeaderArea(ByteStream& out, const HeaderAreaBytes& area, std::int32_t recordLength,
                                 std::uint8_t* copy) const;
    bool FinishHeader(ByteStream& file, std::uint8_t* headerCopy, std::int32_t recordCount,
                      std::int32_t headerLength, std::int32_t recordLength) const;

    Engine& e_;
    std::uint8_t repairedCopy_[HeaderSize] = {};
    std::uint8_t rejectCopy_[HeaderSize] = {};
};

}  // namespace tabrelo
