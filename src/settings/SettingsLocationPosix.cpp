// The settings file's place on POSIX systems: permission bits and access() decide what may be
// rewritten; the folders follow the XDG rules.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/FileSystem.h"
#include "settings/SettingsLocation.h"

namespace tabrelo {

bool SettingsFileWritable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // No write permission at all means read only, even for a privileged user.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    const std::string folder = FolderOf(path).empty() ? "." : FolderOf(path);
    return ::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool SystemFollowsWindowsRules() { return false; }

}  // namespace tabrelo
