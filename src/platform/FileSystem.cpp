// File-system helpers that need nothing of the operating system beyond std::filesystem. Every path
// goes through UTF-8 explicitly (see Utf8Path.h); a failure is a result, never an exception.
#include "platform/FileSystem.h"

#include <chrono>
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

std::optional<std::int64_t> LastWriteTime(const std::string& path) {
    std::error_code ec;
    const fs::file_time_type when = fs::last_write_time(Utf8Path(path), ec);
    if (ec) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
}

bool SetLastWriteTime(const std::string& path, std::int64_t time) {
    std::error_code ec;
    const auto since =
        std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::nanoseconds(time));
    fs::last_write_time(Utf8Path(path), fs::file_time_type(since), ec);
    return !ec;
}

}  // namespace tabrelo
