/*
 * Rebuilds a memo file from the pointers of a table file. ReadLayout finds the record geometry and
 * the fields that hold block numbers. RebuildMemo then reads the records in chunks of about 1 MiB.
 * For each pointer it asks the MemoStructure where the memo lies, copies it through MemoWriter,
 * and rewrites the pointer in the chunk before writing the chunk back in place. A map from source
 * block to new block copies a shared block only once. MemoRebuilds runs this per table file into a
 * temporary file beside it, and removes that file when a rebuild fails or in Drop.
 */
#include "engine/MemoRebuild.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/MemoFile.h"
#include "engine/MemoStructure.h"
#include "engine/RepairNames.h"

namespace tabrelo {

namespace {

constexpr std::size_t TableHeaderSize = 32;
constexpr std::size_t DescriptorSize = 32;
constexpr std::uint8_t DescriptorEnd = 0x0D;
constexpr std::uint64_t FptHeaderSize = 512;
constexpr std::uint64_t DefaultFptBlockSize = 64;
constexpr std::uint64_t BlockHeaderSize = 8;
// Finish rewrites the first 32 bytes of the header, so a header is never made shorter than this
// and memos never start inside those bytes.
constexpr std::uint64_t SmallestHeaderSize = 32;
// Size of the read buffer used while one memo's bytes are copied.
constexpr std::size_t CopyChunk = 1 << 16;
// Records are read, renumbered and written back about this many bytes at a time.
constexpr std::size_t RecordChunkBytes = 1 << 20;
// Buffered output is written to the device once it reaches this size.
constexpr std::size_t OutputChunk = 1 << 20;
// Memos that overlap each other are each copied whole; a file built to make those copies
// explode (every block a memo running to the end) stops growing at twice the source and this.
constexpr std::uint64_t SpareOutputBytes = std::uint64_t{64} << 20;

// Reads n bytes, least significant first (n up to 4); for example bytes 0x20 0x01 give 0x0120,
// which is 288.
std::uint32_t LittleEndian(const std::uint8_t* b, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[i];
    return v;
}

// Writes the low 32 bits of v, most significant byte first; higher bits are dropped.
void PutBigEndian32(std::uint8_t* at, std::uint64_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * (3 - i)));
}

