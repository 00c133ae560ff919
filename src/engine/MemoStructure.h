#pragma once
// The memo file's own structure, beyond where each pointer leads: the header's next free block and
// block size, and for each block a record points at, whether it holds a memo at all and where that
// memo ends.
//
//   .FPT        header 0-3 next free block, 6-7 block size (big-endian); a block: 0-3 type
//               (0 picture, 1 text, 2 object), 4-7 length (big-endian), the memo's bytes.
//   .DBT III    header 0-3 next free block (little-endian); 512-byte blocks; a memo ends at 0x1A
//               (written as 0x1A 0x1A).
//   .DBT IV     header 0-3 next free block, 20-21 block size (little-endian); a block: FF FF 08 00,
//               then the length of the memo with these 8 bytes (little-endian), the memo's bytes.
//
// Faults of one block (wrong type, a length past the end, a missing end mark) need only that
// block; two records at one block, or two memos that overlap, need every pointer. So the check
// runs once over every pointer of the table before the records are walked (Note, in record
// order, then Finish), keeps only what it found, and the walk looks the block of each pointer up:
// no read of the memo file per pointer in the walk, and no memory per sound pointer, only two bits
// per block of the memo file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/MemoFile.h"
#include "platform/ByteStream.h"

namespace tabrelo {

struct HeaderState;
struct FieldEntry;
class RecordReader;

enum class MemoBlockFault : std::uint8_t {
    None,
    // The pointer leads nowhere (as MemoFault says: in the header, past the end, no block size).
    Pointer,
    // The block holds no memo: the pointer is emptied.
    WrongType,         // .FPT type other than 0, 1, 2; .DBT IV block without FF FF 08 00
    ImpossibleLength,  // a length no memo can have (2 GiB or more; below the block header's 8 bytes)
    // The memo is kept (its bytes up to where it ends).
    CutByEnd,      // the length runs past the end of the file
    NoEndMark,     // .DBT III: no end mark before the end of the file
    PastNextFree,  // the memo runs past the header's next free block
    Shared,        // more than one record points at the block
    Overlap,       // the memo runs into another record's memo
};

// Whether the repair writes the empty pointer in place of a pointer at a block with this fault.
bool EmptiesPointer(MemoBlockFault fault);

struct MemoBlockFinding {
    std::uint64_t block = 0;
    MemoBlockFault fault = MemoBlockFault::None;
    MemoFault pointerFault = MemoFault::None;  // for MemoBlockFault::Pointer
    // The type or length found (WrongType, ImpossibleLength), the bytes kept (CutByEnd, NoEndMark),
    // the next free block (PastNextFree), the other block (Overlap; 0 when not known).
    std::uint64_t detail = 0;
};

// Where the memo of one block lies, as far as the file holds it.
struct MemoSpan {
    MemoBlockFault fault = MemoBlockFault::None;
    MemoFault pointerFault = MemoFault::None;
    std::uint32_t type = 1;        // .FPT block type (text for .DBT)
    std::uint64_t dataStart = 0;   // the memo's first byte
    std::uint64_t dataLength = 0;  // its bytes in the file (cut where the file ends)
    std::uint64_t end = 0;         // the first byte after the memo and its marks, within the file
    std::uint64_t detail = 0;
};

enum class MemoHeaderFault { None, NoBlockSize, NextFreeInHeader, NextFreePastEnd };

// Whether a field of a table holds a block number of the memo file: memo, general and picture
// fields, a Visual FoxPro blob (W), a dBASE binary memo (B, 10 bytes wide outside Visual FoxPro).
bool HoldsMemoBlock(char type, std::int32_t length, bool visualFoxPro);

class MemoStructure {
public:
    // The memo file at `memoPath` (as MemoFile::Find chose it); null when it cannot be read.
    static std::unique_ptr<MemoStructure> Open(FileOpener& opener, const std::string& memoPath,
                                               int versionByte);

    bool Fpt() const { return fpt_; }
    bool DbaseThree() const { return !fpt_ && dbaseThree_; }
    std::uint64_t BlockSize() const { return blockSize_; }
    std::uint64_t HeaderSize() const { return headerSize_; }
    std::uint64_t FileSize() const { return size_; }
    std::uint64_t NextFree() const { return nextFree_; }
    // The block past the file's last byte (the next free block of a sound file).
    std::uint64_t EndBlock() const;
    MemoHeaderFault HeaderFault() const { return headerFault_; }
    // The first bytes of the memo file, up to its first memo block (at most 4 KiB); a rebuilt file
    // starts with them.
    const std::vector<std::uint8_t>& HeaderBytes() const { return header_; }

    // Where the memo in `block` lies (one read for .FPT and .DBT IV; .DBT III reads up to its end
    // mark). Never reads past the file's end.
    MemoSpan Locate(std::uint64_t block);
    // Up to n bytes of the memo file at offset; the number read (0 past the end or on failure).
    std::size_t Read(std::uint64_t offset, std::uint8_t* out, std::size_t n);

    // The scan: every non-empty pointer of the table in record order, then Finish once.
    void Note(const MemoPointer& pointer);
    void Finish();
    // Note and Finish over every record of the table the reader reads (its block is forgotten
    // afterwards, so the walk that follows reads afresh).
    void ScanTable(RecordReader& reader, const HeaderState& header, const std::vector<FieldEntry>& fields);
    // What the scan found for `block`; null when nothing.
    const MemoBlockFinding* FindingAt(std::uint64_t block) const;
    // Any fault of the header or of a block a record points at.
    bool FaultsFound() const { return headerFault_ != MemoHeaderFault::None || !findings_.empty(); }
    // Blocks between the header and the next free block (or the end) that no record points at.
    std::uint64_t OrphanBlocks() const { return orphanBlocks_; }
    std::uint64_t OrphanBytes() const { return orphanBytes_; }

private:
    MemoStructure() = default;
    bool Load(std::unique_ptr<ByteStream> stream, const std::string& path, int versionByte);
    void JudgeHeader();
    MemoSpan LocateFpt(std::uint64_t offset);
    MemoSpan LocateDbtFour(std::uint64_t offset);
    MemoSpan LocateDbtThree(std::uint64_t offset, std::uint64_t block);
    void Cover(std::uint64_t block, std::uint64_t end);
    std::uint64_t StartAtOrBefore(std::uint64_t block) const;
    void Add(std::uint64_t block, MemoBlockFault fault, std::uint64_t detail = 0,
             MemoFault pointerFault = MemoFault::None);
    bool Covered(std::uint64_t block) const;
    void CountOrphans();

    std::unique_ptr<ByteStream> stream_;
    bool fpt_ = true;
    bool dbaseThree_ = false;
    std::uint64_t blockSize_ = 0;
    std::uint64_t headerSize_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t nextFree_ = 0;
    MemoHeaderFault headerFault_ = MemoHeaderFault::None;
    std::vector<std::uint8_t> header_;

    // A window of the file: block headers of memos stored in record order come from one read.
    std::vector<std::uint8_t> window_;
    std::uint64_t windowStart_ = 0, windowLength_ = 0;

    // One bit per block: a memo starts there; a memo covers it. Empty when the file has too many
    // blocks to track (then neither sharing nor overlaps are judged).
    std::vector<std::uint64_t> starts_, covered_;
    std::vector<MemoBlockFinding> findings_;
    std::vector<std::uint64_t> pointedWithoutMemo_;  // blocks a record points at that hold no memo
    std::uint64_t orphanBlocks_ = 0, orphanBytes_ = 0;
    bool readFailed_ = false;
    bool stopAtCovered_ = false;  // Locate during the scan
};

}  // namespace tabrelo
