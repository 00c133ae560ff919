#pragma once
// Windows tests: another program's hold on a file, played by a handle of this process. Windows
// checks sharing between handles alike, whichever process holds them.
#include <windows.h>
#undef CopyFile  // the API's macro would hide the program's own CopyFile

#include <string>

#include "platform/WideText.h"

namespace tabrelo {

class HeldFile {
public:
    // `share`: what the holder lets others do (0: nothing; FILE_SHARE_READ | FILE_SHARE_WRITE: read
    // and write, but neither delete nor replace it).
    HeldFile(const std::string& path, DWORD access, DWORD share)
        : handle_(CreateFileW(WideFromUtf8(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (held()) CloseHandle(handle_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// Whether a file of this exact UTF-16 name exists (to prove a name reached the disk as UTF-16, not
// as bytes of a legacy code page).
inline bool WideNameExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace tabrelo
