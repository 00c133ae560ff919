/*
 * Reads a memo file's header and finds where the memo of any block lies, for the .FPT, .DBT III
 * and .DBT IV layouts. It also collects faults while a table's pointers are noted in record order.
 * Load reads the header fields and sizes two bit sets, one bit per block, for memo starts and for
 * covered blocks. Note locates each pointed memo, records sharing, overlaps and overruns, and
 * marks the blocks the memo takes. Finish then keeps one finding per block and counts the orphan
 * blocks. Read serves small reads from a 4 KiB window, so block headers stored one after another
 * come from one file read.
 */
#include "engine/MemoStructure.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/FileSystem.h"

namespace tabrelo {

namespace {

constexpr std::uint64_t FptHeaderSize = 512;
constexpr std::uint64_t BlockHeaderSize = 8;
constexpr std::uint64_t DbtBlockSize = 512;
// The table version byte that marks dBASE III with a memo file.
constexpr int DbaseIIIWithMemo = 0x83;
constexpr std::size_t DbtBlockSizeOffset = 20;
constexpr std::size_t FptBlockSizeOffset = 6;
constexpr std::uint32_t LargestFptType = 2;
// 2 GiB: a memo length at or above this is judged impossible.
constexpr std::uint64_t ImpossibleFromLength = std::uint64_t{1} << 31;
constexpr std::uint8_t DbtEndMark = 0x1A;
// The first four bytes of every dBASE IV memo block.
constexpr std::uint8_t DbtFourMark[4] = {0xFF, 0xFF, 0x08, 0x00};
// Block headers come through a window of this size: memos stored in record order share one read.
constexpr std::size_t ReadWindowSize = 4096;
// The header bytes kept for a rebuilt file are capped at 64 KiB.
constexpr std::size_t LargestHeaderKept = 65536;
// The blocks whose sharing and overlaps are judged: two bits each, at most 64 MiB.
constexpr std::uint64_t MostTrackedBlocks = std::uint64_t{1} << 28;
// How far back an overlap looks for the start of the memo it runs into (64 bits a word).
constexpr std::uint64_t PartnerSearchWords = 4096;

std::uint32_t BigEndian32(const std::uint8_t* b) {
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

std::uint32_t LittleEndian32(const std::uint8_t* b) {
    return static_cast<std::uint32_t>(b[3]) << 24 | static_cast<std::uint32_t>(b[2]) << 16 |
           static_cast<std::uint32_t>(b[1]) << 8 | b[0];
}

// Bit i lies in word i / 64 at position i % 64; callers check the word is in range.
bool Bit(const std::vector<std::uint64_t>& bits, std::uint64_t i) {
    return (bits[i / 64] >> (i % 64) & 1U) != 0;
}
void SetBit(std::vector<std::uint64_t>& bits, std::uint64_t i) {
    bits[i / 64] |= std::uint64_t{1} << (i % 64);
}

bool IsFptPath(const std::string& path) {
    const std::string extension = ExtensionOf(path);
    // A four-character extension whose second character is an F in either case selects the .FPT
    // layout.
    return extension.size() == 4 && std::toupper(static_cast<unsigned char>(extension[1])) == 'F';
}

}  // namespace

bool EmptiesPointer(MemoBlockFault fault) {
    // Only blocks that hold no memo at all empty the pointer; every other fault keeps the memo's
    // bytes.
    return fault == MemoBlockFault::WrongType || fault == MemoBlockFault::ImpossibleLength;
}

std::unique_ptr<MemoStructure> MemoStructure::Open(FileOpener& opener, const std::string& memoPath,
                                                   int versionByte) {
    // Opened for shared reading; null when the file cannot be opened or its size cannot be read.
    std::unique_ptr<ByteStream> stream = opener.open(memoPath, OpenMode::ReadShared);
    if (stream == nullptr) return nullptr;
    std::unique_ptr<MemoStructure> memo(new MemoStructure());
    if (!memo->Load(std::move(stream), memoPath, versionByte)) return nullptr;
    return memo;
}

bool MemoStructure::Load(std::unique_ptr<ByteStream> stream, const std::string& path, int versionByte) {
    const std::int64_t size = stream->size();
    // A size that cannot be read fails the load before the stream is kept.
    if (size < 0) return false;
    stream_ = std::move(stream);
    size_ = static_cast<std::uint64_t>(size);
    window_.resize(ReadWindowSize);
    std::uint8_t head[32] = {};
    // A file shorter than 32 bytes leaves the rest of head as zeros.
    Read(0, head, sizeof head);
    fpt_ = IsFptPath(path);
    if (fpt_) {
        // .FPT block size at bytes 6-7, big-endian; 0 is kept and judged NoBlockSize.
        blockSize_ = static_cast<std::uint64_t>(head[FptBlockSizeOffset]) << 8 | head[FptBlockSizeOffset + 1];
        headerSize_ = FptHeaderSize;
        nextFree_ = BigEndian32(head);
    } else {
        dbaseThree_ = versionByte == DbaseIIIWithMemo;
        const std::uint64_t stated = head[DbtBlockSizeOffset] | head[DbtBlockSizeOffset + 1] << 8;
        // dBASE III always uses 512-byte blocks. dBASE IV uses the stated size, and 0 falls back
        // to 512.
        blockSize_ = dbaseThree_ || stated == 0 ? DbtBlockSize : stated;
        // A .DBT header is its block 0.
        headerSize_ = blockSize_;
        nextFree_ = LittleEndian32(head);
    }
    std::uint64_t firstData = headerSize_;
    // The header rounded up to whole blocks. An .FPT with 100-byte blocks has its first memo at
    // byte 600.
    if (blockSize_ > 0) firstData = (headerSize_ + blockSize_ - 1) / blockSize_ * blockSize_;
    // At least the header's own fields, also when a damaged header gives blocks smaller than them.
    header_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(
        {std::max<std::uint64_t>(firstData, sizeof head), size_, LargestHeaderKept})));
    // Shrunk to the bytes actually read.
    header_.resize(Read(0, header_.data(), header_.size()));
    JudgeHeader();
    const std::uint64_t blocks = EndBlock();
    // The bit sets exist only with a known block size and at most 2^28 blocks. 1000 blocks take
    // 1000 / 64 + 1 = 16 words each.
    if (blockSize_ > 0 && blocks <= MostTrackedBlocks) {
        starts_.assign(static_cast<std::size_t>(blocks / 64 + 1), 0);
        covered_.assign(static_cast<std::size_t>(blocks / 64 + 1), 0);
    }
    return true;
}

