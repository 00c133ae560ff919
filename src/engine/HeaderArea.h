#pragma once
// The bytes the header check reads of the open table: its size, the header with the field
// descriptors and the byte after them, and the last byte of the file. A header check reads them two
// or three times (classify, report, maybe once more in the other layout), and a data pass runs one
// after the structure check; one read per open serves them all, where reading each descriptor on its
// own cost a dozen reads per pass.
//
// What is served is what the file held when the area was first asked for after Forget(): the owner
// forgets it whenever it opens or closes a file, so nothing is ever served across opens.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ByteStream.h"

namespace tabrelo {

class HeaderArea {
public:
    // A new file (or none) is open: the next request reads afresh.
    void Forget();
    // The file's size as the stream gave it at the first request since Forget(); -1 when unknown.
    std::int64_t Size(ByteStream* in);
    // n bytes at offset as a read of the file would give them: bytes past the end of the file, or
    // of a read that failed, are 0x00.
    void Copy(ByteStream* in, std::int64_t offset, std::uint8_t* buffer, std::size_t n);

private:
    bool LoadBytes(ByteStream* in);
    void ReadUncached(ByteStream* in, std::int64_t offset, std::uint8_t* buffer, std::size_t n) const;

    bool sizeKnown_ = false;
    std::int64_t size_ = -1;
    bool bytesTried_ = false;
    bool readFailed_ = false;         // the read of the area failed: it reads as 0x00
    std::vector<std::uint8_t> area_;  // the file's first bytes (fewer when the file is shorter)
    std::int64_t areaWanted_ = 0;     // how far the area reaches, file end or not
    bool lastByteKnown_ = false;
    std::uint8_t lastByte_ = 0;
};

}  // namespace tabrelo
