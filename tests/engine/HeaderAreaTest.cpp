// The header area: one read of a table's header serves every pass of the same open, with the bytes
// a read of the file would give (0x00 past its end), and nothing of one open outlives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "engine/DbfLayout.h"
#include "engine/HeaderArea.h"
#include "support/DbfBuilder.h"

namespace tabrelo {
namespace {

// A file in memory that counts its reads; `failing` makes every read fail, `sizeUnknown` the size.
class CountedBytes : public ByteStream {
public:
    explicit CountedBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    std::int64_t size() override { return sizeUnknown ? -1 : static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) override {
        ++reads;
        if (failing || offset < 0) return -1;
        const auto size = static_cast<std::int64_t>(bytes_.size());
        if (offset >= size) return 0;
        const std::size_t take = std::min<std::size_t>(n, static_cast<std::size_t>(size - offset));
        std::memcpy(buffer, bytes_.data() + offset, take);
        return static_cast<std::int64_t>(take);
    }
    bool writeAt(std::int64_t, const void*, std::size_t) override { return false; }
    bool flush() override { return true; }

    void Replace(std::string bytes) { bytes_ = std::move(bytes); }
    int reads = 0;
    bool failing = false;
    bool sizeUnknown = false;

private:
    std::string bytes_;
};

// `size` bytes of a varied pattern with the given header length word.
std::string FileWithHeaderLength(std::size_t size, std::uint16_t headerLength) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    if (size > 9) {
        bytes[8] = static_cast<char>(headerLength & 0xFF);
        bytes[9] = static_cast<char>(headerLength >> 8);
    }
    return bytes;
}

// A negative offset reads nothing.
std::vector<std::uint8_t> ReadAsTheFileGives(const std::string& file, std::int64_t offset, std::size_t n) {
    std::vector<std::uint8_t> out(n, 0);
    if (offset < 0) return out;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t at = offset + static_cast<std::int64_t>(i);
        if (at < static_cast<std::int64_t>(file.size())) out[i] = static_cast<std::uint8_t>(file[at]);
    }
    return out;
}

std::vector<std::uint8_t> Served(HeaderArea& area, CountedBytes& in, std::int64_t offset, std::size_t n) {
    std::vector<std::uint8_t> out(n, 0xEE);
    area.Copy(&in, offset, out.data(), n);
    return out;
}

// What a header check asks for: the header, each descriptor with the byte after it, the last byte.
void AskAsTheHeaderCheckDoes(HeaderArea& area, CountedBytes& in, std::int64_t size,
                             std::int64_t headerLength) {
    const std::int64_t hdrLen = std::min(headerLength, size);
    const std::int64_t fields = std::min<std::int64_t>((hdrLen - 33) / 32, FieldTableCapacity - 1);
    Served(area, in, 0, HeaderSize);
    for (std::int64_t i = 1; i <= fields; ++i) Served(area, in, DescriptorSize * i, 2 * DescriptorSize);
    Served(area, in, size - 1, 1);
}

struct Shape {
    const char* name;
    std::size_t size;
    std::uint16_t headerLength;
    int reads;  // the reads of a header check
};

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"shorter than a header", 20, 0, 1},
        {"header of five fields, whole file in the first read", 900, 193, 1},
        {"header of five fields, last byte read apart", 5394, 193, 2},
        {"header longer than the first read", 20000, 3233, 3},
        {"header length beyond the end of the file", 2000, 65535, 2},
        {"largest header length over a larger file", 70000, 65535, 3},
        {"file ends inside the first read", 800, 3000, 1},
    };
    return shapes;
}

TEST(HeaderArea, ServesEveryRangeAsAReadOfTheFileWould) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const std::string file = FileWithHeaderLength(shape.size, shape.headerLength);
        CountedBytes in(file);
        HeaderArea area;
        EXPECT_EQ(area.Size(&in), static_cast<std::int64_t>(shape.size));
        const std::int64_t end = static_cast<std::int64_t>(shape.size) + 100;
        for (std::int64_t offset = 0; offset < std::min<std::int64_t>(end, 70000); offset += 29) {
            for (std::size_t n : {1, 32, 64, 1500}) {
                ASSERT_EQ(Served(area, in, offset, n), ReadAsTheFileGives(file, offset, n))
                    << "offset " << offset << ", " << n << " bytes";
            }
        }
        const std::int64_t acrossTheEnd = std::max<std::int64_t>(end - 200, 0);
        EXPECT_EQ(Served(area, in, acrossTheEnd, 300), ReadAsTheFileGives(file, acrossTheEnd, 300));
        EXPECT_EQ(Served(area, in, -1, 4), ReadAsTheFileGives(file, -1, 4));
    }
}

