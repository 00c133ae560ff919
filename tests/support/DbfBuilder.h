#pragma once

// Byte builder for table files in tests.
//
//   std::string file = DbfBuilder()
//                          .field("NAME", 'C', 10)
//                          .field("AMT", 'N', 8, 2)
//                          .record({"Smith", "12.50"})
//                          .build();
//
// By default every length, count and marker is consistent with the fields and records given:
//
//   | Part of file        | Default                                                     |
//   |---------------------|-------------------------------------------------------------|
//   | version byte        | 0x03                                                        |
//   | date (YY MM DD)     | 124 1 15                                                    |
//   | record count        | number of records added                                     |
//   | header length       | 32 x n + 33, + 263 with the backlink area, + extra padding  |
//   | record length       | sum of the field lengths + 1                                |
//   | flags, language     | 0x00, 0x00                                                  |
//   | terminator          | 0x0D                                                        |
//   | backlink area       | 263 zero bytes when the version byte is 0x30, 0x31 or 0x32  |
//   | end-of-file byte    | 0x1A                                                        |
//
// Every one of them can be overridden to any value, absurd ones included, to make a damaged table.
// Overriding a header value changes only the bytes of the header: the file still holds what was
// added (use headerPadding(), patch() or truncateTo() to change the file's real shape).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabrelo {

class DbfBuilder {
public:
    // --- header bytes -------------------------------------------------------------------------
    DbfBuilder& version(std::uint8_t value);
    DbfBuilder& date(std::uint8_t yy, std::uint8_t mm, std::uint8_t dd);
    DbfBuilder& recordCount(std::uint32_t value);                    // bytes 4-7, raw
    DbfBuilder& headerLength(std::uint16_t value);                   // bytes 8-9, raw
    DbfBuilder& recordLength(std::uint16_t value);                   // bytes 10-11, raw
    DbfBuilder& flags(std::uint8_t value);                           // byte 28
    DbfBuilder& languageDriver(std::uint8_t value);                  // byte 29
    DbfBuilder& headerByte(std::size_t offset, std::uint8_t value);  // any of the 32 bytes, set last

    // --- field descriptors --------------------------------------------------------------------
    // A descriptor from a name (its bytes copied raw, at most 11, padded with 0x00), a type byte,
    // a length and a decimal count. A character field longer than 255 gets the high byte of its
    // length in the decimals byte, as the layout has it; otherwise the bytes are taken as given.
    DbfBuilder& field(std::string_view name, char type, unsigned length, unsigned decimals = 0);
    // A descriptor given byte by byte: lengthByte goes to offset 16, decimalsByte to offset 17.
    DbfBuilder& rawField(std::string_view nameBytes, std::uint8_t typeByte, std::uint8_t lengthByte,
                         std::uint8_t decimalsByte);
    // A whole 32-byte descriptor (shorter input is padded with 0x00, longer is cut).
    DbfBuilder& descriptorBytes(std::string_view bytes);

    // --- header tail --------------------------------------------------------------------------
    DbfBuilder& terminator(std::uint8_t value);
    DbfBuilder& noTerminator();
    DbfBuilder& backlink(bool present);  // overrides the choice made from the version byte
    DbfBuilder& headerPadding(std::size_t extraBytes, char fill = '\0');  // bytes after the tail

    // --- records ------------------------------------------------------------------------------
    // A live record from field values: each value is cut or padded with spaces to its field's
    // length (numeric N and F values right-aligned, all others left-aligned); missing trailing
    // values become blanks. More values than fields is a mistake in the test and throws.
    DbfBuilder& record(std::initializer_list<std::string_view> values);
    DbfBuilder& record(const std::vector<std::string>& values);
    DbfBuilder& deletedRecord(std::initializer_list<std::string_view> values);
    DbfBuilder& recordWithFlag(char deletionFlag, std::initializer_list<std::string_view> values);
    // A record given as its exact bytes, deletion flag included; not padded or cut.
    DbfBuilder& rawRecord(std::string_view bytes);

    // --- end of file --------------------------------------------------------------------------
    DbfBuilder& endOfFile(std::uint8_t value);
    DbfBuilder& noEndOfFile();
    DbfBuilder& trailingBytes(std::string_view bytes);  // appended after the end-of-file byte

    // --- damage applied to the finished bytes -------------------------------------------------
    DbfBuilder& patch(std::size_t offset, std::string_view bytes);  // grows the file if needed
    DbfBuilder& truncateTo(std::size_t size);

    // --- results ------------------------------------------------------------------------------
    std::string build() const;
    std::string bytes() const { return build(); }
    void writeTo(const std::filesystem::path& path) const;  // throws std::runtime_error on failure

    // Values the builder computes (what a sound file of these fields would hold).
    std::size_t fieldCount() const { return descriptors_.size(); }
    unsigned fieldLength(std::size_t index) const;  // 0-based
    std::uint16_t computedHeaderLength() const;
    std::uint16_t computedRecordLength() const;
    std::size_t recordsAdded() const { return records_.size(); }

    // A record's bytes from values, as record() builds it (deletion flag first).
    std::string makeRecord(char deletionFlag, const std::vector<std::string_view>& values) const;

private:
    struct Patch {
        std::size_t offset;
        std::string bytes;
    };

    std::string headerBytes() const;
    bool hasBacklink() const;

    std::uint8_t version_ = 0x03;
    std::uint8_t yy_ = 124, mm_ = 1, dd_ = 15;
    std::optional<std::uint32_t> recordCount_;
    std::optional<std::uint16_t> headerLength_;
    std::optional<std::uint16_t> recordLength_;
    std::uint8_t flags_ = 0;
    std::uint8_t languageDriver_ = 0;
    std::vector<std::pair<std::size_t, std::uint8_t>> headerBytePatches_;
    std::vector<std::string> descriptors_;  // 32 bytes each
    std::optional<std::uint8_t> terminator_ = 0x0D;
    std::optional<bool> backlink_;
    std::string headerPadding_;
    std::vector<std::string> records_;
    std::optional<std::uint8_t> endOfFile_ = 0x1A;
    std::string trailing_;
    std::vector<Patch> patches_;
    std::optional<std::size_t> truncateTo_;
};

}  // namespace tabrelo
