// The real file system behind the FileOpener operations other than open(), on the wide Windows
// API; every failure a result, never an exception. Windows has no owner, group or permission bits
// in the POSIX sense: the read-only attribute stands for the write bits, every file belongs to the
// running user, and a file is identified by its volume serial number and file index.
#include <windows.h>

#include "platform/ByteStream.h"
#include "platform/FileSystem.h"
#include "platform/FileTimeWin32.h"
#include "platform/WideText.h"

namespace tabrelo {

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Read, write and execute bits as POSIX would show a file with and without the read-only attribute.
constexpr std::uint32_t WritableBits = 0666;
constexpr std::uint32_t ReadOnlyBits = 0444;
constexpr std::uint32_t OwnerWriteBit = 0200;

std::uint64_t Join(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

// A handle for asking about a file or folder (no read or write access), links followed.
HANDLE OpenForQuery(const std::wstring& path) {
    return CreateFileW(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

DWORD AttributesOf(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    return wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
}

bool Move(const std::string& from, const std::string& to, DWORD flags) {
    const std::wstring source = WideFromUtf8(from), target = WideFromUtf8(to);
    return !source.empty() && !target.empty() && MoveFileExW(source.c_str(), target.c_str(), flags) != 0;
}

// GetFinalPathNameByHandleW answers with the "\\?\" prefix of long paths, "\\?\UNC\" on a share.
std::string WithoutLongPathPrefix(std::wstring path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return Utf8FromWide(L"\\\\" + path.substr(8));
    if (path.rfind(L"\\\\?\\", 0) == 0) return Utf8FromWide(path.substr(4));
    return Utf8FromWide(path);
}

std::wstring FinalPathOf(HANDLE file) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
    return {};
}

}  // namespace

std::optional<FileFacts> FileOpener::facts(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    if (wide.empty()) return std::nullopt;
    HANDLE file = OpenForQuery(wide);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    if (!known) return std::nullopt;
    FileFacts f;
    f.Device = info.dwVolumeSerialNumber;
    f.Inode = Join(info.nFileIndexHigh, info.nFileIndexLow);
    f.Size = static_cast<std::int64_t>(Join(info.nFileSizeHigh, info.nFileSizeLow));
    f.LastWrite = NsOfFileTime(info.ftLastWriteTime);
    f.Permissions = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? ReadOnlyBits : WritableBits;
    f.Links = info.nNumberOfLinks;
    f.Regular = onDisk && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return f;
}

bool FileOpener::exists(const std::string& path) {
    if (AttributesOf(path) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool FileOpener::isFile(const std::string& path) {
    const std::optional<FileFacts> f = facts(path);
    return f && f->Regular;
}

bool FileOpener::remove(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    return !wide.empty() && DeleteFileW(wide.c_str()) != 0;
}

// A file another program holds without sharing deletion stays as it was: the move fails.
bool FileOpener::rename(const std::string& from, const std::string& to) {
    return Move(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

RenameOutcome FileOpener::renameNew(const std::string& from, const std::string& to) {
    if (Move(from, to, MOVEFILE_WRITE_THROUGH)) return RenameOutcome::Done;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? RenameOutcome::Taken
                                                                       : RenameOutcome::Failed;
}

bool FileOpener::setLastWrite(const std::string& path, std::int64_t time) {
    return SetLastWriteTime(path, time);
}

// Only the owner's write bit has a counterpart: without it the file is read-only.
bool FileOpener::setPermissions(const std::string& path, std::uint32_t bits) {
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const DWORD wanted = (bits & OwnerWriteBit) != 0
                             ? attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)
                             : attributes | FILE_ATTRIBUTE_READONLY;
    return wanted == attributes || SetFileAttributesW(WideFromUtf8(path).c_str(), wanted) != 0;
}

// Every file counts as the running user's (facts reports owner 0, as userId does): nothing to give.
bool FileOpener::setOwner(const std::string& path, std::uint32_t, std::uint32_t) { return exists(path); }

std::string FileOpener::realPath(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    if (wide.empty()) return {};
    HANDLE file = OpenForQuery(wide);
    if (file == INVALID_HANDLE_VALUE) return {};
    const std::wstring final = FinalPathOf(file);
    CloseHandle(file);
    return final.empty() ? std::string() : WithoutLongPathPrefix(final);
}

bool FileOpener::mayWrite(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

std::vector<std::string> FileOpener::fileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::string pattern = folder.empty() ? std::string(".") : folder;
    if (pattern.find_last_of(PathSeparators()) != pattern.size() - 1) pattern += PathSeparator();
    const std::wstring wide = WideFromUtf8(pattern + "*");
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileExW(wide.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = Utf8FromWide(entry.cFileName);
        if (!name.empty() && name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

// A CreatePrivate stream writes its file for its whole life; asking for the file while refusing
// to share writing fails as long as any writer holds it, and the handle dies with the process.
bool FileOpener::inUse(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    if (wide.empty()) return false;
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// A CreatePrivate stream holds its file from the moment it is made, and a held file cannot be
// removed, so the test and the removal need no lock of their own here.
bool FileOpener::removeIfUnused(const std::string& path) { return !inUse(path) && remove(path); }

std::uint32_t FileOpener::userId() { return 0; }

}  // namespace tabrelo
