#include "engine/RepairedHeader.h"

#include <algorithm>
#include <array>

#include "engine/DbfLayout.h"
#include "engine/Engine.h"
#include "engine/HeaderRules.h"

namespace tabrelo {

namespace {

constexpr std::size_t NameBytes = 11;
constexpr std::size_t NameCharacters = 10;  // byte 10 stays 0x00

std::int32_t ComputedHeaderLength(int fieldCount) { return DescriptorSize * fieldCount + 33; }

void PutWord(std::uint8_t* at, std::int32_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void PutName(std::uint8_t* descriptor, const std::string& name) {
    std::fill(descriptor, descriptor + NameBytes, std::uint8_t{0});
    const std::size_t length = std::min(name.size(), NameCharacters);
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), descriptor);
}

int FieldCountWith(const HeaderSource& source, const SupplementaryField& extra) {
    return source.FieldCount + (extra.Length > 0 ? 1 : 0);
}

// The source's area with the supplementary field's descriptor right after the source's last
// descriptor. The other descriptor bytes of the new field (address, flags) are zero.
std::vector<std::uint8_t> AreaWithSupplementary(const HeaderSource& source, const SupplementaryField& extra) {
    std::vector<std::uint8_t> area = source.Area;
    if (extra.Length <= 0) return area;
    const std::size_t at =
        static_cast<std::size_t>(DescriptorSize) * static_cast<std::size_t>(source.FieldCount + 1);
    if (area.size() < at) area.resize(at, 0);
    std::array<std::uint8_t, DescriptorSize> descriptor{};
    PutName(descriptor.data(), extra.Name);
    descriptor[11] = 'C';
    PutWord(&descriptor[16], extra.Length);  // a character field keeps its high length byte at 17
    area.insert(area.begin() + static_cast<std::ptrdiff_t>(at), descriptor.begin(), descriptor.end());
    return area;
}

void PutTerminator(std::vector<std::uint8_t>& area, std::int32_t offset) {
    if (offset >= 0 && static_cast<std::size_t>(offset) < area.size()) {
        area[static_cast<std::size_t>(offset)] = HeaderTerminator;
    }
}

}  // namespace

std::int32_t SourceAreaLength(std::int32_t hdrLen, int fieldCount) {
    return std::max(hdrLen, ComputedHeaderLength(fieldCount)) + 8;
}

int RepairedVersionByte(const HeaderSource& source, const RepairLayoutOptions& o) {
    VersionChoice c;
    c.versionByte = source.VersionByte;
    c.isVfp = source.IsVfp && IsVfpVersion(source.VersionByte);
    c.standardHeader = o.writeStandardHeader;
    c.vfpToPlain = o.convertVfpToPlain;
    c.plainToVfp = o.convertPlainToVfp;
    c.useChosenByte = o.applyNewTableType;
    c.groupMode = o.GroupMode;
    c.verUnknown = o.VerUnknown;
    c.chosenByte = o.ChosenByte;
    return NewVersionByteFor(c);
}

HeaderAreaBytes RepairedHeaderArea(const HeaderSource& source, const std::vector<std::string>& names,
                                   const SupplementaryField& extra, const RepairLayoutOptions& o) {
    HeaderAreaBytes out;
    out.VersionByte = RepairedVersionByte(source, o);
    out.CompHdrLen = ComputedHeaderLength(FieldCountWith(source, extra));
    const std::int32_t ch = out.CompHdrLen;
    const bool plain = !source.IsVfp;
    const bool toPlain = o.convertVfpToPlain && source.IsVfp;
    const bool dropTail = o.writeStandardHeader && plain;
    const bool toVfp = o.convertPlainToVfp && plain && !dropTail;
    std::int32_t w = source.HdrLen;
    if (toPlain || dropTail) w = ch;
    if (toVfp) w = ch + BacklinkSize;
    w = std::max(w, ch);
    const bool vfpOutput = (source.IsVfp && !toPlain) || toVfp;
    if (vfpOutput && extra.Length > 0) w = std::max(w, ch + BacklinkSize);

    out.Bytes = AreaWithSupplementary(source, extra);
    out.Bytes.resize(static_cast<std::size_t>(w), 0);
    if (toVfp) std::fill(out.Bytes.begin() + ch, out.Bytes.begin() + ch + BacklinkSize, std::uint8_t{0});
    PutTerminator(out.Bytes, ch - 1);
    const int named = std::min<int>(source.FieldCount, static_cast<int>(names.size()));
    for (int i = 1; i <= named; ++i) {
        std::uint8_t* descriptor = &out.Bytes[static_cast<std::size_t>(DescriptorSize * i)];
        // A system field keeps its descriptor byte for byte; its writer needs its name as it is.
        if (IsSystemDescriptor(descriptor, source.IsVfp)) continue;
        PutName(descriptor, names[static_cast<std::size_t>(i - 1)]);
    }
    return out;
}

