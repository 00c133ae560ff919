// File-system helpers that need POSIX calls; a failure is a result, never an exception.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/FileSystem.h"

namespace tabrelo {

namespace fs = std::filesystem;

namespace {

// A name in the target's folder that does not exist yet, for a copy that lands by rename.
std::string TemporarySibling(const std::string& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    std::string stem = FolderOf(target);
    stem += '.';
    stem += FileNameOf(target);
    stem += ".tmp";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem + std::to_string(generator() % 1000000000u);
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) != 0 && errno == ENOENT) return candidate;
    }
    return {};
}

bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, data, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

bool CopyContent(int from, int to) {
    std::vector<char> buffer(1 << 18);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) return false;
    }
}

// Creates `target` (never replacing anything), copies the source into it and flushes it. On any
// failure the half-written target is removed.
bool CopyIntoNewFile(int source, mode_t mode, const std::string& target) {
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) return false;
    bool ok = CopyContent(source, out) && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    if (!ok) ::unlink(target.c_str());
    return ok;
}

}  // namespace

char PathSeparator() { return '/'; }

const char* PathSeparators() { return "/"; }

const char* TextLineEnd() { return "\n"; }

bool NamesIgnoreCase() { return false; }

// A quote inside a name is part of it here: only one pair around the whole path goes.
std::string UnquotedPath(std::string path) {
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    return path;
}

std::string ExeFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        fs::path here = fs::current_path(ec);
        return ec ? std::string() : here.string() + "/";
    }
    return FolderOf(exe.string());
}

// With overwrite, the copy lands in a temporary sibling first and is renamed over the target:
// a failed copy leaves the old target as it was, and copying a file onto itself cannot truncate
// the source before it is read.
bool CopyFile(const std::string& from, const std::string& to, bool overwrite) {
    if (from.empty() || to.empty()) return false;
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source < 0) return false;
    struct stat info {};
    bool ok = ::fstat(source, &info) == 0 && S_ISREG(info.st_mode);
    const mode_t mode = info.st_mode & 07777;
    if (ok && !overwrite) {
        ok = CopyIntoNewFile(source, mode, to);
    } else if (ok) {
        struct stat targetInfo {};
        const bool targetIsFolder = ::stat(to.c_str(), &targetInfo) == 0 && S_ISDIR(targetInfo.st_mode);
        const std::string temporary = targetIsFolder ? std::string() : TemporarySibling(to);
        ok = !temporary.empty() && CopyIntoNewFile(source, mode, temporary);
        if (ok && ::rename(temporary.c_str(), to.c_str()) != 0) {
            ::unlink(temporary.c_str());
            ok = false;
        }
    }
    ::close(source);
    return ok;
}

std::optional<std::int64_t> LastWriteTime(const std::string& path) {
    std::error_code ec;
    const fs::file_time_type when = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
}

bool SetLastWriteTime(const std::string& path, std::int64_t time) {
    std::error_code ec;
    const auto since =
        std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::nanoseconds(time));
    fs::last_write_time(path, fs::file_time_type(since), ec);
    return !ec;
}

std::FILE* OpenFileStream(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

}  // namespace tabrelo