// Writes the low 32 bits of v, least significant byte first; higher bits are dropped.
void PutLittleEndian32(std::uint8_t* at, std::uint64_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// These version bytes are passed to HoldsMemoBlock as the Visual FoxPro case.
bool IsVisualFoxPro(int version) { return version == 0x30 || version == 0x31 || version == 0x32; }

// A field of the record whose bytes hold a memo block number.
struct PointerField {
    std::size_t offset = 0;  // in the record (the deletion flag at 0)
    std::size_t length = 0;
};

struct TableLayout {
    std::uint64_t headerLength = 0, recordLength = 0, records = 0;
    std::vector<PointerField> pointers;
};

// The layout of a table file as the repair writes it: descriptors up to the terminator, fields one
// after the other from byte 1 of the record.
bool ReadLayout(ByteStream& table, TableLayout& layout) {
    std::uint8_t head[TableHeaderSize];
    // The fixed part of the table header must be read whole, or there is no layout.
    if (table.readAt(0, head, sizeof head) != static_cast<std::int64_t>(sizeof head)) return false;
    // Header length sits at bytes 8-9 and record length at bytes 10-11, both little-endian.
    layout.headerLength = LittleEndian(head + 8, 2);
    layout.recordLength = LittleEndian(head + 10, 2);
    const std::int64_t size = table.size();
    // A zero record length is rejected because it divides below. A header shorter than 32 bytes or
    // longer than the file is also rejected.
    if (size < 0 || layout.recordLength == 0 || layout.headerLength < TableHeaderSize ||
        layout.headerLength > static_cast<std::uint64_t>(size))
        return false;
    // The header's record count (bytes 4-7) is capped by the whole records the file holds. With a
    // header of 288, records of 100 and a file of 1000 bytes, at most 7 records are walked.
    layout.records = std::min<std::uint64_t>(
        LittleEndian(head + 4, 4),
        (static_cast<std::uint64_t>(size) - layout.headerLength) / layout.recordLength);
    std::vector<std::uint8_t> descriptors(static_cast<std::size_t>(layout.headerLength - TableHeaderSize));
    if (!descriptors.empty() && table.readAt(TableHeaderSize, descriptors.data(), descriptors.size()) !=
                                    static_cast<std::int64_t>(descriptors.size()))
        return false;
    // Byte 0 of a record is the deletion flag, so the first field starts at byte 1.
    std::size_t position = 1;
    // Stops at the 0x0D terminator or when fewer than 32 bytes of descriptors remain.
    for (std::size_t at = 0; at + DescriptorSize <= descriptors.size() && descriptors[at] != DescriptorEnd;
         at += DescriptorSize) {
        // Type at byte 11 of the descriptor and length at byte 16; the length is one byte, so at
        // most 255.
        const char type = static_cast<char>(descriptors[at + 11]);
        const std::size_t length = descriptors[at + 16];
        // Only pointer fields lying wholly inside the record are kept. The position still advances
        // for every field so later offsets stay right.
        if (HoldsMemoBlock(type, static_cast<std::int32_t>(length), IsVisualFoxPro(head[0])) &&
            position + length <= layout.recordLength)
            layout.pointers.push_back({position, length});
        position += length;
    }
    return true;
}

// The new memo file, written front to back through a buffer.
class MemoWriter {
public:
    MemoWriter(ByteStream& out, MemoStructure& source) : out_(out), source_(source) {
        fpt_ = source.Fpt();
        // A source block size of 0 falls back to 64.
        blockSize_ = source.BlockSize() > 0 ? source.BlockSize() : DefaultFptBlockSize;
        // A .DBT header is its block 0; with blocks smaller than the header's own fields (a block
        // size of 1 or 2 in a damaged header) the memos start behind those fields.
        const std::uint64_t headerSize = std::max(fpt_ ? FptHeaderSize : blockSize_, SmallestHeaderSize);
        // The first memo block after the header, rounded up. For .FPT with 64-byte blocks this is
        // 512 / 64 = 8. For a .DBT with a block size of 1 the header is widened to 32 bytes, so
        // the first memo goes in block 32.
        nextBlock_ = (headerSize + blockSize_ - 1) / blockSize_;
        header_ = source.HeaderBytes();
        // The source's header bytes are padded with zeros or cut to exactly the header's blocks.
        header_.resize(static_cast<std::size_t>(nextBlock_ * blockSize_), 0);
        // The .FPT block size at bytes 6-7 is written big-endian as the size used here, which
        // differs from the source's when that said 0.
        if (fpt_) {
            header_[6] = static_cast<std::uint8_t>(blockSize_ >> 8);
            header_[7] = static_cast<std::uint8_t>(blockSize_);
        }
        // The header goes out first, so memo n lands at byte nextBlock_ * blockSize_ of the
        // output.
        Put(header_.data(), header_.size());
    }

    // Whether the memo of `span` still fits the output's limit.
    bool Fits(const MemoSpan& span) const {
        // Twice the source's size plus 64 MiB; a 10 MiB source allows 84 MiB of output.
        const std::uint64_t limit = 2 * source_.FileSize() + SpareOutputBytes;
        // Counts the output so far, the memo's data, room for two block headers and one spare
        // block.
        return nextBlock_ * blockSize_ + span.dataLength + 2 * BlockHeaderSize + blockSize_ <= limit;
    }

    // The memo as `span` finds it in the source; its block number in the new file.
    std::uint64_t Copy(const MemoSpan& span) {
        const std::uint64_t block = nextBlock_;
        std::uint64_t stored = span.dataLength;
        std::uint8_t head[BlockHeaderSize] = {};
        // .FPT block header: the type, then the data length, both big-endian.
        if (fpt_) {
            PutBigEndian32(head, span.type);
            PutBigEndian32(head + 4, span.dataLength);
            Put(head, sizeof head);
            stored += BlockHeaderSize;
        } else if (!source_.DbaseThree()) {
            head[0] = head[1] = 0xFF;
            head[2] = 0x08;
            PutLittleEndian32(head + 4, span.dataLength + BlockHeaderSize);
            Put(head, sizeof head);
            stored += BlockHeaderSize;
        }
        CopyData(span.dataStart, span.dataLength);
        // dBASE III memos have no block header and end with two 0x1A bytes.
        if (!fpt_ && source_.DbaseThree()) {
            const std::uint8_t endMark[2] = {0x1A, 0x1A};
            Put(endMark, sizeof endMark);
            stored += sizeof endMark;
        }
        // Rounds the stored bytes up to whole blocks, with at least one block so even an empty
        // memo gets its own block number. With 64-byte blocks, a 100-byte .FPT memo stores 108
        // bytes, which takes 2 blocks and 20 bytes of padding.
        const std::uint64_t blocks = std::max<std::uint64_t>(1, (stored + blockSize_ - 1) / blockSize_);
        Pad(blocks * blockSize_ - stored);
        nextBlock_ += blocks;
        return block;
    }

    // The header with the next free block, everything on the device.
    bool Finish() {
        // Buffered bytes go out before the header patch, so their failure is known when the result
        // is formed.
        Flush();
        // Next free block at bytes 0-3: big-endian for .FPT, little-endian for .DBT.
        if (fpt_)
            PutBigEndian32(header_.data(), nextBlock_);
        else
            PutLittleEndian32(header_.data(), nextBlock_);
        // Only the first 32 header bytes are rewritten; the rest of the header was written by the
        // constructor.
        failed_ = failed_ || !out_.writeAt(0, header_.data(), std::min<std::size_t>(header_.size(), 32));
        return !failed_ && out_.flush();
    }

    bool Failed() const { return failed_; }

private:
    void CopyData(std::uint64_t from, std::uint64_t length) {
        // The buffer is no larger than the memo, up to 64 KiB.
        std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(length, CopyChunk)));
        while (length > 0) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(length, chunk.size()));
            const std::size_t got = source_.Read(from, chunk.data(), want);
            // The structure check measured these bytes; a file that shrank since gives zeros.
            if (got < want)
                std::fill(chunk.begin() + static_cast<std::ptrdiff_t>(got),
                          chunk.begin() + static_cast<std::ptrdiff_t>(want), 0);
            Put(chunk.data(), want);
            from += want;
            length -= want;
        }
    }
    void Pad(std::uint64_t n) {
        // A shared zero block; larger padding is written in several pieces.
        static const std::uint8_t zeros[512] = {};
        while (n > 0) {
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, sizeof zeros));
            Put(zeros, take);
            n -= take;
        }
    }
    void Put(const std::uint8_t* bytes, std::size_t n) {
        buffer_.insert(buffer_.end(), bytes, bytes + n);
        // Output is appended to the buffer and flushed every 1 MiB.
        if (buffer_.size() >= OutputChunk) Flush();
    }
    void Flush() {
        if (buffer_.empty()) return;
        // A failure stays recorded. written_ still advances, so later chunks keep their own
        // offsets.
        failed_ =
            failed_ || !out_.writeAt(static_cast<std::int64_t>(written_), buffer_.data(), buffer_.size());
        written_ += buffer_.size();
        buffer_.clear();
    }

    ByteStream& out_;
    MemoStructure& source_;
    bool fpt_ = true;
    std::uint64_t blockSize_ = DefaultFptBlockSize;
    // Block number the next copied memo receives; after the last copy it is the next free block
    // for the header.
    std::uint64_t nextBlock_ = 1;
    std::vector<std::uint8_t> header_;
    std::vector<std::uint8_t> buffer_;
    // Bytes handed to the device so far, which is the offset of the next flush.
    std::uint64_t written_ = 0;
    bool failed_ = false;
};