std::uint64_t MemoStructure::EndBlock() const {
    // A partly filled last block counts as a block.
    return blockSize_ == 0 ? 0 : (size_ + blockSize_ - 1) / blockSize_;
}

void MemoStructure::JudgeHeader() {
    // The first fault that applies is kept; a header that passes all three checks stays None.
    if (blockSize_ == 0) {
        headerFault_ = MemoHeaderFault::NoBlockSize;
    } else if (nextFree_ * blockSize_ < headerSize_) {
        // For example, an .FPT whose next free block is 7 with 64-byte blocks points at byte 448,
        // inside its 512-byte header.
        headerFault_ = MemoHeaderFault::NextFreeInHeader;
    } else if (nextFree_ > EndBlock()) {
        headerFault_ = MemoHeaderFault::NextFreePastEnd;
    }
}

std::size_t MemoStructure::Read(std::uint64_t offset, std::uint8_t* out, std::size_t n) {
    // Nothing at or past the end, and nothing for n of 0; otherwise n is clipped to the file.
    if (offset >= size_ || n == 0) return 0;
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - offset));
    // A request larger than the window goes straight to the stream and leaves the window as it is.
    if (n > window_.size()) {
        const std::int64_t got = stream_->readAt(static_cast<std::int64_t>(offset), out, n);
        if (got < 0) readFailed_ = true;
        return got < 0 ? 0 : static_cast<std::size_t>(got);
    }
    // Served from the window only when the whole request lies inside it.
    const bool held =
        windowLength_ > 0 && offset >= windowStart_ && offset - windowStart_ + n <= windowLength_;
    if (!held) {
        windowLength_ = 0;
        // The window is refilled from offset, so the following block headers are likely inside it.
        const std::int64_t got =
            stream_->readAt(static_cast<std::int64_t>(offset), window_.data(), window_.size());
        // End of data or a failed read gives 0; only a failure sets readFailed_.
        if (got <= 0) {
            readFailed_ = readFailed_ || got < 0;
            return 0;
        }
        windowStart_ = offset;
        windowLength_ = static_cast<std::uint64_t>(got);
    }
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(n, windowLength_ - (offset - windowStart_)));
    std::memcpy(out, window_.data() + (offset - windowStart_), take);
    return take;
}