HeaderAreaBytes RejectHeaderArea(const HeaderSource& source, const SupplementaryField& extra, bool exclBit1) {
    HeaderAreaBytes out;
    out.VersionByte = source.VersionByte;
    out.CompHdrLen = ComputedHeaderLength(FieldCountWith(source, extra));
    const std::int32_t ch = out.CompHdrLen;
    // Dropping the tail would cut a Visual FoxPro backlink area, and this file keeps its source's layout.
    std::int32_t w = exclBit1 && !source.IsVfp ? ch : source.HdrLen;
    w = std::max(w, ch);
    if (source.IsVfp && extra.Length > 0) w = std::max(w, ch + BacklinkSize);
    out.Bytes = AreaWithSupplementary(source, extra);
    out.Bytes.resize(static_cast<std::size_t>(w), 0);
    // The descriptors end at CH - 1 whatever the source held there, so every reader finds them.
    PutTerminator(out.Bytes, ch - 1);
    PutTerminator(out.Bytes, w - 1);
    return out;
}

void CompleteHeaderCopy(std::uint8_t* h, const HeaderCompletion& c) {
    if (c.clearIndexFlag) h[28] = 0;
    const auto count = static_cast<std::uint32_t>(c.RecordCount);
    for (int b = 0; b < 4; ++b) h[4 + b] = static_cast<std::uint8_t>((count >> (8 * b)) & 0xFF);
    if (c.headerDateToday) {
        h[1] = static_cast<std::uint8_t>(c.Year - 2000);
        h[2] = static_cast<std::uint8_t>(c.Month);
        h[3] = static_cast<std::uint8_t>(c.Day);
    }
    PutWord(h + 8, c.HdrLen);
    PutWord(h + 10, c.RecLen);
}

}  // namespace tabrelo

// ---- The engine's side: the inputs come from the header check's state and the open source. ----

namespace tabrelo {

namespace {

constexpr const char* DefaultSupplementaryName = "SURPLUS";  // the installed NmFldSuplim

}  // namespace

int RepairHeaders::SourceFieldCount() const {
    const bool supplementary = e_.PosAfterLast - 1 > e_.Hdr.CompRecLen && !e_.Fields.empty();
    return static_cast<int>(e_.Fields.size()) - (supplementary ? 1 : 0);
}

std::int32_t RepairHeaders::RepairedRecordLength() const { return e_.PosAfterLast - 1; }

// The record across bytes inserted into the data area goes out with those bytes after it (in the
// surplus field), so nothing of it is lost whichever side of it they lie on.
std::int32_t RepairHeaders::RejectRecordLength() const {
    const RecordShifts& shift = e_.Hdr.Shift;
    const std::int32_t inserted = shift.AcrossDamage() > 0 ? std::max(shift.Bytes, 0) : 0;
    return std::max(e_.Hdr.RecLenUsed, e_.Hdr.CompRecLen) + inserted;
}

// The source's first bytes, zero past its end (a header length close to the file size can ask
// for bytes beyond it). False when the source cannot be read.
bool RepairHeaders::ReadHeaderSource(HeaderSource& source) const {
    // Where the records really start when the whole data area lies away from the header length.
    source.HdrLen = e_.Hdr.HdrLen + e_.Hdr.Shift.StartOffset();
    source.FieldCount = SourceFieldCount();
    source.IsVfp = e_.Hdr.IsVfp;
    source.VersionByte = e_.VersionByteToKeep();
    source.Area.assign(static_cast<std::size_t>(SourceAreaLength(source.HdrLen, source.FieldCount)), 0);
    if (e_.Input() == nullptr || e_.Input()->readAt(0, source.Area.data(), source.Area.size()) < 0)
        return false;
    std::copy(e_.HeaderBytes, e_.HeaderBytes + HeaderSize, source.Area.begin());
    return true;
}

bool RepairHeaders::HasSupplementary() const {
    return static_cast<int>(e_.Fields.size()) > SourceFieldCount();
}

SupplementaryField RepairHeaders::RepairedSupplementary() const {
    if (!HasSupplementary()) return {};
    return {e_.Fields.back().Name, e_.Fields.back().Length};
}

// The rejected records keep every byte as read; bytes beyond the source's fields get a field of
// their own, named like the repaired file's supplementary field.
SupplementaryField RepairHeaders::RejectSupplementary() const {
    const std::int32_t surplus = RejectRecordLength() - e_.Hdr.CompRecLen;
    if (surplus <= 0) return {};
    std::string name = HasSupplementary() ? e_.Fields.back().Name : e_.surplusFieldName;
    if (name.empty()) name = DefaultSupplementaryName;
    return {name, surplus};
}

std::vector<std::string> RepairHeaders::CleanedNames() const {
    std::vector<std::string> names;
    const int n = SourceFieldCount();
    names.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) names.push_back(e_.Field(i).Name);
    return names;
}

