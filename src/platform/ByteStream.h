#pragma once
// Byte-stream access to table files, and every other thing the engine does to the disk, behind one
// interface: tests can make a read or a write fail after N bytes (a disk that fills up in the middle
// of a repair), or the final rename fail after a complete copy, and a repair can run on files held
// in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Create; fails when the file exists. Only its owner may read or write it, and it counts as in
    // use (see FileOpener::inUse) for as long as the stream lives: for files that land by rename.
    CreatePrivate,
};

// What the file system says about a file (links followed).
struct FileFacts {
    std::uint64_t Device = 0, Inode = 0;  // together: which file this is
    std::int64_t Size = 0;
    std::int64_t LastWrite = 0;     // nanoseconds since the epoch of the file clock
    std::uint32_t Permissions = 0;  // read/write/execute bits of owner, group and others (0777)
    std::uint32_t Owner = 0, Group = 0;
    std::uint64_t Links = 1;  // names the file has (hard links)
    bool Regular = false;
};

enum class RenameOutcome { Done, Taken, Failed };

class FileOpener {
public:
    virtual ~FileOpener() = default;
    // Null on failure.
    virtual std::unique_ptr<ByteStream> open(const std::string& path, OpenMode mode) = 0;

    // The rest of what the engine does to the disk. The defaults are the real file system, so a
    // double that only replaces open() fails only where it is told to.
    virtual std::optional<FileFacts> facts(const std::string& path);
    // Anything under the name, a dangling link included; true when that cannot be learned, so a
    // name of unknown state is never written over.
    virtual bool exists(const std::string& path);
    virtual bool isFile(const std::string& path);  // a regular file, or a link to one
    virtual bool remove(const std::string& path);
    virtual bool rename(const std::string& from, const std::string& to);  // replaces `to`
    // Never replaces: Taken when something already has the name `to`.
    virtual RenameOutcome renameNew(const std::string& from, const std::string& to);
    virtual bool setLastWrite(const std::string& path, std::int64_t time);
    virtual bool setPermissions(const std::string& path, std::uint32_t bits);
    virtual bool setOwner(const std::string& path, std::uint32_t owner, std::uint32_t group);
    // The file a name leads to, links followed; empty when it cannot be resolved (a loop).
    virtual std::string realPath(const std::string& path);
    // The running user may write the file by its permissions.
    virtual bool mayWrite(const std::string& path);
    // Names of the entries in a folder (not "." and ".."); empty when it cannot be listed.
    virtual std::vector<std::string> fileNames(const std::string& folder);
    // A CreatePrivate stream of a live process (this one included) still holds the file.
    virtual bool inUse(const std::string& path);
    // Removes the file unless a CreatePrivate stream holds it, in one step that a run creating
    // the file at that moment cannot fall between; true when it was removed.
    virtual bool removeIfUnused(const std::string& path);
    // The running user's id, to tell whether an owner differs.
    virtual std::uint32_t userId();
};

// The real file system.
FileOpener& DefaultFileOpener();

}  // namespace tabrelo