MemoSpan MemoStructure::Locate(std::uint64_t block) {
    MemoSpan span;
    // Starts as a pointer fault; only the layout readers return another fault.
    span.fault = MemoBlockFault::Pointer;
    if (blockSize_ == 0) {
        span.pointerFault = MemoFault::NoBlockSize;
        return span;
    }
    // Compared before the product is formed: a block number of up to 58 bits times 16 bits.
    if (block >= size_ / blockSize_ + 1) {
        span.pointerFault = MemoFault::PastEnd;
        return span;
    }
    const std::uint64_t offset = block * blockSize_;
    if (offset < headerSize_) {
        span.pointerFault = MemoFault::InHeader;
        return span;
    }
    // Still needed when the size is a multiple of the block size. With 1024 bytes and 64-byte
    // blocks, block 16 passes the first test but starts at byte 1024, the end.
    if (offset >= size_) {
        span.pointerFault = MemoFault::PastEnd;
        return span;
    }
    if (fpt_) return LocateFpt(offset);
    return dbaseThree_ ? LocateDbtThree(offset, block) : LocateDbtFour(offset);
}

namespace {

// The memo runs from dataStart for `length` bytes: cut where the file ends.
void Extend(MemoSpan& span, std::uint64_t length, std::uint64_t size) {
    // A memo that runs past the end keeps the bytes up to the end, and detail holds that count.
    if (span.dataStart + length > size) {
        span.fault = MemoBlockFault::CutByEnd;
        span.dataLength = size - std::min(span.dataStart, size);
        span.detail = span.dataLength;
    } else {
        span.dataLength = length;
    }
    span.end = std::min(span.dataStart + span.dataLength, size);
}

}  // namespace

MemoSpan MemoStructure::LocateFpt(std::uint64_t offset) {
    MemoSpan span;
    // The memo's bytes follow the 8-byte block header.
    span.dataStart = offset + BlockHeaderSize;
    std::uint8_t head[BlockHeaderSize] = {};
    // A block header cut by the file's end gives CutByEnd with no data bytes and detail 0.
    if (Read(offset, head, sizeof head) < sizeof head) {
        span.dataStart = std::min(span.dataStart, size_);
        Extend(span, BlockHeaderSize, size_);
        span.detail = 0;
        return span;
    }
    span.type = BigEndian32(head);
    const std::uint64_t length = BigEndian32(head + 4);
    // The type is checked before the length, so a block with both faults reports WrongType.
    if (span.type > LargestFptType) {
        span.fault = MemoBlockFault::WrongType;
        span.detail = span.type;
    } else if (length >= ImpossibleFromLength) {
        span.fault = MemoBlockFault::ImpossibleLength;
        span.detail = length;
    } else {
        Extend(span, length, size_);
    }
    return span;
}

MemoSpan MemoStructure::LocateDbtFour(std::uint64_t offset) {
    MemoSpan span;
    span.dataStart = offset + BlockHeaderSize;
    std::uint8_t head[BlockHeaderSize] = {};
    if (Read(offset, head, sizeof head) < sizeof head) {
        span.dataStart = std::min(span.dataStart, size_);
        Extend(span, BlockHeaderSize, size_);
        span.detail = 0;
        return span;
    }
    const std::uint64_t length = LittleEndian32(head + 4);
    // Without the mark the block holds no memo; detail holds its first four bytes, read
    // big-endian.
    if (std::memcmp(head, DbtFourMark, sizeof DbtFourMark) != 0) {
        span.fault = MemoBlockFault::WrongType;
        span.detail = BigEndian32(head);
    } else if (length < BlockHeaderSize || length >= ImpossibleFromLength) {
        span.fault = MemoBlockFault::ImpossibleLength;
        span.detail = length;
    } else {
        // The data is the stored length less the header; a length of 20 gives 12 bytes.
        Extend(span, length - BlockHeaderSize, size_);
    }
    return span;
}

