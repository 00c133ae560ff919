// The real file system behind ByteStream: POSIX descriptors with positioned reads and writes, so a
// stream has no shared file position to get wrong.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "platform/ByteStream.h"

namespace tabrelo {

namespace {

// Largest single transfer asked of the kernel; longer requests are looped.
constexpr std::size_t MaxChunk = 1u << 30;

class FileByteStream : public ByteStream {
public:
    // `sizeAtOpen`: the size the open has just seen (-1: none); it answers the first size().
    FileByteStream(int fd, std::int64_t sizeAtOpen) : fd_(fd), sizeAtOpen_(sizeAtOpen) {}
    ~FileByteStream() override { ::close(fd_); }
    FileByteStream(const FileByteStream&) = delete;
    FileByteStream& operator=(const FileByteStream&) = delete;

    // A reader asks the size once right after the open, which has just looked: that look answers
    // it; every later question looks again.
    std::int64_t size() override {
        if (sizeAtOpen_ >= 0) return std::exchange(sizeAtOpen_, -1);
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
        return static_cast<std::int64_t>(info.st_size);
    }

    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) override {
        if (offset < 0) return -1;
        auto* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < n) {
            const std::size_t chunk = n - done < MaxChunk ? n - done : MaxChunk;
            const ssize_t got =
                ::pread(fd_, out + done, chunk, static_cast<off_t>(offset) + static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return -1;
            if (got == 0) break;  // end of file
            done += static_cast<std::size_t>(got);
        }
        return static_cast<std::int64_t>(done);
    }

    bool writeAt(std::int64_t offset, const void* buffer, std::size_t n) override {
        sizeAtOpen_ = -1;
        if (offset < 0) return false;
        const auto* in = static_cast<const char*>(buffer);
        std::size_t done = 0;
        while (done < n) {
            const std::size_t chunk = n - done < MaxChunk ? n - done : MaxChunk;
            const ssize_t put =
                ::pwrite(fd_, in + done, chunk, static_cast<off_t>(offset) + static_cast<off_t>(done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += static_cast<std::size_t>(put);
        }
        return true;
    }

    bool flush() override { return ::fsync(fd_) == 0; }

private:
    int fd_;
    std::int64_t sizeAtOpen_;
};

int OpenFlags(OpenMode mode) {
    switch (mode) {
        case OpenMode::ReadShared:
            return O_RDONLY;
        case OpenMode::CreateNew:
            return O_RDWR | O_CREAT | O_EXCL;
        case OpenMode::CreateTruncate:
            return O_RDWR | O_CREAT | O_TRUNC;
        case OpenMode::ReadWrite:
            return O_RDWR;
        case OpenMode::CreatePrivate:
            return O_RDWR | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

// Only regular files are table files. O_NONBLOCK keeps a FIFO given as a file name from blocking
// the open. It means nothing for reading a regular file, so a reader keeps it (a group run opens
// every table twice); a writer has it cleared, to write as any other program does. `size` gets
// the file's size.
bool StillNamed(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// A private file is locked until its stream closes: that tells a later run that this file's run is
// alive. A run clearing leftovers (FileOpener::removeIfUnused) may take the name between the
// create and the lock; the file is then made anew, so a stream never writes a file without a name.
int CreateLockedPrivateFile(const std::string& path) {
    constexpr int Attempts = 3;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const int fd =
            ::open(path.c_str(), OpenFlags(OpenMode::CreatePrivate) | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd < 0) return -1;
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (StillNamed(fd, path)) return fd;
        ::close(fd);
    }
    return -1;
}

int OpenRegularFile(const std::string& path, OpenMode mode, std::int64_t& size) {
    if (path.empty()) return -1;
    const int fd = mode == OpenMode::CreatePrivate
                       ? CreateLockedPrivateFile(path)
                       : ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<std::int64_t>(info.st_size);
    if (mode != OpenMode::ReadShared) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

class DiskFileOpener : public FileOpener {
public:
    std::unique_ptr<ByteStream> open(const std::string& path, OpenMode mode) override {
        std::int64_t size = -1;
        const int fd = OpenRegularFile(path, mode, size);
        if (fd < 0) return nullptr;
        return std::make_unique<FileByteStream>(fd, mode == OpenMode::ReadShared ? size : -1);
    }
};

}  // namespace

FileOpener& DefaultFileOpener() {
    static DiskFileOpener opener;
    return opener;
}

}  // namespace tabrelo
