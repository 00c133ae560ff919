/*
 * Appends the native separator to a folder text unless it already ends in one; an empty folder
 * gives the separator alone.
 */
#include "platform/Paths.h"

#include "platform/FileSystem.h"

namespace tabrelo {

std::string WithTrailingSeparator(const std::string& folder) {
    const char separator = PathSeparator();
    if (folder.empty()) return std::string(1, separator);
    if (folder.back() == separator) return folder;
    return folder + separator;
}

}  // namespace tabrelo
