#include "engine/HeaderArea.h"

#include <algorithm>
#include <cstring>

#include "engine/DbfLayout.h"

namespace tabrelo {

namespace {

// Read at once: the header and the descriptors of up to 30 fields with their terminator. A longer
// header (as its length word says) is read in a second step; descriptors never lie past the header
// length + 32, whatever layout the header check settles on.
constexpr std::int64_t FirstSpan = 1024;
constexpr std::int64_t HeaderLengthOffset = 8;

std::int64_t HeaderLengthWord(const std::vector<std::uint8_t>& area) {
    if (area.size() < HeaderLengthOffset + 2) return 0;
    return GetWord(area.data() + HeaderLengthOffset);
}

}  // namespace

void HeaderArea::Forget() { *this = HeaderArea{}; }

std::int64_t HeaderArea::Size(ByteStream* in) {
    if (!sizeKnown_) {
        size_ = in == nullptr ? -1 : in->size();
        sizeKnown_ = true;
    }
    return size_;
}

void HeaderArea::Copy(ByteStream* in, std::int64_t offset, std::uint8_t* buffer, std::size_t n) {
    std::memset(buffer, 0, n);
    if (in == nullptr || offset < 0) return;
    if (!LoadBytes(in)) {
        ReadUncached(in, offset, buffer, n);
        return;
    }
    const auto count = static_cast<std::int64_t>(n);
    if (offset + count <= areaWanted_) {
        if (readFailed_) return;
        const std::int64_t held = static_cast<std::int64_t>(area_.size());
        if (offset < held) {
            const std::int64_t take = std::min(count, held - offset);
            std::memcpy(buffer, area_.data() + offset, static_cast<std::size_t>(take));
        }
    } else if (n == 1 && offset == size_ - 1) {
        if (!lastByteKnown_) {
            ReadUncached(in, offset, &lastByte_, 1);
            lastByteKnown_ = true;
        }
        buffer[0] = lastByte_;
    } else {
        ReadUncached(in, offset, buffer, n);
    }
}

// False when the size is unknown: then every request reads the file itself.
bool HeaderArea::LoadBytes(ByteStream* in) {
    if (Size(in) < 0) return false;
    if (bytesTried_) return true;
    bytesTried_ = true;
    area_.resize(static_cast<std::size_t>(std::min(size_, FirstSpan)));
    areaWanted_ = FirstSpan;
    std::int64_t got = area_.empty() ? 0 : in->readAt(0, area_.data(), area_.size());
    if (got < 0) {
        readFailed_ = true;
        area_.clear();
        return true;
    }
    area_.resize(static_cast<std::size_t>(got));
    const std::int64_t wanted = HeaderLengthWord(area_) + DescriptorSize;
    if (wanted <= FirstSpan) return true;
    areaWanted_ = wanted;
    if (got < FirstSpan || size_ <= FirstSpan) return true;  // the file ends inside the first span
    const std::int64_t rest = std::min(size_, wanted) - FirstSpan;
    area_.resize(static_cast<std::size_t>(FirstSpan + rest));
    got = in->readAt(FirstSpan, area_.data() + FirstSpan, static_cast<std::size_t>(rest));
    area_.resize(static_cast<std::size_t>(FirstSpan + std::max<std::int64_t>(got, 0)));
    if (got < 0) areaWanted_ = FirstSpan;  // past the first span every request reads the file again
    return true;
}

void HeaderArea::ReadUncached(ByteStream* in, std::int64_t offset, std::uint8_t* buffer,
                              std::size_t n) const {
    const std::int64_t got = in->readAt(offset, buffer, n);
    if (got < 0) {
        std::memset(buffer, 0, n);
    } else if (static_cast<std::size_t>(got) < n) {
        std::memset(buffer + got, 0, n - static_cast<std::size_t>(got));
    }
}

}  // namespace tabrelo
