// File-system helpers on the wide Windows API; a failure is a result, never an exception. A file
// replaced by name lands with MoveFileExW (replace, write-through): readers see the old file or
// the new one, never a half-written one, and a target another program holds open stays as it was.
#include <windows.h>
#undef CopyFile  // the API's macro would hide our own CopyFile

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/FileSystem.h"
#include "platform/FileTimeWin32.h"
#include "platform/WideText.h"

namespace tabrelo {

namespace {

constexpr DWORD ReplaceFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// A name in the target's folder that does not exist yet, for a copy that lands by rename.
std::string TemporarySibling(const std::string& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    const std::string stem = FolderOf(target) + "." + FileNameOf(target) + ".tmp";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem + std::to_string(generator() % 1000000000u);
        const DWORD attributes = GetFileAttributesW(WideFromUtf8(candidate).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) return candidate;
    }
    return {};
}

bool FlushToDisk(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file) != 0;
    return CloseHandle(file) != 0 && flushed;
}

bool IsRegularFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Copies into a name that must not exist yet, and flushes; a failed copy leaves nothing behind.
bool CopyIntoNewFile(const std::wstring& from, const std::wstring& to) {
    if (!CopyFileW(from.c_str(), to.c_str(), TRUE)) return false;
    // The copy carries the source's read-only attribute, which would refuse the flush and, later,
    // the replacement of the copy.
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (FlushToDisk(to)) return true;
    DeleteFileW(to.c_str());
    return false;
}

}  // namespace

char PathSeparator() { return '\\'; }

const char* PathSeparators() { return "\\/"; }

const char* TextLineEnd() { return "\r\n"; }

bool NamesIgnoreCase() { return true; }

// No Windows name holds a double quote: every one of them is dropped.
std::string UnquotedPath(std::string path) {
    path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
    return path;
}

std::string ExeFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return FolderOf(Utf8FromWide(buffer));
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

// With overwrite, the copy lands in a temporary sibling first and is moved over the target: a
// failed copy leaves the old target as it was, and copying a file onto itself cannot truncate the
// source before it is read.
bool CopyFile(const std::string& from, const std::string& to, bool overwrite) {
    const std::wstring source = WideFromUtf8(from), target = WideFromUtf8(to);
    if (source.empty() || target.empty() || !IsRegularFile(source)) return false;
    if (!overwrite) return CopyIntoNewFile(source, target);
    const std::wstring temporary = WideFromUtf8(TemporarySibling(to));
    if (temporary.empty() || !CopyIntoNewFile(source, temporary)) return false;
    if (MoveFileExW(temporary.c_str(), target.c_str(), ReplaceFlags)) return true;
    DeleteFileW(temporary.c_str());
    return false;
}

std::optional<std::int64_t> LastWriteTime(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return NsOfFileTime(data.ftLastWriteTime);
}

bool SetLastWriteTime(const std::string& path, std::int64_t time) {
    const std::wstring wide = WideFromUtf8(path);
    FILETIME when{};
    if (wide.empty() || !FileTimeOfNs(time, when)) return false;
    HANDLE file = CreateFileW(wide.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool set = SetFileTime(file, nullptr, nullptr, &when) != 0;
    return CloseHandle(file) != 0 && set;
}

std::FILE* OpenFileStream(const std::string& path, const char* mode) {
    const std::wstring wide = WideFromUtf8(path);
    if (wide.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(wide.c_str(), WideFromUtf8(mode).c_str());
}

}  // namespace tabrelo
