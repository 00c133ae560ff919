#pragma once
// What the tests need of the system beyond plain files and folders: symbolic links, pipes and
// POSIX permission bits. Windows has none of these in the form the tests mean; there each maker
// returns false and a test leaves that case out.
#include <cstdint>
#include <string>

namespace tabrelo {

bool MakeSymbolicLink(const std::string& target, const std::string& link);
bool MakeFolderLink(const std::string& target, const std::string& link);
bool MakeFifo(const std::string& path);
// The rwx bits of owner, group and others decide who may read and write (not so on Windows, and
// not for a privileged user).
bool PermissionBitsBind();
// The system keeps rwx bits for owner, group and others (POSIX systems).
bool HasPermissionBits();
bool SetPermissionBits(const std::string& path, unsigned bits);
// The rwx bits (07777), or ~0u when they cannot be read.
unsigned PermissionBitsOf(const std::string& path);
// The process's file-creation mask (umask) set to `mask` for the object's lifetime, so a test sees
// the bits the program gives its files rather than what the mask leaves of them. Nothing on Windows.
class ScopedCreationMask {
public:
    explicit ScopedCreationMask(unsigned mask);
    ~ScopedCreationMask();
    ScopedCreationMask(const ScopedCreationMask&) = delete;
    ScopedCreationMask& operator=(const ScopedCreationMask&) = delete;

private:
    unsigned previous_ = 0;
};
// Steps of the file system's last-written times in nanoseconds (1 here, 100 on Windows).
std::int64_t FileTimeStepNs();
// The name of a program file as the system spells it ("tabrelo-cli", "tabrelo-cli.exe").
std::string ProgramFileName(const std::string& stem);
// A program in `folder` as the system's shell takes it (native separators), quoted.
std::string ShellProgram(const std::string& folder, const std::string& stem);
// One argument for the system's shell.
std::string ShellQuoted(const std::string& text);
// The device that gives no input ("/dev/null", "NUL").
const char* NullDevice();
// A command line that runs the program with the fixed date format of the C locale, where the
// system takes the format from the environment (POSIX systems); unchanged elsewhere (Windows takes
// it from the user's regional settings, which the test run sets: scripts/test-windows).
std::string InFixedLocale(const std::string& program);
// Runs a command line through the system's shell; the program's exit status, -1 when it did not end
// by itself.
int RunCommandLine(const std::string& commandLine);

}  // namespace tabrelo