TEST(HeaderArea, HeaderCheckPassesShareOneReadOfTheArea) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        CountedBytes in(FileWithHeaderLength(shape.size, shape.headerLength));
        HeaderArea area;
        const std::int64_t size = area.Size(&in);
        for (int pass = 0; pass < 3; ++pass) AskAsTheHeaderCheckDoes(area, in, size, shape.headerLength);
        EXPECT_EQ(in.reads, shape.reads);
    }
}

// Within one open the area is what the file held at the first request; Forget (a new open) reads
// the file as it is now, its size included.
TEST(HeaderArea, ForgetReadsTheFileAsItIsNow) {
    const std::string before = FileWithHeaderLength(3000, 193);
    const std::string after = FileWithHeaderLength(500, 97);
    CountedBytes in(before);
    HeaderArea area;
    EXPECT_EQ(area.Size(&in), 3000);
    EXPECT_EQ(Served(area, in, 0, 64), ReadAsTheFileGives(before, 0, 64));
    in.Replace(after);
    EXPECT_EQ(area.Size(&in), 3000);
    EXPECT_EQ(Served(area, in, 0, 64), ReadAsTheFileGives(before, 0, 64));
    area.Forget();
    EXPECT_EQ(area.Size(&in), 500);
    EXPECT_EQ(Served(area, in, 0, 64), ReadAsTheFileGives(after, 0, 64));
    EXPECT_EQ(Served(area, in, 499, 1), ReadAsTheFileGives(after, 499, 1));
}

TEST(HeaderArea, FailedReadsAndUnknownSizesReadAsZeroOrGoToTheFile) {
    const std::string file = FileWithHeaderLength(3000, 193);
    {
        SCOPED_TRACE("every read fails");
        CountedBytes in(file);
        in.failing = true;
        HeaderArea area;
        EXPECT_EQ(Served(area, in, 0, 32), std::vector<std::uint8_t>(32, 0));
        EXPECT_EQ(Served(area, in, 2999, 1), std::vector<std::uint8_t>(1, 0));
    }
    {
        SCOPED_TRACE("size unknown: nothing is kept");
        CountedBytes in(file);
        in.sizeUnknown = true;
        HeaderArea area;
        EXPECT_EQ(area.Size(&in), -1);
        EXPECT_EQ(Served(area, in, 32, 64), ReadAsTheFileGives(file, 32, 64));
        EXPECT_EQ(Served(area, in, 32, 64), ReadAsTheFileGives(file, 32, 64));
        EXPECT_EQ(in.reads, 2);
    }
    {
        SCOPED_TRACE("no stream");
        HeaderArea area;
        std::uint8_t byte = 0xEE;
        area.Copy(nullptr, 0, &byte, 1);
        EXPECT_EQ(byte, 0);
        EXPECT_EQ(area.Size(nullptr), -1);
    }
}

// The engine forgets the area with every open: a table rewritten between two opens is read anew,
// and a header longer than the first read still yields every field and the terminator.
TEST(HeaderArea, EngineReadsEachOpenAfresh) {
    using data_test::EngineInTempDir;
    EngineInTempDir t;
    DbfBuilder narrow;
    narrow.field("A", 'C', 5).field("B", 'N', 4).record({"x", "1"});
    DbfBuilder wide;
    for (int i = 0; i < 100; ++i) wide.field("F" + std::to_string(i), 'C', 3);
    wide.record({"abc"});

    ASSERT_TRUE(t.open(narrow));
    t.engine.CheckHeader(Operation::Silent);
    EXPECT_EQ(t.engine.FieldTable().size(), 2u);
    t.engine.CloseDbf();

    const int readsBefore = t.opener.reads;
    ASSERT_TRUE(t.open(wide));
    t.engine.CheckHeader(Operation::Silent);
    t.engine.CheckHeader(Operation::Silent);
    ASSERT_EQ(t.engine.FieldTable().size(), 100u);
    EXPECT_EQ(t.engine.FieldTable().back().Name, "F99");
    EXPECT_EQ(t.engine.DescriptorTerminator(), 0x0D);
    EXPECT_EQ(t.engine.FinalFileByte(), 0x1A);
    EXPECT_FALSE(t.engine.Header().HdrFatal);
    EXPECT_LE(t.opener.reads - readsBefore, 3) << "the header area is read once per open";
    t.engine.CloseDbf();

    ASSERT_TRUE(t.open(narrow));
    t.engine.CheckHeader(Operation::Silent);
    EXPECT_EQ(t.engine.FieldTable().size(), 2u);
    EXPECT_EQ(t.engine.Header().RecLen, 10);
}

}  // namespace
}  // namespace tabrelo
