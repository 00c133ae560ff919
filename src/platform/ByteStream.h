#pragma once
// Byte-stream access to table files, behind an interface so that tests can make a read or a
// write fail after N bytes (a disk that fills up in the middle of a repair).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tabrelo {

class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Size in bytes, or -1 when it cannot be determined.
    virtual std::int64_t size() = 0;
    // Reads up to n bytes at offset; returns the number read (short at the end of the file), -1 on failure.
    virtual std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) = 0;
    // Writes exactly n bytes at offset; false on failure.
    virtual bool writeAt(std::int64_t offset, const void* buffer, std::size_t n) = 0;
    // Flushes to the device (fsync for files); false on failure.
    virtual bool flush() = 0;
};

enum class OpenMode {
    ReadShared,      // read only, others may read and write
    CreateNew,       // create; fails when the file exists (never overwrites)
    CreateTruncate,  // create or replace
    ReadWrite,       // existing file, read and write
};

class FileOpener {
public:
    virtual ~FileOpener() = default;
    // Null on failure.
    virtual std::unique_ptr<ByteStream> open(const std::string& path, OpenMode mode) = 0;
};

// The real file system.
FileOpener& DefaultFileOpener();

}  // namespace tabrelo