// The pointer text for `block`: 4 bytes little-endian, or digits right-aligned in blanks.
void WritePointer(std::uint8_t* at, std::size_t length, std::uint64_t block) {
    // A 4-byte field holds the block number in binary, little-endian.
    if (length == 4) {
        PutLittleEndian32(at, block);
        return;
    }
    // A text field is blanked first; block 0 leaves it all blanks, which is the empty pointer.
    std::memset(at, ' ', length);
    const std::string digits = block == 0 ? std::string() : std::to_string(block);
    // Digits that do not fit leave the field blank. Block 1234 in a 10-byte field gives six
    // blanks, then 1234.
    if (digits.size() <= length) std::memcpy(at + length - digits.size(), digits.data(), digits.size());
}

}  // namespace

MemoRebuildResult RebuildMemo(ByteStream& table, MemoStructure& source, ByteStream& out) {
    MemoRebuildResult result;
    TableLayout layout;
    // Without a layout the result stays unwritten and nothing is written to out.
    if (!ReadLayout(table, layout)) return result;
    // Constructing the writer already puts the header into out.
    MemoWriter writer(out, source);
    // Each memo is written once: records that share a block share its copy.
    std::unordered_map<std::uint64_t, std::uint64_t> copies;
    // At least one record a chunk, even when one record is larger than 1 MiB. Records of 100 bytes
    // give 10485 a chunk.
    const std::uint64_t perChunk = std::max<std::uint64_t>(1, RecordChunkBytes / layout.recordLength);
    std::vector<std::uint8_t> records;
    // With no pointer fields no record is read, and the new file holds only its header.
    for (std::uint64_t first = 0; first < layout.records && !layout.pointers.empty(); first += perChunk) {
        const std::uint64_t count = std::min(perChunk, layout.records - first);
        records.resize(static_cast<std::size_t>(count * layout.recordLength));
        const auto offset = static_cast<std::int64_t>(layout.headerLength + first * layout.recordLength);
        // A short read stops the rebuild; chunks before it are already rewritten in the table.
        if (table.readAt(offset, records.data(), records.size()) != static_cast<std::int64_t>(records.size()))
            return result;
        for (std::uint64_t r = 0; r < count; ++r) {
            std::uint8_t* record = records.data() + r * layout.recordLength;
            for (const PointerField& field : layout.pointers) {
                std::uint8_t* at = record + field.offset;
                const MemoPointer pointer = ParseMemoPointer(
                    std::string_view(reinterpret_cast<const char*>(at), field.length), field.length == 4);
                // An empty pointer stays as it is and is not counted.
                if (pointer.Number && pointer.Empty) continue;
                // A block copied already gets the same new block number, so records sharing a
                // block share one copy.
                if (const auto copy = copies.find(pointer.Block); pointer.Number && copy != copies.end()) {
                    WritePointer(at, field.length, copy->second);
                    continue;
                }
                // A pointer that is not a number is treated as one that leads nowhere.
                const MemoSpan span =
                    pointer.Number ? source.Locate(pointer.Block) : MemoSpan{MemoBlockFault::Pointer};
                // Pointers that lead nowhere, blocks without a memo, and memos past the output's
                // limit all become the empty pointer. Such a block is not entered in copies, so
                // each later pointer at it is looked up again.
                if (span.fault == MemoBlockFault::Pointer || EmptiesPointer(span.fault) ||
                    !writer.Fits(span)) {
                    WritePointer(at, field.length, 0);
                    ++result.emptied;
                    continue;
                }
                const std::uint64_t block = writer.Copy(span);
                copies.emplace(pointer.Block, block);
                WritePointer(at, field.length, block);
                ++result.memos;
            }
        }
        // The renumbered chunk is written back at the offset it was read from.
        if (!table.writeAt(offset, records.data(), records.size())) return result;
    }
    // Written only when the memo file is complete on the device, no write failed and the table is
    // flushed.
    result.written = writer.Finish() && !writer.Failed() && table.flush();
    return result;
}

