// The byte builder that many tests make their tables with: its default tables must follow the
// layout exactly, and each override must change only what it names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/DbfBuilder.h"

namespace tabrelo {
namespace {

// These read little-endian values from the built bytes. The cast to unsigned char keeps bytes
// above 0x7F from turning negative, and at() throws past the end of the string.
unsigned Byte(const std::string& s, std::size_t at) { return static_cast<unsigned char>(s.at(at)); }
unsigned Word(const std::string& s, std::size_t at) { return Byte(s, at) + 256u * Byte(s, at + 1); }
std::uint32_t Dword(const std::string& s, std::size_t at) { return Word(s, at) + 65536u * Word(s, at + 2); }

TEST(DbfBuilder, DefaultTableFollowsTheLayout) {
    const std::string file = DbfBuilder()
                                 .field("NAME", 'C', 10)
                                 .field("AMT", 'N', 8, 2)
                                 .record({"Smith", "12.50"})
                                 .deletedRecord({"Jones", "-1"})
                                 .build();
    // 32 header bytes plus 32 per descriptor plus the 0x0D terminator: with 2 fields, 32·2 + 33 =
    // 97. Each record is a flag byte and the field lengths: 1 + 10 + 8 = 19.
    const std::size_t n = 2, headerLength = 32 * n + 33, recordLength = 1 + 10 + 8;
    EXPECT_EQ(Dword(file, 4), 2u);
    EXPECT_EQ(Word(file, 8), headerLength);
    EXPECT_EQ(Word(file, 10), recordLength);
    EXPECT_EQ(Byte(file, 32 * (n + 1)), 0x0Du);
    // The file is 97 + 2·19 + 1 bytes, the last one being the 0x1A end mark.
    EXPECT_EQ(file.size(), headerLength + 2 * recordLength + 1);
    EXPECT_EQ(Byte(file, file.size() - 1), 0x1Au);
    // Descriptor 2: name padded with 0x00, type, length, decimals.
    EXPECT_EQ(file.substr(64, 11), std::string("AMT\0\0\0\0\0\0\0\0", 11));
    // Within a descriptor, the type sits at offset 11, the length at 16 and the decimals at 17.
    EXPECT_EQ(file[64 + 11], 'N');
    EXPECT_EQ(Byte(file, 64 + 16), 8u);
    EXPECT_EQ(Byte(file, 64 + 17), 2u);
    // Records: flag, character values left-aligned, numbers right-aligned.
    EXPECT_EQ(file.substr(headerLength, recordLength), " Smith        12.50");
    EXPECT_EQ(file.substr(headerLength + recordLength, recordLength), "*Jones           -1");
}

TEST(DbfBuilder, VisualFoxProVersionAddsTheBacklinkArea) {
    const std::string file = DbfBuilder().version(0x30).field("A", 'C', 1).record({"x"}).build();
    // The header of this layout is 32 + 32 + 1 = 65 bytes followed by 263 zero bytes, 328 in all,
    // which is 32·1 + 296.
    EXPECT_EQ(Word(file, 8), 32u * 1 + 296);
    EXPECT_EQ(file.substr(65, 263), std::string(263, '\0'));
    // The first record starts right at the header length with its blank flag.
    EXPECT_EQ(file[Word(file, 8)], ' ');
}

TEST(DbfBuilder, LongCharacterFieldKeepsItsHighByteInTheDecimalsByte) {
    const DbfBuilder builder = DbfBuilder().field("TEXT", 'C', 272).record({"abc"});
    const std::string file = builder.build();
    // 272 is 0x0110. The low byte goes to the length byte and the high byte 0x01 to the decimals
    // byte. The record length is 272 + 1 for the flag.
    EXPECT_EQ(Byte(file, 32 + 16), 0x10u);
    EXPECT_EQ(Byte(file, 32 + 17), 0x01u);
    EXPECT_EQ(Word(file, 10), 273u);
    EXPECT_EQ(builder.fieldLength(0), 272u);
}

TEST(DbfBuilder, OverridesChangeOnlyWhatTheyName) {
    const DbfBuilder sound = DbfBuilder().field("A", 'C', 3).record({"abc"});
    const std::string base = sound.build();
    DbfBuilder count = sound, header = sound, length = sound;
    count.recordCount(0xFFFFFFFFu);
    header.headerLength(7);
    length.recordLength(0);
    // Each override rewrites a header value in place and adds or removes no bytes.
    for (const DbfBuilder& b : {count, header, length}) EXPECT_EQ(b.build().size(), base.size());
    EXPECT_EQ(Dword(count.build(), 4), 0xFFFFFFFFu);
    EXPECT_EQ(Word(header.build(), 8), 7u);
    EXPECT_EQ(Word(length.build(), 10), 0u);
    // Everything from byte 8 on equals the base, so the count override touches nothing after its
    // own 4 bytes.
    EXPECT_EQ(count.build().substr(8), base.substr(8));

    DbfBuilder noEnd = sound, noTerminator = sound;
    noEnd.noEndOfFile();
    noTerminator.noTerminator();
    // noEndOfFile drops only the final 0x1A byte.
    EXPECT_EQ(noEnd.build(), base.substr(0, base.size() - 1));
    EXPECT_EQ(noTerminator.build().size(), base.size() - 1);
    // noTerminator drops the 0x0D byte, and the default header length shrinks with it from 65 to
    // 64.
    EXPECT_EQ(Word(noTerminator.build(), 8), Word(base, 8) - 1)
        << "the default header length follows the tail";
}

TEST(DbfBuilder, RawBytesAndDamageReachTheFileUnchanged) {
    // rawField and rawRecord write their bytes as given: a name with a zero byte, type 0x00,
    // length 0xFF and a '?' flag. patch then overwrites byte 0.
    const std::string file = DbfBuilder()
                                 .rawField(std::string("AB\0X", 4), 0x00, 0xFF, 0xFF)
                                 .rawRecord(std::string("?\x01\x02", 3))
                                 .patch(0, "\x8B")
                                 .build();
    EXPECT_EQ(file.substr(32, 4), std::string("AB\0X", 4));
    EXPECT_EQ(Byte(file, 32 + 11), 0u);
    EXPECT_EQ(Byte(file, 32 + 16), 0xFFu);
    EXPECT_EQ(Byte(file, 0), 0x8Bu);
    EXPECT_EQ(file.substr(Word(file, 8), 3), std::string("?\x01\x02", 3));
    EXPECT_EQ(DbfBuilder().field("A", 'C', 1).truncateTo(40).build().size(), 40u);
    // Two values for a table of one field is refused when the record is added.
    EXPECT_THROW(DbfBuilder().field("A", 'C', 1).record({"a", "b"}), std::invalid_argument);
}

}  // namespace
}  // namespace tabrelo
