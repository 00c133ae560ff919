// The real file system behind ByteStream on Windows: file handles with positioned reads and writes
// (an OVERLAPPED offset on a synchronous handle), so a stream has no shared file position to get
// wrong. A table opened for reading lets other programs go on reading and writing it; one that
// another program holds exclusively cannot be opened, and the caller says so.
#include <windows.h>

#include "platform/ByteStream.h"
#include "platform/HandleFactsWin32.h"
#include "platform/WideText.h"

namespace tabrelo {

namespace {

// Largest single transfer asked of the system; longer requests are looped.
constexpr std::size_t MaxChunk = 1u << 30;

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return at;
}

class FileByteStream : public ByteStream {
public:
    explicit FileByteStream(HANDLE file) : file_(file) {}
    ~FileByteStream() override { CloseHandle(file_); }
    FileByteStream(const FileByteStream&) = delete;
    FileByteStream& operator=(const FileByteStream&) = delete;

    std::int64_t size() override {
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file_, &size)) return -1;
        return static_cast<std::int64_t>(size.QuadPart);
    }

    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) override {
        if (offset < 0) return -1;
        auto* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < n) {
            const std::size_t chunk = n - done < MaxChunk ? n - done : MaxChunk;
            OVERLAPPED at = At(offset + static_cast<std::int64_t>(done));
            DWORD got = 0;
            if (!ReadFile(file_, out + done, static_cast<DWORD>(chunk), &got, &at)) {
                if (GetLastError() == ERROR_HANDLE_EOF) break;
                return -1;
            }
            if (got == 0) break;  // end of file
            done += got;
        }
        return static_cast<std::int64_t>(done);
    }

    bool writeAt(std::int64_t offset, const void* buffer, std::size_t n) override {
        if (offset < 0) return false;
        const auto* in = static_cast<const char*>(buffer);
        std::size_t done = 0;
        while (done < n) {
            const std::size_t chunk = n - done < MaxChunk ? n - done : MaxChunk;
            OVERLAPPED at = At(offset + static_cast<std::int64_t>(done));
            DWORD put = 0;
            if (!WriteFile(file_, in + done, static_cast<DWORD>(chunk), &put, &at) || put == 0) return false;
            done += put;
        }
        return true;
    }

    bool flush() override { return FlushFileBuffers(file_) != 0; }

private:
    HANDLE file_;
};

struct OpenFlags {
    DWORD access = GENERIC_READ;
    DWORD share = FILE_SHARE_READ;
    DWORD disposition = OPEN_EXISTING;
};

// Files the program writes are its own output: its other streams may open them too, and a finished
// output may be moved into place while a stream on it is still open, as on POSIX systems.
constexpr DWORD WriterShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

OpenFlags FlagsFor(OpenMode mode) {
    switch (mode) {
        case OpenMode::ReadShared:
            return {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING};
        case OpenMode::CreateNew:
            return {GENERIC_READ | GENERIC_WRITE, WriterShare, CREATE_NEW};
        case OpenMode::CreateTruncate:
            return {GENERIC_READ | GENERIC_WRITE, WriterShare, CREATE_ALWAYS};
        case OpenMode::ReadWrite:
            return {GENERIC_READ | GENERIC_WRITE, WriterShare, OPEN_EXISTING};
        case OpenMode::CreatePrivate:
            return {GENERIC_READ | GENERIC_WRITE, WriterShare, CREATE_NEW};
    }
    return {};
}

// Only files on a disk are table files: a folder, a pipe or a device name ("CON", "NUL") is not.
HANDLE OpenRegularFile(const std::string& path, OpenMode mode) {
    const std::wstring wide = WideFromUtf8(path);
    if (wide.empty()) return INVALID_HANDLE_VALUE;
    const OpenFlags flags = FlagsFor(mode);
    HANDLE file = CreateFileW(wide.c_str(), flags.access, flags.share, nullptr, flags.disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    HandleFacts facts;
    if (!HandleFactsOf(file, facts) || facts.folder) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

class DiskFileOpener : public FileOpener {
public:
    std::unique_ptr<ByteStream> open(const std::string& path, OpenMode mode) override {
        HANDLE file = OpenRegularFile(path, mode);
        if (file == INVALID_HANDLE_VALUE) return nullptr;
        return std::make_unique<FileByteStream>(file);
    }
};

}  // namespace

FileOpener& DefaultFileOpener() {
    static DiskFileOpener opener;
    return opener;
}

}  // namespace tabrelo
