// The record reader: records served from one cached block, the padding of short records on every
// read, and hostile shapes (records longer than a block, cut-off files, failing reads).
//
// These tests give the reader its layout directly (header length, RecLenUsed, field table), so they
// exercise the reader alone, whatever the header check would make of the file. The last two ask the
// engine's own reader: its file state and its files decide which block may still be served.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "engine/RecordReader.h"
#include "support/EngineTestAccess.h"

namespace tabrelo {
namespace {

using data_test::CountingOpener;
using data_test::EngineInTempDir;
using RecordReadStatus = RecordReader::RecordReadStatus;

struct FieldShape {
    char type;
    std::int32_t length;
    std::int32_t decimals = 0;
};

// The field table of `fields`, positions from 2 on, and the reader's lengths and paddings.
void UseLayout(HeaderState& hdr, std::vector<FieldEntry>& table, std::int32_t headerLength,
               std::int32_t recLenUsed, const std::vector<FieldShape>& fields,
               const std::string& padBeforeLast = "", const std::string& padAfterRec = "") {
    table.clear();
    std::int32_t position = 2;
    for (const FieldShape& f : fields) {
        FieldEntry entry;
        entry.Name = "F" + std::to_string(table.size() + 1);
        entry.Type = f.type;
        entry.Length = f.length;
        entry.Decimals = f.decimals;
        entry.Position = position;
        position += f.length;
        table.push_back(entry);
    }
    hdr.HdrLen = headerLength;
    hdr.RecLenUsed = recLenUsed;
    hdr.PadBeforeLast = padBeforeLast;
    hdr.PadAfterRec = padAfterRec;
}

void UseLayout(Engine& e, std::int32_t headerLength, std::int32_t recLenUsed,
               const std::vector<FieldShape>& fields) {
    UseLayout(EngineTestAccess::Hdr(e), EngineTestAccess::Fields(e), headerLength, recLenUsed, fields);
}

// A reader of its own over a table file in a temporary folder, read through a counting opener.
struct ReaderOfFile {
    TempDir dir;
    CountingOpener opener;
    HeaderState hdr;
    std::vector<FieldEntry> fields;
    std::unique_ptr<ByteStream> input;
    RecordReader reader{hdr, fields, input};

    explicit ReaderOfFile(const std::string& bytes) {
        dir.write("T.DBF", bytes);
        input = opener.open(dir.file("T.DBF"), OpenMode::ReadShared);
    }
    void layout(std::int32_t headerLength, std::int32_t recLenUsed, const std::vector<FieldShape>& shapes,
                const std::string& padBeforeLast = "", const std::string& padAfterRec = "") {
        UseLayout(hdr, fields, headerLength, recLenUsed, shapes, padBeforeLast, padAfterRec);
    }
};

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
    const int count = 12000;  // 4683 records of 14 bytes fill a block: three block changes
    ReaderOfFile t(TableOfShortRecords(count));
    ASSERT_NE(t.input, nullptr);
    t.layout(kHeaderLength, 14, {{'C', 10}, {'N', 5}}, "  ");

