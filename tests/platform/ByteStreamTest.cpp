/*
 * Exercises the positioned byte streams that DefaultFileOpener opens on real files, and
 * FailingFileOpener, which makes writes and reads fail once a byte budget is spent. Each test
 * writes its files into a TempDir and uses TempDir::read to see what reached the disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ByteStream.h"
#include "support/FailingFileOpener.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// Reads up to n bytes at offset and keeps only what came back, so a short read at the end shows as
// a shorter string and a failure as "<fail>".
std::string ReadAt(ByteStream& stream, std::int64_t offset, std::size_t n) {
    std::string out(n, '\0');
    const std::int64_t got = stream.readAt(offset, out.data(), n);
    return got < 0 ? "<fail>" : out.substr(0, static_cast<std::size_t>(got));
}

TEST(ByteStream, PositionedReadsAndSize) {
    TempDir dir;
    const std::string path = dir.write("t.dbf", "0123456789");
    auto stream = DefaultFileOpener().open(path, OpenMode::ReadShared);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->size(), 10);
    EXPECT_EQ(ReadAt(*stream, 3, 4), "3456");
    EXPECT_EQ(ReadAt(*stream, 0, 2), "01") << "no shared position between reads";
    EXPECT_EQ(ReadAt(*stream, 8, 100), "89") << "short at the end";
    // A read past the end returns zero bytes rather than failing; only the negative offset below
    // fails.
    EXPECT_EQ(ReadAt(*stream, 50, 4), "");
    EXPECT_EQ(ReadAt(*stream, -1, 4), "<fail>");
    EXPECT_FALSE(stream->writeAt(0, "x", 1)) << "read-only";
    EXPECT_EQ(TempDir::read(path), "0123456789");
}

TEST(ByteStream, OpenModes) {
    TempDir dir;
    const std::string existing = dir.write("t.dbf", "abc");
    auto& opener = DefaultFileOpener();

    EXPECT_FALSE(opener.open(existing, OpenMode::CreateNew)) << "never overwrites";
    EXPECT_EQ(TempDir::read(existing), "abc");

    auto created = opener.open(dir.file("new.dbf"), OpenMode::CreateNew);
    ASSERT_TRUE(created);
    // Writing at offset 4 of an empty file leaves bytes 0 to 3 as zeros and makes the size 6.
    EXPECT_TRUE(created->writeAt(4, "xy", 2));
    EXPECT_TRUE(created->flush());
    EXPECT_EQ(created->size(), 6);
    EXPECT_EQ(TempDir::read(dir.file("new.dbf")), std::string("\0\0\0\0xy", 6));

    auto both = opener.open(existing, OpenMode::ReadWrite);
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->writeAt(1, "Z", 1));
    EXPECT_EQ(ReadAt(*both, 0, 3), "aZc");

    // CreateTruncate empties an existing file and, on the next line, creates a missing one.
    auto truncated = opener.open(existing, OpenMode::CreateTruncate);
    ASSERT_TRUE(truncated);
    EXPECT_EQ(truncated->size(), 0);
    EXPECT_TRUE(opener.open(dir.file("fresh.dbf"), OpenMode::CreateTruncate));
}

TEST(ByteStream, OnlyRegularFilesOpen) {
    TempDir dir;
    // A directory, a missing file and the empty path; the fifo is added only where MakeFifo
    // succeeds.
    std::vector<std::string> paths = {dir.path(), dir.file("missing"), std::string()};
    if (MakeFifo(dir.file("fifo"))) paths.push_back(dir.file("fifo"));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(DefaultFileOpener().open(path, OpenMode::ReadShared));
        EXPECT_FALSE(DefaultFileOpener().open(path, OpenMode::ReadWrite));
    }
    // CreateNew does not create a missing parent folder.
    EXPECT_FALSE(DefaultFileOpener().open(dir.file("missing/x.dbf"), OpenMode::CreateNew));
}

TEST(FailingFileOpener, FailsOnceTheByteBudgetIsSpent) {
    TempDir dir;
    FailingFileOpener opener;
    opener.failWritesAfter(5);
    opener.failReadsAfter(4);
    auto stream = opener.open(dir.file("t.dbf"), OpenMode::CreateNew);
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->writeAt(0, "abc", 3));
    // With 3 of the 5 write bytes spent, the 2 that fit, "de", reach the file before the write
    // fails.
    EXPECT_FALSE(stream->writeAt(3, "defg", 4)) << "the disk fills up in the middle of this write";
    EXPECT_FALSE(stream->writeAt(5, "h", 1));
    EXPECT_EQ(opener.bytesWritten(), 5);
    EXPECT_EQ(TempDir::read(dir.file("t.dbf")), "abcde");

    EXPECT_EQ(ReadAt(*stream, 0, 3), "abc");
    // With 3 of the 4 read bytes spent, 2 more exceed the budget and the read fails whole; the
    // 1-byte read after it still fits, so the failed read spent nothing.
    EXPECT_EQ(ReadAt(*stream, 3, 2), "<fail>");
    EXPECT_EQ(ReadAt(*stream, 3, 1), "d");
    EXPECT_EQ(opener.failedWrites(), 2);
    EXPECT_EQ(opener.failedReads(), 1);

    opener.failFlush(true);
    EXPECT_FALSE(stream->flush());
    // The predicate sees the path and mode of each open; here only shared reads are refused.
    opener.failOpenWhen([](const std::string&, OpenMode mode) { return mode == OpenMode::ReadShared; });
    EXPECT_FALSE(opener.open(dir.file("t.dbf"), OpenMode::ReadShared));
    EXPECT_TRUE(opener.open(dir.file("t.dbf"), OpenMode::ReadWrite));
}

}  // namespace
}  // namespace tabrelo
