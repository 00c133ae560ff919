/*
 * Reads and writes a dBASE table one record at a time through a ByteStream from the FileOpener it
 * was given. Open reads the header and field descriptors once, then loads record 0. First and Next
 * copy whole records into record_, where byte 0 is the deletion flag and each field follows at its
 * offset. FieldByName and SetFieldByName work on that buffer only. Nothing reaches the file until
 * Post writes the buffer back and, when appending, also writes the end marker and the new count.
 */
#include "commands/DbfDataSet.h"

#include <algorithm>
#include <cctype>

#include "platform/DateTime.h"

namespace tabrelo {

namespace {

constexpr std::int64_t HeaderSize = 32;
constexpr std::int64_t DescriptorSize = 32;
constexpr char DescriptorEnd = 0x0D;
constexpr char EndOfFile = 0x1A;

// Little-endian: the last byte is shifted in first, so the bytes 0x41 0x01 give 0x0141 = 321.
std::uint32_t Le(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// Writes the lowest byte first, the inverse of Le. Bits above 8 × bytes are dropped, so a value
// over 65535 written in 2 bytes wraps.
void PutLe(unsigned char* p, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Field lookup ignores case, so "name" finds NAME. The casts keep toupper's argument in the range
// of unsigned char.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

DbfDataSet::DbfDataSet(FileOpener& opener) : opener_(opener) {}

bool DbfDataSet::Create(const std::string& path, const std::vector<DbfFieldSpec>& fields,
                        FileOpener& opener) {
    if (fields.empty()) return false;
    // Starts at 1 for the deletion flag: fields of 10 and 8 bytes give a record length of 19.
    std::int64_t recordLength = 1;
    for (const auto& f : fields) {
        if (f.length < 1 || f.length > 254 || f.name.empty() || f.name.size() > 10) return false;
        recordLength += f.length;
    }
    // The header holds 32 bytes, then 32 bytes per field, then the 0x0D byte. Two fields give 97.
    // The buffer is one byte longer for the 0x1A that follows an empty table.
    const std::int64_t headerLength =
        HeaderSize + DescriptorSize * static_cast<std::int64_t>(fields.size()) + 1;
    std::string bytes(static_cast<std::size_t>(headerLength + 1), '\0');
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    const DateTime now = LocalNow();
    p[0] = 0x03;
    // Only the year's last two digits fit in the byte.
    p[1] = static_cast<unsigned char>(now.date.year % 100);
    p[2] = static_cast<unsigned char>(now.date.month);
    p[3] = static_cast<unsigned char>(now.date.day);
    PutLe(p + 8, static_cast<std::uint32_t>(headerLength), 2);
    PutLe(p + 10, static_cast<std::uint32_t>(recordLength), 2);
    std::size_t offset = HeaderSize;
    for (const auto& f : fields) {
        std::copy(f.name.begin(), f.name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        bytes[offset + 11] = f.type;
        p[offset + 16] = static_cast<unsigned char>(f.length);
        offset += DescriptorSize;
    }
    bytes[offset] = DescriptorEnd;
    bytes[offset + 1] = EndOfFile;
    auto stream = opener.open(path, OpenMode::CreateNew);
    return stream && stream->writeAt(0, bytes.data(), bytes.size()) && stream->flush();
}

bool DbfDataSet::Open(const std::string& path) {
    Close();
    stream_ = opener_.open(path, OpenMode::ReadWrite);
    // Closing again on failure leaves no stream and no partly read fields, so IsOpen is false.
    if (!stream_ || !ReadHeader()) {
        Close();
        return false;
    }
    First();
    return true;
}

bool DbfDataSet::Flush() { return stream_ != nullptr && stream_->flush(); }

void DbfDataSet::Close() {
    stream_.reset();
    fields_.clear();
    recordCount_ = recNo_ = 0;
    appending_ = false;
    record_.clear();
}

bool DbfDataSet::ReadHeader() {
    const std::int64_t size = stream_->size();
    unsigned char header[HeaderSize];
    if (size < HeaderSize || stream_->readAt(0, header, sizeof header) != HeaderSize) return false;
    headerLength_ = Le(header + 8, 2);
    recordLength_ = Le(header + 10, 2);
    // The header must hold at least the 0x0D byte and must lie within the file.
    if (headerLength_ < HeaderSize + 1 || headerLength_ > size || recordLength_ < 1) return false;

    std::string descriptors(static_cast<std::size_t>(headerLength_ - HeaderSize), '\0');
    if (stream_->readAt(HeaderSize, descriptors.data(), descriptors.size()) !=
        static_cast<std::int64_t>(descriptors.size()))
        return false;
    std::size_t offset = 0;
    // Stops at the 0x0D byte or when fewer than 32 bytes remain, so descriptors with no end byte
    // stop at the header's end.
    for (std::size_t at = 0; at + DescriptorSize <= descriptors.size() && descriptors[at] != DescriptorEnd;
         at += DescriptorSize) {
        Field field;
        const std::string raw = descriptors.substr(at, 11);
        // With no NUL, find gives npos and all 11 bytes are kept.
        field.name = raw.substr(0, raw.find('\0'));
        field.offset = offset;
        field.length = static_cast<unsigned char>(descriptors[at + 16]);
        offset += field.length;
        fields_.push_back(field);
    }
    // The fields plus the flag byte must fit in one record.
    if (fields_.empty() || static_cast<std::int64_t>(offset) + 1 > recordLength_) return false;
    // The header's count is capped by the whole records in the file. With a 97-byte header,
    // records of 19 bytes and a 200-byte file, (200 − 97) / 19 = 5, even if the header says 10.
    const std::int64_t inFile = (size - headerLength_) / recordLength_;
    recordCount_ = std::min<std::int64_t>(Le(header + 4, 4), inFile);
    return true;
}

bool DbfDataSet::LoadCurrent() {
    // The buffer is blanked before the range check, so past the end FieldByName gives blanks as
    // wide as the field.
    record_.assign(static_cast<std::size_t>(recordLength_), ' ');
    if (recNo_ >= recordCount_) return false;
    const std::int64_t at = headerLength_ + recNo_ * recordLength_;
    if (stream_->readAt(at, record_.data(), record_.size()) != recordLength_) {
        recNo_ = recordCount_;  // an unreadable record ends the table
        return false;
    }
    return true;
}

bool DbfDataSet::First() {
    appending_ = false;
    recNo_ = 0;
    return IsOpen() && LoadCurrent();
}

bool DbfDataSet::Next() {
    appending_ = false;
    // From the last record this moves to recordCount_, LoadCurrent fails and Eof becomes true. A
    // further call stays there.
    if (!IsOpen() || recNo_ >= recordCount_) return false;
    ++recNo_;
    return LoadCurrent();
}

void DbfDataSet::Edit() { appending_ = false; }

void DbfDataSet::Append() {
    if (!IsOpen()) return;
    appending_ = true;
    // The blank buffer also gives a blank flag byte, which marks the new record as not deleted.
    recNo_ = recordCount_;
    record_.assign(static_cast<std::size_t>(recordLength_), ' ');
}

bool DbfDataSet::Post() {
    if (!IsOpen() || (!appending_ && recNo_ >= recordCount_)) return false;
    // The hook runs on the buffer before it is written, so fields it sets are stored too.
    if (BeforePost) BeforePost(*this);
    const std::int64_t at = headerLength_ + recNo_ * recordLength_;
    if (!stream_->writeAt(at, record_.data(), record_.size())) return false;
    if (appending_) {
        const char eof = EndOfFile;
        unsigned char count[4];
        // recordCount_ grows only after the record, the 0x1A byte and the count at offset 4 are
        // all written. A failed write keeps the old count and leaves appending on.
        PutLe(count, static_cast<std::uint32_t>(recordCount_ + 1), 4);
        if (!stream_->writeAt(at + recordLength_, &eof, 1) || !stream_->writeAt(4, count, sizeof count))
            return false;
        ++recordCount_;
        appending_ = false;
    }
    return true;
}

const DbfDataSet::Field* DbfDataSet::FindField(const std::string& name) const {
    for (const auto& f : fields_)
        if (SameName(f.name, name)) return &f;
    return nullptr;
}

bool DbfDataSet::HasField(const std::string& name) const { return FindField(name) != nullptr; }

std::size_t DbfDataSet::FieldWidth(const std::string& name) const {
    const Field* f = FindField(name);
    return f == nullptr ? 0 : f->length;
}

std::string DbfDataSet::FieldByName(const std::string& name) const {
    const Field* f = FindField(name);
    // The 1 skips the deletion flag.
    if (f == nullptr || record_.size() < 1 + f->offset + f->length) return {};
    return record_.substr(1 + f->offset, f->length);
}

bool DbfDataSet::SetFieldByName(const std::string& name, const std::string& value) {
    const Field* f = FindField(name);
    if (f == nullptr || record_.size() < 1 + f->offset + f->length) return false;
    // Cut, then padded: "AB" into a 4-byte field gives "AB  ", and "ABCDEF" gives "ABCD".
    std::string cell = value.substr(0, f->length);
    cell.resize(f->length, ' ');
    record_.replace(1 + f->offset, f->length, cell);
    return true;
}

}  // namespace tabrelo