    for (int k = 1; k <= count; ++k) {
        const std::string record = ShortRecord(k);
        t.reader.ReadField(1, k);
        ASSERT_EQ(t.reader.CurRecord(), record) << k;
        ASSERT_EQ(t.reader.CurValue(), record.substr(1, 10)) << k;
        t.reader.ReadField(2, k);
        ASSERT_EQ(t.reader.CurValue(), "  " + record.substr(11, 3)) << k;
        ASSERT_EQ(t.reader.ReadStatus(), RecordReadStatus::Whole) << k;
    }
    const int blocks = (count * 14 + RecordBlockSize - 1) / RecordBlockSize;
    EXPECT_LE(t.opener.reads, blocks + 1) << "one read per block, not per record";
}

// A block asks for no more than the file held at the header check (the last one for exactly the
// rest, so the read needs no second look for the end); records written since are still read, as a
// record past the block starts a block of its own. Without a size every block asks for its whole.
TEST(RecordReader, BlocksAskForWhatTheFileHoldsAndAGrownFileIsReadToItsNewEnd) {
    const int count = 5000;  // a block holds 4683 records of 14 bytes: 317 in the second
    std::string bytes = TableOfShortRecords(count);
    bytes.pop_back();  // no end-of-file byte, so that records can be added
    for (const bool sizeKnown : {true, false}) {
        SCOPED_TRACE(sizeKnown);
        ReaderOfFile t(bytes);
        ASSERT_NE(t.input, nullptr);
        t.layout(kHeaderLength, 14, {{'C', 10}, {'N', 3}});
        t.hdr.FileSize = sizeKnown ? static_cast<std::int32_t>(bytes.size()) : -1;
        for (int k = 1; k <= count; ++k) {
            t.reader.ReadField(1, k);
            ASSERT_EQ(t.reader.CurRecord(), ShortRecord(k)) << k;
        }
        EXPECT_EQ(t.opener.asked, (std::vector<std::size_t>{
                                      RecordBlockSize, sizeKnown ? std::size_t{317 * 14} : RecordBlockSize}));

        std::string grown = bytes;
        for (int k = count + 1; k <= count + 20; ++k) grown += ShortRecord(k);
        t.dir.write("T.DBF", grown);
        for (int k : {count + 1, count + 20}) {
            t.reader.ReadField(1, k);
            EXPECT_EQ(t.reader.ReadStatus(), RecordReadStatus::Whole) << k;
            EXPECT_EQ(t.reader.CurRecord(), ShortRecord(k)) << k;
        }
    }
}

TEST(RecordReader, AppendsThePaddingAfterTheRecord) {
    ReaderOfFile t(TableOfShortRecords(3));
    ASSERT_NE(t.input, nullptr);
    // N(5,2) described, three bytes present: the missing decimals arrive as "00".
    t.layout(kHeaderLength, 14, {{'C', 10}, {'N', 5, 2}}, "", "00");
    t.reader.ReadField(2, 2);
    EXPECT_EQ(t.reader.CurRecord(), ShortRecord(2) + "00");
    EXPECT_EQ(t.reader.CurValue(), ShortRecord(2).substr(11, 3) + "00");
}

TEST(RecordReader, FirstByteTextAndDeletedFlag) {
    std::string bytes(kHeaderLength, '\0');
    for (const char flag : {' ', '*', '?', '\0'}) bytes += std::string(1, flag) + "abcdefghij";
    ReaderOfFile t(bytes);
    ASSERT_NE(t.input, nullptr);
    t.layout(kHeaderLength, 11, {{'C', 10}});
    struct Case {
        int record;
        std::string firstByte;
        bool deleted;
    };
    for (const Case& c : {Case{1, " ", false}, Case{2, "*", true}, Case{3, "?", false},
                          Case{4, std::string(1, '\0'), false}}) {
        t.reader.ReadField(1, c.record);
        EXPECT_EQ(t.reader.FirstByteText(), c.firstByte) << c.record;
        EXPECT_EQ(t.reader.RecDeleted(), c.deleted) << c.record;
        EXPECT_EQ(t.reader.CurValue(), "abcdefghij") << c.record;
    }
}

// Records at and beyond the block size: the block grows to hold one whole record.
TEST(RecordReader, ServesRecordsLongerThanABlock) {
    for (const std::int32_t recLen : {65535, RecordBlockSize + 4000}) {
        std::string bytes(kHeaderLength, '\0');
        for (char c : {'a', 'b', 'c'})
            bytes += " " + std::string(static_cast<std::size_t>(recLen) - 2, c) + "|";
        ReaderOfFile t(bytes);
        ASSERT_NE(t.input, nullptr);
        t.layout(kHeaderLength, recLen, {{'C', recLen - 2}, {'C', 1}});
        for (int k : {3, 1, 2}) {
            t.reader.ReadField(1, k);
            ASSERT_EQ(t.reader.ReadStatus(), RecordReadStatus::Whole) << recLen << " record " << k;
            EXPECT_EQ(t.reader.CurValue(),
                      std::string(static_cast<std::size_t>(recLen) - 2, static_cast<char>('a' + k - 1)));
            t.reader.ReadField(2, k);
            EXPECT_EQ(t.reader.CurValue(), "|");
        }
    }
}

// A last record half present, a header count far beyond the data, a record length of 1: the
// reader hands out what exists and says the record is not whole.
TEST(RecordReader, RecordsCutShortByTheEndOfTheFile) {
    ReaderOfFile t(TableOfShortRecords(2).substr(0, kHeaderLength + 14 * 2) + ShortRecord(3).substr(0, 6));
    ASSERT_NE(t.input, nullptr);
    t.layout(kHeaderLength, 14, {{'C', 10}, {'N', 3}}, "", "");

    t.reader.ReadField(2, 2);
    EXPECT_EQ(t.reader.ReadStatus(), RecordReadStatus::Whole);

    t.reader.ReadField(1, 3);
    EXPECT_EQ(t.reader.ReadStatus(), RecordReadStatus::Partial);
    EXPECT_EQ(t.reader.CurRecord(), ShortRecord(3).substr(0, 6));
    EXPECT_EQ(t.reader.CurValue(), ShortRecord(3).substr(1, 5));
    t.reader.ReadField(2, 3);
    EXPECT_EQ(t.reader.CurValue(), "");

    t.reader.ReadField(1, 2000000000);
    EXPECT_EQ(t.reader.ReadStatus(), RecordReadStatus::Partial);
    EXPECT_EQ(t.reader.CurRecord(), "");
    EXPECT_EQ(t.reader.FirstByteText(), "");
    EXPECT_EQ(t.reader.CurValue(), "");

    t.reader.Forget();
    t.layout(kHeaderLength, 1, {{'C', 10}});
    t.reader.ReadField(1, 5);
    EXPECT_EQ(t.reader.CurRecord(), ShortRecord(1).substr(4, 1));
    EXPECT_EQ(t.reader.CurValue(), "");
}

// The table's last record, which the file cuts short, comes whole: its surviving bytes, then
// blanks; the display still learns how much of it the file held. Any other short record (the file
// shrank under a pass) stays partial.
TEST(RecordReader, TheCutLastRecordIsCompletedWithBlanks) {
    const std::string cut = ShortRecord(3).substr(0, 6);
    ReaderOfFile t(TableOfShortRecords(2).substr(0, kHeaderLength + 14 * 2) + cut);
    ASSERT_NE(t.input, nullptr);
    t.layout(kHeaderLength, 14, {{'C', 10}, {'N', 3}}, "", "");
    t.hdr.RecCountBySize = 2;
    t.hdr.LastRecordCut = true;

    for (int pass = 0; pass < 2; ++pass) {  // the block does not hold it: a second read rebuilds it
        SCOPED_TRACE(pass);
        t.reader.ReadField(1, 3);
        EXPECT_EQ(t.reader.ReadStatus(), RecordReadStatus::Completed);
        EXPECT_EQ(t.reader.CurRecord(), Padded(cut, 14));
        EXPECT_EQ(t.reader.LengthInFile(), 6u);
        EXPECT_EQ(t.reader.CurValue(), Padded(cut.substr(1), 10));
        t.reader.ReadField(2, 3);
        EXPECT_EQ(t.reader.CurValue(), "   ");
        EXPECT_EQ(t.reader.RecordView(3), "") << "no view of bytes the block does not hold";
    }
    t.reader.ReadField(1, 2);
    EXPECT_EQ(t.reader.ReadStatus(), RecordReadStatus::Whole);
    EXPECT_EQ(t.reader.LengthInFile(), 14u);

    t.hdr.RecCountBySize = 1;  // the header check measured more than the file now holds
    t.reader.Forget();
    t.reader.ReadField(1, 3);
    EXPECT_EQ(t.reader.ReadStatus(), RecordReadStatus::Partial);
    t.hdr.RecCountBySize = 2;
    t.hdr.LastRecordCut = false;
    t.reader.ReadField(1, 3);
    EXPECT_EQ(t.reader.ReadStatus(), RecordReadStatus::Partial);
    EXPECT_EQ(t.reader.CurRecord(), cut);
}

TEST(RecordReader, AFailingReadGivesAnEmptyRecordAndIsTriedAgain) {
    ReaderOfFile t(TableOfShortRecords(3));
    ASSERT_NE(t.input, nullptr);
    t.layout(kHeaderLength, 14, {{'C', 10}, {'N', 3}});
    t.opener.failFrom = t.opener.reads + 1;
    t.reader.ReadField(1, 1);
    EXPECT_EQ(t.reader.ReadStatus(), RecordReadStatus::Failed);
    EXPECT_EQ(t.reader.CurRecord(), "");
    EXPECT_EQ(t.reader.CurValue(), "");

    t.opener.failFrom = 0;
    t.reader.ReadField(1, 1);
    EXPECT_EQ(t.reader.ReadStatus(), RecordReadStatus::Whole);
    EXPECT_EQ(t.reader.CurRecord(), ShortRecord(1));
}

// The block read under one layout is never served under the next: clearing the file state
// forgets it, so record 1 of a header one record longer is the file's second record.
TEST(RecordReader, ClearedFileStateForgetsTheBlock) {
    EngineInTempDir t;
    ASSERT_TRUE(t.open(TableOfShortRecords(3)));
    RecordReader& reader = EngineTestAccess::Reader(t.engine);
    UseLayout(t.engine, kHeaderLength, 14, {{'C', 10}, {'N', 3}});
    reader.ReadField(1, 1);
    ASSERT_EQ(reader.CurRecord(), ShortRecord(1));
    t.engine.ClearFileState();
    UseLayout(t.engine, kHeaderLength + 14, 14, {{'C', 10}, {'N', 3}});
    reader.ReadField(1, 1);
    EXPECT_EQ(reader.CurRecord(), ShortRecord(2));
}

TEST(RecordReader, ANewlyOpenedFileIsNeverServedFromTheOldBlock) {
    EngineInTempDir t;
    ASSERT_TRUE(t.open(TableOfShortRecords(3), "A.DBF"));
    RecordReader& reader = EngineTestAccess::Reader(t.engine);
    UseLayout(t.engine, kHeaderLength, 14, {{'C', 10}, {'N', 3}});
    reader.ReadField(1, 1);
    t.engine.CloseDbf();

    std::string other = TableOfShortRecords(3);
    other[kHeaderLength + 1] = 'X';
    ASSERT_TRUE(t.open(other, "B.DBF"));
    UseLayout(t.engine, kHeaderLength, 14, {{'C', 10}, {'N', 3}});
    reader.ReadField(1, 1);
    EXPECT_EQ(reader.CurValue(), "X1        ");
}

}  // namespace
}  // namespace tabrelo
