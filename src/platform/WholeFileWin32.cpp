// Whole-file reading and atomic replacement on Windows. The reader shares the file with writers
// (and with a rename over it); the replacement lands with MoveFileExW (replace, write-through).
// When another program holds the target open without letting it be replaced, the move fails and
// the target keeps its old text.
#include <windows.h>

#include <random>

#include "platform/FileSystem.h"
#include "platform/FileTimeWin32.h"
#include "platform/HandleFactsWin32.h"
#include "platform/WholeFile.h"
#include "platform/WideText.h"

namespace tabrelo {

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The volume is left out of the stamp (see HandleFactsWin32.h): the cache that compares stamps
// keys on the path, which names the volume already.
bool StampOf(HANDLE file, FileStamp& out) {
    HandleFacts facts;
    // A folder handle gets no stamp, nor does one whose facts cannot be read.
    if (!HandleFactsOf(file, facts) || facts.folder) return false;
    out.volume = 0;
    out.index = facts.index;
    out.size = facts.size;
    out.modifiedNs = facts.lastWriteNs;
    return true;
}

HANDLE OpenShared(const std::wstring& path, DWORD access) {
    // Sharing read, write and delete lets other programs write, and rename over the file, while it
    // is open; OPEN_EXISTING makes a missing file fail with a not-found error.
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateTemporarySibling(const std::string& target, std::wstring& name) {
    // Seeded once per process and kept across calls.
    static std::mt19937_64 generator{std::random_device{}()};
    // The random suffix below 10^9 is added to this stem on each attempt.
    const std::string stem = FolderOf(target) + "." + FileNameOf(target) + ".tmp";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = WideFromUtf8(stem + std::to_string(generator() % 1000000000u));
        if (name.empty()) return INVALID_HANDLE_VALUE;
        HANDLE file =
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name collision tries another name, up to 100 times; any other error returns at
        // once.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // Chunks of at most 1 GiB keep the DWORD cast exact; 3 GiB of text goes out in three
        // writes.
        const std::size_t chunk = text.size() - done < (1u << 30) ? text.size() - done : (1u << 30);
        DWORD put = 0;
        // A write that puts nothing is a failure, which keeps the loop from spinning.
        if (!WriteFile(file, text.data() + done, static_cast<DWORD>(chunk), &put, nullptr) || put == 0)
            return false;
        done += put;
    }
    return true;
}

}  // namespace

std::int64_t WallClockNs() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return NsOfFileTime(now);
}

WholeFileReader::WholeFileReader(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    // A path that fails conversion is never opened and counts as unreadable.
    HANDLE file = wide.empty() ? INVALID_HANDLE_VALUE : OpenShared(wide, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const bool missing =
            !wide.empty() && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
        status_ = missing ? WholeFileStatus::Missing : WholeFileStatus::Unreadable;
        return;
    }
    // The handle is kept only in the Open state, the one state the destructor closes.
    handle_ = reinterpret_cast<std::intptr_t>(file);
    status_ = WholeFileStatus::Open;
}

WholeFileReader::~WholeFileReader() {
    if (status_ == WholeFileStatus::Open) CloseHandle(AsHandle(handle_));
}

// The stamp's file index needs an open handle here.
bool StampOfPath(const std::string& /*path*/, FileStamp& /*out*/) { return false; }

bool WholeFileReader::stamp(FileStamp& out) const {
    return status_ == WholeFileStatus::Open && StampOf(AsHandle(handle_), out);
}

bool WholeFileReader::readAll(std::string& out, std::int64_t maxSize) const {
    out.clear();
    if (status_ != WholeFileStatus::Open) return false;
    char buffer[65536];
    for (;;) {
        // Each read names its offset, the bytes read so far, so the file pointer plays no part; a
        // read at the end may fail with ERROR_HANDLE_EOF, which counts as success.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(out.size() & 0xffffffffu);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(out.size()) >> 32);
        DWORD got = 0;
        if (!ReadFile(AsHandle(handle_), buffer, sizeof buffer, &got, &at))
            return GetLastError() == ERROR_HANDLE_EOF;
        if (got == 0) return true;
        out.append(buffer, got);
        // The size check follows the append, so a failed read may leave up to 64 KiB beyond
        // maxSize in out.
        if (static_cast<std::int64_t>(out.size()) > maxSize) return false;
    }
}

// Symbolic links are rare on Windows desktops; the name is replaced as it stands.
std::string ReplacementTarget(const std::string& path) { return path; }

bool LinkLeavesItsFolder(const std::string&) { return false; }

ReplaceableState StateForReplacement(const std::string& target) {
    const std::wstring wide = WideFromUtf8(target);
    if (wide.empty()) return ReplaceableState::Refused;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A missing folder (path not found) is refused here, where the reader calls it missing.
        return error == ERROR_FILE_NOT_FOUND ? ReplaceableState::Missing : ReplaceableState::Refused;
    }
    // Folders, read-only files and devices are never replaced.
    const DWORD refusing = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE;
    return (attributes & refusing) != 0 ? ReplaceableState::Refused : ReplaceableState::Writable;
}

bool ReplaceWholeFile(const std::string& target, const std::string& text, FileStamp& written) {
    const std::wstring wideTarget = WideFromUtf8(target);
    std::wstring temporary;
    HANDLE file = wideTarget.empty() ? INVALID_HANDLE_VALUE : CreateTemporarySibling(target, temporary);
    if (file == INVALID_HANDLE_VALUE) return false;
    // The flush comes before close and rename, so the bytes are on disk before the name points at
    // them.
    bool ok = WriteAll(file, text) && FlushFileBuffers(file) != 0;
    // The handle is closed even after a failed write, and a failed close fails the whole
    // replacement.
    ok = (CloseHandle(file) != 0) && ok;
    ok = ok && MoveFileExW(temporary.c_str(), wideTarget.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        // Every failure removes the temporary file and leaves the target as it was.
        DeleteFileW(temporary.c_str());
        return false;
    }
    HANDLE landed = OpenShared(wideTarget, FILE_READ_ATTRIBUTES);
    // The replacement has landed even when its stamp cannot be read, so an empty stamp is reported
    // and true returned.
    if (landed == INVALID_HANDLE_VALUE || !StampOf(landed, written)) written = FileStamp{};
    if (landed != INVALID_HANDLE_VALUE) CloseHandle(landed);
    return true;
}

}  // namespace tabrelo