RepairLayoutOptions RepairHeaders::LayoutOptions() const {
    RepairLayoutOptions o;
    o.writeStandardHeader = e_.S.writeStandardHeader;
    o.convertVfpToPlain = e_.S.convertVfpToPlain;
    o.convertPlainToVfp = e_.S.convertPlainToVfp;
    o.applyNewTableType = e_.S.applyNewTableType;
    o.ChosenByte = e_.S.chosenVersionByte;
    o.GroupMode = e_.GroupMode;
    o.VerUnknown = e_.Hdr.VerUnknown;
    return o;
}

// Writes the area and prepares the header copy; the lengths must fit the header's 16-bit words.
std::int32_t RepairHeaders::WriteHeaderArea(ByteStream& out, const HeaderAreaBytes& area,
                                            std::int32_t recordLength, std::uint8_t* copy) const {
    if (area.Length() > MaxHeaderWord || recordLength > MaxHeaderWord) return -1;
    std::copy(e_.HeaderBytes, e_.HeaderBytes + HeaderSize, copy);
    copy[0] = static_cast<std::uint8_t>(area.VersionByte);
    HeaderCompletion lengths;
    lengths.HdrLen = area.Length();
    lengths.RecLen = recordLength;
    lengths.RecordCount = static_cast<std::int32_t>(copy[4] | copy[5] << 8 | copy[6] << 16 |
                                                    static_cast<std::uint32_t>(copy[7]) << 24);
    CompleteHeaderCopy(copy, lengths);
    if (!out.writeAt(0, area.Bytes.data(), area.Bytes.size())) return 0;
    return area.Length();
}

std::int32_t RepairHeaders::BuildRepairedHeader(ByteStream& out) {
    HeaderSource source;
    if (!ReadHeaderSource(source)) return 0;
    const HeaderAreaBytes area =
        RepairedHeaderArea(source, CleanedNames(), RepairedSupplementary(), LayoutOptions());
    return WriteHeaderArea(out, area, RepairedRecordLength(), repairedCopy_);
}

std::int32_t RepairHeaders::BuildRejectHeader(ByteStream& out) {
    HeaderSource source;
    if (!ReadHeaderSource(source)) return 0;
    const HeaderAreaBytes area = RejectHeaderArea(source, RejectSupplementary(), e_.S.writeStandardHeader);
    return WriteHeaderArea(out, area, RejectRecordLength(), rejectCopy_);
}

bool RepairHeaders::FinishRepairedHeader(ByteStream& file, std::int32_t recordCount,
                                         std::int32_t headerLength, std::int32_t recordLength) {
    return FinishHeader(file, repairedCopy_, recordCount, headerLength, recordLength);
}

bool RepairHeaders::FinishRejectHeader(ByteStream& file, std::int32_t recordCount, std::int32_t headerLength,
                                       std::int32_t recordLength) {
    return FinishHeader(file, rejectCopy_, recordCount, headerLength, recordLength);
}

bool RepairHeaders::FinishHeader(ByteStream& file, std::uint8_t* headerCopy, std::int32_t recordCount,
                                 std::int32_t headerLength, std::int32_t recordLength) const {
    const DateTime today = LocalNow();
    HeaderCompletion c;
    c.clearIndexFlag = e_.S.clearIndexFlag;
    c.RecordCount = recordCount;
    c.headerDateToday = e_.S.headerDateToday;
    c.Year = today.date.year;
    c.Month = today.date.month;
    c.Day = today.date.day;
    c.HdrLen = headerLength;
    c.RecLen = recordLength;
    CompleteHeaderCopy(headerCopy, c);
    return file.writeAt(0, headerCopy, HeaderSize);
}

}  // namespace tabrelo
