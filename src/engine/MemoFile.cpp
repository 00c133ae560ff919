/*
 * Finds the memo file beside a table and judges a record's memo pointer against it without reading
 * the memo text. Find tries each candidate path in turn, and Load reads the block size and header
 * size from the first 32 bytes. Judge then turns a parsed pointer into a byte offset and checks it
 * against the header and the file size. For .FPT it also reads the 8-byte block header through a
 * reusable window. When a structure check is attached, callers use it instead of Judge.
 */
#include "engine/MemoFile.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "engine/MemoStructure.h"
#include "engine/Sidecars.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tabrelo {

namespace {

constexpr std::uint64_t FptHeaderSize = 512;
constexpr std::uint64_t FptBlockHeaderSize = 8;
constexpr std::uint64_t DbtBlockSize = 512;
constexpr int DbaseIIIWithMemo = 0x83;
constexpr std::size_t DbtBlockSizeOffset = 20;
constexpr std::size_t FptBlockSizeOffset = 6;
constexpr std::int32_t BinaryPointerLength = 4;
// One read of the memo file brings this many bytes; a page-sized read costs the system little more
// than 8 bytes, and with small memos in record order it serves dozens of pointers.
constexpr std::size_t ReadWindowSize = 4096;

// Bytes 00 00 02 00 give 512.
std::uint32_t BigEndian32(const std::uint8_t* b) {
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

bool IsBlank(char c) { return c == ' '; }

constexpr std::initializer_list<const char*> MemoExtensions = {".FPT", ".DBT"};

}  // namespace

bool IsMemoType(char type) { return type == 'M' || type == 'G' || type == 'P'; }

bool HoldsBinaryPointer(char type, std::int32_t length) {
    return IsMemoType(type) && length == BinaryPointerLength;
}

std::string FindMemoPath(FileOpener& opener, const std::string& tablePath) {
    return FindBesideTable(opener, tablePath, MemoExtensions);
}

std::string MemoPathBeside(const std::string& tablePath, const std::string& memoPath) {
    return SidecarPathBeside(tablePath, memoPath);
}

MemoPointer ParseMemoPointer(std::string_view value, bool binary) {
    MemoPointer p;
    if (binary) {
        std::uint64_t block = 0;
        // Reads from the last byte down, so the first byte is the lowest: 05 00 00 00 gives block
        // 5.
        for (std::size_t i = value.size(); i-- > 0;)
            block = block << 8 | static_cast<unsigned char>(value[i]);
        p.Block = block;
        p.Empty = block == 0;
        return p;
    }
    // Blanks are trimmed at both ends, and a blank inside the digits makes the value no number. A
    // field of all blanks, or of zeros, is empty with block 0: "  12      " gives 12.
    std::size_t first = 0, last = value.size();
    while (first < last && IsBlank(value[first])) ++first;
    while (last > first && IsBlank(value[last - 1])) --last;
    for (std::size_t i = first; i < last; ++i) {
        if (!IsAsciiDigit(value[i])) {
            p.Number = false;
            p.Empty = false;
            return p;
        }
        // At most 10 digits fit a field of 10; a longer field cannot push the number past 2^64.
        if (p.Block < (std::uint64_t{1} << 58))
            p.Block = p.Block * 10 + static_cast<unsigned>(value[i] - '0');
    }
    p.Empty = p.Block == 0;
    return p;
}

MemoFile::~MemoFile() = default;

void MemoFile::AttachStructure(std::unique_ptr<MemoStructure> structure) {
    structure_ = std::move(structure);
}

std::unique_ptr<MemoFile> MemoFile::Find(FileOpener& opener, const std::string& tablePath, int versionByte) {
    std::unique_ptr<MemoFile> memo(new MemoFile());
    for (const std::string& path : SidecarCandidates(tablePath, MemoExtensions)) {
        if (!opener.isFile(path)) continue;
        std::unique_ptr<ByteStream> stream = opener.open(path, OpenMode::ReadShared);
        // The first candidate that opens and loads wins. If none does, the returned MemoFile has
        // no stream and Found is false.
        if (stream != nullptr && memo->Load(std::move(stream), path, versionByte)) break;
    }
    return memo;
}

bool MemoFile::Load(std::unique_ptr<ByteStream> stream, const std::string& path, int versionByte) {
    const std::int64_t size = stream->size();
    if (size < 0) return false;
    std::uint8_t header[32] = {};
    // A file shorter than 32 bytes leaves the rest of the header zero. An .FPT then gets block
    // size 0, which Judge reports as NoBlockSize, and a .DBT falls back to 512.
    if (stream->readAt(0, header, sizeof header) < 0) return false;
    // The memo counts as FPT when its extension is four characters long and the second one is F or
    // f.
    fpt_ = ExtensionOf(path).size() == 4 &&
           std::toupper(static_cast<unsigned char>(ExtensionOf(path)[1])) == 'F';
    if (fpt_) {
        blockSize_ =
            static_cast<std::uint64_t>(header[FptBlockSizeOffset]) << 8 | header[FptBlockSizeOffset + 1];
        headerSize_ = FptHeaderSize;
    } else {
        const std::uint64_t stated = header[DbtBlockSizeOffset] | header[DbtBlockSizeOffset + 1] << 8;
        // Header bytes 00 04 give 1024, unless the version byte is DbaseIIIWithMemo, which always
        // uses 512. In a .DBT, block 0 is the header, so the header size equals the block size.
        blockSize_ = versionByte == DbaseIIIWithMemo || stated == 0 ? DbtBlockSize : stated;
        headerSize_ = blockSize_;
    }
    size_ = static_cast<std::uint64_t>(size);
    // Only .FPT pointers read a block header, so a .DBT needs no window.
    if (fpt_) window_.resize(ReadWindowSize);
    windowLength_ = 0;
    stream_ = std::move(stream);
    path_ = path;
    return true;
}

// The order of the tests matters. Take an .FPT with block size 64: block 7 gives offset 448, which
// is InHeader, and block 8 gives 512, the first block allowed.
MemoFault MemoFile::Judge(const MemoPointer& pointer) {
    if (!pointer.Number) return MemoFault::NotANumber;
    if (pointer.Empty) return MemoFault::None;
    if (!Found()) return MemoFault::NoMemoFile;
    if (blockSize_ == 0) return MemoFault::NoBlockSize;
    // Block numbers have at most 10 digits (or 32 bits) and block sizes 16 bits: no overflow.
    const std::uint64_t offset = pointer.Block * blockSize_;
    if (offset < headerSize_) return MemoFault::InHeader;
    if (offset >= size_) return MemoFault::PastEnd;
    // A .DBT block that starts inside the file is accepted without a read.
    return fpt_ ? JudgeFpt(offset) : MemoFault::None;
}

MemoFault MemoFile::JudgeFpt(std::uint64_t offset) {
    if (offset + FptBlockHeaderSize > size_) return MemoFault::CutShort;
    std::uint8_t blockHeader[FptBlockHeaderSize];
    if (!ReadBlockHeader(offset, blockHeader)) return MemoFault::CutShort;
    const std::uint64_t length = BigEndian32(blockHeader + 4);
    // For offset 512 and length 20, the file must be at least 540 bytes long.
    return offset + FptBlockHeaderSize + length > size_ ? MemoFault::CutShort : MemoFault::None;
}

// The 8 bytes at `offset`, from the window when it holds them, otherwise by one read that starts
// the window there. False when the file gives fewer bytes (it shrank since it was measured).
bool MemoFile::ReadBlockHeader(std::uint64_t offset, std::uint8_t* out) {
    const bool held = windowLength_ > 0 && offset >= windowStart_ &&
                      offset - windowStart_ + FptBlockHeaderSize <= windowLength_;
    if (!held) {
        // The window is emptied before the read, so a failed read leaves no stale bytes behind,
        // and the next call reads again.
        windowLength_ = 0;
        const std::int64_t got =
            stream_->readAt(static_cast<std::int64_t>(offset), window_.data(), window_.size());
        if (got < static_cast<std::int64_t>(FptBlockHeaderSize)) return false;
        windowStart_ = offset;
        windowLength_ = static_cast<std::uint64_t>(got);
    }
    std::memcpy(out, window_.data() + (offset - windowStart_), FptBlockHeaderSize);
    return true;
}

}  // namespace tabrelo