// The memo runs to its first end mark. During the scan (stopAtCovered) it also ends where it runs
// into a block another memo covers: every byte of the file is then searched at most once.
MemoSpan MemoStructure::LocateDbtThree(std::uint64_t offset, std::uint64_t block) {
    MemoSpan span;
    // dBASE III blocks have no header: the text starts at the block itself.
    span.dataStart = offset;
    std::uint8_t chunk[DbtBlockSize];
    for (std::uint64_t at = offset; at < size_;) {
        const std::uint64_t here = at / blockSize_;
        // Checked only at a block boundary past the memo's own first block, while bits are tracked
        // and only during the scan. The memo stops where it enters a block another memo covers,
        // and detail holds the nearest start before it.
        if (here != block && at % blockSize_ == 0 && !covered_.empty() && stopAtCovered_ && Covered(here)) {
            span.fault = MemoBlockFault::Overlap;
            span.detail = StartAtOrBefore(here);
            span.dataLength = at - offset;
            span.end = at;
            return span;
        }
        // Each read goes at most to the next block boundary, so every boundary passes the check
        // above.
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(blockSize_ - at % blockSize_, sizeof chunk));
        const std::size_t got = Read(at, chunk, want);
        // A failed read ends the search as NoEndMark, keeping bytes to the file's end.
        if (got == 0) break;
        if (const void* mark = std::memchr(chunk, DbtEndMark, got)) {
            const std::uint64_t markAt =
                at + static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(mark) - chunk);
            // The memo's length excludes the end mark.
            span.dataLength = markAt - offset;
            std::uint8_t next = 0;
            // end moves past one mark, or two when a second 0x1A follows.
            span.end = markAt + 1 + (Read(markAt + 1, &next, 1) == 1 && next == DbtEndMark ? 1 : 0);
            return span;
        }
        at += got;
    }
    span.fault = MemoBlockFault::NoEndMark;
    span.dataLength = size_ - offset;
    span.detail = span.dataLength;
    span.end = size_;
    return span;
}

bool MemoStructure::Covered(std::uint64_t block) const {
    // Blocks beyond the tracked range count as not covered.
    return block / 64 < covered_.size() && Bit(covered_, block);
}

// The nearest block at or before `block` where a memo starts; 0 when none is near.
std::uint64_t MemoStructure::StartAtOrBefore(std::uint64_t block) const {
    if (starts_.empty()) return 0;
    // A block beyond the tracked range starts from the last word.
    std::uint64_t word = std::min<std::uint64_t>(block / 64, starts_.size() - 1);
    std::uint64_t bits = starts_[word];
    // Clears the bits above block in its word. Block 5 keeps bits 0 to 5 with mask (2 << 5) - 1 =
    // 0x3F. Bit 63 needs no mask, and shifting by 64 is not defined.
    if (word == block / 64 && block % 64 < 63) bits &= (std::uint64_t{2} << (block % 64)) - 1;
    // Looks back at most 4096 words, which is 262144 blocks.
    for (std::uint64_t looked = 0; looked < PartnerSearchWords; ++looked) {
        if (bits != 0) {
            int top = 63;
            while ((bits >> top & 1U) == 0) --top;
            return word * 64 + static_cast<std::uint64_t>(top);
        }
        if (word == 0) break;
        bits = starts_[--word];
    }
    // 0 can stand for none: Locate never lets a memo start at block 0, which lies in the header in
    // all three layouts.
    return 0;
}

void MemoStructure::Add(std::uint64_t block, MemoBlockFault fault, std::uint64_t detail,
                        MemoFault pointerFault) {
    MemoBlockFinding finding;
    finding.block = block;
    finding.fault = fault;
    finding.detail = detail;
    finding.pointerFault = pointerFault;
    // Findings stay unsorted and may repeat a block until Finish.
    findings_.push_back(finding);
}

