// The settings file's place on Windows: the read-only attribute is what the file system offers to
// tell a file that may be rewritten; the folders follow Windows' rules.
#include "platform/ByteStream.h"
#include "settings/SettingsLocation.h"

namespace tabrelo {

bool SettingsFileWritable(const std::string& path) {
    FileOpener& disk = DefaultFileOpener();
    return disk.isFile(path) && disk.mayWrite(path);
}

bool SystemFollowsWindowsRules() { return true; }

}  // namespace tabrelo
