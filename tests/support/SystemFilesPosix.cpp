/*
 * Gives the POSIX side of the system helpers. Most makers and setters are a single system call
 * whose zero result becomes true. Command lines are quoted for sh and then run through
 * std::system.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/SystemFiles.h"

namespace tabrelo {

bool MakeSymbolicLink(const std::string& target, const std::string& link) {
    return ::symlink(target.c_str(), link.c_str()) == 0;
}

bool MakeFolderLink(const std::string& target, const std::string& link) {
    return MakeSymbolicLink(target, link);
}

bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

// umask returns the mask it replaces. That mask is kept so the destructor can put it back.
ScopedCreationMask::ScopedCreationMask(unsigned mask) : previous_(::umask(static_cast<mode_t>(mask))) {}

ScopedCreationMask::~ScopedCreationMask() { ::umask(static_cast<mode_t>(previous_)); }

// The superuser is not limited by the rwx bits, so the bits bind only for a nonzero effective user
// id.
bool PermissionBitsBind() { return ::geteuid() != 0; }

bool HasPermissionBits() { return true; }

bool SetPermissionBits(const std::string& path, unsigned bits) {
    return ::chmod(path.c_str(), static_cast<mode_t>(bits)) == 0;
}

unsigned PermissionBitsOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return ~0u;
    // The 07777 mask keeps the setuid, setgid and sticky bits as well as rwx, and drops the
    // file-type bits of st_mode.
    return static_cast<unsigned>(info.st_mode & 07777);
}

std::int64_t FileTimeStepNs() { return 1; }

std::string ProgramFileName(const std::string& stem) { return stem; }

std::string ShellProgram(const std::string& folder, const std::string& stem) {
    return ShellQuoted(folder + "/" + stem);
}

std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    // Each single quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
    // 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string InFixedLocale(const std::string& program) { return "LC_ALL=C " + program; }

const char* NullDevice() { return "/dev/null"; }

int RunCommandLine(const std::string& commandLine) {
    const int raw = std::system(commandLine.c_str());
    // A command killed by a signal fails WIFEXITED and yields -1.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace tabrelo
