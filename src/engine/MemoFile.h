#pragma once
// The memo file beside a table (NAME.FPT or NAME.DBT) and the test of the memo pointers that lead
// into it. Memo, general and picture fields hold only a block number; the text is in the memo file.
//
//   Pointer in the record   10 bytes wide: ASCII digits or blanks (blank or 0: no memo)
//                           4 bytes wide (Visual FoxPro): little-endian integer (0: no memo)
//
//   .FPT   header: 0-3 next free block | 6-7 block size (both big-endian); the first 512 bytes
//          are the header. Block k starts at k x block size with its own 8-byte header:
//          0-3 type, 4-7 length of the memo (big-endian); the memo's bytes follow.
//   .DBT   blocks of 512 bytes (dBASE IV: the block size in header bytes 20-21, little-endian);
//          block 0 is the header; a memo runs from its block to its end mark.
//
// A pointer is sound when it is empty or when its block lies behind the header and, for .FPT,
// the block's header and the memo it announces end inside the file. Judging a pointer costs at
// most one small read and no allocation: block headers are read through a window of a few KiB,
// so the usual layout (memos stored in record order) needs one read for many pointers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteStream.h"

namespace tabrelo {

enum class MemoFault {
    None,
    NoMemoFile,   // the table has no memo file beside it
    NotANumber,   // the pointer is no block number
    NoBlockSize,  // the memo file's header gives block size 0
    InHeader,     // the block lies in the memo file's header
    PastEnd,      // the block starts past the end of the memo file
    CutShort,     // the memo in the block runs past the end of the memo file
};

struct MemoPointer {
    bool Empty = true;
    bool Number = true;  // false: the bytes are no block number
    std::uint64_t Block = 0;
};

// binary: a Visual FoxPro pointer (4 bytes, little-endian); otherwise ASCII digits and blanks.
MemoPointer ParseMemoPointer(std::string_view value, bool binary);

// Whether a field of this type holds a memo pointer.
bool IsMemoType(char type);
// Whether a field holds its memo pointer as a 4-byte binary block number. Its width says so, not
// the header's layout: writers put such fields under plain-size headers too.
bool HoldsBinaryPointer(char type, std::int32_t length);

// The memo file beside a table (same folder and stem, extension .FPT or .DBT in the table
// extension's letter case, upper or lower case); empty when there is none.
std::string FindMemoPath(FileOpener& opener, const std::string& tablePath);
// Where the memo file goes beside another table file: that file's stem with the memo's own
// extension, spelled as the memo spells it (B/T_261212_053734.DBF and D/T.fpt give B/T_261212_053734.fpt).
std::string MemoPathBeside(const std::string& tablePath, const std::string& memoPath);

class MemoStructure;

class MemoFile {
public:
    ~MemoFile();

    // The memo file of the table: same folder and stem, extension .FPT or .DBT in the table
    // extension's letter case, upper or lower case. Not found when there is none.
    static std::unique_ptr<MemoFile> Find(FileOpener& opener, const std::string& tablePath, int versionByte);

    bool Found() const { return stream_ != nullptr; }
    const std::string& Path() const { return path_; }
    MemoFault Judge(const MemoPointer& pointer);
    // The check of the file's own structure, when it runs (null otherwise): it knows every block a
    // record points at, so the pointers are judged by it instead.
    void AttachStructure(std::unique_ptr<MemoStructure> structure);
    const MemoStructure* Structure() const { return structure_.get(); }

private:
    MemoFile() = default;
    bool Load(std::unique_ptr<ByteStream> stream, const std::string& path, int versionByte);
    MemoFault JudgeFpt(std::uint64_t offset);
    bool ReadBlockHeader(std::uint64_t offset, std::uint8_t* out);

    std::unique_ptr<ByteStream> stream_;
    std::string path_;
    bool fpt_ = true;
    std::uint64_t blockSize_ = 0;
    std::uint64_t headerSize_ = 0;
    std::uint64_t size_ = 0;
    std::vector<std::uint8_t> window_;  // bytes of the memo file from windowStart_ on
    std::uint64_t windowStart_ = 0;
    std::uint64_t windowLength_ = 0;  // 0: nothing read yet
    std::unique_ptr<MemoStructure> structure_;
};

}  // namespace tabrelo
