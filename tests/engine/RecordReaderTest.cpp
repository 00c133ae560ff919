// The record reader: records served from one cached block, the padding of short records on every
// read, and hostile shapes (records longer than a block, cut-off files, failing reads).
//
// These tests give the reader its layout directly (header length, RecLenUsed, field table), so they
// exercise the reader alone, whatever the header check would make of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFixture.h"

namespace tabrelo {
namespace {

using data_test::EngineInTempDir;

struct FieldShape {
    char type;
    std::int32_t length;
    std::int32_t decimals = 0;
};

// The field table of `fields`, positions from 2 on, and the reader's lengths and paddings.
void UseLayout(TCmpDbfG& e, std::int32_t headerLength, std::int32_t recLenUsed,
               const std::vector<FieldShape>& fields, const std::string& padBeforeLast = "",
               const std::string& padAfterRec = "") {
    e.Fields.clear();
    std::int32_t position = 2;
    for (const FieldShape& f : fields) {
        TFldEntry entry;
        entry.Name = "F" + std::to_string(e.Fields.size() + 1);
        entry.Type = f.type;
        entry.Length = f.length;
        entry.Decimals = f.decimals;
        entry.Position = position;
        position += f.length;
        e.Fields.push_back(entry);
    }
    e.Hdr.HdrLen = headerLength;
    e.Hdr.RecLenUsed = recLenUsed;
    e.Hdr.PadBeforeLast = padBeforeLast;
    e.Hdr.PadAfterRec = padAfterRec;
}

std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Record k of the test tables: a 10-byte name and a 3-byte number that both carry k.
std::string ShortRecord(int k) {
    const std::string digits = std::to_string(k % 1000);
    return " " + Padded("R" + std::to_string(k), 10) + std::string(3 - digits.size(), ' ') + digits;
}

constexpr int kHeaderLength = 32 * 2 + 33;

std::string TableOfShortRecords(int count) {
    std::string bytes(kHeaderLength, '\0');
    for (int k = 1; k <= count; ++k) bytes += ShortRecord(k);
    return bytes + "\x1A";
}

// Records of 14 bytes described by fields of 15 (C 10 + N 5): the numeric last field is one or two
// bytes short and gets the blank prefix on every read, also for a record that starts a new block.
TEST(RecordReader, PadsTheLastFieldOfEveryRecordAcrossBlocks) {
    EngineInTempDir t;
    const int count = 12000;  // 4683 records of 14 bytes fill a block: three block changes
    ASSERT_TRUE(t.open(TableOfShortRecords(count)));
    UseLayout(t.engine, kHeaderLength, 14, {{'C', 10}, {'N', 5}}, "  ");

    for (int k = 1; k <= count; ++k) {
        const std::string record = ShortRecord(k);
        t.engine.ReadField(1, k);
        ASSERT_EQ(t.engine.CurRecord(), record) << k;
        ASSERT_EQ(t.engine.CurValue(), record.substr(1, 10)) << k;
        t.engine.ReadField(2, k);
        ASSERT_EQ(t.engine.CurValue(), "  " + record.substr(11, 3)) << k;
        ASSERT_EQ(t.engine.ReadStatus(), TCmpDbfG::TReadStatus::Whole) << k;
    }
    const int blocks = (count * 14 + RecordBlockSize - 1) / RecordBlockSize;
    EXPECT_LE(t.opener.reads, blocks + 1) << "one read per block, not per record";
}

// A block asks for no more than the file held when it was opened (the last one for exactly the
// rest, so the read needs no second look for the end); records written since are still read, as a
// record past the block starts a block of its own.
TEST(RecordReader, BlocksAskForWhatTheFileHoldsAndAGrownFileIsReadToItsNewEnd) {
    EngineInTempDir t;
    const int count = 5000;  // a block holds 4683 records of 14 bytes: 317 in the second
    std::string bytes = TableOfShortRecords(count);
    bytes.pop_back();  // no end-of-file byte, so that records can be added
    ASSERT_TRUE(t.open(bytes));
    UseLayout(t.engine, kHeaderLength, 14, {{'C', 10}, {'N', 3}});
    for (int k = 1; k <= count; ++k) {
        t.engine.ReadField(1, k);
        ASSERT_EQ(t.engine.CurRecord(), ShortRecord(k)) << k;
    }
    EXPECT_EQ(t.opener.asked, (std::vector<std::size_t>{RecordBlockSize, 317 * 14}));

    for (int k = count + 1; k <= count + 20; ++k) bytes += ShortRecord(k);
    t.dir.write("T.DBF", bytes);
    for (int k : {count + 1, count + 20}) {
        t.engine.ReadField(1, k);
        EXPECT_EQ(t.engine.ReadStatus(), TCmpDbfG::TReadStatus::Whole) << k;
        EXPECT_EQ(t.engine.CurRecord(), ShortRecord(k)) << k;
    }
}

TEST(RecordReader, AppendsThePaddingAfterTheRecord) {
    EngineInTempDir t;
    ASSERT_TRUE(t.open(TableOfShortRecords(3)));
    // N(5,2) described, three bytes present: the missing decimals arrive as "00".
    UseLayout(t.engine, kHeaderLength, 14, {{'C', 10}, {'N', 5, 2}}, "", "00");
    t.engine.ReadField(2, 2);
    EXPECT_EQ(t.engine.CurRecord(), ShortRecord(2) + "00");
    EXPECT_EQ(t.engine.CurValue(), ShortRecord(2).substr(11, 3) + "00");
}

TEST(RecordReader, FirstByteTextAndDeletedFlag) {
    EngineInTempDir t;
    std::string bytes(kHeaderLength, '\0');
    for (const char flag : {' ', '*', '?', '\0'}) bytes += std::string(1, flag) + "abcdefghij";
    ASSERT_TRUE(t.open(bytes));
    UseLayout(t.engine, kHeaderLength, 11, {{'C', 10}});
    struct Case {
        int record;
        std::string firstByte;
        bool deleted;
    };
    for (const Case& c : {Case{1, " ", false}, Case{2, "*", true}, Case{3, "?", false},
                          Case{4, std::string(1, '\0'), false}}) {
        t.engine.ReadField(1, c.record);
        EXPECT_EQ(t.engine.FirstByteText(), c.firstByte) << c.record;
        EXPECT_EQ(t.engine.RecDeleted(), c.deleted) << c.record;
        EXPECT_EQ(t.engine.CurValue(), "abcdefghij") << c.record;
    }
}

// Records at and beyond the block size: the block grows to hold one whole record.
TEST(RecordReader, ServesRecordsLongerThanABlock) {
    for (const std::int32_t recLen : {65535, RecordBlockSize + 4000}) {
        EngineInTempDir t;
        std::string bytes(kHeaderLength, '\0');
        for (char c : {'a', 'b', 'c'})
            bytes += " " + std::string(static_cast<std::size_t>(recLen) - 2, c) + "|";
        ASSERT_TRUE(t.open(bytes));
        UseLayout(t.engine, kHeaderLength, recLen, {{'C', recLen - 2}, {'C', 1}});
        for (int k : {3, 1, 2}) {
            t.engine.ReadField(1, k);
            ASSERT_EQ(t.engine.ReadStatus(), TCmpDbfG::TReadStatus::Whole) << recLen << " record " << k;
            EXPECT_EQ(t.engine.CurValue(),
                      std::string(static_cast<std::size_t>(recLen) - 2, static_cast<char>('a' + k - 1)));
            t.engine.ReadField(2, k);
            EXPECT_EQ(t.engine.CurValue(), "|");
        }
    }
}

// A last record half present, a header count far beyond the data, a record length of 1: the
// reader hands out what exists and says the record is not whole.
TEST(RecordReader, RecordsCutShortByTheEndOfTheFile) {
    EngineInTempDir t;
    const std::string bytes =
        TableOfShortRecords(2).substr(0, kHeaderLength + 14 * 2) + ShortRecord(3).substr(0, 6);
    ASSERT_TRUE(t.open(bytes));
    UseLayout(t.engine, kHeaderLength, 14, {{'C', 10}, {'N', 3}}, "", "");

    t.engine.ReadField(2, 2);
    EXPECT_EQ(t.engine.ReadStatus(), TCmpDbfG::TReadStatus::Whole);

    t.engine.ReadField(1, 3);
    EXPECT_EQ(t.engine.ReadStatus(), TCmpDbfG::TReadStatus::Partial);
    EXPECT_EQ(t.engine.CurRecord(), ShortRecord(3).substr(0, 6));
    EXPECT_EQ(t.engine.CurValue(), ShortRecord(3).substr(1, 5));
    t.engine.ReadField(2, 3);
    EXPECT_EQ(t.engine.CurValue(), "");

    t.engine.ReadField(1, 2000000000);
    EXPECT_EQ(t.engine.ReadStatus(), TCmpDbfG::TReadStatus::Partial);
    EXPECT_EQ(t.engine.CurRecord(), "");
    EXPECT_EQ(t.engine.FirstByteText(), "");
    EXPECT_EQ(t.engine.CurValue(), "");

    t.engine.ClearFileState();
    UseLayout(t.engine, kHeaderLength, 1, {{'C', 10}});
    t.engine.ReadField(1, 5);
    EXPECT_EQ(t.engine.CurRecord(), ShortRecord(1).substr(4, 1));
    EXPECT_EQ(t.engine.CurValue(), "");
}

// The block read under one layout is never served under the next: clearing the file state
// forgets it, so record 1 of a header one record longer is the file's second record.
TEST(RecordReader, ClearedFileStateForgetsTheBlock) {
    EngineInTempDir t;
    ASSERT_TRUE(t.open(TableOfShortRecords(3)));
    UseLayout(t.engine, kHeaderLength, 14, {{'C', 10}, {'N', 3}});
    t.engine.ReadField(1, 1);
    ASSERT_EQ(t.engine.CurRecord(), ShortRecord(1));
    t.engine.ClearFileState();
    UseLayout(t.engine, kHeaderLength + 14, 14, {{'C', 10}, {'N', 3}});
    t.engine.ReadField(1, 1);
    EXPECT_EQ(t.engine.CurRecord(), ShortRecord(2));
}

TEST(RecordReader, AFailingReadGivesAnEmptyRecordAndIsTriedAgain) {
    EngineInTempDir t;
    ASSERT_TRUE(t.open(TableOfShortRecords(3)));
    UseLayout(t.engine, kHeaderLength, 14, {{'C', 10}, {'N', 3}});
    t.opener.failFrom = t.opener.reads + 1;
    t.engine.ReadField(1, 1);
    EXPECT_EQ(t.engine.ReadStatus(), TCmpDbfG::TReadStatus::Failed);
    EXPECT_EQ(t.engine.CurRecord(), "");
    EXPECT_EQ(t.engine.CurValue(), "");

    t.opener.failFrom = 0;
    t.engine.ReadField(1, 1);
    EXPECT_EQ(t.engine.ReadStatus(), TCmpDbfG::TReadStatus::Whole);
    EXPECT_EQ(t.engine.CurRecord(), ShortRecord(1));
}

TEST(RecordReader, ANewlyOpenedFileIsNeverServedFromTheOldBlock) {
    EngineInTempDir t;
    ASSERT_TRUE(t.open(TableOfShortRecords(3), "A.DBF"));
    UseLayout(t.engine, kHeaderLength, 14, {{'C', 10}, {'N', 3}});
    t.engine.ReadField(1, 1);
    t.engine.CloseDbf();

    std::string other = TableOfShortRecords(3);
    other[kHeaderLength + 1] = 'X';
    ASSERT_TRUE(t.open(other, "B.DBF"));
    UseLayout(t.engine, kHeaderLength, 14, {{'C', 10}, {'N', 3}});
    t.engine.ReadField(1, 1);
    EXPECT_EQ(t.engine.CurValue(), "X1        ");
}

}  // namespace
}  // namespace tabrelo
