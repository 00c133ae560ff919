#pragma once
// The buffered output files of a repair (the repaired table and the rejected-records file), and
// the failures that end the repair's walk.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ByteStream.h"

namespace tabrelo {

// Output is collected and written in pieces of up to 64000 bytes; before a record is added the
// pending bytes go out when fewer than 16 bytes of room would be left. A record longer than the
// standard buffer allows gets a buffer of its own size.
constexpr std::size_t StandardBufferSize = 64000;
constexpr std::size_t BufferMargin = 16;

// Failures inside the walk; caught once for the whole walk.
struct InputFailure {
    std::int32_t record = 0;
};
struct OutputFailure {
    bool rejectFile = false;  // the rejected-records file failed, not the repaired table
};
struct LayoutFailure {};

// One output file: its stream, the bytes pending for it and where they go. The pending bytes are
// a plain buffer: every record of a repair is appended to it, and a string's append (length
// checks, the terminating zero) cost as much again as copying the 155 bytes of a typical record.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(std::string path, std::unique_ptr<ByteStream> stream, std::size_t recordLength,
               bool rejectFile = false)
        : path_(std::move(path)),
          stream_(std::move(stream)),
          recordLength_(recordLength),
          rejectFile_(rejectFile) {
        capacity_ = std::max(StandardBufferSize, recordLength + BufferMargin);
        pending_ = std::make_unique<char[]>(capacity_);
    }

    bool IsOpen() const { return stream_ != nullptr; }
    const std::string& Path() const { return path_; }
    ByteStream& Stream() { return *stream_; }

    // Called before a record is added.
    void MakeRoomForRecord() {
        if (size_ > capacity_ - BufferMargin - recordLength_) Flush();
    }
    std::size_t Pending() const { return size_; }
    void TakeBackTo(std::size_t pendingSize) { size_ = std::min(size_, pendingSize); }
    void Append(char c) { Append(std::string_view(&c, 1)); }
    void Append(std::string_view bytes) {
        char* to = Extend(bytes.size());
        if (!bytes.empty()) std::memcpy(to, bytes.data(), bytes.size());
    }
    // Exactly `length` bytes of the value: cut, or filled up with blanks.
    void AppendExactly(std::string_view value, std::size_t length) {
        const std::size_t take = std::min(value.size(), length);
        char* to = Extend(length);
        if (take > 0) std::memcpy(to, value.data(), take);
        std::fill_n(to + take, length - take, ' ');
    }
    // The same, over bytes already pending (a field of the record being written).
    void OverwriteAt(std::size_t at, std::string_view value, std::size_t length) {
        const std::size_t take = std::min(value.size(), length);
        std::copy_n(value.data(), take, pending_.get() + at);
        std::fill_n(pending_.get() + at + take, length - take, ' ');
    }
    void SetByte(std::size_t at, char c) { pending_[at] = c; }

    void StartAt(std::int64_t offset) { offset_ = offset; }
    void Flush() {
        if (size_ == 0) return;
        if (!stream_->writeAt(offset_, pending_.get(), size_)) throw OutputFailure{rejectFile_};
        offset_ += static_cast<std::int64_t>(size_);
        size_ = 0;
    }
    void Close() { stream_.reset(); }

private:
    // `count` more pending bytes, the buffer grown when they do not fit (MakeRoomForRecord keeps
    // a record and the end marker inside it).
    char* Extend(std::size_t count) {
        if (count > capacity_ - size_) {
            const std::size_t grown = std::max(capacity_ * 2, size_ + count);
            auto larger = std::make_unique<char[]>(grown);
            if (size_ > 0) std::memcpy(larger.get(), pending_.get(), size_);
            pending_ = std::move(larger);
            capacity_ = grown;
        }
        char* at = pending_.get() + size_;
        size_ += count;
        return at;
    }

    std::string path_;
    std::unique_ptr<ByteStream> stream_;
    std::size_t recordLength_ = 0;
    bool rejectFile_ = false;
    std::size_t capacity_ = 0;
    std::unique_ptr<char[]> pending_;
    std::size_t size_ = 0;
    std::int64_t offset_ = 0;
};

}  // namespace tabrelo