bool MemoRebuildDue(const MemoFile* memo) {
    // Due only when there is a memo file with a structure and that structure found faults.
    return memo != nullptr && memo->Structure() != nullptr && memo->Structure()->FaultsFound();
}

MemoRebuilds::~MemoRebuilds() { Drop(); }

void MemoRebuilds::Start(FileOpener& opener, const std::string& memoSource, int versionByte, bool faulty) {
    // Any temporary files of an earlier repair are removed first.
    Drop();
    opener_ = &opener;
    memoSource_ = memoSource;
    versionByte_ = versionByte;
    // Rebuilding is on only when faults were found and there is a memo file to read.
    active_ = faulty && !memoSource.empty();
}

bool MemoRebuilds::Rebuild(ByteStream& table, const std::string& tablePath, bool rejected,
                           MemoRebuildResult& result) {
    // The rejected-records file and the repaired table file each have their own slot.
    Rebuilt& slot = rejected ? reject_ : target_;
    // The memo file is opened afresh for each rebuild, so its read window and scan state start
    // empty.
    std::unique_ptr<MemoStructure> source = MemoStructure::Open(*opener_, memoSource_, versionByte_);
    if (source == nullptr) return false;
    // The temporary file is created beside the table, under the memo name MemoPathBeside gives for
    // it.
    CreatedFile file = CreateTemporaryBeside(*opener_, MemoPathBeside(tablePath, memoSource_));
    if (file.Stream == nullptr) return false;
    try {
        result = RebuildMemo(table, *source, *file.Stream);
    } catch (const std::exception&) {
        result.written = false;
    }
    if (!result.written) {
        // The stream is closed before the temporary file is removed.
        file.Stream.reset();
        opener_->remove(file.Path);
        return false;
    }
    slot.path = file.Path;
    // The open stream is kept in the slot, which holds the temporary file while it is in use.
    slot.stream = std::move(file.Stream);
    return true;
}

void MemoRebuilds::Drop() {
    for (Rebuilt* slot : {&target_, &reject_}) {
        slot->stream.reset();
        // A file is removed only when a path was recorded and an opener is known.
        if (!slot->path.empty() && opener_ != nullptr) opener_->remove(slot->path);
        slot->path.clear();
    }
}

}  // namespace tabrelo