void MemoStructure::Note(const MemoPointer& pointer) {
    // Text that is not a number and empty pointers are not judged.
    if (!pointer.Number || pointer.Empty) return;
    const std::uint64_t block = pointer.Block;
    const bool tracked = !starts_.empty() && block / 64 < starts_.size();
    // A block already noted as a start is shared; it is not located a second time.
    if (tracked && Bit(starts_, block)) {
        Add(block, MemoBlockFault::Shared);
        return;
    }
    // The flag is on only for this Locate, so only the scan stops a .DBT III memo at a covered
    // block. Locate during a rebuild reads to the end mark.
    stopAtCovered_ = true;
    const MemoSpan span = Locate(block);
    stopAtCovered_ = false;
    // A pointer that leads nowhere is recorded with its cause; there is nothing to cover.
    if (span.fault == MemoBlockFault::Pointer) {
        Add(block, span.fault, 0, span.pointerFault);
        return;
    }
    if (span.fault != MemoBlockFault::None) Add(block, span.fault, span.detail);
    // An overlap is recorded at both blocks, each naming the other.
    if (span.fault == MemoBlockFault::Overlap) Add(span.detail, MemoBlockFault::Overlap, block);
    // A block that holds no memo is no orphan either: a record points at it.
    if (EmptiesPointer(span.fault)) {
        pointedWithoutMemo_.push_back(block);
        return;
    }
    // Judged only with a sound header. With next free block 10 and 64-byte blocks, a memo ending
    // past byte 640 runs past it.
    if (headerFault_ == MemoHeaderFault::None && span.end > nextFree_ * blockSize_)
        Add(block, MemoBlockFault::PastNextFree, nextFree_);
    // The start bit is set after Cover, so Cover's lookups find only the starts of memos noted
    // earlier.
    if (tracked) {
        Cover(block, span.end);
        SetBit(starts_, block);
    }
}

// Marks the blocks the memo from `block` to byte `end` takes; the first block another memo has
// taken already makes both overlapping (and ends the marking: what follows is taken).
void MemoStructure::Cover(std::uint64_t block, std::uint64_t end) {
    // last is exclusive and takes at least the first block. Block 10 ending at byte 700 with
    // 64-byte blocks gives last 11, so only block 10 is marked.
    const std::uint64_t last = std::max(block + 1, (end + blockSize_ - 1) / blockSize_);
    for (std::uint64_t b = block; b < last && b / 64 < covered_.size(); ++b) {
        if (Bit(covered_, b)) {
            const std::uint64_t other = StartAtOrBefore(b);
            if (other == block) continue;
            Add(block, MemoBlockFault::Overlap, other);
            // An overlap whose partner start was not found gets no finding at block 0.
            if (other != 0) Add(other, MemoBlockFault::Overlap, block);
            return;
        }
        SetBit(covered_, b);
    }
}

void MemoStructure::Finish() {
    // One finding a block: the most serious (the lowest value) first.
    std::sort(findings_.begin(), findings_.end(), [](const MemoBlockFinding& a, const MemoBlockFinding& b) {
        // Within a block the lowest fault value sorts first, and unique keeps that one.
        return a.block != b.block ? a.block < b.block : a.fault < b.fault;
    });
    findings_.erase(
        std::unique(findings_.begin(), findings_.end(),
                    [](const MemoBlockFinding& a, const MemoBlockFinding& b) { return a.block == b.block; }),
        findings_.end());
    CountOrphans();
}

const MemoBlockFinding* MemoStructure::FindingAt(std::uint64_t block) const {
    // The binary search relies on the sort in Finish.
    const auto at = std::lower_bound(findings_.begin(), findings_.end(), block,
                                     [](const MemoBlockFinding& f, std::uint64_t b) { return f.block < b; });
    return at != findings_.end() && at->block == block ? &*at : nullptr;
}

void MemoStructure::CountOrphans() {
    orphanBlocks_ = 0;
    orphanBytes_ = 0;
    // Without bit sets no orphans are counted.
    if (covered_.empty() || blockSize_ == 0) return;
    std::uint64_t limit = EndBlock();
    // A sound header limits the count to the next free block.
    if (headerFault_ == MemoHeaderFault::None) limit = std::min(limit, nextFree_);
    // Sorted so each block can be found by binary search.
    std::sort(pointedWithoutMemo_.begin(), pointedWithoutMemo_.end());
    // Counts from the first block after the header.
    for (std::uint64_t b = (headerSize_ + blockSize_ - 1) / blockSize_; b < limit; ++b) {
        if (Covered(b) || std::binary_search(pointedWithoutMemo_.begin(), pointedWithoutMemo_.end(), b))
            continue;
        ++orphanBlocks_;
        // The last block counts only the bytes the file holds. With 1000 bytes and 64-byte blocks,
        // block 15 adds 40 bytes.
        orphanBytes_ += std::min(blockSize_, size_ - b * blockSize_);
    }
}

}  // namespace tabrelo
