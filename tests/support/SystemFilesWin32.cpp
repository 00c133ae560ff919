#include <windows.h>

#include <cstdlib>

#include "platform/WideText.h"
#include "support/SystemFiles.h"

namespace tabrelo {

// Links need a privilege ordinary accounts lack, and pipes live in a namespace of their own.
bool MakeSymbolicLink(const std::string&, const std::string&) { return false; }

bool MakeFolderLink(const std::string&, const std::string&) { return false; }

bool MakeFifo(const std::string&) { return false; }

ScopedCreationMask::ScopedCreationMask(unsigned) {}

ScopedCreationMask::~ScopedCreationMask() = default;

bool PermissionBitsBind() { return false; }

bool HasPermissionBits() { return false; }

// Only "no write bit at all" has a counterpart: the read-only attribute.
bool SetPermissionBits(const std::string& path, unsigned bits) {
    const std::wstring wide = WideFromUtf8(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const bool readOnly = (bits & 0222) == 0;
    const DWORD wanted =
        readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~FILE_ATTRIBUTE_READONLY);
    return SetFileAttributesW(wide.c_str(), wanted) != 0;
}

unsigned PermissionBitsOf(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ~0u;
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444u : 0666u;
}

std::int64_t FileTimeStepNs() { return 100; }

std::string ProgramFileName(const std::string& stem) { return stem + ".exe"; }

// The shell reads "/" as the start of a switch.
std::string ShellProgram(const std::string& folder, const std::string& stem) {
    std::string path = folder + "\\" + ProgramFileName(stem);
    for (char& c : path)
        if (c == '/') c = '\\';
    return ShellQuoted(path);
}

std::string ShellQuoted(const std::string& text) { return "\"" + text + "\""; }

std::string InFixedLocale(const std::string& program) { return program; }

const char* NullDevice() { return "NUL"; }

// The shell strips the first and the last quote of a line that starts with one: one more pair
// keeps the line as written.
int RunCommandLine(const std::string& commandLine) {
    return _wsystem(WideFromUtf8("\"" + commandLine + "\"").c_str());
}

}  // namespace tabrelo
