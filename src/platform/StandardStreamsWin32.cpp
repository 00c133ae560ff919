// Windows hands out no standard handle to a file the program opens: the C runtime keeps its
// descriptors 0, 1 and 2 reserved even when the program was started without a console handle (it
// marks them as open devices without a handle), and files are opened as handles of their own, never
// taken from the standard ones. A missing handle is given the null device all the same, so a write
// through the system's standard handle goes nowhere instead of failing.
#include <windows.h>

#include "platform/StandardStreams.h"

namespace tabrelo {

namespace {

bool HandleMissing(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }

}  // namespace

bool GuardStandardStreams() {
    const DWORD streams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (const DWORD stream : streams) {
        if (!HandleMissing(GetStdHandle(stream))) continue;
        const DWORD access = stream == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE;
        HANDLE nul = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (HandleMissing(nul)) continue;  // the runtime's reservation still keeps files apart
        if (!SetStdHandle(stream, nul)) CloseHandle(nul);
    }
    return true;
}

}  // namespace tabrelo
