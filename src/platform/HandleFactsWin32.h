#pragma once
// Windows only: what an open handle tells about its file without asking the volume. The classic
// GetFileInformationByHandle also fetches the volume's serial number, which under Wine is a round
// trip to the mount manager process (milliseconds each); the settings file is stamped at every
// lookup and every table open checks its kind, so those ask only for this.
#include <windows.h>
#include <winternl.h>

#include <cstdint>

#include "platform/FileTimeWin32.h"

namespace tabrelo {

struct HandleFacts {
    bool folder = false;
    std::uint64_t index = 0;  // the file's number on its volume
    std::int64_t size = 0;
    std::int64_t lastWriteNs = 0;  // nanoseconds since 1970
};

// False when the handle is no file on a disk or cannot be asked.
inline bool HandleFactsOf(HANDLE file, HandleFacts& out) {
    FILE_BASIC_INFO basic{};
    FILE_STANDARD_INFO standard{};
    IO_STATUS_BLOCK status{};
    FILE_INTERNAL_INFORMATION internal{};
    if (GetFileType(file) != FILE_TYPE_DISK ||
        !GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        !GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) ||
        !NT_SUCCESS(
            NtQueryInformationFile(file, &status, &internal, sizeof internal, FileInternalInformation)))
        return false;
    FILETIME written{};
    written.dwLowDateTime = basic.LastWriteTime.LowPart;
    written.dwHighDateTime = static_cast<DWORD>(basic.LastWriteTime.HighPart);
    out.folder = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    out.index = static_cast<std::uint64_t>(internal.IndexNumber.QuadPart);
    out.size = standard.EndOfFile.QuadPart;
    out.lastWriteNs = NsOfFileTime(written);
    return true;
}

}  // namespace tabrelo
