#include "platform/Paths.h"

#include <string_view>

#include "platform/FileSystem.h"

namespace tabrelo {

std::string WithTrailingSeparator(const std::string& folder) {
    const char separator = PathSeparator();
    if (folder.empty()) return std::string(1, separator);
    // Windows takes "/" as well as "\\": "C:/Daten/" already ends with a separator.
    if (std::string_view(PathSeparators()).find(folder.back()) != std::string_view::npos) return folder;
    return folder + separator;
}

}  // namespace tabrelo
