#include "engine/MemoFile.h"

#include <cctype>
#include <cstring>
#include <vector>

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

std::uint32_t BigEndian32(const std::uint8_t* b) {
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

bool IsBlank(char c) { return c == ' '; }

// The memo extension spelled like the table's: the same case letter by letter where the table's
// extension has one, so T.Dbf looks for T.Fpt first.
std::string InCaseOf(const std::string& extension, const std::string& model) {
    std::string out = extension;
    for (std::size_t i = 1; i < out.size() && i < model.size(); ++i) {
        const auto m = static_cast<unsigned char>(model[i]);
        if (std::islower(m)) out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    }
    return out;
}

std::vector<std::string> Candidates(const std::string& tablePath) {
    const std::string extension = ExtensionOf(tablePath);
    const std::string stem = tablePath.substr(0, tablePath.size() - extension.size());
    std::vector<std::string> paths;
    for (const char* memo : {".FPT", ".DBT"}) {
        const std::string upper = memo;
        std::string lower = upper;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& spelled : {InCaseOf(upper, extension), upper, lower}) {
            const std::string path = stem + spelled;
            bool seen = false;
            for (const std::string& p : paths) seen = seen || p == path;
            if (!seen) paths.push_back(path);
        }
    }
    return paths;
}

// Where names ignore letter case, the first spelling tried finds the memo whatever its case; the
// folder's listing gives the spelling the file really has, which the copies beside the table keep.
std::string AsSpelledInItsFolder(FileOpener& opener, const std::string& path) {
    if (!NamesIgnoreCase()) return path;
    const std::string folder = FolderOf(path);
    const std::string name = FileNameOf(path);
    for (const std::string& entry : opener.fileNames(folder))
        if (SameIgnoringAsciiCase(entry, name)) return folder + entry;
    return path;
}

}  // namespace

bool IsMemoType(char type) { return type == 'M' || type == 'G' || type == 'P'; }

bool HoldsBinaryPointer(char type, std::int32_t length) {
    return IsMemoType(type) && length == BinaryPointerLength;
}

std::string FindMemoPath(FileOpener& opener, const std::string& tablePath) {
    for (const std::string& path : Candidates(tablePath))
        if (opener.isFile(path)) return AsSpelledInItsFolder(opener, path);
    return {};
}

std::string MemoPathBeside(const std::string& tablePath, const std::string& memoPath) {
    const std::string extension = ExtensionOf(tablePath);
    return tablePath.substr(0, tablePath.size() - extension.size()) + ExtensionOf(memoPath);
}

MemoPointer ParseMemoPointer(std::string_view value, bool binary) {
    MemoPointer p;
    if (binary) {
        std::uint64_t block = 0;
        for (std::size_t i = value.size(); i-- > 0;)
            block = block << 8 | static_cast<unsigned char>(value[i]);
        p.Block = block;
        p.Empty = block == 0;
        return p;
    }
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

std::unique_ptr<MemoFile> MemoFile::Find(FileOpener& opener, const std::string& tablePath, int versionByte) {
    std::unique_ptr<MemoFile> memo(new MemoFile());
    for (const std::string& path : Candidates(tablePath)) {
        if (!opener.isFile(path)) continue;
        std::unique_ptr<ByteStream> stream = opener.open(path, OpenMode::ReadShared);
        if (stream != nullptr && memo->Load(std::move(stream), path, versionByte)) break;
    }
    return memo;
}

bool MemoFile::Load(std::unique_ptr<ByteStream> stream, const std::string& path, int versionByte) {
    const std::int64_t size = stream->size();
    if (size < 0) return false;
    std::uint8_t header[32] = {};
    if (stream->readAt(0, header, sizeof header) < 0) return false;
    fpt_ = ExtensionOf(path).size() == 4 &&
           std::toupper(static_cast<unsigned char>(ExtensionOf(path)[1])) == 'F';
    if (fpt_) {
        blockSize_ =
            static_cast<std::uint64_t>(header[FptBlockSizeOffset]) << 8 | header[FptBlockSizeOffset + 1];
        headerSize_ = FptHeaderSize;
    } else {
        const std::uint64_t stated = header[DbtBlockSizeOffset] | header[DbtBlockSizeOffset + 1] << 8;
        blockSize_ = versionByte == DbaseIIIWithMemo || stated == 0 ? DbtBlockSize : stated;
        headerSize_ = blockSize_;
    }
    size_ = static_cast<std::uint64_t>(size);
    if (fpt_) window_.resize(ReadWindowSize);
    windowLength_ = 0;
    stream_ = std::move(stream);
    path_ = path;
    return true;
}

MemoFault MemoFile::Judge(const MemoPointer& pointer) {
    if (!pointer.Number) return MemoFault::NotANumber;
    if (pointer.Empty) return MemoFault::None;
    if (!Found()) return MemoFault::NoMemoFile;
    if (blockSize_ == 0) return MemoFault::NoBlockSize;
    // Block numbers have at most 10 digits (or 32 bits) and block sizes 16 bits: no overflow.
    const std::uint64_t offset = pointer.Block * blockSize_;
    if (offset < headerSize_) return MemoFault::InHeader;
    if (offset >= size_) return MemoFault::PastEnd;
    return fpt_ ? JudgeFpt(offset) : MemoFault::None;
}

MemoFault MemoFile::JudgeFpt(std::uint64_t offset) {
    if (offset + FptBlockHeaderSize > size_) return MemoFault::CutShort;
    std::uint8_t blockHeader[FptBlockHeaderSize];
    if (!ReadBlockHeader(offset, blockHeader)) return MemoFault::CutShort;
    const std::uint64_t length = BigEndian32(blockHeader + 4);
    return offset + FptBlockHeaderSize + length > size_ ? MemoFault::CutShort : MemoFault::None;
}

// The 8 bytes at `offset`, from the window when it holds them, otherwise by one read that starts
// the window there. False when the file gives fewer bytes (it shrank since it was measured).
bool MemoFile::ReadBlockHeader(std::uint64_t offset, std::uint8_t* out) {
    const bool held = windowLength_ > 0 && offset >= windowStart_ &&
                      offset - windowStart_ + FptBlockHeaderSize <= windowLength_;
    if (!held) {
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
