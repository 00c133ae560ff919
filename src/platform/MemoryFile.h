#pragma once
// A table file held in memory, for the fuzz targets and the tests: every path that names a file on
// disk opens the same bytes (the disk says which names exist, as it does for isFile()).
// `reportedSize`, when set, stands in for what the file system says the size is (so a 2 GiB file
// can be simulated without writing one). Writes are refused: the engine never writes its input.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/ByteStream.h"

namespace tabrelo {

class MemoryStream : public ByteStream {
public:
    MemoryStream(std::string bytes, std::int64_t reportedSize)
        : bytes_(std::move(bytes)), size_(reportedSize) {}
    std::int64_t size() override { return size_; }
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) override {
        if (offset < 0 || offset >= static_cast<std::int64_t>(bytes_.size())) return 0;
        const std::size_t count = std::min(n, bytes_.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, bytes_.data() + offset, count);
        return static_cast<std::int64_t>(count);
    }
    bool writeAt(std::int64_t, const void*, std::size_t) override { return false; }
    bool flush() override { return true; }

private:
    std::string bytes_;
    std::int64_t size_;
};

class MemoryOpener : public FileOpener {
public:
    std::unique_ptr<ByteStream> open(const std::string& path, OpenMode) override {
        if (!isFile(path)) return nullptr;
        return std::make_unique<MemoryStream>(bytes,
                                              reportedSize.value_or(static_cast<std::int64_t>(bytes.size())));
    }
    std::string bytes;
    std::optional<std::int64_t> reportedSize;
};

}  // namespace tabrelo
