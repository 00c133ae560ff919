// File-system helpers that need nothing of the operating system beyond std::filesystem. Every path
// goes through UTF-8 explicitly (see Utf8Path.h); a failure is a result, never an exception.
#include "platform/FileSystem.h"

#include <filesystem>

#include "platform/Utf8Path.h"

namespace tabrelo {

namespace fs = std::filesystem;

namespace {

std::size_t LastSeparator(const std::string& path) { return path.find_last_of(PathSeparators()); }

}  // namespace

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(Utf8Path(path), ec);
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(Utf8Path(path), ec);
}

std::string FolderOf(const std::string& path) {
    const std::size_t at = LastSeparator(path);
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string FileNameOf(const std::string& path) {
    const std::size_t at = LastSeparator(path);
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string ExtensionOf(const std::string& path) {
    const std::string name = FileNameOf(path);
    if (name == "." || name == "..") return {};
    const std::size_t dot = name.rfind('.');
    // A leading dot marks a hidden file, not an extension.
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

}  // namespace tabrelo
